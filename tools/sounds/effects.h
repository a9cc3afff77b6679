// The thirty sound effects of the game, in the order the game loads them. Each recipe renders
// a mono track at its final length; loops are exactly one seamless period long. The level
// stage (Master) is applied by the caller, so recipes only balance their own layers.
#pragma once

#include "track.h"

#include <functional>
#include <vector>

namespace synth {

struct Effect {
    const char* name;
    bool loop;  // played looping by the game: the track's end must run into its start
    Track (*make)();
};

const std::vector<Effect>& Effects();

// The recipes, by family.
Track Bomb();
Track Bomb2();
Track EnemyExplode();
Track RocketExplosion();
Track TankShellImpact();
Track KestrelHit();
Track ThermalDroidImpact();
Track Nuke();
Track EmpMine();
Track DeathCrescendo();

Track PrimaryWeapon1();
Track PrimaryWeapon2();
Track PrimaryWeapon4();
Track PrimaryWeaponStop();
Track TankFire();
Track FireRocket();
Track NoAmmo();

Track Swivel();
Track FastSwivel();
Track CormorantEngine();
Track Kestrel1();
Track Kestrel2();

Track ButtonDown();
Track ButtonOver();
Track ButtonClose();
Track PurchasedBeep();
Track NewEnemy();
Track Warning();
Track UpgradeSwipe();
Track AccessoriesPanelSwipe();

// A stack of detuned band-limited saws following one pitch curve: the synthesiser's big
// voice for drones and swells.
Track SawStack(double seconds, const std::function<double(double)>& hz, int voices,
               double detuneCents, uint64_t seed);

}  // namespace synth
