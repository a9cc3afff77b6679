// The automatic player's mind: from what it sees of each frame (PlayerView) it decides what to
// touch, and its hands do it. It goes through the menus into the chosen mode, dismisses the
// prompts, picks targets by tapping them, launches rockets with double taps, swipes towards the
// radar's threats, opens the accessory panel for an EMP or a nuke when swarmed, and buys what
// it can afford on the upgrade screen.
#pragma once

#include "hands.h"
#include "view.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

class AutoPlayer {
public:
    enum class Mode { Campaign, Onslaught };

    // continueSaved: on the continue-or-new screen it continues the saved campaign.
    AutoPlayer(Mode mode, bool continueSaved) : mode_(mode), continueSaved_(continueSaved) {}

    // Once per drawn frame.
    void Frame(const PlayerView& view);
    // Writes what it sees once a second of play and every decision it takes (null: nothing).
    void SetTrace(std::FILE* trace) { trace_ = trace; }
    Hands& GetHands() { return hands_; }

    // What it has done, for the report.
    int rocketsLaunched = 0;
    int empsUsed = 0;
    int nukesUsed = 0;
    int turns = 0;
    int purchases = 0;

private:
    enum class PanelIntent { None, Emp, Nuke, Shop };

    void Menus(const PlayerView& view);
    void Prompt(const PlayerView& view);
    void TryAgain(const PlayerView& view);
    void Fight(const PlayerView& view);
    void Shop(const PlayerView& view);
    // True when it opened or pressed something on the panel this frame.
    bool UsePanel(const PlayerView& view);
    bool ChooseTarget(const PlayerView& view);
    bool FireRocket(const PlayerView& view);
    bool Turn(const PlayerView& view);
    bool WantsToShop(const PlayerView& view) const;
    // The next upgrade it would buy with what it has, or empty; skip holds those it has given
    // up on during this visit to the shop.
    std::string NextWish(const PlayerView& view) const;

    // A tap that cannot be taken for the second half of a double tap.
    void PlainTap(float x, float y);
    // A spot for a gesture's first press that picks no unit and touches no button.
    bool QuietSpot(const PlayerView& view, float& x, float& y) const;
    float Seconds() const { return float(frame_) / 60.0f; }
    void Note(const char* what, float x, float y) const;
    void TraceView(const PlayerView& view) const;

    std::FILE* trace_ = nullptr;
    Mode mode_;
    bool continueSaved_;
    Hands hands_;
    int64_t frame_ = 0;
    int64_t idleUntil_ = 0;  // no new decision before this frame

    float lastPressAt_ = -10;
    float lastPressX_ = -1000;
    float lastPressY_ = -1000;
    float promptSeenAt_ = -1;
    float gameOverSeenAt_ = -1;
    float lastTurnAt_ = -10;
    // When the bunker was last seen taking a hit (its bars fell), and what they read.
    float hurtAt_ = -100;
    float lastHealth_ = -1;
    float lastEmpAt_ = -100;
    float lastNukeAt_ = -100;
    float lastShopAt_ = -100;
    PanelIntent intent_ = PanelIntent::None;
    float intentAt_ = 0;

    uint32_t rocketTarget_ = 0;
    int rocketsAtTarget_ = 0;
    float lastRocketAt_ = -10;

    // The shop: what it has bought in this game, the prices it has read, and the cards it has
    // looked for in vain on this visit.
    std::map<std::string, int> bought_;
    std::map<std::string, int> prices_;
    std::map<std::string, bool> skip_;
    std::string seeking_;
    int swipesSeeking_ = 0;
    bool shopOpen_ = false;
    int wave_ = 1;
};
