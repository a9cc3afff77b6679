// e2e_picture_check WIDTH FOLDER [GRAPHICS]: measures the frames that e2e_pictures saved in
// FOLDER (with its report.txt) and prints one line of figures per check, "FAIL" where a figure
// misses its bound; the exit status is 1 when any does. GRAPHICS is the game's picture folder
// (for the buy button's picture); by default the one beside this source tree's data.
//
// Every figure is read off the saved frames, in the frame's own 8-bit values (the game blends
// in them): a pixel's brightness is its luma, 0.299 R + 0.587 G + 0.114 B, from 0 to 1. Colour
// differences are CIE 1976 Delta E in CIELAB (D65) and contrast ratios are WCAG's, both from the
// frame's sRGB values.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- Bounds the figures must meet ----------------------------------------------------------
constexpr float kDark = 0.25f;             // brightness below which a pixel shows nothing
constexpr int kMinCounterGap = 2;          // dark columns between a counter's digits and icon
constexpr int kMinIconRowGap = 1;          // dark rows between two counters' icons
constexpr float kMinPanelOpacity = 0.93f;  // of what the open panel covers (0.95 at most)
constexpr int kMinBlipCore = 9;            // pixels of at least half brightness: a 3 x 3 core
constexpr float kBlipCoreBrightness = 0.5f;
constexpr float kMinThreatDeltaE = 40.0f;  // from the rings and the horizon nearby
constexpr float kMinThreatContrast = 3.0f; // against the ground
constexpr int kMinThreatCore = 2;          // pixels of the unit at half its core's brightness
constexpr float kMinHueApart = 35.0f;      // degrees of CIELAB hue, from a coloured field
constexpr float kMaxHeldFog = 0.75f;       // the bounds hold where the fog leaves a quarter
constexpr int kMinTextMargin = 2;          // pixels between a text's last line and the edge
constexpr int kMinButtonGap = 3;           // between a description's ink and the buy button
constexpr int kMaxDescriptionLines = 3;
constexpr int kMinTitleGap = 6;            // between the back button and the about title
constexpr float kMinGlyphDistance = 0.25f; // between any two marks of one font and size
constexpr int kMaxFlashesASecond = 3;      // full-screen flashes in any 60 frames
constexpr float kFlashRise = 0.02f;        // a frame this much brighter than the one before

struct Image {
    int w = 0, h = 0;
    std::vector<float> rgb;  // 0..1, rows top to bottom
    bool Load(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x000000FF,
                                              0x0000FF00, 0x00FF0000, 0xFF000000);
        SDL_SetAlpha(loaded, 0, 255);
        SDL_BlitSurface(loaded, nullptr, s, nullptr);
        w = s->w;
        h = s->h;
        rgb.assign(size_t(w) * size_t(h) * 3, 0);
        alpha.assign(size_t(w) * size_t(h), 0);
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c) rgb[(size_t(y) * w + x) * 3 + c] = row[x * 4 + c] / 255.0f;
                alpha[size_t(y) * w + x] = row[x * 4 + 3] / 255.0f;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        SDL_FreeSurface(loaded);
        return true;
    }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    const float* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
    float Luma(int x, int y) const {
        if (!In(x, y)) return 0;
        const float* p = At(x, y);
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // The brightest channel: ink of any colour (a red counter is as plain as a white one).
    float Value(int x, int y) const {
        if (!In(x, y)) return 0;
        const float* p = At(x, y);
        return std::max({p[0], p[1], p[2]});
    }
    float Alpha(int x, int y) const { return In(x, y) ? alpha[size_t(y) * w + x] : 0; }
    std::vector<float> alpha;
};

