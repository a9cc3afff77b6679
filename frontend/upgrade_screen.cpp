#include "frontend/upgrade_screen.h"

#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "battlefield/weapons.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "game/game.h"
#include "shell/application.h"
#include "shell/input_event.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Every text on the screen is centred on its given height: the smaller resources line then
// stands on the same baseline as the larger title beside it.
constexpr int32_t kTextAlign = 2;

constexpr float kTitleX = 0.03f;
constexpr float kTitleY = 0.07f;
constexpr float kTitleSize = 0.095f;
constexpr float kResourcesX = 0.168f;
constexpr float kResourcesY = 0.08f;
constexpr float kResourcesSize = 0.06f;
// On the narrower screen the line would otherwise run under the close button.
constexpr float kResourcesSizeSmall = 0.05f;
// The resources line follows the title; a wide face pushes it to the right rather than over it.
constexpr float kResourcesGap = 10.0f;
constexpr uint32_t kResourcesColour = 0xCCCCCC;

constexpr float kNameSize = 0.064f;
constexpr float kLineSize = 0.063f;
constexpr float kLineStep = 1.1f * kLineSize;
// The first line beside the icon: a margin, then a line and a half of its own size below the name.
constexpr float kCostDrop = 0.02f + 1.5f * kLineSize;
constexpr float kDescriptionSize = 0.062f;
constexpr uint32_t kLineColour = 0xBBBBBB;
constexpr uint32_t kWarningColour = 0xDD3333;
constexpr uint32_t kDescriptionColour = 0xEEEEEE;

constexpr float kPanelArtWidth = 512.0f;
constexpr float kPanelArtHeight = 256.0f;
constexpr float kPanelAlpha = 0.9f;
constexpr float kHighlightAlpha = 0.35f;
constexpr uint32_t kUnaffordableTint = 0x888888;
constexpr float kFarCardAlpha = 0.4f;

constexpr float kFlashWidth = 480.0f;
constexpr float kFlashHeight = 320.0f;
constexpr float kFlashAlpha = 0.3f;

constexpr float kEaseFactor = 0.75f;
constexpr float kRestOffset = 0.01f;

constexpr int32_t kBunkerWarningPercent = 26;
constexpr int32_t kRocketWarning = 6;
constexpr int32_t kEmpWarning = 2;
constexpr int32_t kNukeWarning = 1;

// Whole resources, as the screen shows and charges them. A wild price or balance from an
// edited file saturates instead of overflowing the conversion.
int32_t Whole(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

Base* Bunker() { return g_game ? g_game->base : nullptr; }

float Resources() {
    const Base* base = Bunker();
    return base ? base->resources : 0;
}

// The price check of a purchase: the cost as the card shows it, in whole resources.
bool CoversCost(float resources, float cost) { return resources >= std::trunc(cost); }

int32_t Ammo(const Base& base, int weapon) {
    const Weapon* w = base.GetWeapon(weapon);
    return w ? w->GetAmmo() : 0;
}

// "<id>.png" or "<id>_disabled.png". The id comes from a data file and names a picture file:
// only plain names are taken, so that no id can reach outside the graphics folder.
bool IconName(const std::string& id, bool disabled, char* out, size_t size) {
    if (id.empty()) return false;
    for (const char c : id) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    const int n = std::snprintf(out, size, disabled ? "%s_disabled.png" : "%s.png", id.c_str());
    return n > 0 && size_t(n) < size;
}

// The whole picture stretched over the rectangle, whatever its padding to powers of two. A
// picture that failed to load is left out rather than drawn as a flat block.
void DrawPicture(Renderer& r, std::string_view name, float x1, float y1, float x2, float y2,
                 uint32_t colour, float alpha) {
    const Texture* picture = r.GetTexture(name, false, true);
    if (!picture || picture->width <= 0 || picture->height <= 0) return;
    const float u1 = float(picture->width) / float(NextPowerOfTwo(picture->width));
    const float v1 = float(picture->height) / float(NextPowerOfTwo(picture->height));
    r.Set2DMode(true, false);
    r.SetAlphaBlend(true);
    r.BindTexture(picture);
    r.DrawQuad2D(x1, y1, x2, y2, colour, alpha, 0, 0, 0, u1, v1);
    r.BindTexture(nullptr);
}

}  // namespace

