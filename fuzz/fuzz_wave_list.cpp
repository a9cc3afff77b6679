// Wave lists, as a new game reads Config/levelslite_<mode>.xml: the names read into the wave
// manager, which then loads each named wave in turn from the configuration folder (names that
// could reach outside it read nothing). Each wave is let finish as soon as it is loaded, so
// that the whole list is walked, through the campaign's saves between waves and its victory,
// and through onslaught's endless extension.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "waves/wave_manager.h"

#include <algorithm>

namespace {

constexpr float kStep = 0.25f;
constexpr size_t kMaxSteps = 200;

void Walk(Game& game, int mode) {
    fuzz::FreshBattlefield(game, mode);
    WaveManager& waves = *game.waveManager;
    waves.Load("fuzz_list");
    const size_t steps = std::min(waves.waveNames.size() * 2 + 4, kMaxSteps);
    for (size_t step = 0; step < steps; ++step) {
        waves.Update(game, kStep);
        if (Wave* wave = waves.currentWave.get()) {
            fuzz::Check(waves.currentIndex >= 0 &&
                            size_t(waves.currentIndex) < waves.waveNames.size(),
                        "a wave runs outside the list");
            // A wave that did not load would hold the list here for good; this walk goes on.
            wave->loaded = true;
            wave->finished = true;
        }
        fuzz::ClearEnemies(game);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = fuzz::HeadlessGame();
    fuzz::WriteInput("Config/fuzz_list.xml", data, size);
    Walk(game, Game::kModeCampaign);
    Walk(game, Game::kModeOnslaught);
    return 0;
}