// A fact line of the report: its kind and its key=value pairs.
struct Fact {
    std::string kind;
    std::map<std::string, std::string> values;
    float F(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? 0.0f : float(std::atof(found->second.c_str()));
    }
    std::string S(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
};
struct Shot {
    std::string name;
    std::vector<Fact> facts;
};

int g_failures = 0;
std::string g_folder;
std::map<std::string, Image> g_images;

const Image* Frame(const std::string& name) {
    auto found = g_images.find(name);
    if (found != g_images.end()) return &found->second;
    Image image;
    if (!image.Load(g_folder + "/" + name + ".png")) return nullptr;
    return &g_images.emplace(name, std::move(image)).first->second;
}

void Report(bool ok, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Report(bool ok, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::printf("%s ", ok ? "ok  " : "FAIL");
    std::vprintf(format, args);
    std::printf("\n");
    va_end(args);
    if (!ok) ++g_failures;
}

int Round(float v) { return int(std::lround(v)); }

// A column (or row) of a band is dark when fewer than two of its pixels show anything: a star
// of the sky behind is one pixel, a stroke of a glyph or an icon more.
bool DarkColumn(const Image& im, int x, int y0, int y1) {
    int lit = 0;
    for (int y = y0; y <= y1; ++y) lit += im.Value(x, y) >= kDark;
    return lit < 2;
}
bool DarkRow(const Image& im, int y, int x0, int x1) {
    int lit = 0;
    for (int x = x0; x <= x1; ++x) lit += im.Value(x, y) >= kDark;
    return lit < 2;
}
// The longest run of dark columns x0..x1 (inclusive) over rows y0..y1, and of dark rows.
int LongestDarkColumns(const Image& im, int x0, int x1, int y0, int y1) {
    int best = 0, run = 0;
    for (int x = x0; x <= x1; ++x) {
        run = DarkColumn(im, x, y0, y1) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}
int LongestDarkRows(const Image& im, int x0, int x1, int y0, int y1) {
    int best = 0, run = 0;
    for (int y = y0; y <= y1; ++y) {
        run = DarkRow(im, y, x0, x1) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}
float Brightest(const Image& im, int x0, int x1, int y0, int y1) {
    float top = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) top = std::max(top, im.Value(x, y));
    }
    return top;
}

// --- Colour ---------------------------------------------------------------------------------
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float RelativeLuminance(const float* rgb) {
    return 0.2126f * Linear(rgb[0]) + 0.7152f * Linear(rgb[1]) + 0.0722f * Linear(rgb[2]);
}
float ContrastRatio(const float* a, const float* b) {
    const float la = RelativeLuminance(a) + 0.05f, lb = RelativeLuminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}
void Lab(const float* rgb, float out[3]) {
    const float r = Linear(rgb[0]), g = Linear(rgb[1]), b = Linear(rgb[2]);
    float xyz[3] = {(0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f,
                    0.2126f * r + 0.7152f * g + 0.0722f * b,
                    (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f};
    for (float& t : xyz) t = t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
    out[0] = 116.0f * xyz[1] - 16.0f;
    out[1] = 500.0f * (xyz[0] - xyz[1]);
    out[2] = 200.0f * (xyz[1] - xyz[2]);
}
// Hues apart: either colour nearly grey, or their CIELAB hue angles at least kMinHueApart
// degrees apart (a red unit on the red-brown rings is lost whatever its brightness).
bool DistinctHue(const float* a, const float* b) {
    float la[3], lb[3];
    Lab(a, la);
    Lab(b, lb);
    const float ca = std::hypot(la[1], la[2]), cb = std::hypot(lb[1], lb[2]);
    if (ca < 20.0f || cb < 10.0f) return true;
    float d = std::fabs(std::atan2(la[2], la[1]) - std::atan2(lb[2], lb[1])) * 57.29578f;
    if (d > 180.0f) d = 360.0f - d;
    return d >= kMinHueApart;
}
float DeltaE(const float* a, const float* b) {
    float la[3], lb[3];
    Lab(a, la);
    Lab(b, lb);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// --- The checks -----------------------------------------------------------------------------

void CheckCounters(const Shot& shot) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    for (const Fact& f : shot.facts) {
        if (f.kind != "counters") continue;
        const float right = f.F("digitsRight"), centre = f.F("iconCentre");
        const float top = f.F("rowTop"), step = f.F("rowStep");
        for (int k = 0; k < int(f.F("rows")); ++k) {
            const float yc = top + float(k) * step;
            const int y0 = Round(yc - 10), y1 = Round(yc + 10);
            const bool digits = Brightest(*im, Round(right - 30), Round(right - 3), y0, y1) > 0.5f;
            const bool icon = Brightest(*im, Round(centre - 6), Round(centre + 6), y0, y1) > 0.5f;
            const int gap = LongestDarkColumns(*im, int(right) - 4, int(centre), y0, y1);
            Report(digits && icon && gap >= kMinCounterGap,
                   "%s: counter row %d, %d dark columns between the digits and the icon (at "
                   "least %d)%s",
                   shot.name.c_str(), k + 1, gap, kMinCounterGap,
                   digits && icon ? "" : ", but the digits or the icon are missing");
            if (k + 1 < int(f.F("rows"))) {
                const int x0 = Round(centre - 16), x1 = std::min(im->w - 1, Round(centre + 16));
                const int rows = LongestDarkRows(*im, x0, x1, Round(yc + 4), Round(yc + step - 4));
                Report(rows >= kMinIconRowGap,
                       "%s: icons of rows %d and %d, %d dark rows between them (at least %d)",
                       shot.name.c_str(), k + 1, k + 2, rows, kMinIconRowGap);
            }
        }
    }
}

// The open panel over the counters: the same panel over wide numbers and over narrow ones; the
// difference that shows through, against the difference the counters make without the panel.
void CheckPanel(const std::vector<Shot>& shots) {
    const Image* wide = Frame("panel-wide");
    const Image* narrow = Frame("panel-narrow");
    const Image* openWide = wide;
    const Image* closedWide = Frame("counters-wide");
    const Image* closedNarrow = Frame("counters-narrow");
    if (!wide || !narrow || !closedWide || !closedNarrow) {
        return Report(false, "panel: frames missing");
    }
    float panelX = 0, panelHeight = 0, panelTop = 0;
    for (const Shot& s : shots) {
        if (s.name != "panel-wide") continue;
        for (const Fact& f : s.facts) {
            if (f.kind != "panel") continue;
            panelX = f.F("x");
            panelHeight = f.F("height");
            panelTop = f.F("top");
        }
    }
    // The inner area: right of the panel's slanted left end, above its bottom rim.
    const int x0 = std::max(0, Round(panelX + 189 + 40)), x1 = wide->w - 2;
    const int y0 = 2, y1 = Round(panelTop + panelHeight - 14 - 8);
    double leak = 0, worst = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float behind = closedWide->Luma(x, y) - closedNarrow->Luma(x, y);
            if (behind < 0.5f) continue;
            const float through = openWide->Luma(x, y) - narrow->Luma(x, y);
            const double share = std::max(0.0f, through) / behind;
            leak += share;
            worst = std::max(worst, share);
            ++n;
        }
    }
    const double opacity = n ? 1.0 - leak / n : 0;
    Report(n > 50 && opacity >= kMinPanelOpacity,
           "panel: covers the counters with opacity %.3f (mean over %d pixels of their digits "
           "and icons; at least %.2f), %.3f at the thinnest",
           opacity, n, kMinPanelOpacity, 1.0 - worst);
}

void CheckBlips(const Shot& shot) {
    const Image* im = Frame(shot.name);
    const Image* bg = Frame("threat-none");
    if (!im || !bg) return Report(false, "%s: frames missing", shot.name.c_str());
    int smallest = 1 << 20;
    float dimmest = 1;
    int count = 0;
    for (const Fact& f : shot.facts) {
        if (f.kind != "blip") continue;
        const int cx = Round(f.F("x") - 0.5f), cy = Round(f.F("y") - 0.5f);
        int core = 0;
        float peak = 0;
        for (int y = cy - 5; y <= cy + 5; ++y) {
            for (int x = cx - 5; x <= cx + 5; ++x) {
                const float v = im->Value(x, y), added = v - bg->Value(x, y);
                if (added < 0.2f) continue;
                peak = std::max(peak, v);
                if (v >= kBlipCoreBrightness) ++core;
            }
        }
        smallest = std::min(smallest, core);
        dimmest = std::min(dimmest, peak);
        ++count;
    }
    Report(count > 0 && smallest >= kMinBlipCore,
           "%s: %d blips, the smallest core %d pixels at brightness %.2f or more (at least "
           "%d), the dimmest peak %.2f",
           shot.name.c_str(), count, smallest, kBlipCoreBrightness, kMinBlipCore, dimmest);
}

void CheckThreat(const Shot& shot) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    for (const Fact& f : shot.facts) {
        if (f.kind != "threat") continue;
        const Image* bg = Frame(f.S("background"));
        if (!bg) return Report(false, "%s: no empty field to compare", shot.name.c_str());
        // The fog leaves (1 - fog) of a colour; where it leaves less than a quarter the
        // figures are given, not held to the bounds.
        const float fog = f.F("fog");
        const bool held = fog <= kMaxHeldFog;
        const int cx = Round(f.F("x")), cy = Round(f.F("y"));
        struct Px {
            float luma;
            int x, y;
        };
        std::vector<Px> unit, field;
        for (int y = cy - 30; y <= cy + 30; ++y) {
            for (int x = cx - 40; x <= cx + 40; ++x) {
                if (!im->In(x, y)) continue;
                const float v = im->Value(x, y), b = bg->Value(x, y);
                if (v - b > 0.04f) unit.push_back({v, x, y});
                field.push_back({b, x, y});
            }
        }
        if (unit.empty()) {
            Report(false, "%s: the unit does not show at all", shot.name.c_str());
            continue;
        }
        auto brightestFirst = [](const Px& a, const Px& b) { return a.luma > b.luma; };
        std::sort(unit.begin(), unit.end(), brightestFirst);
        std::sort(field.begin(), field.end(), brightestFirst);
        auto mean = [](const Image& image, const std::vector<Px>& px, size_t n, float out[3]) {
            out[0] = out[1] = out[2] = 0;
            n = std::min(n, px.size());
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < 3; ++c) out[c] += image.At(px[i].x, px[i].y)[c] / float(n);
            }
        };
        float core[3], lines[3], ground[3] = {0, 0, 0};
        mean(*im, unit, 4, core);
        mean(*bg, field, 8, lines);
        // The ground: the median of the window without the unit.
        const Px& middle = field[field.size() / 2];
        for (int c = 0; c < 3; ++c) ground[c] = bg->At(middle.x, middle.y)[c];
        // Its size: pixels that stand out, at half the core's brightness or more.
        int strong = 0;
        for (const Px& p : unit) strong += p.luma >= 0.5f * unit.front().luma;
        const float dE = DeltaE(core, lines);
        const float contrast = ContrastRatio(core, ground);
        const bool meets = dE >= kMinThreatDeltaE && contrast >= kMinThreatContrast &&
                           strong >= kMinThreatCore && DistinctHue(core, lines);
        Report(meets || !held,
               "%s (fog %.2f%s): core #%02x%02x%02x over %d pixels: Delta E %.0f from the rings and "
               "horizon #%02x%02x%02x (at least %.0f, hues %s), contrast %.1f:1 with the ground "
               "(at least %.1f)%s",
               shot.name.c_str(), fog, held ? "" : ", not held to the bounds", Round(core[0] * 255),
               Round(core[1] * 255), Round(core[2] * 255), strong, dE, Round(lines[0] * 255),
               Round(lines[1] * 255), Round(lines[2] * 255), kMinThreatDeltaE,
               DistinctHue(core, lines) ? "apart" : "alike", contrast, kMinThreatContrast,
               meets ? "" : " - below the bounds");
    }
}

