/*
 * Lists the effects for a caller to render by name, and builds the detuned saw voice that several
 * recipes share. The table holds only function pointers, so no audio is rendered until a caller
 * invokes make.
 */
#include "effects.h"

#include "dsp.h"

#include <cmath>

namespace synth {

const std::vector<Effect>& Effects() {
    // Built on the first call and kept until the program exits, so callers may hold on to the
    // returned reference.
    static const std::vector<Effect> effects = {
        {"bomb", false, Bomb},
        {"bomb2", false, Bomb2},
        {"button_down", false, ButtonDown},
        {"button_over", false, ButtonOver},
        {"cormorant_engine", true, CormorantEngine},
        {"empmine", false, EmpMine},
        {"enemy_explode", false, EnemyExplode},
        {"fast_swivel", false, FastSwivel},
        {"fire_rocket", false, FireRocket},
        {"kestrel_hit", false, KestrelHit},
        {"kestrel1", false, Kestrel1},
        {"kestrel2", false, Kestrel2},
        {"new_enemy", false, NewEnemy},
        {"no_ammo", false, NoAmmo},
        {"nuke", false, Nuke},
        {"primary_weapon_1", true, PrimaryWeapon1},
        {"primary_weapon_2", true, PrimaryWeapon2},
        {"primary_weapon_4", true, PrimaryWeapon4},
        {"primary_weapon_stop", false, PrimaryWeaponStop},
        {"purchased_beep", false, PurchasedBeep},
        {"rocket_explosion", false, RocketExplosion},
        {"swivel", false, Swivel},
        {"tank_fire", false, TankFire},
        {"tank_shell_impact", false, TankShellImpact},
        {"thermal_droid_impact", false, ThermalDroidImpact},
        {"warning", true, Warning},
        {"upgrade_swipe", false, UpgradeSwipe},
        {"accessories_panel_swipe", false, AccessoriesPanelSwipe},
        {"button_close", false, ButtonClose},
        {"death_crescendo", false, DeathCrescendo},
    };
    return effects;
}

// Calls hz once per sample with the time in seconds from zero. Needs at least one voice, since
// zero would make the scale below infinite and the samples NaN.
Track SawStack(double seconds, const std::function<double(double)>& hz, int voices,
               double detuneCents, uint64_t seed) {
    Random random(seed);
    std::vector<Oscillator> oscillators;
    std::vector<double> ratios;
    for (int v = 0; v < voices; ++v) {
        oscillators.emplace_back(Oscillator::Shape::Saw, random.Uniform());
        // Spreads voices evenly from -1 to 1, so detuneCents is half the total width: 3 voices at
        // 14 cents sit at -14, 0 and +14. A lone voice stays on pitch and avoids dividing by zero.
        const double spread = voices > 1 ? 2.0 * v / (voices - 1) - 1.0 : 0.0;
        ratios.push_back(std::pow(2.0, spread * detuneCents / 1200.0));
    }
    Track out = Silence(seconds);
    // Detuned voices add roughly in power, so the square root keeps loudness steady as voices are
    // added, though peaks can still grow.
    const double norm = 1.0 / std::sqrt(double(voices));
    for (size_t i = 0; i < out.size(); ++i) {
        const double f = hz(double(i) / kRate);
        double sum = 0.0;
        // Multiplying by a ratio keeps the detune constant in cents while the pitch glides.
        for (size_t v = 0; v < oscillators.size(); ++v) sum += oscillators[v].Next(f * ratios[v]);
        out[i] = sum * norm;
    }
    return out;
}

}  // namespace synth
