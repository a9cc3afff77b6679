// Where the browser's C library (musl, in emscripten's file system) behaves otherwise than the
// desktop's glibc in ways the game can see, it is made to behave as the desktop's: the same
// seed gives the same random sequence, so one script plays the same game everywhere; and files
// the game creates get the usual permissions.
#include "platform/web/libc.h"

#include <cstdint>
#include <sys/stat.h>

extern "C" {
int __wrap_rand(void);
void __wrap_srand(unsigned int seed);
}

namespace {

// glibc's default generator (random(3) with its 128-byte state, TYPE_3): an additive feedback
// generator x[i] = x[i-3] + x[i-31], seeded by a linear congruential sequence and run 310
// steps before its first output.
class GlibcRandom {
public:
    GlibcRandom() { Seed(1); }

    void Seed(uint32_t seed) {
        if (seed == 0) seed = 1;
        state_[0] = int32_t(seed);
        // 16807 * previous mod (2^31 - 1), by Schrage's method, on 32-bit words as glibc has.
        for (int i = 1; i < kDegree; ++i) {
            const int32_t hi = state_[i - 1] / 127773;
            const int32_t lo = state_[i - 1] % 127773;
            int32_t word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state_[i] = word;
        }
        front_ = kSeparation;
        rear_ = 0;
        for (int i = 0; i < kDegree * 10; ++i) Next();
    }

    int32_t Next() {
        const uint32_t value = uint32_t(state_[front_]) + uint32_t(state_[rear_]);
        state_[front_] = int32_t(value);
        front_ = (front_ + 1) % kDegree;
        rear_ = (rear_ + 1) % kDegree;
        return int32_t(value >> 1);
    }

private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;
    int32_t state_[kDegree] = {};
    int front_ = 0;
    int rear_ = 0;
};

GlibcRandom g_random;

// emscripten's file system starts with a mask that leaves a created file unreadable to its
// own program; the desktop's usual mask is 022.
struct UsualMask {
    UsualMask() { umask(022); }
} g_usualMask;

}  // namespace

namespace web {

int GlibcRand() { return g_random.Next(); }
void GlibcSrand(unsigned int seed) { g_random.Seed(seed); }

}  // namespace web

int __wrap_rand(void) { return web::GlibcRand(); }
void __wrap_srand(unsigned int seed) { web::GlibcSrand(seed); }
