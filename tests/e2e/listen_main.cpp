// Listens to a recording of SDL's disk audio driver (raw signed 16-bit little-endian stereo at
// 44.1 kHz) and says what a listener would notice:
//   - clipped samples: values at full scale (32767 or -32768), where the mix ran out of room;
//   - holes: stretches where the sound falls below a level (-50 dBFS by default) for longer
//     than a limit (100 ms), measured on the RMS of both channels over 5 ms blocks;
//   - the peak and the mean level.
// With --period SECONDS (the music's length) it also finds the loop seams after the first
// sound and reports the quietest stretch around each.
//
//   e2e_listen FILE [--skip SECONDS] [--seconds N] [--floor DBFS] [--hole MS] [--period S]
//
// Prints one "key value" line per finding and exits 0; the tests judge the numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 220;  // 5 ms

double Db(double x) { return x > 0 ? 20.0 * std::log10(x) : -200.0; }

struct Stretch {
    size_t start = 0;   // block
    size_t length = 0;  // blocks
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--skip S] [--seconds N] [--floor DBFS] [--hole MS] [--period S]\n",
                     argv[0]);
        return 2;
    }
    double skip = 0, seconds = 1e9, floorDb = -50, holeMs = 100, period = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const double v = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--skip")) skip = v;
        else if (!std::strcmp(argv[i], "--seconds")) seconds = v;
        else if (!std::strcmp(argv[i], "--floor")) floorDb = v;
        else if (!std::strcmp(argv[i], "--hole")) holeMs = v;
        else if (!std::strcmp(argv[i], "--period")) period = v;
        else return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<int16_t> samples;
    int16_t buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, sizeof buffer[0], 8192, file)) > 0) samples.insert(samples.end(), buffer, buffer + got);
    std::fclose(file);
    const size_t frames = samples.size() / 2;
    const size_t first = std::min(frames, size_t(skip * kRate));
    const size_t last = std::min(frames, first + size_t(std::min(seconds, 1e7) * kRate));

    size_t clipped = 0;
    double peak = 0, sum = 0;
    for (size_t f = first; f < last; ++f) {
        for (int c = 0; c < 2; ++c) {
            const int v = samples[2 * f + size_t(c)];
            if (v >= 32767 || v <= -32768) ++clipped;
            const double x = std::abs(v) / 32768.0;
            peak = std::max(peak, x);
            sum += x * x;
        }
    }
    const size_t n = last > first ? last - first : 0;
    std::printf("seconds %.2f\n", double(n) / kRate);
    std::printf("clipped_samples %zu\n", clipped);
    std::printf("peak_dbfs %.2f\n", Db(peak));
    std::printf("rms_dbfs %.2f\n", n ? Db(std::sqrt(sum / double(2 * n))) : -200.0);

    // Block levels, and the stretches below the floor.
    std::vector<double> level;
    for (size_t b = first; b + kBlock <= last; b += kBlock) {
        double s = 0;
        for (size_t f = b; f < b + kBlock; ++f) {
            for (int c = 0; c < 2; ++c) {
                const double x = samples[2 * f + size_t(c)] / 32768.0;
                s += x * x;
            }
        }
        level.push_back(Db(std::sqrt(s / (2.0 * kBlock))));
    }
    // Where the sound begins: a recording opens with the silence before the first sound.
    size_t begin = 0;
    while (begin < level.size() && level[begin] < floorDb) ++begin;
    std::printf("first_sound_seconds %.3f\n", double(first + begin * kBlock) / kRate);
    std::vector<Stretch> holes;
    Stretch longest;
    for (size_t b = begin; b < level.size();) {
        if (level[b] >= floorDb) {
            ++b;
            continue;
        }
        Stretch s{b, 0};
        while (b < level.size() && level[b] < floorDb) ++b, ++s.length;
        if (b == level.size()) break;  // the recording's own end
        if (s.length > longest.length) longest = s;
        if (double(s.length) * 5.0 > holeMs) holes.push_back(s);
    }
    const auto at = [&](size_t block) { return double(first + block * kBlock) / kRate; };
    std::printf("longest_quiet_ms %.0f\n", double(longest.length) * 5.0);
    std::printf("longest_quiet_at %.3f\n", longest.length ? at(longest.start) : 0.0);
    std::printf("holes %zu\n", holes.size());
    for (size_t i = 0; i < holes.size() && i < 10; ++i) {
        std::printf("hole_at %.3f %.0f\n", at(holes[i].start), double(holes[i].length) * 5.0);
    }
    // The loop seams: every period after the first sound, the quietest stretch within half a
    // second of it.
    if (period > 0) {
        int seams = 0;
        for (double t = double(first + begin * kBlock) / kRate + period; ; t += period) {
            const double from = t - 0.5, to = t + 0.5;
            if (to * kRate > double(last)) break;
            size_t b0 = size_t((from * kRate - double(first)) / kBlock), b1 = size_t((to * kRate - double(first)) / kBlock);
            size_t run = 0, best = 0;
            double lowest = 0;
            for (size_t b = b0; b < b1 && b < level.size(); ++b) {
                run = level[b] < floorDb ? run + 1 : 0;
                best = std::max(best, run);
                lowest = b == b0 ? level[b] : std::min(lowest, level[b]);
            }
            ++seams;
            std::printf("seam_at %.3f quiet_ms %.0f lowest_dbfs %.1f\n", t, double(best) * 5.0, lowest);
        }
        std::printf("seams %d\n", seams);
    }
    return 0;
}
