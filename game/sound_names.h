// The thirty sound effects the game loads, by file name without ".wav", in the order they are
// bound to the mixer's channels. The tests and the sound checker read the same list.
#pragma once

inline constexpr const char* kSoundNames[] = {
    "bomb", "bomb2", "button_down", "button_over", "cormorant_engine", "empmine",
    "enemy_explode", "fast_swivel", "fire_rocket", "kestrel_hit", "kestrel1", "kestrel2",
    "new_enemy", "no_ammo", "nuke", "primary_weapon_1", "primary_weapon_2", "primary_weapon_4",
    "primary_weapon_stop", "purchased_beep", "rocket_explosion", "swivel", "tank_fire",
    "tank_shell_impact", "thermal_droid_impact", "warning", "upgrade_swipe",
    "accessories_panel_swipe", "button_close", "death_crescendo",
};
