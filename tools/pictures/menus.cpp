// Menu buttons, check boxes, the back button and the close icon. Menu pictures are drawn at
// their own size (sprites sized by the image), so each picture is sized from the region of the
// screen that a press on it acts on: the main menu's buttons are tabs against the screen's
// left or right edge, the other screens' buttons stand free.
#include "lettering.h"
#include "pictures.h"
#include "symbols.h"

#include <functional>

namespace pictures {

namespace {

enum class Edge { kNone, kLeft, kRight };

struct ButtonLook {
    const char* label = "";
    Edge edge = Edge::kNone;
    double capHeight = 13;
    bool primary = false;  // the play button: brighter, heavier
    double top = 4, bottom = 4;  // empty rows above and below the button
    std::function<void(cairo_t*, double cx, double cy)> icon;  // drawn instead of a label
};

void ButtonShape(cairo_t* cr, const Canvas& c, const ButtonLook& look) {
    const double w = c.Width(), h = c.Height();
    const double y0 = look.top, y1 = h - look.bottom, ch = 9;
    switch (look.edge) {
        case Edge::kLeft:  // open towards the left edge of the screen
            cairo_move_to(cr, -8, y0);
            cairo_line_to(cr, w - 3 - ch, y0);
            cairo_line_to(cr, w - 3, y0 + ch);
            cairo_line_to(cr, w - 3, y1 - ch);
            cairo_line_to(cr, w - 3 - ch, y1);
            cairo_line_to(cr, -8, y1);
            break;
        case Edge::kRight:
            cairo_move_to(cr, w + 8, y0);
            cairo_line_to(cr, 3 + ch, y0);
            cairo_line_to(cr, 3, y0 + ch);
            cairo_line_to(cr, 3, y1 - ch);
            cairo_line_to(cr, 3 + ch, y1);
            cairo_line_to(cr, w + 8, y1);
            break;
        case Edge::kNone:
            ChamferRect(cr, 3, y0, w - 6, y1 - y0, ch);
            break;
    }
}

void Button(Canvas& c, const ButtonLook& look) {
    cairo_t* cr = c.cr();
    const double h = c.Height();
    const double y0 = look.top, y1 = h - look.bottom;
    ButtonShape(cr, c, look);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y0, 0, y1);
    const double lift = look.primary ? 0.10 : 0.0;
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.05 + lift * 0.4, 0.13 + lift, 0.20 + lift * 1.3, 0.82);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.02, 0.05 + lift * 0.5, 0.08 + lift * 0.6, 0.86);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    c.BeginGlow();
    ButtonShape(cr, c, look);
    if (look.edge == Edge::kNone) cairo_close_path(cr);
    GlowStroke(cr, look.primary ? 1.8 : 1.3, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    const double mid = (y0 + y1) / 2;
    if (look.icon) {
        look.icon(cr, c.Width() / 2.0 + (look.edge == Edge::kRight ? 2 : 0), mid);
        GlowStroke(cr, 1.8, palette::kInk, palette::kCyan);
        cairo_new_path(cr);
    } else {
        LetterStyle s;
        s.capHeight = look.capHeight;
        s.tracking = look.edge == Edge::kLeft ? 1.7 : 2.0;
        double x = c.Width() / 2.0;
        Align align = Align::kCentre;
        if (look.edge == Edge::kLeft) {
            x = 19;
            align = Align::kLeft;
            // A small marker before the word, as on the tabs of an instrument panel.
            cairo_move_to(cr, 8, mid - 4);
            cairo_line_to(cr, 8, mid + 4);
            SetColour(cr, palette::kCyan, 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        if (look.primary) {
            // The play triangle before the word.
            const double width = TextWidth(look.label, s);
            const double left = x - width / 2 - 10;
            cairo_move_to(cr, left - 8, mid - 9);
            cairo_line_to(cr, left + 6, mid);
            cairo_line_to(cr, left - 8, mid + 9);
            cairo_close_path(cr);
            GlowStroke(cr, 1.8, palette::kInk, palette::kCyan);
            cairo_new_path(cr);
            x += 8;
        }
        TextPath(cr, look.label, x, mid + look.capHeight / 2, s, align);
        GlowStroke(cr, look.primary ? 2.2 : 1.5, palette::kInk, palette::kCyan);
        cairo_new_path(cr);
    }
    c.EndGlow(2.5, 0.85);
}

ButtonLook Look(const char* label, Edge edge = Edge::kNone, double capHeight = 13) {
    ButtonLook look;
    look.label = label;
    look.edge = edge;
    look.capHeight = capHeight;
    return look;
}

Picture MakeButton(const char* name, int w, int h, ButtonLook look) {
    return {name, w, h, false, [look](Canvas& c) { Button(c, look); }};
}

// Kept narrow: the about screen's title, centred on the small screen, begins 62 pixels right
// of the button's left edge.
void BackButton(Canvas& c) {
    cairo_t* cr = c.cr();
    ChamferRect(cr, 2.5, 4.5, 46, 31, 6);
    SetColour(cr, palette::kPanel, 0.82);
    cairo_fill(cr);
    c.BeginGlow();
    ChamferRect(cr, 2.5, 4.5, 46, 31, 6);
    GlowStroke(cr, 1.2, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    ArrowLeftPath(cr, 11.5, 20, 14);
    GlowStroke(cr, 1.6, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    LetterStyle s;
    s.capHeight = 8;
    s.tracking = 1.3;
    TextPath(cr, "BACK", 19, 24, s);
    GlowStroke(cr, 1.2, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    c.EndGlow(2, 0.8);
}

// 32 x 32: the options screen's press region for a box is twice the box's size, so the
// boxes of the two switches and the space beside them tile the column without overlap.
void CheckBox(Canvas& c, bool on) {
    cairo_t* cr = c.cr();
    ChamferRect(cr, 4.5, 4.5, 23, 23, 4.5);
    SetColour(cr, palette::kPanel, 0.85);
    cairo_fill(cr);
    c.BeginGlow();
    ChamferRect(cr, 4.5, 4.5, 23, 23, 4.5);
    GlowStroke(cr, 1.3, palette::kInk, palette::kCyan, on ? 1.0 : 0.7);
    cairo_new_path(cr);
    if (on) {
        CheckPath(cr, 16, 16, 17);
        GlowStroke(cr, 2.2, palette::kInk, palette::kCyan);
        cairo_new_path(cr);
    }
    c.EndGlow(2, 0.8);
}

// 64 x 64, centred 25 pixels from the top-right corner; the press region is the 50-pixel
// square in that corner, so the icon is the 20-pixel ring in the middle of the picture.
void CloseIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    Circle(cr, 32, 32, 18);
    SetColour(cr, palette::kPanel, 0.8);
    cairo_fill(cr);
    c.BeginGlow();
    Circle(cr, 32, 32, 18);
    GlowStroke(cr, 1.5, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    CrossPath(cr, 32, 32, 14);
    GlowStroke(cr, 2.2, palette::kInk, palette::kCyan);
    cairo_new_path(cr);
    c.EndGlow(2.5, 0.9);
}

}  // namespace

void AddMenuPictures(std::vector<Picture>& out) {
    // The menus' regions are fractions of the screen and these pictures serve both widths, so
    // each button is as wide as its region on the 400-pixel screen: every visible part of it
    // acts there, and on the 480-pixel screen the region is a little wider than the button.
    // Main menu (tops at the v given, against the left edge): info 0.3 x 0.14 of the screen,
    // options 0.4 x 0.14, more games 0.5 x 0.14; play against the right edge from v 0.63 to the
    // region's bottom at 0.8, 0.4 of the width.
    out.push_back(MakeButton("menu_info.png", 120, 44, Look("INFO", Edge::kLeft, 12)));
    out.push_back(MakeButton("menu_options.png", 160, 44, Look("OPTIONS", Edge::kLeft, 12)));
    out.push_back(MakeButton("menu_moregames.png", 200, 44, Look("MORE GAMES", Edge::kLeft, 12)));
    {
        ButtonLook play = Look("PLAY", Edge::kRight, 20);
        play.primary = true;
        play.top = 3;
        play.bottom = 3;
        out.push_back(MakeButton("PlayButton.png", 160, 54, play));
    }
    // The link buttons: 0.1 of the width at the right edge; the first from the top to v 0.2,
    // the second drawn from v 0.15 but pressed from 0.2 to 0.4, so its picture starts with
    // 16 empty rows.
    {
        ButtonLook link = Look("", Edge::kRight);
        link.top = 5;
        link.bottom = 5;
        link.icon = [](cairo_t* cr, double x, double y) { LinkPath(cr, x, y, 24); };
        out.push_back(MakeButton("facebook_button.png", 40, 64, link));
        ButtonLook share = Look("", Edge::kRight);
        share.top = 16 + 5;
        share.bottom = 5;
        share.icon = [](cairo_t* cr, double x, double y) { SharePath(cr, x, y, 26); };
        out.push_back(MakeButton("twitter_button.png", 40, 80, share));
    }
    // Back: drawn from (0.02, 0.01); pressed up to its size plus (0.03, 0.02).
    out.push_back({"back_button.png", 52, 40, false, BackButton});
    // Mode choice and continue-or-new: centred, half the width by 0.14 of the height.
    out.push_back(MakeButton("menu_campaign.png", 200, 44, Look("CAMPAIGN")));
    out.push_back(MakeButton("menu_onslaught.png", 200, 44, Look("ONSLAUGHT")));
    out.push_back(MakeButton("menu_continue.png", 200, 44, Look("CONTINUE")));
    out.push_back(MakeButton("menu_newgame.png", 200, 44, Look("NEW GAME")));
    // Pause and game-over buttons: one size, 0.15 of the height (the pause menu's rows are 0.19
    // apart), 200 wide so that "try again" and "main menu" side by side fit the 400-pixel screen.
    for (const auto& b : {std::pair{"SubMenu_Continue.png", "CONTINUE"},
                          std::pair{"SubMenu_Restart.png", "RESTART"},
                          std::pair{"SubMenu_Options.png", "OPTIONS"},
                          std::pair{"SubMenu_MainMenu.png", "MAIN MENU"},
                          std::pair{"SubMenu_TryAgain.png", "TRY AGAIN"}}) {
        out.push_back(MakeButton(b.first, 200, 48, Look(b.second, Edge::kNone, 14)));
    }
    out.push_back({"CheckBox_ON.png", 32, 32, false, [](Canvas& c) { CheckBox(c, true); }});
    out.push_back({"CheckBox_OFF.png", 32, 32, false, [](Canvas& c) { CheckBox(c, false); }});
    out.push_back({"close_icon.png", 64, 64, false, CloseIcon});
}

}  // namespace pictures
