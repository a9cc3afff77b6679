/*
 * Builds small line symbols out of cairo lines, arcs and curves, and leaves colour, line width and
 * painting to the caller. The state the functions share is the context's current path: nothing
 * here clears it, so figures can be combined (the EMP contains the bolt, the drill contains the
 * crystal), but a caller has to use up or clear the path before drawing in another style. Point
 * tables go through Poly and full circles through Ring. Shapes are given as fractions of the side
 * s or of k = s / 2, so check which one a function uses before changing its numbers.
 */
#include "symbols.h"

#include <cmath>

namespace pictures {

namespace {

constexpr double kPi = M_PI;
// With cairo's y axis pointing down, angles grow clockwise: 0 is right, 90 is down and -90 is up.
double Rad(double degrees) { return degrees * kPi / 180.0; }

// Scales n points by k and moves them to (cx, cy). n counts x, y pairs, not numbers: a table of 10
// values needs n = 5, and a larger n would read past its end. At least one pair is required,
// because the first is read before the loop. The opening move starts a separate subpath, so
// nothing joins it to the figure before.
void Poly(cairo_t* cr, const double* xy, int n, double cx, double cy, double k, bool closed) {
    cairo_move_to(cr, cx + xy[0] * k, cy + xy[1] * k);
    for (int i = 1; i < n; ++i) cairo_line_to(cr, cx + xy[2 * i] * k, cy + xy[2 * i + 1] * k);
    if (closed) cairo_close_path(cr);
}

void Ring(cairo_t* cr, double cx, double cy, double r) {
    // Without a new subpath, cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

}  // namespace

// Takes its radii directly instead of a side s. The blades are 60 degrees wide with 60-degree
// gaps; the first runs from 60 to 120 degrees, around straight down.
void TrefoilPath(cairo_t* cr, double cx, double cy, double outer, double inner, double hub) {
    for (int i = 0; i < 3; ++i) {
        const double mid = Rad(90 + 120 * i);  // one blade down, two above
        const double a0 = mid - Rad(30), a1 = mid + Rad(30);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, outer, a0, a1);
        // Running the inner arc backwards makes cairo join the two arcs with one straight side of
        // the blade; closing the path adds the other.
        cairo_arc_negative(cr, cx, cy, inner, a1, a0);
        cairo_close_path(cr);
    }
    Ring(cr, cx, cy, hub);
}

void RocketPath(cairo_t* cr, double cx, double cy, double s) {
    // Drawn pointing up in a local frame, then turned 45 degrees to the right.
    cairo_save(cr);
    // Points are transformed as they are added, so the later restore resets the axes but keeps the
    // path. For s = 15 the nose lies 7.5 from the centre, which the turn puts about 5.3 right and
    // 5.3 up.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, Rad(45));
    const double k = s / 2;
    static const double body[] = {0, -1.0, 0.2, -0.72, 0.2, 0.45, -0.2, 0.45, -0.2, -0.72};
    Poly(cr, body, 5, 0, 0, k, true);
    static const double finR[] = {0.2, 0.1, 0.42, 0.42, 0.42, 0.62, 0.2, 0.45};
    static const double finL[] = {-0.2, 0.1, -0.42, 0.42, -0.42, 0.62, -0.2, 0.45};
    // The fins stay open because their two ends lie on the body's side, which is already drawn.
    Poly(cr, finR, 4, 0, 0, k, false);
    Poly(cr, finL, 4, 0, 0, k, false);
    static const double flame[] = {-0.1, 0.58, 0, 0.95, 0.1, 0.58};
    Poly(cr, flame, 3, 0, 0, k, false);
    cairo_restore(cr);
}

// The table is in units of s, not s / 2: it runs from -0.5 to 0.5, so the bolt is exactly s tall.
// The seventh point repeats the first, so closing only joins the ends.
void BoltPath(cairo_t* cr, double cx, double cy, double s) {
    static const double bolt[] = {0.12, -0.5, -0.22, 0.06, 0.02, 0.06, -0.12, 0.5,
                                  0.24, -0.08, 0.0, -0.08, 0.12, -0.5};
    Poly(cr, bolt, 7, cx, cy, s, true);
}

void EmpPath(cairo_t* cr, double cx, double cy, double s) {
    BoltPath(cr, cx, cy, s * 0.62);
    const double r1 = s * 0.36, r2 = s * 0.48;
    for (int i = 0; i < 4; ++i) {
        // The arcs are centred on the diagonals, which leaves the breaks at top, right, bottom and
        // left: 34 degrees wide on the inner ring and 46 on the outer.
        const double a = Rad(-90 + 90 * i + 45);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r1, a - Rad(28), a + Rad(28));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r2, a - Rad(22), a + Rad(22));
    }
}

void CrystalPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    static const double outline[] = {0, -0.95, 0.55, -0.45, 0.55, 0.45, 0, 0.95,
                                     -0.55, 0.45, -0.55, -0.45};
    Poly(cr, outline, 6, cx, cy, k, true);
    // The facet joins the two upper corners to an inner point, and the spine runs from there to
    // the bottom tip; moving that point means changing both tables.
    static const double facet[] = {-0.55, -0.45, 0, -0.15, 0.55, -0.45};
    Poly(cr, facet, 3, cx, cy, k, false);
    static const double spine[] = {0, -0.15, 0, 0.95};
    Poly(cr, spine, 2, cx, cy, k, false);
}

void PauseBarsPath(cairo_t* cr, double cx, double cy, double s) {
    // gap is half the space between the bars: for s = 100 they are 16 wide, 62 tall and 24 apart.
    const double w = s * 0.16, h = s * 0.62, gap = s * 0.12;
    cairo_rectangle(cr, cx - gap - w, cy - h / 2, w, h);
    cairo_rectangle(cr, cx + gap, cy - h / 2, w, h);
}

void ShieldPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    // Four curves run clockwise from the top: right shoulder, bottom tip, left shoulder, top. The
    // left half repeats the right half's control points mirrored and in reverse order, so change
    // both together.
    cairo_move_to(cr, cx, cy - 0.92 * k);
    cairo_curve_to(cr, cx + 0.35 * k, cy - 0.7 * k, cx + 0.62 * k, cy - 0.68 * k,
                   cx + 0.78 * k, cy - 0.7 * k);
    cairo_curve_to(cr, cx + 0.8 * k, cy + 0.05 * k, cx + 0.55 * k, cy + 0.6 * k, cx, cy + 0.95 * k);
    cairo_curve_to(cr, cx - 0.55 * k, cy + 0.6 * k, cx - 0.8 * k, cy + 0.05 * k,
                   cx - 0.78 * k, cy - 0.7 * k);
    cairo_curve_to(cr, cx - 0.62 * k, cy - 0.68 * k, cx - 0.35 * k, cy - 0.7 * k, cx,
                   cy - 0.92 * k);
    cairo_close_path(cr);
}

void BunkerPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    // All heights are measured from this line. In the splash, s = 40 and cy = 252 give k = 20 and
    // ground = 261, with the dome's top at 248.6.
    const double ground = cy + 0.45 * k;
    cairo_move_to(cr, cx - 0.95 * k, ground);
    cairo_line_to(cr, cx + 0.95 * k, ground);
    cairo_new_sub_path(cr);
    // From pi to 2 pi the arc passes over the top, because y points down.
    cairo_arc(cr, cx, ground, 0.62 * k, kPi, 2 * kPi);
    // Turret and barrel on top of the dome.
    cairo_move_to(cr, cx - 0.22 * k, ground - 0.62 * k);
    cairo_line_to(cr, cx - 0.22 * k, ground - 0.82 * k);
    cairo_line_to(cr, cx + 0.22 * k, ground - 0.82 * k);
    cairo_line_to(cr, cx + 0.22 * k, ground - 0.62 * k);
    cairo_move_to(cr, cx + 0.1 * k, ground - 0.76 * k);
    cairo_line_to(cr, cx + 0.6 * k, ground - 1.02 * k);
    // Slit of the bunker.
    cairo_move_to(cr, cx - 0.3 * k, ground - 0.3 * k);
    cairo_line_to(cr, cx + 0.3 * k, ground - 0.3 * k);
}

void TankPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    static const double hull[] = {-0.9, 0.15, 0.9, 0.15, 0.75, 0.5, -0.75, 0.5};
    Poly(cr, hull, 4, cx, cy, k, true);
    // Left open, since both ends rest on the hull's top edge at 0.15.
    static const double turret[] = {-0.45, 0.15, -0.35, -0.2, 0.3, -0.2, 0.4, 0.15};
    Poly(cr, turret, 4, cx, cy, k, false);
    static const double barrel[] = {0.3, -0.05, 1.0, -0.05};
    Poly(cr, barrel, 2, cx, cy, k, false);
    for (int i = 0; i < 4; ++i) Ring(cr, cx + (-0.54 + 0.36 * i) * k, cy + 0.34 * k, 0.1 * k);
}

void DroidPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    Ring(cr, cx, cy - 0.1 * k, 0.42 * k);
    Ring(cr, cx, cy - 0.1 * k, 0.14 * k);
    for (int i = 0; i < 3; ++i) {
        // The legs start on the body's rim, not at its centre, so they don't cross the rings.
        const double a = Rad(90 + 120 * i);
        cairo_move_to(cr, cx + std::cos(a) * 0.42 * k, cy - 0.1 * k + std::sin(a) * 0.42 * k);
        cairo_line_to(cr, cx + std::cos(a) * 0.85 * k, cy - 0.1 * k + std::sin(a) * 0.85 * k);
    }
    // Heat rising from it.
    for (int i = -1; i <= 1; ++i) {
        const double x = cx + i * 0.3 * k;
        cairo_move_to(cr, x, cy - 0.62 * k);
        cairo_curve_to(cr, x + 0.12 * k, cy - 0.75 * k, x - 0.12 * k, cy - 0.85 * k, x,
                       cy - 0.98 * k);
    }
}

void BomberPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    static const double wing[] = {0, -0.7, 0.95, 0.3, 0.8, 0.45, 0.25, 0.2, 0.15, 0.5,
                                  -0.15, 0.5, -0.25, 0.2, -0.8, 0.45, -0.95, 0.3};
    Poly(cr, wing, 9, cx, cy, k, true);
    // Runs from the nose to the middle of the tail edge, the axis the wing table is mirrored
    // about.
    static const double spine[] = {0, -0.7, 0, 0.5};
    Poly(cr, spine, 2, cx, cy, k, false);
}

void RecyclePath(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.36;
    for (int i = 0; i < 3; ++i) {
        // Each arc covers 85 of its 120 degrees. The 35 left over hold the arrow head, whose tip
        // reaches about 21 degrees past the arc's end.
        const double a0 = Rad(-80 + 120 * i), a1 = a0 + Rad(85);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        // Arrow head at the end of the arc, pointing along it.
        const double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
        const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        const double nx = std::cos(a1), ny = std::sin(a1);
        const double h = s * 0.14;
        cairo_move_to(cr, ex + tx * h, ey + ty * h);
        cairo_line_to(cr, ex - tx * 0.2 * h + nx * h * 0.8, ey - ty * 0.2 * h + ny * h * 0.8);
        cairo_move_to(cr, ex + tx * h, ey + ty * h);
        cairo_line_to(cr, ex - tx * 0.2 * h - nx * h * 0.8, ey - ty * 0.2 * h - ny * h * 0.8);
    }
}

void DrillPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    // A derrick over a crystal in the ground.
    static const double frame[] = {-0.5, 0.2, 0, -0.95, 0.5, 0.2};
    Poly(cr, frame, 3, cx, cy, k, false);
    static const double brace[] = {-0.3, -0.3, 0.3, -0.3};
    Poly(cr, brace, 2, cx, cy, k, false);
    static const double bit[] = {0, -0.95, 0, 0.35};
    Poly(cr, bit, 2, cx, cy, k, false);
    static const double ground[] = {-0.95, 0.2, 0.95, 0.2};
    Poly(cr, ground, 2, cx, cy, k, false);
    // The crystal's top comes out at about 0.30 k below the centre, so the bit, ending at 0.35 k,
    // just reaches into it.
    CrystalPath(cr, cx, cy + 0.62 * k, s * 0.34);
}

void GunPath(cairo_t* cr, double cx, double cy, double s) {
    const double k = s / 2;
    static const double base[] = {-0.55, 0.95, 0.55, 0.95, 0.38, 0.3, -0.38, 0.3};
    Poly(cr, base, 4, cx, cy, k, true);
    static const double b1[] = {-0.15, 0.3, -0.15, -0.85};
    static const double b2[] = {0.15, 0.3, 0.15, -0.85};
    // One bar across the tops of both barrels.
    static const double muzzle[] = {-0.28, -0.85, 0.28, -0.85};
    Poly(cr, b1, 2, cx, cy, k, false);
    Poly(cr, b2, 2, cx, cy, k, false);
    Poly(cr, muzzle, 2, cx, cy, k, false);
}

void ChevronsPath(cairo_t* cr, double cx, double cy, double s, int count) {
    const double w = s * 0.5, h = s * 0.22, step = s * 0.24;
    // Centres the whole stack on cy. For s = 100 and count = 3 the chevrons are 22 high and 24
    // apart, so they span cy - 35 to cy + 35. Four still fit in s; five would be 118 high.
    const double top = cy - (count - 1) * step / 2 - h / 2;
    for (int i = 0; i < count; ++i) {
        const double y = top + i * step;
        cairo_move_to(cr, cx - w / 2, y + h);
        cairo_line_to(cr, cx, y);
        cairo_line_to(cr, cx + w / 2, y + h);
    }
}

