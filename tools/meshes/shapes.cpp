/*
 * Builds rings of points and turns them into lines of a PartBuilder. For boxes and extrusions, two
 * rings go to Loft, which outlines them and has Join link points of equal index. Rings to be
 * joined therefore need matching sizes and starting points, or the links stop short or twist.
 */
#include "shapes.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The first point is not repeated at the end. With 4 sides and a phase of 45 the points lie at 45,
// 135, 225 and 315 degrees.
Ring Circle(Vec centre, Vec u, Vec v, double radius, int sides, double phaseDegrees) {
    Ring ring;
    for (int i = 0; i < sides; ++i) {
        double a = (phaseDegrees / 180.0 + 2.0 * i / sides) * kPi;
        ring.push_back(centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
    }
    return ring;
}

Ring Rectangle(double z, double halfWidth, double bottom, double top) {
    return {{-halfWidth, bottom, z}, {halfWidth, bottom, z}, {halfWidth, top, z},
            {-halfWidth, top, z}};
}

Ring AtX(const Profile& profile, double x) {
    Ring ring;
    for (const auto& [z, y] : profile) ring.push_back({x, y, z});
    return ring;
}

Ring Translated(Ring ring, Vec by) {
    for (Vec& p : ring) p = p + by;
    return ring;
}

Ring MirroredX(Ring ring) {
    for (Vec& p : ring) p.x = -p.x;
    return ring;
}

void Join(PartBuilder& part, const Ring& a, const Ring& b) {
    if (a.size() == 1 || b.size() == 1) {
        const Ring& many = a.size() == 1 ? b : a;
        const Vec& tip = a.size() == 1 ? a[0] : b[0];
        for (const Vec& p : many) part.Line(p, tip);
        return;
    }
    // Stops at the shorter ring, so surplus points get no line.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) part.Line(a[i], b[i]);
}

void Loft(PartBuilder& part, const std::vector<Ring>& rings) {
    for (const Ring& ring : rings) part.Polyline(ring, true);
    for (size_t i = 0; i + 1 < rings.size(); ++i) Join(part, rings[i], rings[i + 1]);
}

void Box(PartBuilder& part, Vec low, Vec high) {
    double halfWidth = (high.x - low.x) / 2;
    // Rectangle is centred on x = 0: a box from x = 2 to 6 has half width 2 and is moved by 4.
    Vec centre{(high.x + low.x) / 2, 0, 0};
    Loft(part, {Translated(Rectangle(low.z, halfWidth, low.y, high.y), centre),
                Translated(Rectangle(high.z, halfWidth, low.y, high.y), centre)});
}

void Extrude(PartBuilder& part, const Profile& profile, double x0, double x1) {
    Loft(part, {AtX(profile, x0), AtX(profile, x1)});
}

void Wheel(PartBuilder& part, Vec centre, double radius, int sides, int spokes) {
    const Vec u{0, 1, 0};
    const Vec v{0, 0, 1};
    part.Polyline(Circle(centre, u, v, radius, sides, 0), true);
    // One hub corner for each spoke, so hub[i] and rim[i] share an angle.
    Ring hub = Circle(centre, u, v, radius * 0.3, spokes, 0);
    part.Polyline(hub, true);
    Ring rim = Circle(centre, u, v, radius, spokes, 0);
    for (int i = 0; i < spokes; ++i) part.Line(hub[i], rim[i]);
}