void CheckText(const Shot& shot) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    for (const Fact& f : shot.facts) {
        if (f.kind != "text") continue;
        const float bottom = f.F("bottom"), h = f.F("lineHeight");
        const int lines = int(f.F("lines"));
        const int margin = im->h - int(std::ceil(bottom));
        // The last line is there: white ink in its band.
        const bool drawn = Brightest(*im, Round(f.F("left")), im->w - 1, Round(bottom - h),
                                     std::min(im->h - 1, Round(bottom))) > 0.6f;
        // Nothing runs off the right edge below the close button.
        const float edge = Brightest(*im, im->w - 3, im->w - 1, Round(f.F("top")), im->h - 1);
        Report(margin >= kMinTextMargin && drawn && edge < 0.6f,
               "%s: %d lines, the last ending %d pixels above the bottom edge (at least %d)%s%s",
               shot.name.c_str(), lines, margin, kMinTextMargin,
               drawn ? "" : ", but the last line is not drawn",
               edge < 0.6f ? "" : ", and text reaches the right edge");
    }
}

void CheckCard(const Shot& shot, const Image& buyPicture) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    for (const Fact& f : shot.facts) {
        if (f.kind != "card") continue;
        const int lines = int(f.F("lines"));
        // The rim's first row in the picture, where it is drawn.
        int rimRow = 0;
        while (rimRow < buyPicture.h) {
            float a = 0;
            for (int x = 0; x < buyPicture.w; ++x) a = std::max(a, buyPicture.Alpha(x, rimRow));
            if (a >= 0.3f) break;
            ++rimRow;
        }
        const float rimTop = f.F("buyTop") + float(rimRow) * 80.0f / float(buyPicture.h);
        // The description's lowest row of ink: bright and grey, like its colour EEEEEE.
        int inkBottom = -1;
        const int x0 = Round(f.F("x") + 12), x1 = Round(f.F("x") + f.F("width") - 12);
        for (int y = Round(f.F("top")); y < std::min(im->h, Round(f.F("top")) + 90); ++y) {
            int grey = 0;
            for (int x = x0; x <= x1; ++x) {
                if (!im->In(x, y)) continue;
                const float* p = im->At(x, y);
                const float hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
                grey += hi > 0.55f && hi - lo < 0.12f;
            }
            if (grey >= 2) inkBottom = y;
        }
        const int gap = int(std::floor(rimTop)) - inkBottom - 1;
        Report(lines <= kMaxDescriptionLines && inkBottom >= 0 && gap >= kMinButtonGap,
               "%s (%s): %d lines of description, %d pixels above the buy button's rim (at "
               "least %d)",
               shot.name.c_str(), f.S("id").c_str(), lines, gap, kMinButtonGap);
    }
}

