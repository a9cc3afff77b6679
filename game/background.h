// The night scene behind the battlefield: stars on a sphere about the bunker, a moon, a closed
// horizon of hills and mountains, and range rings on the ground. None of it moves or takes part
// in play. The draws read the renderer's camera as this frame left it, allocate nothing, leave
// the blend mode alone and return in 3D with no texture bound; the tables are fixed in the
// program and never change.
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <vector>

class Renderer;

class Star {
public:
    Star() = default;
    Star(float x, float y, float z, float size_, float brightness_)
        : position(x, y, z), brightness(brightness_), size(size_) {}
    virtual ~Star() = default;

    Vector3& GetPosition() { return position; }
    const Vector3& GetPosition() const { return position; }
    float GetSize() const { return size; }
    float GetBrightness() const { return brightness; }

    Vector3 position;         // world units
    float brightness = 1.0f;  // drawing opacity
    float size = 2.0f;        // point size before halving
};

constexpr int kStarCount = 120;
constexpr int kHorizonPointCount = 70;

// Empty until BuildStarList; kept for the life of the process.
extern std::vector<Star> g_starList;
// Fills the star list from the program's table when it is empty; a list already filled is
// left as it is, so building twice adds nothing.
void BuildStarList();

// Point k lies at the bearing k x 360 / 70 degrees from +z toward +x; the loop closes from the
// last point back to the first.
extern const Vector3 kHorizonPoints[kHorizonPointCount];
// Segment s joins points s and s + 1 (the last one back to point 0): indices 2s and 2s + 1.
extern const uint16_t kHorizonIndices[2 * kHorizonPointCount];

// What the game draws the sky with.
constexpr uint32_t kSkyColour = 0x703434;
constexpr float kMoonRadius = 22.0f;  // pixels
inline constexpr Vector3 kMoonPosition{5000.0f, 3000.0f, 10000.0f};

// screenClass is the process's ScreenClass (5 on the small display, which gets the cheaper
// forms: plain lines, a third of the stars, one ring fewer, no glow bands).
void DrawMoon(Renderer& renderer, float radius, const Vector3& worldPoint, uint32_t colour,
              int32_t screenClass);
// Rings about the origin on the ground, the outer ones pulled toward the fog colour.
void DrawRangeRings(Renderer& renderer, uint32_t colour, int32_t screenClass);
// On the normal display only the stretch of the loop in view is drawn.
void DrawHorizon(Renderer& renderer, uint32_t colour, int32_t screenClass);
void DrawStars(Renderer& renderer, int32_t screenClass);