void RadarPath(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.46;
    Ring(cr, cx, cy, r);
    Ring(cr, cx, cy, r * 0.55);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(Rad(-50)) * r, cy + std::sin(Rad(-50)) * r);
}

void ClockPath(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.44;
    Ring(cr, cx, cy, r);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.7);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
    // i counts hours, and steps of 3 leave ticks at the quarters only.
    for (int i = 0; i < 12; i += 3) {
        const double a = Rad(30 * i);
        cairo_move_to(cr, cx + std::cos(a) * r * 0.82, cy + std::sin(a) * r * 0.82);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between outer and inner, starting at the top. With points = 5 they are
        // 36 degrees apart: outer at -90, inner at -54, outer at -18. points must be positive, or
        // the closing call below acts on whatever path was there before.
        const double a = Rad(-90 + 180.0 * i / points);
        const double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        else
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void LaurelPath(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.44;
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_sub_path(cr);
        // Both stems grow from the bottom upwards, the left clockwise and the right anticlockwise,
        // leaving 40 degrees open at top and bottom. The leaves start at mirrored angles, such as
        // 125 on the left and 55 on the right.
        if (side < 0)
            cairo_arc(cr, cx, cy, r, Rad(110), Rad(250));
        else
            cairo_arc_negative(cr, cx, cy, r, Rad(70), Rad(-70));
        for (int i = 0; i < 4; ++i) {
            const double a = side < 0 ? Rad(125 + 33 * i) : Rad(55 - 33 * i);
            const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            const double lx = side * -0.16 * s, ly = -0.1 * s;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - lx * std::sin(a) * side + lx * 0.3, y + ly);
        }
    }
}

void CheckPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 0.34 * s, cy + 0.02 * s);
    cairo_line_to(cr, cx - 0.08 * s, cy + 0.28 * s);
    cairo_line_to(cr, cx + 0.38 * s, cy - 0.3 * s);
}

void CrossPath(cairo_t* cr, double cx, double cy, double s) {
    const double h = s / 2;
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx + h, cy + h);
    cairo_move_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx - h, cy + h);
}

void LinkPath(cairo_t* cr, double cx, double cy, double s) {
    // Two rounded links overlapping on a diagonal.
    for (int i = -1; i <= 1; i += 2) {
        cairo_save(cr);
        // For s = 100 the links are 56 long and their centres about 48 apart, so they overlap by
        // about 8.
        cairo_translate(cr, cx + i * 0.17 * s, cy - i * 0.17 * s);
        cairo_rotate(cr, Rad(-45));
        const double w = 0.56 * s, h = 0.26 * s, r = h / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2 - r, 0, r, -kPi / 2, kPi / 2);
        // cairo joins this cap to the first with one long side; closing the path draws the other.
        cairo_arc(cr, -w / 2 + r, 0, r, kPi / 2, 1.5 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
}

void SharePath(cairo_t* cr, double cx, double cy, double s) {
    const double ax = cx + 0.26 * s, ay = cy - 0.28 * s;
    const double bx = cx - 0.28 * s, by = cy;
    const double qx = cx + 0.26 * s, qy = cy + 0.28 * s;
    const double r = 0.1 * s;
    // Shortens the line by r at both ends so that it stops on the circles instead of running into
    // them. The nodes must not coincide, so s can't be zero: d would be zero and the division
    // would fail.
    auto edge = [&](double x0, double y0, double x1, double y1) {
        const double d = std::hypot(x1 - x0, y1 - y0);
        const double ux = (x1 - x0) / d, uy = (y1 - y0) / d;
        cairo_move_to(cr, x0 + ux * r, y0 + uy * r);
        cairo_line_to(cr, x1 - ux * r, y1 - uy * r);
    };
    edge(bx, by, ax, ay);
    edge(bx, by, qx, qy);
    Ring(cr, ax, ay, r);
    Ring(cr, bx, by, r);
    Ring(cr, qx, qy, r);
}

// An open head without a shaft. The about screen draws a matching right arrow by hand from this
// one's proportions (at s = 12, 3.6 wide and 7.2 high), so a change here has to be repeated there.
void ArrowLeftPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx + 0.1 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx - 0.2 * s, cy);
    cairo_line_to(cr, cx + 0.1 * s, cy + 0.3 * s);
}

}  // namespace pictures
