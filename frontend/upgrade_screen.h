// The upgrade shop between waves: the catalogue as a carousel of cards, the selected one in the
// middle with two neighbours on each side, swiped left and right; a tap on the middle card's buy
// button buys one unit for the bunker's resources. The game owns the screen and lends it the
// catalogue and the font; the screen reaches the bunker and the game's ApplyUpgrade through
// g_game. An empty (or absent) catalogue shows no card and sells nothing. The selected card and
// the carousel's offset persist between showings.
#pragma once

#include "engine/font.h"
#include "frontend/overlays.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Renderer;
class UpgradeManager;
struct UpgradeEntry;

class UpgradeScreen : public ScreenOverlay {
public:
    // The buy button's area on the middle card: centred horizontally, its vertical centre
    // buyButtonY below the card's top.
    static constexpr float kBuyWidth = 200.0f;
    static constexpr float kBuyHeight = 80.0f;
    // Below this many pixels of carousel offset a release is a tap.
    static constexpr float kTapSlop = 5.0f;

    UpgradeScreen();

    void SetCatalogue(UpgradeManager* upgrades) { catalogue = upgrades; }
    void SetFont(Font* f) { font = f; }

    // The cooldown runs down; a released carousel eases back to rest, one step per frame.
    void OnUpdate(float dt) override;
    // Title, resources, the cards and the purchase flash.
    void OnDraw(Renderer& r) override;
    // Landscape pixels: a press on the cards starts a drag, a drag moves the carousel, a release
    // buys (a tap on the buy button) or moves one card (a swipe beyond a sixth of a card).
    void OnInput(int32_t type, float x, float y) override;

    // One unit of the middle card's upgrade, when it has purchases left, the resources cover
    // its cost truncated to whole resources, and no purchase was made within the cooldown.
    void Purchase();
    void DrawCards(Renderer& r, float a);
    void DrawCard(Renderer& r, const UpgradeEntry& upgrade, float x, float y, float a);
    // The card's line about what the bunker has of this upgrade ("bunker", "rockets", "emps",
    // "nukes"); empty for the others. warning is set when the amount is running low.
    std::string GetStatusLine(const UpgradeEntry& upgrade, bool& warning) const;

    // Left edge of the middle card and top edge of the cards, from the screen's size.
    void Layout(float screenWidth, float screenHeight);
    // The catalogue's number of entries, 0 without one.
    int32_t UpgradeCount() const;
    // The middle card's entry after bringing selected into range; null when there is none.
    UpgradeEntry* SelectedUpgrade();

    UpgradeManager* catalogue = nullptr;  // not owned
    Font* font = nullptr;                 // not owned
    float cardWidth = 310.0f;
    float cardHeight = 231.0f;
    float cardGap = 12.0f;  // also the text margin inside a card
    float iconSize = 60.0f;
    float centreX = 85.0f;  // laid out again at every draw and input
    float cardY = 77.0f;
    float buyButtonY = 195.0f;
    int32_t selected = 0;
    bool dragging = false;
    float dragStartX = 0;
    float dragOffset = 0;  // positive moves the cards left
    float cooldown = 0;    // also drives the purchase flash
    float cooldownLength = 0.3f;

private:
    // Writes the status line into out; the drawing uses it so that a frame builds no string.
    void FormatStatusLine(const UpgradeEntry& upgrade, char* out, size_t size, bool& warning) const;
    // Text positions are fractions of the screen, sizes line heights as fractions of its
    // height; maxWidth in pixels wraps (0: no wrapping).
    void DrawLine(Renderer& r, const char* text, uint32_t colour, float alpha, float x, float y,
                  float size, float maxWidth);
    // The same for the text already in text_.
    void DrawPrepared(Renderer& r, uint32_t colour, float alpha, float x, float y, float size,
                      float maxWidth);

    // Kept between frames so that laying the texts out reuses their storage.
    TextDesc text_;
};
