// Paces the full-screen flashes (the hit flash of the bunker and its shield, and the screen
// flash of EMPs, nukes, darts and the bunker's death) so that the screen never flashes more
// than three times in any second: sustained fire on the shield would otherwise strobe the
// whole screen several times a second, a known seizure risk.
//
// A flash may begin (jump up to its strength) only when at least kMinGap seconds have passed
// since the last one began; flashes asked for in the same instant begin together and count as
// one. A request inside the gap never brightens the screen:
// - when its flash is still showing, that flash is extended: it carries on from the opacity it
//   has now and fades out over the requested time (or what it had left, if longer);
// - otherwise it waits and begins when the gap is over (the death flash is never lost).
// The pacer keeps its own clock, advanced wherever the game advances its flashes, so a pause
// or an open panel holds it too.
#pragma once

#include <cstdint>

class SpriteEffect;

class FlashPacer {
public:
    // Onsets this far apart allow at most three in any window of one second, frames included.
    static constexpr float kMinGap = 0.35f;

    void Reset();
    // Moves the clock on and begins a waiting flash whose gap is over.
    void Advance(float dt);
    // Shows flash full-screen (centred in a w x h screen) for seconds at alpha, or extends or
    // defers it as above.
    void Flash(SpriteEffect& flash, float w, float h, float seconds, uint32_t colour, float alpha);

    // How many flashes have begun since the last Reset (for tests and reports).
    int Onsets() const { return onsets_; }

private:
    struct Waiting {
        SpriteEffect* flash = nullptr;
        float w = 0, h = 0, seconds = 0, alpha = 0;
        uint32_t colour = 0;
    };
    void Begin(SpriteEffect& flash, float w, float h, float seconds, uint32_t colour, float alpha);

    static constexpr int kSlots = 4;
    double clock_ = 0;  // hours of play keep their precision
    double lastOnset_ = 0;
    bool anyOnset_ = false;
    int onsets_ = 0;
    Waiting waiting_[kSlots];
};
