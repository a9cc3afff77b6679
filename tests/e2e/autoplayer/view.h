// What the automatic player sees of one frame, and nothing more: which screen is up, the units
// on the screen where the renderer drew them, the radar's blips where the radar drew them, the
// HUD's numbers and bars, the accessory panel, the enemy shells in view, and on the upgrade
// screen the middle card. Built from the game after the frame has been drawn, so positions are
// those of the picture the player looks at (and those the game's own picking uses).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Game;

enum class ScreenKind {
    Loading,
    MainMenu,
    ModeChoice,
    ContinueOrNew,
    Options,
    About,
    Pause,
    Play,
    Tutorial,  // the tutorial prompt over play
    Viewer,    // the enemy viewer over play
    Upgrades,  // the upgrade screen over play
    Ending,    // the end countdown: the battlefield dims
    GameOver,
};

// Units told apart by their look.
enum class UnitKind { Tank, HeavyTank, Nightjar, Droid, Kestrel, Dart, Bomber, Other };

struct SeenUnit {
    uint32_t id = 0;  // follows one unit from frame to frame, as the eye does
    UnitKind kind = UnitKind::Other;
    float x = 0;      // landscape pixels of its centre on the screen
    float y = 0;
    float range = 0;  // how far away it looks: its depth in front of the view
    float fog = 0;    // how far the night has dimmed its lines: 0 clear, 1 gone
    bool stunned = false;  // tinted by an EMP
};

// A blip on the radar: where it stands round the radar's centre.
struct Blip {
    float bearing = 0;  // degrees: 0 straight ahead (the radar's top), 90 to the right
    float reach = 0;    // 0 at the centre, 1 at the rim
};

// A shell of the cloaked tanks (blue) in view.
struct SeenShell {
    uint32_t id = 0;
    float x = 0;
    float y = 0;
};

// The middle card of the upgrade screen, as it reads.
struct SeenCard {
    std::string id;   // which upgrade it is (its picture and name say so)
    int cost = 0;
    bool buyButton = false;  // shown when the upgrade has units left and the resources cover it
    float buyX = 0;          // the buy button's centre
    float buyY = 0;
};

struct PlayerView {
    ScreenKind screen = ScreenKind::Loading;
    float width = 480;   // the landscape screen
    float height = 320;
    bool campaign = true;  // the panel has three buttons, the HUD no score
    int wave = 0;          // the number of the wave's title
    // An overlay has finished fading in and takes presses.
    bool overlayReady = false;

    // The HUD.
    int resources = 0;
    int rockets = 0;
    int emps = 0;
    int nukes = 0;
    int score = 0;
    float integrity = 1;  // the bars, 0 to 1
    float shield = 1;
    bool panelHidden = true;
    bool panelShown = false;
    // Where the panel's buttons stand once it is out: EMP, nuke, then (onslaught) resources,
    // then pause.
    float panelButtonX[4] = {0, 0, 0, 0};
    float panelButtonY = 0;
    int panelButtons = 3;
    uint32_t lockedId = 0;  // the unit under the lock triangles, 0 for none
    bool turning = false;   // the view is swinging round

    std::vector<SeenUnit> units;
    std::vector<Blip> blips;
    std::vector<SeenShell> shells;

    // The upgrade screen.
    SeenCard card;
    int cardCount = 0;
    bool carouselAtRest = true;  // neither moving nor flashing from a purchase

    // The game-over screen's headline.
    bool victory = false;
};

// Fills view from what the game has just drawn. The vectors keep their storage between frames.
void LookAt(Game& game, PlayerView& view);
