// The automatic player's mind: from what it sees of each frame (PlayerView) it decides what to
// touch, and its hands do it. It goes through the menus into the chosen mode, dismisses the
// prompts, picks targets by tapping them, launches rockets with double taps, swipes towards the
// radar's threats, opens the accessory panel for an EMP or a nuke when swarmed, and buys what
// it can afford on the upgrade screen. How quickly and how well it does each is its profile's
// (profile.h); its own dice decide the rest, so a run is the same every time.
#pragma once

#include "hands.h"
#include "profile.h"
#include "view.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class AutoPlayer {
public:
    enum class Mode { Campaign, Onslaught };

    // continueSaved: on the continue-or-new screen it continues the saved campaign. The seed
    // starts the player's own dice.
    AutoPlayer(Mode mode, bool continueSaved, const Profile& profile, uint32_t seed)
        : mode_(mode), continueSaved_(continueSaved), profile_(profile), dice_(seed),
          turnPause_(profile.turnIntervalSeconds), radarDelay_(profile.radarDelaySeconds) {}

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
    // Keeps track of how long each unit and each quarter of the radar has been in sight, and
    // lists the units it has noticed.
    void Perceive(const PlayerView& view);
    float Importance(const SeenUnit& unit) const;
    bool ChooseTarget(const PlayerView& view);
    bool FireRocket(const PlayerView& view);
    bool HuntCloaked(const PlayerView& view);
    bool Turn(const PlayerView& view);
    bool WantsToShop(const PlayerView& view) const;
    // The next upgrade it would buy with what it has, or empty; skip holds those it has given
    // up on during this visit to the shop.
    std::string NextWish(const PlayerView& view) const;
    // The regular's shorter list, with no eye on the economy.
    std::string PlainWish(const PlayerView& view) const;
    // An upgrade and whether the player wants it now.
    struct Wish {
        const char* id;
        bool wanted;
    };
    // The first wanted upgrade of the list that is not given up on and not known to cost more
    // than there is; empty when none is.
    std::string FirstWish(std::initializer_list<Wish> wishes, const PlayerView& view) const;
    // How many of the upgrade this player has bought.
    int Bought(const char* id) const;
    void ShopAtRandom(const PlayerView& view);
    // A tap at a point, off by the hand's aiming error.
    void AimedTap(float x, float y);
    // Moves a point by the aiming error, keeping it on the screen.
    void Miss(float& x, float& y);

    // A tap that cannot be taken for the second half of a double tap.
    void PlainTap(float x, float y);
    // A spot for a gesture's first press that picks no unit and touches no button.
    bool QuietSpot(const PlayerView& view, float& x, float& y) const;
    float Seconds() const { return float(frame_) / 60.0f; }
    void Note(const char* what, float x, float y);
    void TraceView(const PlayerView& view) const;

    std::FILE* trace_ = nullptr;
    Mode mode_;
    bool continueSaved_;
    Profile profile_;
    Dice dice_;
    Hands hands_;
    int64_t frame_ = 0;
    float screenWidth_ = 480;
    float screenHeight_ = 320;
    int64_t idleUntil_ = 0;  // no new decision before this frame

    float lastPressAt_ = -10;
    float lastPressX_ = -1000;
    float lastPressY_ = -1000;
    float promptSeenAt_ = -1;
    float menuSeenAt_ = -1;
    ScreenKind menuSeen_ = ScreenKind::Loading;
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
    bool rocketsWanted_ = false;  // decided once per target
    float lastRocketAt_ = -10;

    // What it has noticed: since when each unit has been in sight, and for how long each
    // quarter of the radar (ahead, right, behind, left) has held blips of late.
    struct Sighting {
        float since = 0;
        int64_t frame = 0;
    };
    std::map<uint32_t, Sighting> sightings_;
    std::vector<const SeenUnit*> noticed_;
    float quarterTime_[4] = {0, 0, 0, 0};
    // The pause before the next turn and the radar time that calls for one, drawn anew at
    // each turn around the profile's values.
    float turnPause_ = 1.0f;
    float radarDelay_ = 0.0f;
    // A search for a new target: when it began and how long it takes; -1 for none.
    float searchStart_ = -1;
    float searchSeconds_ = 0;
    float panelOpenedAt_ = -100;
    // Shells of cloaked tanks: where and when each was first seen, and how long shells have
    // been in sight of late.
    struct ShellSighting {
        float x = 0, y = 0, at = 0;
        int64_t frame = 0;
    };
    std::map<uint32_t, ShellSighting> shellSightings_;
    float shellTime_ = 0;
    float lastHuntAt_ = -100;

    // The shop: what it has bought in this game, the prices it has read, and the cards it has
    // looked for in vain on this visit.
    std::map<std::string, int> bought_;
    std::map<std::string, int> prices_;
    std::map<std::string, bool> skip_;
    std::string seeking_;
    int swipesSeeking_ = 0;
    // The random shopper: swipes before it looks at the next card, and cards it could not buy.
    int randomSwipes_ = 0;
    int randomMisses_ = 0;
    bool shopOpen_ = false;
    int wave_ = 1;
};
