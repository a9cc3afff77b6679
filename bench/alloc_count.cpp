/*
 * Replaces the global new and delete so that a benchmark can count allocations and trace where
 * each block was made and freed. Every form ends in Allocate or Release, which do the bookkeeping
 * around malloc and free. Counting and tracing have separate switches over shared globals, and
 * switching either off keeps its results for reading. Events sit in a table of fixed size, so
 * recording one needs no allocation of its own.
 */
#include "bench/alloc_count.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace alloccount {
namespace {

bool g_counting = false;
bool g_tracing = false;
bool g_inside = false;  // backtrace can allocate on its first use: not traced again
long g_count = 0;
Event* g_events = nullptr;
size_t g_eventCount = 0;
size_t g_lost = 0;

void Note(void* p, size_t size) {
    if (g_counting) ++g_count;
    if (!g_tracing || g_inside) return;
    // With the table full, new allocations are only tallied as lost, while events already held
    // still get their releases recorded.
    if (g_eventCount >= kMaxEvents) {
        ++g_lost;
        return;
    }
    g_inside = true;
    Event& e = g_events[g_eventCount++];
    // ClearEvents leaves old contents in place, so a reused slot must be wiped or it could still
    // read as released.
    e = Event();
    e.pointer = p;
    e.size = size;
    e.madeDepth = backtrace(e.made, kDepth);
    g_inside = false;
}

void NoteRelease(void* p) {
    if (!g_tracing || g_inside || !p) return;
    // The latest allocation at this address is the one released.
    for (size_t i = g_eventCount; i-- > 0;) {
        Event& e = g_events[i];
        // malloc hands freed addresses out again, so several events can share one pointer; those
        // already released are passed over.
        if (e.pointer != p || e.released) continue;
        g_inside = true;
        e.released = true;
        e.freedDepth = backtrace(e.freed, kDepth);
        g_inside = false;
        return;
    }
}

void* Allocate(size_t size, size_t alignment) {
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    if (size == 0) size = 1;
    // Ordinary forms pass alignment 0 and so use malloc. aligned_alloc gets a size rounded up to a
    // multiple of the alignment: 100 bytes at 64 become 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p) Note(p, size);
    return p;
}

void* AllocateOrThrow(size_t size, size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

void Release(void* p) {
    // Noted while the block is still held; once freed, its address could be given out again.
    NoteRelease(p);
    std::free(p);
}

}  // namespace

void Count(bool on) { g_counting = on; }
long Counted() { return g_count; }
void ResetCount() { g_count = 0; }

void Trace(bool on) {
    if (on && !g_events) {
        // calloc bypasses the operators below, so the table never shows up in its own figures.
        g_events = static_cast<Event*>(std::calloc(kMaxEvents, sizeof(Event)));
        // The unwinder loads its library on the first backtrace; that is not the game's.
        void* warm[2];
        g_inside = true;
        backtrace(warm, 2);
        g_inside = false;
    }
    // If the table could not be allocated, tracing stays off and Note never touches a null table.
    g_tracing = on && g_events;
}

size_t EventCount() { return g_eventCount; }
// Valid for i below EventCount(); the slot is reused after ClearEvents.
const Event& EventAt(size_t i) { return g_events[i]; }
size_t LostEvents() { return g_lost; }
void ClearEvents() {
    g_eventCount = 0;
    g_lost = 0;
}

}  // namespace alloccount

// Every form of the global operators, so that each allocation meets the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return alloccount::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return alloccount::AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return alloccount::AllocateOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return alloccount::AllocateOrThrow(size, std::size_t(a)); }
// The nothrow forms return null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return alloccount::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return alloccount::Allocate(size, 0); }
// free takes blocks from both malloc and aligned_alloc, so the size and alignment arguments of the
// forms below can be ignored.
void operator delete(void* p) noexcept { alloccount::Release(p); }
void operator delete[](void* p) noexcept { alloccount::Release(p); }
void operator delete(void* p, std::size_t) noexcept { alloccount::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { alloccount::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { alloccount::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { alloccount::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { alloccount::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { alloccount::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { alloccount::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { alloccount::Release(p); }
