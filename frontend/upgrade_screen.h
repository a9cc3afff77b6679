// The upgrade shop between waves: the catalogue as a carousel of cards to buy from. Minimal form
// for now: it takes the catalogue and the font from the game and, like every overlay, never opens.
#pragma once

#include "frontend/overlays.h"

class Font;
class UpgradeManager;

// The overlay that sells upgrades for the bunker's resources.
class UpgradeScreen : public ScreenOverlay {
public:
    void SetCatalogue(UpgradeManager* upgrades) { catalogue = upgrades; }
    void SetFont(Font* f) { font = f; }

    UpgradeManager* catalogue = nullptr;  // not owned
    Font* font = nullptr;                 // not owned
};
