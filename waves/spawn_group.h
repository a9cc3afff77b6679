// Spawn groups and the event that sends one in. A group (WaveAdvance) is read once from an
// `advance` element and never changes; its wave owns it. A WaveAdvanceEvent points at a group of
// the same wave (or at none), shuffles the group's enemies on its first run, sends them in one
// by one on the sides the group's pattern gives, and with hold waits until every enemy it
// created has been destroyed.
//
// The `advance` element, as this reader takes it:
//   <advance id="101" class="C" spawn_pattern="circular" spawn_interval="1.5">
//     <enemy>Tank</enemy> <enemy>Kestrel</enemy> ...
//   </advance>
// id: decimal integer, default -1. class: exact text, default "generic". spawn_pattern:
// "random", "circular", "north", "east", "south", "west" (exact, lower case); anything else or
// absent is north. spawn_interval: seconds, default 0 (all enemies in the same frame). An enemy
// name is matched exactly, case and all (TinyXML drops the spaces around it); an `enemy`
// without text adds nothing, other children are skipped.
#pragma once

#include "engine/held_number.h"
#include "waves/wave_events.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Spawn sides as the game places enemies: 0 north, 1 east, 2 south, 3 west.
constexpr int32_t kSideCount = 4;

// A time in seconds as read from a wave file (a pause, a pre-gap, a spawn interval), held to
// [0, kMaxWaveSeconds]: a time at or below 0 already means "at once" to every reader, and
// NaN, which would never count down, reads as 0. The longest time is far beyond any wave.
constexpr float kMaxWaveSeconds = 1.0e6f;
inline float HeldSeconds(double seconds) { return HeldReal(seconds, 0, kMaxWaveSeconds); }

// A group id as read from a file: outside 32 bits it is pinned to the range's ends, the same in
// the group and in the event naming it, never wrapped onto some other id.
inline int32_t ToGroupId(long value) {
    return int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// A spawn group: which enemies, from where, how quickly.
class WaveAdvance {
public:
    // Reads the `advance` element that the text holds; false (the group left as it was) when
    // the text holds no element. Enemy names are appended to those already held.
    bool Parse(const std::string& xmlText);

    int32_t id = -1;
    std::string groupClass = "generic";
    std::string spawnPattern;  // empty: north
    float spawnInterval = 0;   // seconds between two arrivals
    std::vector<std::string> enemies;  // class names, in file order
};

// Spawns one group. The group is not owned and must outlive the event (both belong to the wave).
class WaveAdvanceEvent : public WaveEvent {
public:
    // Draws the circular pattern's first side at once, from the random sequence.
    WaveAdvanceEvent(const WaveAdvance* group_, bool hold_, float preGap_, bool noEnemies_);

    // Complete once every enemy is sent, or, with hold, once every enemy it created is gone or
    // dying. With interval 0 every enemy arrives in the frame of the first run; with a positive
    // interval at most one arrives per frame, the first once the interval has first elapsed.
    bool Execute(Game& game, float dt) override;

    // The side for the next arrival by the group's pattern; the circular one moves on.
    int32_t NextSide();

    const WaveAdvance* group;  // not owned; null: completes at once, spawning nothing
    bool hold;
    // Views of the group's own names: filling them on the first run allocates nothing.
    std::vector<std::string_view> pending;
    bool prepared = false;
    float spawnTimer = 0;
    int32_t circularSide;
    std::vector<uint32_t> watched;  // ids of the enemies sent, with hold, until they go
    int32_t destroyedCount = 0;
};
