// The HUD's radar: the enemies around the bunker as blips on a disc. Minimal form for now: it
// holds what the upgrades and the new-game set-up change; the HUD completes it and draws it.
#pragma once

#include <cstdint>

class Base;
class Renderer;

// The radar display, held by value in the game; its owner is the current bunker.
class Radar {
public:
    static constexpr float kRangeFactorLevel0 = 0.8f;
    static constexpr float kRangeFactorLevel1 = 1.0f;

    // Also takes back every upgrade: a new game starts with the plain radar.
    void Setup(Base* owner_, float x_, float y_, float size_) {
        level = 0;
        colourBlips = false;
        rangeFactor = kRangeFactorLevel0;
        owner = owner_;
        x = x_;
        y = y_;
        size = size_;
    }
    void UpgradeRange() {
        level = 1;
        rangeFactor = kRangeFactorLevel1;
    }
    // Minimal form: draws nothing yet.
    void Draw(Renderer&, float /*alpha*/) {}

    int32_t level = 0;  // also the highest radar stealth still shown
    bool colourBlips = false;
    float rangeFactor = kRangeFactorLevel0;
    Base* owner = nullptr;  // not owned
    float x = 0;
    float y = 0;
    float size = 128.0f;
};