void CheckAbout(const Shot& shot) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    for (const Fact& f : shot.facts) {
        if (f.kind != "about") continue;
        const int y0 = Round(f.F("titleMiddle") - f.F("titleHeight") * 0.5f);
        const int y1 = Round(f.F("titleMiddle") + f.F("titleHeight") * 0.5f);
        // From the title's first column leftwards: the dark columns before the button's ink.
        const int start = int(std::floor(f.F("titleLeft")));
        const bool titled = !DarkColumn(*im, start + 1, y0, y1) || !DarkColumn(*im, start + 2, y0, y1);
        int gap = 0;
        for (int x = start - 1; x >= 0 && DarkColumn(*im, x, y0, y1); --x) ++gap;
        const bool button = start - 1 - gap >= Round(f.F("buttonLeft"));
        Report(titled && button && gap >= kMinTitleGap,
               "about: %d dark columns between the back button and the title (at least %d)%s",
               gap, kMinTitleGap, titled && button ? "" : ", but the title or button is missing");
    }
}

// Two glyph cells laid over each other (centred, then moved by up to two pixels either way to
// match best): how many pixels differ by at least kGlyphStroke in brightness, as a share of the
// line height. A mark that tells two glyphs apart is a stroke of a few pixels: a share of 0.5
// is a stroke half the line high, or a dot a few pixels square.
constexpr float kGlyphStroke = 0.4f;
float GlyphDistance(const Image& im, const Fact& a, const Fact& b) {
    const int top = Round(a.F("top")), bottom = Round(a.F("bottom"));
    const int la = Round(a.F("left")) - 1, ra = Round(a.F("right")) + 1;
    const int lb = Round(b.F("left")) - 1, rb = Round(b.F("right")) + 1;
    const int wa = ra - la, wb = rb - lb, width = std::max(wa, wb);
    int best = 1 << 20;
    for (int dx = -2; dx <= 2; ++dx) {
        int strong = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = -2; x < width + 2; ++x) {
                const int xa = la + x - (width - wa) / 2;
                const int xb = lb + x - (width - wb) / 2 + dx;
                const float va = xa >= la && xa <= ra ? im.Luma(xa, y) : 0;
                const float vb = xb >= lb && xb <= rb ? im.Luma(xb, y) : 0;
                strong += std::fabs(va - vb) >= kGlyphStroke;
            }
        }
        best = std::min(best, strong);
    }
    return float(best) / float(bottom - top);
}