UpgradeScreen::UpgradeScreen() {
    // Descriptions are the longest texts: room for them up front keeps the first draws from
    // growing the buffer line by line.
    text_.text.reserve(256);
}

void UpgradeScreen::Layout(float screenWidth, float screenHeight) {
    centreX = (screenWidth - cardWidth) * 0.5f;
    cardY = screenHeight - cardHeight - cardGap;
}

int32_t UpgradeScreen::UpgradeCount() const {
    return catalogue ? int32_t(catalogue->entries.size()) : 0;
}

UpgradeEntry* UpgradeScreen::SelectedUpgrade() {
    const int32_t n = UpgradeCount();
    if (n <= 0) return nullptr;
    // The catalogue shrinks when an upgrade reaches its limit; the last card may have gone.
    if (selected < 0 || selected >= n) selected = (selected % n + n) % n;
    return catalogue->entries[size_t(selected)];
}

void UpgradeScreen::OnUpdate(float dt) {
    cooldown -= dt;
    if (!dragging && std::fabs(dragOffset) > kRestOffset) dragOffset *= kEaseFactor;
}

void UpgradeScreen::OnInput(int32_t type, float x, float y) {
    if (g_game) {
        Layout(float(g_game->renderer.GetScreenWidth()), float(g_game->renderer.GetScreenHeight()));
    }
    switch (type) {
        case kInputPress:
            if (y > cardY) {
                dragging = true;
                dragStartX = x;
            }
            break;
        case kInputDrag:
            // Motion moves the carousel even when the press was above the cards.
            dragging = true;
            dragOffset = dragStartX - x;
            break;
        case kInputRelease: {
            if (std::fabs(dragOffset) < kTapSlop) {
                const float buyLeft = centreX + (cardWidth - kBuyWidth) * 0.5f;
                const float buyCentre = cardY + buyButtonY;
                if (x > buyLeft && x < buyLeft + kBuyWidth && y > buyCentre - kBuyHeight * 0.5f &&
                    y < buyCentre + kBuyHeight * 0.5f) {
                    Purchase();
                }
            }
            // After the purchase: it may have taken the last unit of an upgrade off the carousel.
            const int32_t n = UpgradeCount();
            if (n > 0) {
                SelectedUpgrade();
                const float swipe = cardWidth / 6.0f;
                bool moved = false;
                if (dragOffset > swipe) {
                    selected = (selected + 1) % n;
                    dragOffset -= cardWidth + cardGap;
                    moved = true;
                } else if (dragOffset < -swipe) {
                    selected = (selected - 1 + n) % n;
                    dragOffset += cardWidth + cardGap;
                    moved = true;
                }
                if (moved && g_game) g_game->PlaySound("upgrade_swipe", false, 1.0f, 0);
            }
            dragging = false;
            break;
        }
        default: break;
    }
}

void UpgradeScreen::Purchase() {
    if (cooldown > 0) return;
    UpgradeEntry* upgrade = SelectedUpgrade();
    Base* base = Bunker();
    if (!upgrade || !base) return;
    if (catalogue->GetRemaining(upgrade) == 0 || !CoversCost(base->resources, upgrade->cost)) return;
    // The price check forgives the fraction of a resource; the balance still never goes below
    // nothing for it.
    base->SpendResources(std::min(upgrade->cost, base->resources));
    // Applying it may delete the entry (its last unit): nothing of it is used after this.
    g_game->ApplyUpgrade(upgrade);
    g_game->PlaySound("purchased_beep", false, 1.0f, 0);
    cooldown = cooldownLength;
}

