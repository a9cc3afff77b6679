// Wave files, as the wave manager plays them: Config/<name>.xml read into a Wave of the mode
// (its spawn groups and event sections printed and parsed again), then its script run on a
// headless game for five minutes of play in steps of a quarter second, in both modes (onslaught
// adds its generated rounds and extends the wave without end). The events reach the game's real
// services: enemies are made by the game's factory and put on the battlefield, titles, prompts
// and the enemy viewer shown. Every other second the battlefield is cleared of enemies, so
// that both the waits for a clear battlefield and the groups that hold until their enemies
// are gone are passed as well as held.
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "waves/wave_manager.h"

namespace {

constexpr float kStep = 0.25f;
constexpr int kSteps = 1200;
constexpr int kStepsBetweenClearing = 8;

void Play(Game& game, int mode) {
    fuzz::FreshBattlefield(game, mode);
    // Prompts already seen in an earlier run would change what this one does.
    fuzz::RemoveInput("TutorialStats.xml");
    game.waveManager->waveNames = {"fuzz_wave"};
    for (int step = 0; step < kSteps; ++step) {
        game.waveManager->Update(game, kStep);
        game.scene->Update(kStep);
        if (step % kStepsBetweenClearing == kStepsBetweenClearing - 1) fuzz::ClearEnemies(game);
        if (game.endCountdown > 0) break;  // the campaign is won: nothing more runs
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = fuzz::HeadlessGame();
    fuzz::WriteInput("Config/fuzz_wave.xml", data, size);
    Play(game, Game::kModeCampaign);
    Play(game, Game::kModeOnslaught);
    return 0;
}
