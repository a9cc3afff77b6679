/*
 * Sets up a repeatable game for measuring frames: a private application folder, a clock stepped by
 * hand and a fixed random seed. The constructor prepares folder, environment and clock before it
 * creates the game and runs its loading steps. Build then fills an onslaught battlefield with
 * enemies, shots in flight and rocket impacts, while BuildMenus goes to the menus instead; both
 * restart seed and clock and end with warm frames through Frame. Teardown deletes the game before
 * the real clock returns and the folder goes.
 */
#include "bench/bench_scene.h"

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/projectiles.h"
#include "files/settings.h"
#include "platform/gles.h"
#include "platform/standin.h"
#include "waves/wave_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace bench {
namespace {

constexpr int64_t kClockStart = 1262304000LL * 1000000LL;
constexpr int64_t kFrameMicros = 16667;


// A point of the battlefield ring where the onslaught's enemies close in, spread evenly by a
// golden-angle walk so that every size of scene fills the same ring.
Vector3 RingPoint(int i, int n, float height) {
    // The angle is in radians. Distance grows evenly with i inside 300 to 1500: with n = 5, i = 0
    // lands at 420 and i = 4 at 1380.
    const float angle = float(i) * 2.39996323f;
    const float distance = 300.0f + 1200.0f * (float(i) + 0.5f) / float(n);
    return Vector3(distance * std::sin(angle), height, distance * std::cos(angle));
}

// The default covers kind 7. A new kind needs a case here, a higher kShotKinds, and a side chosen
// in Build's fromBunker test.
Projectile* MakeShot(Game& game, int kind, GameObject* owner, uint32_t target) {
    switch (kind) {
        case 0: return new Projectile1(&game, owner, target);
        case 1: return new Tracer(&game, owner, target, 2500.0f);
        case 2: return new Rocket(&game, owner, target);
        case 3: return new TankBullet(&game, owner, target);
        case 4: return new TankShell(&game, owner, target);
        case 5: return new NightjarShell(&game, owner, target);
        case 6: return new KestrelShell(&game, owner, target);
        default: return new CormorantBomb(&game, owner, target);
    }
}
constexpr int kShotKinds = 8;

}  // namespace

// Integer division: 20 gives 20 enemies, 40 projectiles and 4 impacts, while any n from 0 to 4
// gives no impacts.
SceneCounts CountsFor(int n) { return SceneCounts{n, 2 * n, n / 5}; }

BenchGame::BenchGame() {
    // The final 0 keeps a driver already set in the environment; the application folder further
    // down is set with 1 and replaces any earlier value.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
    if (mkdtemp(&pattern[0])) folder_ = pattern;
    const std::filesystem::path shipped(QUORVANE_BENCH_DATA_DIR), app(folder_);
    std::error_code ignored;
    for (const char* data : {"Audio", "Graphics"}) {
        std::filesystem::create_directory_symlink(shipped / data, app / data, ignored);
    }
    // Copied, not linked like the two data folders, so files written in this Config don't alter
    // the shipped ones.
    std::filesystem::copy(shipped / "Config", app / "Config",
                          std::filesystem::copy_options::recursive, ignored);
    setenv("QUORVANE_APP_DIR", (folder_ + "/").c_str(), 1);
    Settings::RestoreStartValues();
    standin::UseFixedClock(kClockStart, kFrameMicros);
    game_ = new Game;
    game_->SetScreenSize(kWidth, kHeight);
    while (!game_->LoadingComplete()) game_->LoadStep();
    game_->EnterMenus();
}

BenchGame::~BenchGame() {
    delete game_;
    standin::UseRealClock();
    RemoveFolder();
}

// remove_all deletes the links to Audio and Graphics, not what they point to. Clearing the path
// turns a second call, such as the destructor's after an explicit one, into a no-op.
void BenchGame::RemoveFolder() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
}

void BenchGame::Build(int n) {
    const SceneCounts counts = CountsFor(n);
    Game& game = *game_;
    // Seed and clock restart before StartGame, so whatever it draws from rand() is the same for
    // each build.
    srand(1);
    standin::UseFixedClock(kClockStart, kFrameMicros);
    game.StartGame(Game::kModeOnslaught, false);
    if (game.waveManager) game.waveManager->waveNames.clear();

    std::vector<Enemy*> enemies;
    enemies.reserve(size_t(counts.enemies));
    for (int i = 0; i < counts.enemies; ++i) {
        Enemy* enemy = game.CreateEnemy(kEnemyClassNames[i % kEnemyClassCount], game.base);
        // A class that yields no enemy leaves its ring place empty, so the list can be shorter
        // than counts.enemies; the later loops index by its real size and skip an empty list,
        // which would mean a modulo by zero.
        if (!enemy) continue;
        const Vector3 at = RingPoint(i, counts.enemies, enemy->GetCruiseHeight());
        game.scene->AddObject(enemy, at.x, at.y, at.z);
        enemies.push_back(enemy);
    }
    // Even kinds are the player's shots at an enemy, odd ones an enemy's at the bunker; each
    // flies from its owner part of the way towards its target.
    const Vector3 muzzle = game.base->position + Vector3(0, 10.0f, 0);
    for (int i = 0; i < counts.projectiles && !enemies.empty(); ++i) {
        const int kind = i % kShotKinds;
        // Consecutive shots share an enemy: 0 and 1 use the first, 2 and 3 the second, wrapping at
        // the end of the list.
        Enemy* enemy = enemies[size_t(i / 2) % enemies.size()];
        // Kinds 0 to 2 fly from the bunker to the enemy, 3 to 7 from the enemy to the bunker.
        const bool fromBunker = kind == 0 || kind == 1 || kind == 2;
        GameObject* owner = fromBunker ? static_cast<GameObject*>(game.base) : enemy;
        GameObject* target = fromBunker ? static_cast<GameObject*>(enemy) : game.base;
        Projectile* shot = MakeShot(game, kind, owner, target->id);
        const Vector3 from = fromBunker ? muzzle : enemy->position + Vector3(0, 5.0f, 0);
        // Seven steps from 0.05 up to about 0.31 of the way, so no shot starts at its muzzle or
        // near its target.
        const float along = 0.05f + 0.3f * float(i % 7) / 7.0f;
        const Vector3 start = from + (target->position - from) * along;
        shot->Launch(start, DirectionTowards(start, target->position));
        game.scene->AddObject(shot);
    }
    // Rocket impacts among the enemies: each leaves a blast, a sphere and a glow.
    for (int i = 0; i < counts.impacts && !enemies.empty(); ++i) {
        // This rocket lives on the stack and never joins the scene; it only supplies a position
        // for Impact. With 20 enemies the four impacts fall by enemies 0, 5, 10 and 15.
        Rocket rocket(&game, game.base, 0);
        rocket.position = enemies[size_t(i * 5) % enemies.size()]->position + Vector3(20, 15, 0);
        rocket.Impact(nullptr);
    }
    for (int i = 0; i < kWarmFrames; ++i) Frame();
}

void BenchGame::BuildMenus() {
    srand(1);
    standin::UseFixedClock(kClockStart, kFrameMicros);
    game_->EnterMenus();
    for (int i = 0; i < kWarmFrames; ++i) Frame();
}

void BenchGame::Frame() {
    // Game time moves one fixed step per call, however long the frame really takes.
    standin::AdvanceFixedClock();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    game_->SetScreenSize(kWidth, kHeight);
    game_->Update();
    game_->Draw();
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
}

size_t BenchGame::SceneObjects() const {
    if (!game_->scene) return 0;
    return game_->scene->objects.Size() + game_->scene->overlays.Size();
}

}  // namespace bench
