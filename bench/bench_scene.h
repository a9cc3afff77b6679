// The game the benchmarks measure: the real Game on the shipped data in a private application
// folder, on the stand-in's fixed clock, and an onslaught battlefield of a given size built the
// same way every time, so that every episode of frames from it is the same.
#pragma once

#include "game/game.h"

#include <string>

namespace bench {

// The size of a scene: n enemies of all seven classes, 2n projectiles of every kind in flight,
// and n/5 rocket impacts (a blast, its sphere and its glow) spreading among the enemies.
struct SceneCounts {
    int enemies = 0;
    int projectiles = 0;
    int impacts = 0;
};
SceneCounts CountsFor(int n);

class BenchGame {
public:
    // Frames run after each build before an episode starts: the HUD eases in, the scene's
    // buffers reach their size.
    static constexpr int kWarmFrames = 10;
    // The phone's portrait surface, as the frame loop tells the game every frame.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    // Makes the application folder and the game, and runs its loading steps.
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // A fresh onslaught game without its wave script, the scene of size n placed in it, then
    // the warm frames.
    void Build(int n);
    // The main menu as the game shows it after start-up, then the warm frames.
    void BuildMenus();
    // One pass of the frame loop without the swap: update and draw, as the main loop runs them.
    void Frame();

    Game& game() { return *game_; }
    // Removes the private application folder (the game stays): for a program that ends
    // without destroying its game, as the game's own exit does.
    void RemoveFolder();
    // Objects in both lists of the scene.
    size_t SceneObjects() const;

private:
    std::string folder_;
    Game* game_ = nullptr;
};

}  // namespace bench
