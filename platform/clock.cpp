// The phone's clock: the real one, or in the test mode a clock that moves one fixed step per
// frame, so that a run depends on nothing but its script. A real-time test may also hold the
// real clock still while it looks at a state that the game would otherwise end on time.
#include "platform/standin.h"

#include <cstdlib>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

extern "C" {
int __real_gettimeofday(struct timeval* tv, void* tz);
time_t __real_time(time_t* t);
int __wrap_gettimeofday(struct timeval* tv, void* tz);
time_t __wrap_time(time_t* t);
}

namespace {
bool g_fixed = false;
int64_t g_nowMicros = 0;
int64_t g_stepMicros = 0;

// The hold: while it lasts the clock reads the time at which it began; afterwards the clock
// runs on from there, behind the real one by every hold so far.
const char* g_holdPath = nullptr;
bool g_holdChecked = false;
bool g_held = false;
int64_t g_heldMicros = 0;
int64_t g_behindMicros = 0;

int64_t RealMicros() {
    timeval tv{};
    __real_gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000000 + tv.tv_usec;
}

// The time the game is told: the real clock, less the holds.
int64_t HeldClockMicros() { return g_held ? g_heldMicros : RealMicros() - g_behindMicros; }
}  // namespace

namespace standin {

void UseFixedClock(int64_t startMicros, int64_t stepMicros) {
    g_fixed = true;
    g_nowMicros = startMicros;
    g_stepMicros = stepMicros;
}

void AdvanceFixedClock() {
    if (g_fixed) g_nowMicros += g_stepMicros;
}

void SetFixedClock(int64_t micros) { g_nowMicros = micros; }

void StepFixedClock(int64_t micros) {
    if (g_fixed) g_nowMicros += micros;
}

bool FixedClockActive() { return g_fixed; }

void UseRealClock() { g_fixed = false; }

bool UpdateClockHold() {
    if (!g_holdChecked) {
        g_holdChecked = true;
        const char* path = std::getenv("QUORVANE_TEST_HOLD");
        if (path && path[0]) g_holdPath = path;
    }
    if (!g_holdPath) return false;
    const bool wanted = access(g_holdPath, F_OK) == 0;
    if (wanted && !g_held) {
        g_heldMicros = RealMicros() - g_behindMicros;
        g_held = true;
    } else if (!wanted && g_held) {
        g_behindMicros = RealMicros() - g_heldMicros;
        g_held = false;
    }
    return g_held;
}

}  // namespace standin

int __wrap_gettimeofday(struct timeval* tv, void* tz) {
    if (!g_fixed && !g_holdPath) return __real_gettimeofday(tv, tz);
    if (!g_fixed) {
        const int result = __real_gettimeofday(tv, tz);
        const int64_t now = HeldClockMicros();
        if (tv) {
            tv->tv_sec = static_cast<time_t>(now / 1000000);
            tv->tv_usec = static_cast<suseconds_t>(now % 1000000);
        }
        return result;
    }
    if (tv) {
        tv->tv_sec = static_cast<time_t>(g_nowMicros / 1000000);
        tv->tv_usec = static_cast<suseconds_t>(g_nowMicros % 1000000);
    }
    return 0;
}

time_t __wrap_time(time_t* t) {
    if (!g_fixed && !g_holdPath) return __real_time(t);
    time_t now = static_cast<time_t>((g_fixed ? g_nowMicros : HeldClockMicros()) / 1000000);
    if (t) *t = now;
    return now;
}