void UpgradeScreen::OnDraw(Renderer& r) {
    const float W = float(r.GetScreenWidth()), H = float(r.GetScreenHeight());
    Layout(W, H);
    const float a = ContentAlpha();

    DrawLine(r, "Upgrades:", 0xFFFFFF, a, kTitleX, kTitleY, kTitleSize, 0);
    // Measured from the title's own layout, still in text_.
    const float titleEnd = W > 0 ? kTitleX + (MeasureLine(text_, H) + kResourcesGap) / W : 0;
    char line[64];
    std::snprintf(line, sizeof line, "Resources Available: %d", Whole(Resources()));
    DrawLine(r, line, kResourcesColour, a, std::max(kResourcesX, titleEnd), kResourcesY,
             ScreenClass == kScreenClassSmall ? kResourcesSizeSmall : kResourcesSize, 0);

    DrawCards(r, a);

    if (cooldown > 0 && cooldownLength > 0) {
        r.Set2DMode(true, false);
        r.SetAlphaBlend(true);
        r.BindTexture(nullptr);
        r.DrawQuad2D(0, 0, kFlashWidth, kFlashHeight, 0xFFFFFF,
                     kFlashAlpha * std::max(0.0f, cooldown / cooldownLength), 0, 0, 0, 1, 1);
    }
}

void UpgradeScreen::DrawCards(Renderer& r, float a) {
    const int32_t n = UpgradeCount();
    if (n <= 0) return;
    SelectedUpgrade();
    const float x0 = centreX - dragOffset;
    const float s = cardWidth + cardGap;
    // The middle card first, then its neighbours; with fewer than five upgrades a card shows
    // more than once.
    const struct {
        int32_t step;
        float x;
    } slots[] = {{0, x0}, {1, x0 + s}, {2, x0 + 2 * s}, {-1, x0 - s}, {-2, x0 - 2 * s}};
    for (const auto& slot : slots) {
        const int32_t index = ((selected + slot.step) % n + n) % n;
        if (const UpgradeEntry* upgrade = catalogue->entries[size_t(index)]) {
            DrawCard(r, *upgrade, slot.x, cardY, a);
        }
    }
}

