// The phone's clock: the real one, or in the test mode a clock that moves one fixed step per
// frame, so that a run depends on nothing but its script.
#include "platform/standin.h"

#include <ctime>
#include <sys/time.h>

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

}  // namespace standin

int __wrap_gettimeofday(struct timeval* tv, void* tz) {
    if (!g_fixed) return __real_gettimeofday(tv, tz);
    if (tv) {
        tv->tv_sec = static_cast<time_t>(g_nowMicros / 1000000);
        tv->tv_usec = static_cast<suseconds_t>(g_nowMicros % 1000000);
    }
    return 0;
}

time_t __wrap_time(time_t* t) {
    if (!g_fixed) return __real_time(t);
    time_t now = static_cast<time_t>(g_nowMicros / 1000000);
    if (t) *t = now;
    return now;
}
