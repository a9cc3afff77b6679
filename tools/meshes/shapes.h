// Wireframe primitives that the vehicles are made of: rings of points joined into lofts
// (boxes, prisms, barrels, hulls and fuselages are all lofts), wheels and profiles.
#pragma once

#include <utility>
#include <vector>

#include "mesh_builder.h"

using Ring = std::vector<Vec>;
// A side outline, as (z, y) pairs: forward and up.
using Profile = std::vector<std::pair<double, double>>;

// Points on a circle round centre in the plane of the unit vectors u and v, starting at u.
Ring Circle(Vec centre, Vec u, Vec v, double radius, int sides, double phaseDegrees = 0);
// The rectangle round a point of the z axis (width along x, height along y).
Ring Rectangle(double z, double halfWidth, double bottom, double top);
// The profile placed at one x.
Ring AtX(const Profile& profile, double x);
Ring Translated(Ring ring, Vec by);
Ring MirroredX(Ring ring);

// Each ring closed, and corresponding points of neighbouring rings joined. Rings of one
// point close a loft into a cone tip.
void Loft(PartBuilder& part, const std::vector<Ring>& rings);
// The joining edges only, for rings already drawn or deliberately left open.
void Join(PartBuilder& part, const Ring& a, const Ring& b);
void Box(PartBuilder& part, Vec low, Vec high);
// A side outline given thickness along x between x0 and x1.
void Extrude(PartBuilder& part, const Profile& profile, double x0, double x1);
// A wheel turning about the x axis: rim, hub and spokes.
void Wheel(PartBuilder& part, Vec centre, double radius, int sides, int spokes);
