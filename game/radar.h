// The HUD's radar: the enemies around the bunker as blips on a disc that turns with the turret,
// fading in as they appear, out as they die and out again at the rim.
#pragma once

#include <cstdint>

class Base;
class Renderer;

// The radar display, held by value in the game; its owner is the current bunker (not owned).
// It reads the battlefield through the game (its scene and spawn distance) only while drawing.
class Radar {
public:
    static constexpr float kRangeFactorLevel0 = 0.8f;
    static constexpr float kRangeFactorLevel1 = 1.0f;
    // The share of the pictures' diameter that the blips may use.
    static constexpr float kBlipAreaShare = 0.78125f;
    // World distance beyond (level 1) or short of (level 0) the spawn distance shown at the rim.
    static constexpr float kRimMargin = 400.0f;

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

    // The rim's radius in pixels: 40 at level 0, 50 at level 1 for the game's 128-pixel radar.
    float GetBlipRadius() const { return size * kBlipAreaShare * rangeFactor * 0.5f; }
    // The world distance from the owner that lies on the rim.
    float GetRimDistance(float spawnDistance) const {
        return level == 0 ? spawnDistance - kRimMargin : spawnDistance + kRimMargin;
    }

    // Underlay, blips, border, shine and compass letters in 2D with normal blending, every
    // opacity scaled by alpha. Draws nothing without an owner or a game. Allocates nothing.
    void Draw(Renderer& renderer, float alpha) const;

    int32_t level = 0;  // also the highest radar stealth still shown
    bool colourBlips = false;
    float rangeFactor = kRangeFactorLevel0;
    Base* owner = nullptr;  // not owned
    float x = 0;
    float y = 0;
    float size = 128.0f;
};
