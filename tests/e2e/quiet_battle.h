// Play set up for the end-to-end programs that show the real game on a battlefield of their
// own: an onslaught game without its wave script, and enemies held where they are put.
#pragma once

#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "game/game.h"
#include "waves/wave_manager.h"

#include <cstddef>

namespace quietbattle {

struct PlacedEnemy {
    const char* className;
    Vector3 at;
};

// An enemy of every class before the turret, all in the picture.
inline constexpr PlacedEnemy kEveryClass[] = {
    {"Tank", {-55, 0, 160}},       {"HeavyTank", {75, 0, 230}},  {"ThermalDroid", {5, 0, 95}},
    {"Kestrel", {35, 48, 210}},    {"ThermalDart", {-95, 38, 190}},
    {"Cormorant", {-20, 150, 560}}, {"Nightjar", {150, 0, 330}},
};

// Onslaught, with nothing on the battlefield but what the program puts there.
inline void StartQuietOnslaught(Game& game) {
    game.StartGame(Game::kModeOnslaught, false);
    game.waveManager->waveNames.clear();
}

// Each enemy held where it was put: stunned (a stunned Nightjar is drawn even when cloaked),
// the fliers stopped. Returns the first, or null; made, when given, receives each (null for a
// class that could not be made).
template <size_t N>
Enemy* PlaceHeld(Game& game, const PlacedEnemy (&placed)[N], Enemy** made = nullptr) {
    Enemy* first = nullptr;
    for (size_t i = 0; i < N; ++i) {
        const PlacedEnemy& p = placed[i];
        Enemy* enemy = game.CreateEnemy(p.className, game.base);
        if (made) made[i] = enemy;
        if (!enemy) continue;
        enemy->stunTimer = 1.0e6f;
        if (enemy->IsAirborne()) enemy->moveSpeed = 0;
        game.scene->AddObject(enemy, p.at.x, p.at.y, p.at.z);
        if (!first) first = enemy;
    }
    return first;
}

}  // namespace quietbattle