// Top and bottom rows of a cell's ink.
bool InkRows(const Image& im, const Fact& g, int& first, int& last) {
    first = -1;
    last = -1;
    for (int y = Round(g.F("top")); y <= Round(g.F("bottom")); ++y) {
        if (Brightest(im, Round(g.F("left")) - 1, Round(g.F("right")), y, y) < 0.35f) continue;
        if (first < 0) first = y;
        last = y;
    }
    return first >= 0;
}

void CheckGlyphs(const Shot& shot) {
    const Image* im = Frame(shot.name);
    if (!im) return Report(false, "%s: no frame", shot.name.c_str());
    // Lines of one font and size, in the order drawn.
    std::vector<std::vector<const Fact*>> lines;
    for (const Fact& f : shot.facts) {
        if (f.kind != "glyph") continue;
        if (lines.empty() || lines.back().front()->F("top") != f.F("top")) lines.emplace_back();
        lines.back().push_back(&f);
    }
    for (const auto& line : lines) {
        const Fact& first = *line.front();
        float nearest = 2;
        std::string pair;
        for (size_t i = 0; i < line.size(); ++i) {
            for (size_t k = i + 1; k < line.size(); ++k) {
                const float d = GlyphDistance(*im, *line[i], *line[k]);
                if (d < nearest) {
                    nearest = d;
                    pair = std::string(1, char(line[i]->F("char"))) + " and " +
                           std::string(1, char(line[k]->F("char")));
                }
            }
        }
        std::string set;
        for (const Fact* g : line) set += char(g->F("char"));
        Report(nearest >= kMinGlyphDistance,
               "glyphs: %s font at %.3f, \"%s\": the nearest pair %s differ by %.2f (at least %.2f)",
               first.S("font").c_str(), first.F("size"), set.c_str(), pair.c_str(), nearest,
               kMinGlyphDistance);
        // Marks that belong on the baseline, against the zero that starts the line.
        if (char(first.F("char")) != '0' || line.size() < 2 || char(line[1]->F("char")) != '.') {
            continue;
        }
        int zeroTop, zeroBottom;
        if (!InkRows(*im, first, zeroTop, zeroBottom)) continue;
        const float figure = float(zeroBottom - zeroTop);
        for (const Fact* g : line) {
            const char c = char(g->F("char"));
            if (c != '.' && c != ',') continue;
            int t, b;
            const bool inked = InkRows(*im, *g, t, b);
            const float startsAt = inked ? float(t - zeroTop) / figure : 0;
            const bool low = inked && startsAt >= 0.6f && b >= zeroBottom - 1;
            Report(low,
                   "glyphs: %s font at %.3f, '%c' from %.0f %% of a figure's height down to %d "
                   "pixels %s the baseline",
                   first.S("font").c_str(), first.F("size"), c, startsAt * 100,
                   std::abs(b - zeroBottom), b >= zeroBottom ? "below" : "above");
        }
    }
}

