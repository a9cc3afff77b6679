// Heap allocations of the benchmark program, counted by its replacement of the global operator
// new. While tracing, each allocation made is kept with the calls that led to it, and so is
// each release of one of them, so that a frame's allocations can be sorted afterwards into the
// objects the frame spawned and everything else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace alloccount {

constexpr int kDepth = 16;

struct Event {
    void* pointer = nullptr;
    size_t size = 0;
    void* made[kDepth] = {};  // return addresses, innermost first
    int madeDepth = 0;
    bool released = false;
    void* freed[kDepth] = {};
    int freedDepth = 0;
};

// Counting alone costs a flag test per allocation.
void Count(bool on);
long Counted();
void ResetCount();

// Tracing keeps up to kMaxEvents events (from a buffer made in advance, so that tracing itself
// never allocates); the rest are only counted as lost.
constexpr size_t kMaxEvents = 20000;
void Trace(bool on);
size_t EventCount();
const Event& EventAt(size_t i);
size_t LostEvents();
void ClearEvents();

}  // namespace alloccount
