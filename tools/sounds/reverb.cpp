/*
 * Turns dry samples into wet ones, one stereo pair per call, with all state kept in the delay
 * buffers and filters. In the reverb, input passes a predelay and the diffusers, then circulates
 * through eight damped lines that are mixed into one another. The echo bounces between two lines.
 */
#include "reverb.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Mutually prime lengths (26 to 64 ms at size 1) so that no two lines reinforce one
// another's echoes into a pitched ring.
constexpr std::array<int, 8> kLineLengths = {1153, 1367, 1613, 1867, 2053, 2251, 2539, 2801};
constexpr std::array<int, 4> kDiffuseLeft = {142, 107, 379, 277};
constexpr std::array<int, 4> kDiffuseRight = {151, 113, 397, 263};

// Three rounds of sums and differences, at widths 1, 2 and 4, spread each line into all eight.
// Each round doubles the energy, hence the scaling by 1 / sqrt(8).
void Hadamard8(std::array<double, 8>& v) {
    for (int width = 1; width < 8; width *= 2) {
        for (int i = 0; i < 8; i += 2 * width) {
            for (int j = i; j < i + width; ++j) {
                const double a = v[size_t(j)], b = v[size_t(j + width)];
                v[size_t(j)] = a + b;
                v[size_t(j + width)] = a - b;
            }
        }
    }
    for (double& x : v) x *= 0.35355339059327373;  // 1 / sqrt(8): the mix keeps energy
}

}  // namespace

// Passes all frequencies equally loud but smears them in time. Front must be read before Push
// overwrites that slot.
double Reverb::AllPass::Process(double x) {
    const double delayed = ring.Front();
    const double y = -gain * x + delayed;
    ring.Push(x + gain * y);
    return y;
}

Reverb::Reverb(const Params& params)
    : predelayLeft(Samples(params.predelaySeconds)),
      predelayRight(Samples(params.predelaySeconds) + 7),
      dampCoefficient(1.0 - std::exp(-2.0 * kPi * params.dampHz / kRate)) {
    const double size = std::clamp(params.size, 0.1, 4.0);
    for (int i = 0; i < 4; ++i) {
        diffuseLeft.push_back({Ring(int(kDiffuseLeft[size_t(i)] * size)), 0.62});
        diffuseRight.push_back({Ring(int(kDiffuseRight[size_t(i)] * size)), 0.62});
    }
    for (size_t i = 0; i < 8; ++i) {
        const int length = std::max(int(kLineLengths[i] * size), 16);
        lines.emplace_back(length);
        // Longer lines lose more per pass, so all decay together: 3695 samples at 2.6 s give
        // 10^(-3 * 3695 / 114660), about 0.80.
        gains[i] = std::pow(10.0, -3.0 * length / (std::max(params.decaySeconds, 0.05) * kRate));
    }
}

std::pair<double, double> Reverb::Process(double left, double right) {
    double l = predelayLeft.Front(), r = predelayRight.Front();
    predelayLeft.Push(left);
    predelayRight.Push(right);
    for (auto& stage : diffuseLeft) l = stage.Process(l);
    for (auto& stage : diffuseRight) r = stage.Process(r);

    std::array<double, 8> state{};
    for (size_t i = 0; i < 8; ++i) {
        // A one-pole low-pass that leaves the lowest frequencies alone, so gains alone sets their
        // decay time.
        damping[i] += dampCoefficient * (lines[i].Front() - damping[i]);
        state[i] = damping[i] * gains[i];
    }
    const double outLeft = state[0] - state[2] + state[4] - state[6];
    const double outRight = state[1] - state[3] + state[5] - state[7];
    Hadamard8(state);
    for (size_t i = 0; i < 8; ++i) {
        // Left feeds the even lines and right the odd ones, with the signs the outputs above use.
        const double input = (i % 2 == 0 ? l : r) * ((i / 2) % 2 == 0 ? 1.0 : -1.0);
        lines[i].Push(state[i] + input);
    }
    return {0.5 * outLeft, 0.5 * outRight};
}

PingPong::PingPong(double seconds, double feedback, double toneHz)
    : left(Samples(seconds) + 8), right(Samples(seconds) + 8), delay(seconds * kRate),
      feedback(feedback), toneHz(toneHz) {}

std::pair<double, double> PingPong::Process(double inLeft, double inRight) {
    const double outLeft = left.Read(delay);
    const double outRight = right.Read(delay);
    // Each echo crosses to the other side, losing a little treble as it goes.
    left.Write(inLeft + inRight + feedback * toneRight.Low(outRight, toneHz));
    // A click thus returns first on the left, then on the right at feedback strength.
    right.Write(feedback * toneLeft.Low(outLeft, toneHz));
    return {outLeft, outRight};
}

}  // namespace synth
