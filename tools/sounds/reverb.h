// Space for the dry synthesiser voices: a small feedback-delay-network reverb (eight lines, a
// Hadamard mix, damping in the loop, diffusing all-passes in front) and a ping-pong echo.
// Stereo in, stereo out, wet signal only; the caller mixes it with the dry one.
#pragma once

#include "dsp.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace synth {

class Reverb {
public:
    struct Params {
        double size = 1.0;          // scales the delay lengths: 0.5 a room, 2 a hangar
        double decaySeconds = 1.5;  // time to fall by 60 dB at low frequencies
        double dampHz = 6000;       // the loop's low-pass: how fast the highs die
        double predelaySeconds = 0.01;
    };
    explicit Reverb(const Params& params);
    std::pair<double, double> Process(double left, double right);

private:
    class Ring {
    public:
        explicit Ring(int length) : data(size_t(std::max(length, 1)), 0.0) {}
        double Front() const { return data[size_t(head)]; }
        void Push(double x) {
            data[size_t(head)] = x;
            head = (head + 1) % int(data.size());
        }

    private:
        std::vector<double> data;
        int head = 0;
    };
    struct AllPass {
        Ring ring;
        double gain;
        double Process(double x);
    };

    Ring predelayLeft, predelayRight;
    std::vector<AllPass> diffuseLeft, diffuseRight;
    std::vector<Ring> lines;
    std::array<double, 8> gains{};
    std::array<double, 8> damping{};
    double dampCoefficient;
};

class PingPong {
public:
    PingPong(double seconds, double feedback, double toneHz);
    std::pair<double, double> Process(double left, double right);

private:
    DelayLine left, right;
    OnePole toneLeft, toneRight;
    double delay, feedback, toneHz;
};

}  // namespace synth
