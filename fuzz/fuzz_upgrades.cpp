// Upgrade catalogues, as a new game reads Config/upgrades_<mode>.xml: every upgrade element
// printed and parsed again into an entry, then the shop between waves shown over the
// catalogue and every card drawn (names, descriptions, prices and status lines through the
// fonts onto the recording OpenGL stand-in), each card bought until the bunker's resources or
// the entry's limit stop it (an entry at its limit is deleted by the catalogue), the upgrades
// bought again by name as a continued campaign does, and the shop drawn again. In both modes.
#include "battlefield/bunker.h"
#include "battlefield/upgrades.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "tests/unit/gl_recorder.h"

#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;

void Shop(Game& game, int mode) {
    fuzz::FreshBattlefield(game, mode);
    UpgradeManager& catalogue = *game.upgradeManager;
    catalogue.Load("fuzz_upgrades");
    game.base->SetIntegrityFraction(0.5f);  // so that a repair is on offer
    game.base->resources = 100000.0f;
    game.ShowUpgradeScreen();
    UpgradeScreen& shop = game.upgradeScreen;

    glrec::Reset();
    for (int round = 0; round < kRounds; ++round) {
        for (int32_t card = 0; card < shop.UpgradeCount(); ++card) {
            shop.selected = card;
            shop.Update(1.0f);  // past the cooldown of the last purchase
            shop.Draw(game.renderer);
            bool warning = false;
            if (UpgradeEntry* entry = shop.SelectedUpgrade()) {
                (void)shop.GetStatusLine(*entry, warning);
                const int32_t left = catalogue.GetRemaining(entry);
                fuzz::Check(left >= -1, "a count of purchases left below -1");
            }
            shop.Purchase();
        }
    }
    std::vector<std::string> ids;
    for (const UpgradeEntry* entry : catalogue.entries) ids.push_back(entry->id);
    for (const std::string& id : ids) game.ApplyUpgradeByName(id);
    shop.Draw(game.renderer);
    shop.Hide();
    glrec::SetRecording(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = fuzz::HeadlessGame();
    fuzz::WriteInput("Config/fuzz_upgrades.xml", data, size);
    Shop(game, Game::kModeCampaign);
    Shop(game, Game::kModeOnslaught);
    return 0;
}
