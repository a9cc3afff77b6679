/*
 * Paints the radar from back to front, so the order of the draws decides what covers what:
 * underlay, blips, border, shine, then compass letters. One angle, the negated heading, turns the
 * underlay, the blip positions and the letter positions together, while border and shine stay
 * fixed. Blip positions are worked out afresh from the scene on each call, and nothing is stored
 * in the radar.
 */
#include "game/radar.h"

#include "battlefield/bunker.h"
#include "engine/renderer.h"
#include "game/game.h"

#include <cmath>
#include <string_view>

namespace {

constexpr float kUnderlayAlpha = 0.2f;
constexpr float kShineAlpha = 0.05f;
constexpr float kPlainBlipSize = 5.0f;
constexpr float kLargestBlipSize = 15.0f;
constexpr uint32_t kPlainBlipColour = 0xAAAAAA;
constexpr float kBlipFadeInSeconds = 2.0f;
// Blips beyond this share of the rim radius fade out toward the rim.
constexpr float kRimFadeStart = 0.9f;
constexpr float kLetterSize = 14.0f;

// A picture from the cache as a square centred on (cx, cy), turned by degrees about its centre.
void DrawSquare(Renderer& r, std::string_view picture, float cx, float cy, float side,
                uint32_t colour, float alpha, float degrees) {
    r.BindTexture(r.GetTexture(picture, false, true));
    const float half = side * 0.5f;
    r.DrawQuad2D(cx - half, cy - half, cx + half, cy + half, colour, alpha, degrees, 0, 0, 1, 1);
}

}  // namespace

void Radar::Draw(Renderer& r, float alpha) const {
    if (!owner || !g_game) return;
    r.Set2DMode(true, false);
    r.SetAlphaBlend(true);

    const float h = -owner->GetHeading();
    float s, c;
    sincosf(h * kDegreesToRadians, &s, &c);
    // The level-0 pictures have the rings of the shorter range.
    const bool small = rangeFactor <= kRangeFactorLevel0;

    DrawSquare(r, small ? "radar_underlay_small.png" : "radar_underlay.png", x, y, size, 0xFFFFFF,
               alpha * kUnderlayAlpha, h);

    const float R = GetBlipRadius();
    const float D = GetRimDistance(g_game->spawnDistance);
    // A rim at or behind the bunker would divide by zero or turn the map inside out.
    if (g_game->scene && D > 0 && R > 0) {
        // Bound once for the whole loop, and only after the underlay, because DrawSquare leaves
        // its own picture bound.
        r.BindTexture(r.GetTexture("radar_blip.png", false, true));
        const float ox = owner->position.x, oz = owner->position.z;
        for (SceneObject* object : g_game->scene->objects) {
            // The cast is unchecked: whatever is in the scene's list must be a GameObject.
            const GameObject* o = static_cast<const GameObject*>(object);
            if (!o->IsEnemy() || o->GetRadarStealth() > level) continue;
            // Scales world offset to pixels: with D = 2000 and R = 50, an enemy 1000 away along x
            // gets u = 25. The z offset is negated so that +z lies on the side of the N.
            const float u = (o->position.x - ox) / D * R;
            const float v = -(o->position.z - oz) / D * R;
            const float bx = u * c - v * s;
            const float by = u * s + v * c;
            const float distance = sqrtf(bx * bx + by * by);
            // Written as a negation so that a NaN distance is skipped too.
            if (!(distance < R)) continue;

            float blip = kPlainBlipSize;
            uint32_t colour = kPlainBlipColour;
            if (colourBlips) {
                // A quarter of the radius, cut to whole pixels before the limits apply: radius 30
                // gives 7, radius 10 gives 2 and is raised to 5.
                blip = float(int(o->GetRadius() * 0.25f));
                if (blip < kPlainBlipSize) blip = kPlainBlipSize;
                if (blip > kLargestBlipSize) blip = kLargestBlipSize;
                colour = o->GetColor();
            }
            const float dying = o->IsDeadOrDying() ? o->GetLifeFraction() : 1.0f;
            const float appearing = o->age < kBlipFadeInSeconds ? o->age / kBlipFadeInSeconds : 1.0f;
            // Falls linearly to 0 at the rim: with R = 50 the fade starts at 45, and a blip at
            // 47.5 gets 0.5.
            const float rim = distance > kRimFadeStart * R
                                  ? 1.0f - (distance - kRimFadeStart * R) / ((1.0f - kRimFadeStart) * R)
                                  : 1.0f;
            const float half = blip * 0.5f;
            r.DrawQuad2D(x + bx - half, y + by - half, x + bx + half, y + by + half, colour,
                         alpha * dying * appearing * rim, 0, 0, 0, 1, 1);
        }
    }

    DrawSquare(r, small ? "radar_border_small.png" : "radar_border.png", x, y, size, 0xFFFFFF,
               alpha, 0);
    DrawSquare(r, small ? "radar_shine_small.png" : "radar_shine.png", x, y, size, 0xFFFFFF,
               alpha * kShineAlpha, 0);

    r.SetBlendMode(kBlendTransparent);
    // Puts the letters outside the rim: at 50 pixels for R = 40, at 60 for R = 50.
    const float q = (rangeFactor < kRangeFactorLevel1 ? 1.25f : 1.2f) * R;
    // The same rotation as the blips, applied to the point (0, -q); the picture itself is not
    // turned, so the letter stays upright.
    DrawSquare(r, "radar_n.png", x + q * s, y - q * c, kLetterSize, 0xFFFFFF, alpha, 0);
    DrawSquare(r, "radar_e.png", x + q * c, y + q * s, kLetterSize, 0xFFFFFF, alpha, 0);
    DrawSquare(r, "radar_s.png", x - q * s, y + q * c, kLetterSize, 0xFFFFFF, alpha, 0);
    DrawSquare(r, "radar_w.png", x - q * c, y - q * s, kLetterSize, 0xFFFFFF, alpha, 0);
    r.BindTexture(nullptr);
}