void UpgradeScreen::DrawCard(Renderer& r, const UpgradeEntry& upgrade, float x, float y, float a) {
    const float W = float(r.GetScreenWidth()), H = float(r.GetScreenHeight());
    if (W <= 0 || H <= 0) return;
    const float c = a * std::max(kFarCardAlpha, 1.0f - std::fabs(centreX - x) / cardWidth);
    const float resources = Resources();
    const bool left = catalogue && catalogue->GetRemaining(&upgrade) != 0;
    // Judged as a purchase judges it, so that the card never shows a buy the tap would refuse
    // (or hide one it would make).
    const bool affordable = CoversCost(resources, upgrade.cost);
    const bool unaffordable = left && !affordable;

    const float cx = x + cardWidth * 0.5f, cy = y + cardHeight * 0.5f;
    const float artLeft = cx - kPanelArtWidth * 0.5f, artTop = cy - kPanelArtHeight * 0.5f;
    const float artRight = cx + kPanelArtWidth * 0.5f, artBottom = cy + kPanelArtHeight * 0.5f;
    DrawPicture(r, "upgrade_panel.png", artLeft, artTop, artRight, artBottom,
                unaffordable ? kUnaffordableTint : upgrade.color, kPanelAlpha * a);

    char name[80];
    if (IconName(upgrade.id, unaffordable, name, sizeof name)) {
        const float iconX = x + cardGap, iconY = y + 3 * cardGap;
        DrawPicture(r, name, iconX, iconY, iconX + iconSize, iconY + iconSize, 0xFFFFFF, c);
    }

    const float nameY = (y + 1.5f * cardGap) / H;
    text_.text.assign(upgrade.name);
    for (char& ch : text_.text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    DrawPrepared(r, 0xFFFFFF, c, (x + cardGap) / W, nameY, kNameSize, 0);

    const float lineX = (x + 2 * cardGap + iconSize) / W;
    float lineY = nameY + kCostDrop;
    char line[64];
    std::snprintf(line, sizeof line, "COST: %d", Whole(upgrade.cost));
    DrawLine(r, line, kLineColour, c, lineX, lineY, kLineSize, 0);
    // Any negative limit is unlimited, as the catalogue counts it.
    if (upgrade.limit > 1 && left) {
        const int32_t remaining = catalogue->GetRemaining(&upgrade);
        std::snprintf(line, sizeof line, "You have %d of %d units.", upgrade.limit - remaining,
                      upgrade.limit);
        lineY += kLineStep;
        DrawLine(r, line, kLineColour, c, lineX, lineY, kLineSize, 0);
    }
    bool warning = false;
    FormatStatusLine(upgrade, line, sizeof line, warning);
    if (line[0] != '\0') {
        lineY += kLineStep;
        DrawLine(r, line, warning ? kWarningColour : kLineColour, c, lineX, lineY, kLineSize, 0);
    }

    text_.text.assign(upgrade.description);
    DrawPrepared(r, kDescriptionColour, c, (x + cardGap) / W, (y + 5 * cardGap + iconSize) / H,
                 kDescriptionSize, cardWidth - 2 * cardGap);

    if (left && affordable) {
        const float buyLeft = x + (cardWidth - kBuyWidth) * 0.5f;
        const float buyTop = y + buyButtonY - kBuyHeight * 0.5f;
        DrawPicture(r, "upgrade_buy.png", buyLeft, buyTop, buyLeft + kBuyWidth, buyTop + kBuyHeight,
                    0xFFFFFF, c);
    }
    DrawPicture(r, "upgrade_panel_highlight.png", artLeft, artTop, artRight, artBottom, 0xFFFFFF,
                c * kHighlightAlpha);
}

std::string UpgradeScreen::GetStatusLine(const UpgradeEntry& upgrade, bool& warning) const {
    char line[64];
    FormatStatusLine(upgrade, line, sizeof line, warning);
    return line;
}

void UpgradeScreen::FormatStatusLine(const UpgradeEntry& upgrade, char* out, size_t size,
                                     bool& warning) const {
    warning = false;
    out[0] = '\0';
    const Base* base = Bunker();
    if (!base) return;
    const std::string& id = upgrade.id;
    if (id == "bunker") {
        const int32_t percent = Whole(base->GetIntegrityFraction() * 100.0f);
        std::snprintf(out, size, "Bunker Integrity: %d%%", percent);
        warning = percent < kBunkerWarningPercent;
        return;
    }
    const struct {
        const char* id;
        int weapon;
        const char* unit;
        int32_t warnBelow;
    } stocks[] = {{"rockets", Base::kRocketLauncher, "rocket", kRocketWarning},
                  {"emps", Base::kEmpGenerator, "EMP", kEmpWarning},
                  {"nukes", Base::kNukeLauncher, "nuke", kNukeWarning}};
    for (const auto& stock : stocks) {
        if (id != stock.id) continue;
        const int32_t count = Ammo(*base, stock.weapon);
        std::snprintf(out, size, "You have %d %s%s.", count, stock.unit,
                      count == 1 ? "" : "s");
        warning = count < stock.warnBelow;
        return;
    }
}

void UpgradeScreen::DrawLine(Renderer& r, const char* text, uint32_t colour, float alpha, float x,
                             float y, float size, float maxWidth) {
    text_.text.assign(text);
    DrawPrepared(r, colour, alpha, x, y, size, maxWidth);
}

void UpgradeScreen::DrawPrepared(Renderer& r, uint32_t colour, float alpha, float x, float y,
                                 float size, float maxWidth) {
    text_.font = font;
    text_.colour = colour;
    text_.alpha = alpha;
    text_.horizontalAlign = 0;
    text_.verticalAlign = kTextAlign;
    text_.x = x;
    text_.y = y;
    text_.size = size;
    text_.spacing = 0;
    text_.maxWidth = maxWidth;
    DrawText(r, text_);
}