// Sustained fire: the flashes are the frames that brighten the whole screen at once.
void CheckFlashes(const Shot& shot) {
    std::vector<float> mean;
    int hits = 0;
    for (const Fact& f : shot.facts) {
        if (f.kind == "brightness") mean.push_back(f.F("mean"));
        if (f.kind == "fire") hits = int(f.F("hitsPerSecond"));
    }
    std::vector<int> onsets;
    float low = 1, high = 0;
    for (size_t i = 1; i < mean.size(); ++i) {
        if (mean[i] - mean[i - 1] > kFlashRise) onsets.push_back(int(i));
        low = std::min(low, mean[i]);
        high = std::max(high, mean[i]);
    }
    int most = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        int n = 0;
        for (size_t k = i; k < onsets.size() && onsets[k] - onsets[i] < 60; ++k) ++n;
        most = std::max(most, n);
    }
    const float seconds = float(mean.size()) / 60.0f;
    Report(!mean.empty() && most <= kMaxFlashesASecond && !onsets.empty(),
           "%s: %d hits a second for %.0f s: %zu flashes, at most %d in any second (at most %d), "
           "mean brightness %.2f to %.2f",
           shot.name.c_str(), hits, seconds, onsets.size(), most, kMaxFlashesASecond, low, high);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH FOLDER [GRAPHICS]\n", argv[0]);
        return 2;
    }
    g_folder = argv[2];
    const std::string graphics = argc > 3 ? argv[3] : std::string(QUORVANE_GRAPHICS_DIR);
    std::ifstream in(g_folder + "/report.txt");
    if (!in) {
        std::fprintf(stderr, "no report in %s\n", g_folder.c_str());
        return 1;
    }
    std::vector<Shot> shots;
    std::vector<Fact> pending;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        Fact f;
        words >> f.kind;
        std::string word;
        if (f.kind == "shot") {
            words >> word;
            shots.push_back({word, pending});
            pending.clear();
            continue;
        }
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq != std::string::npos) f.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        pending.push_back(f);
    }
    Image buy;
    if (!buy.Load(graphics + "/upgrade_buy.png")) {
        std::fprintf(stderr, "cannot read the pictures in %s\n", graphics.c_str());
        return 1;
    }
    std::printf("Picture checks at width %s\n", argv[1]);
    for (const Shot& s : shots) {
        const std::string& n = s.name;
        if (n.rfind("counters-", 0) == 0) CheckCounters(s);
        else if (n.rfind("radar-", 0) == 0) CheckBlips(s);
        else if (n.rfind("threat-", 0) == 0) CheckThreat(s);
        else if (n.rfind("tip-", 0) == 0 || n.rfind("viewer-", 0) == 0) CheckText(s);
        else if (n.rfind("card-", 0) == 0 && n.find("-poor") != std::string::npos) CheckCard(s, buy);
        else if (n == "glyphs") CheckGlyphs(s);
        else if (n == "about") CheckAbout(s);
        else if (n == "flash-fire") CheckFlashes(s);
    }
    CheckPanel(shots);
    std::printf("%d checks failed\n", g_failures);
    return g_failures ? 1 : 0;
}
