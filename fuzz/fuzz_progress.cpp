// The progress file, as the menus and a continued campaign read it: HasProgress for the
// continue choice, then a campaign started from the file (the shipped wave list and catalogue
// read first, the saved upgrades bought again), a few frames of play, and the save after a
// wave. Beyond the sanitizers: what a load leaves is within the ranges the reader promises,
// and saving it and loading the save again gives the same campaign back.
#include "battlefield/bunker.h"
#include "battlefield/weapons.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "game/progress.h"
#include "platform/standin.h"
#include "waves/wave_manager.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 30;

struct Campaign {
    int wave = 0;
    int difficulty = 0;
    float integrity = 0;
    float resources = 0;
    int ammo[3] = {};
    std::vector<std::string> upgrades;
};

Campaign Look(const Game& game) {
    Campaign c;
    c.wave = game.waveManager->GetWaveNumber();
    c.difficulty = game.difficulty;
    c.integrity = game.base->GetIntegrityFraction();
    c.resources = game.base->resources;
    const int weapons[3] = {Base::kRocketLauncher, Base::kEmpGenerator, Base::kNukeLauncher};
    for (int i = 0; i < 3; ++i) {
        const Weapon* weapon = game.base->GetWeapon(weapons[i]);
        c.ammo[i] = weapon ? weapon->GetAmmo() : 0;
    }
    c.upgrades = game.purchasedUpgrades;
    return c;
}

// The file keeps six significant digits of a real number.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fabs(a)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = fuzz::HeadlessGame();
    fuzz::WriteInput("ProgressState.xml", data, size);
    fuzz::RemoveInput("TutorialStats.xml");
    (void)game.HasSavedGame(Game::kModeCampaign);

    game.StartGame(Game::kModeCampaign, true);
    const Campaign loaded = Look(game);
    const int waves = int(game.waveManager->waveNames.size());
    fuzz::Check(loaded.wave >= 1 && loaded.wave <= std::max(waves, 1), "the wave is off the list");
    fuzz::Check(loaded.difficulty >= 0 && loaded.difficulty <= 2, "the difficulty is off range");
    fuzz::Check(std::isfinite(loaded.integrity) && std::isfinite(loaded.resources),
                "the bunker holds a number that is not finite");
    for (int ammo : loaded.ammo) {
        fuzz::Check(ammo >= 0, "the ammunition is below nothing");
    }

    fuzz::Check(SaveProgress(game) && HasProgress(), "the campaign was not saved");
    game.StartGame(Game::kModeCampaign, true);
    const Campaign again = Look(game);
    fuzz::Check(again.wave == loaded.wave && again.difficulty == loaded.difficulty &&
                    Close(again.integrity, loaded.integrity) &&
                    Close(again.resources, loaded.resources) &&
                    again.ammo[0] == loaded.ammo[0] && again.ammo[1] == loaded.ammo[1] &&
                    again.ammo[2] == loaded.ammo[2] && again.upgrades == loaded.upgrades,
                "the saved campaign loads differently");

    for (int frame = 0; frame < kFrames; ++frame) {
        standin::AdvanceFixedClock();
        game.Update();
    }
    game.Draw();
    SaveProgress(game);
    game.EnterMenus();
    return 0;
}
