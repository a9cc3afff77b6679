// The tanks and the thermal droid. Each tank's turret ring sits at the top of its hull; the
// turret, cannon and gun parts are built round their own turning axis and placed on it.
#include "shapes.h"
#include "vehicles.h"

namespace {

// One track: a side outline pulled across the track's width, with road wheels outside.
void Track(PartBuilder& part, const Profile& outline, double inner, double outer, double wheelY,
           double wheelRadius, const std::vector<double>& wheelZ, uint32_t colour) {
    // The style set here outlasts the call: the part is left on the faint wheel look, so a caller
    // must call Style again before it draws anything else. For the side at negative x, inner and
    // outer are both negative, which still puts the wheels on the outside face.
    part.Style(colour, 0.85);
    Extrude(part, outline, inner, outer);
    part.Style(colour, 0.5);
    for (double z : wheelZ)
        part.Polyline(Circle({outer, wheelY, z}, {0, 1, 0}, {0, 0, 1}, wheelRadius, 6, 30), true);
}

// A barrel along +z: a six-sided tube with a wider muzzle.
void Barrel(PartBuilder& part, Vec breech, double length, double radius, double muzzleLength) {
    const Vec u{1, 0, 0}, v{0, 1, 0};
    // The length covers the whole barrel, muzzle included. The tank's cannon starts at z 8.5 with
    // length 20.5 and muzzle length 3, so the wider part runs from z 26 to 29.
    Vec muzzle = breech + Vec{0, 0, length - muzzleLength};
    Vec tip = breech + Vec{0, 0, length};
    // The breech end stays open: the mantlet hides it.
    Ring start = Circle(breech, u, v, radius, 6, 0);
    // Same axes, side count and start angle as the breech ring, so points with equal indices lie
    // on one edge of the tube.
    Ring end = Circle(muzzle, u, v, radius, 6, 0);
    part.Polyline(end, true);
    Join(part, start, end);
    Loft(part, {Circle(muzzle, u, v, radius * 1.6, 6, 0), Circle(tip, u, v, radius * 1.6, 6, 0)});
}

// A ring of points (x, z) at a height.
Ring Plan(const std::vector<std::pair<double, double>>& xz, double y, double scale = 1.0,
          double zShift = 0.0) {
    Ring ring;
    // The scale is taken about the turning axis and the shift is added after it: with scale 0.78
    // and shift -0.5, a back edge at z -8 moves to -6.24 - 0.5 = -6.74.
    for (const auto& [x, z] : xz) ring.push_back({x * scale, y, z * scale + zShift});
    return ring;
}

}  // namespace

// Each part is finished before the next AddPart call, because that call may move the elements of
// the parts vector and leave the earlier reference dangling. The other builders here keep to the
// same order.
MeshDesign BuildTank() {
    const uint32_t green = 0x4dff6a;
    MeshDesign mesh;
    mesh.name = "tank";

    PartBuilder& hull = mesh.AddPart("hull");
    // The pairs are (z, y): the track lies flat on y 0 and ends at 6.5, the height where the
    // hull's own outline starts.
    const Profile track{{-19, 0}, {19, 0}, {22.5, 3.2}, {21.5, 6.5}, {-21.5, 6.5}, {-22.5, 3.2}};
    for (int side : {-1, 1})
        Track(hull, track, side * 7.5, side * 12.5, 3.0, 2.7, {-14, -7, 0, 7, 14}, green);
    hull.Style(green);
    Extrude(hull, {{-21, 6.5}, {22, 6.5}, {15, 10.5}, {-20, 10.5}}, -11, 11);
    hull.Style(green, 0.45);
    for (double z : {-13.0, -15.5, -18.0}) hull.Line({-7, 10.5, z}, {7, 10.5, z});
    hull.Polyline(Plan({{-8, -5}, {8, -5}, {8, 7}, {-8, 7}}, 10.5), true);

    // Turret and cannon turn about the ring at (0, 10.5, -2).
    PartBuilder& turret = mesh.AddPart("turret");
    const std::vector<std::pair<double, double>> turretPlan{{-7, -8}, {7, -8}, {8.5, 0},
                                                            {6, 7},   {-6, 7}, {-8.5, 0}};
    turret.Style(green);
    Loft(turret, {Plan(turretPlan, 0), Plan(turretPlan, 5, 0.78, -0.5)});
    turret.Style(green, 0.5);
    turret.Polyline(Plan({{-4.5, -5.5}, {-1, -5.5}, {-1, -2}, {-4.5, -2}}, 5), true);

    PartBuilder& cannon = mesh.AddPart("cannon");
    cannon.Style(green);
    // The turret's front slopes from z 7 at its base to 7 * 0.78 - 0.5 = 4.96 at height 5. At the
    // mantlet's top, y 4.2, it is at about 5.29, so a back face at 5.2 stays just inside the
    // turret over its whole height.
    Box(cannon, {-2.5, 1.2, 5.2}, {2.5, 4.2, 8.5});
    Barrel(cannon, {0, 2.7, 8.5}, 20.5, 0.8, 3.0);

    mesh.Place("hull", {0, 0, 0});
    // Turret and cannon get the same position, so both turn about one point, and their local y 0
    // lands on the deck at 10.5. Changing the hull's height means changing both.
    mesh.Place("turret", {0, 10.5, -2}, "turret");
    mesh.Place("cannon", {0, 10.5, -2}, "cannon");
    return mesh;
}

MeshDesign BuildHeavyTank() {
    const uint32_t orange = 0xffa030;
    MeshDesign mesh;
    mesh.name = "heavytank";

    PartBuilder& hull = mesh.AddPart("hull");
    const Profile track{{-23, 0}, {23, 0}, {27, 3.6}, {26, 7.5}, {-26, 7.5}, {-27.5, 3.6}};
    for (int side : {-1, 1}) {
        Track(hull, track, side * 10, side * 16, 3.2, 2.9, {-16, -8, 0, 8, 16}, orange);
        // Armoured skirts over the upper run of the track.
        hull.Style(orange, 0.8);
        // The skirt stands 0.6 outside the track's outer face at 16, where the wheels are drawn,
        // so the two outlines never share a plane.
        hull.Polyline({{side * 16.6, 4.2, -24}, {side * 16.6, 4.2, 23}, {side * 16.6, 8.5, 25},
                       {side * 16.6, 8.5, -25}},
                      true);
    }
    hull.Style(orange);
    Extrude(hull, {{-26.5, 7.5}, {26.5, 7.5}, {19, 13}, {-25, 13}}, -15, 15);
    hull.Style(orange, 0.45);
    for (double z : {-17.0, -19.5, -22.0}) hull.Line({-10, 13, z}, {10, 13, z});
    hull.Line({-15, 10, 22.8}, {15, 10, 22.8});

    // The main turret turns about (0, 13, -7) with its twin cannon.
    PartBuilder& turret = mesh.AddPart("turret");
    const std::vector<std::pair<double, double>> turretPlan{
        {-8, -10}, {8, -10}, {11, -5}, {11, 4}, {7, 10}, {-7, 10}, {-11, 4}, {-11, -5}};
    turret.Style(orange);
    Loft(turret, {Plan(turretPlan, 0), Plan(turretPlan, 6.5, 0.8, -0.5)});
    turret.Style(orange, 0.5);
    turret.Polyline(Circle({-4, 6.5, -4}, {1, 0, 0}, {0, 0, 1}, 2.2, 8, 0), true);
    turret.Line({5, 6.5, -6}, {5, 10.5, -7});

    PartBuilder& cannon = mesh.AddPart("cannon");
    cannon.Style(orange);
    // The front slope is at 10 - 2.5 * 5.2 / 6.5 = 8 at the mantlet's top edge, so the back face
    // meets the turret there and is inside it lower down.
    Box(cannon, {-5.5, 1.5, 8}, {5.5, 5.2, 11});
    for (double x : {-2.4, 2.4}) Barrel(cannon, {x, 3.4, 11}, 24, 0.85, 3.2);

    // The front-mounted gun turns about its own cupola at (8, 13, 13).
    PartBuilder& gun = mesh.AddPart("gun");
    gun.Style(orange);
    // Starting at 22.5 degrees turns a flat side, not a corner, to the front. Halfway up, at y
    // 1.3, the radius is 2.85 and that side is at 2.85 * cos 22.5 = 2.63, so the barrel lines
    // below start at 2.6, just inside it.
    Loft(gun, {Circle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3.2, 8, 22.5),
               Circle({0, 2.6, 0}, {1, 0, 0}, {0, 0, 1}, 2.5, 8, 22.5)});
    gun.Line({-0.5, 1.3, 2.6}, {-0.5, 1.3, 10});
    gun.Line({0.5, 1.3, 2.6}, {0.5, 1.3, 10});
    gun.Line({-0.5, 1.3, 10}, {0.5, 1.3, 10});

    mesh.Place("hull", {0, 0, 0});
    mesh.Place("turret", {0, 13, -7}, "turret");
    mesh.Place("cannon", {0, 13, -7}, "cannon");
    mesh.Place("gun", {8, 13, 13}, "gun");
    return mesh;
}

MeshDesign BuildStealthTank() {
    const uint32_t violet = 0xa070ff;
    MeshDesign mesh;
    mesh.name = "stealthtank";

    // A faceted hull: six-sided cross-sections with a sharp chine, pulled to a wedge nose.
    PartBuilder& hull = mesh.AddPart("hull");
    // Every section lists its six corners in the same order, from the bottom at negative x, so a
    // corner has the same index in each and the chine runs unbroken from tail to nose.
    auto section = [](double z, double bottomHalf, double chineHalf, double topHalf, double bottom,
                      double chine, double top) {
        return Ring{{-bottomHalf, bottom, z}, {bottomHalf, bottom, z}, {chineHalf, chine, z},
                    {topHalf, top, z},        {-topHalf, top, z},      {-chineHalf, chine, z}};
    };
    hull.Style(violet);
    Loft(hull, {section(-21, 7, 12, 6, 2.5, 5.5, 8.5), section(-8, 8, 13.5, 7.5, 2.5, 5.5, 9.5),
                section(12, 8, 13.5, 7, 2.5, 5.5, 8.5), section(23, 3, 5, 2.5, 3.5, 5, 6)});
    hull.Style(violet, 0.5);
    hull.Polyline({{-6.5, 9.1, 3}, {0, 8.8, 15}, {6.5, 9.1, 3}}, false);
    hull.Polyline({{-5, 9.5, -6}, {0, 9.4, 1}, {5, 9.5, -6}}, false);
    // These tracks bypass Track, so they get no wheels and take the 0.5 opacity still in force
    // from the lines above.
    const Profile track{{-15, 0}, {12, 0}, {14.5, 2.6}, {-17.5, 2.6}};
    for (int side : {-1, 1}) Extrude(hull, track, side * 7, side * 11);

    // A flat wedge turret round (0, 9.5, -5), and a rail cannon.
    PartBuilder& turret = mesh.AddPart("turret");
    const std::vector<std::pair<double, double>> turretPlan{{-6, -7}, {6, -7}, {8, 1},
                                                            {2.5, 8}, {-2.5, 8}, {-8, 1}};
    turret.Style(violet);
    Loft(turret, {Plan(turretPlan, 0), Plan(turretPlan, 3.2, 0.7, -0.8)});

    PartBuilder& cannon = mesh.AddPart("cannon");
    cannon.Style(violet);
    for (double x : {-1.1, 1.1}) {
        // The turret's front follows z = 8 - y, which gives 6.7 and 5.7 at the two rail heights,
        // so rails that start at z 5 begin inside it.
        cannon.Line({x, 1.3, 5}, {x, 1.3, 31});
        cannon.Line({x, 2.3, 5}, {x, 2.3, 31});
        cannon.Line({x, 1.3, 31}, {x, 2.3, 31});
    }
    cannon.Style(violet, 0.6);
    for (double z : {5.0, 13.0, 21.0, 31.0}) {
        cannon.Line({-1.1, 1.8, z}, {1.1, 1.8, z});
    }
    cannon.Style(0xe0d0ff, 0.8);
    cannon.Polyline(Circle({0, 1.8, 31}, {1, 0, 0}, {0, 1, 0}, 1.6, 6, 0), true);

    mesh.Place("hull", {0, 0, 0});
    mesh.Place("turret", {0, 9.5, -5}, "turret");
    mesh.Place("cannon", {0, 9.5, -5}, "cannon");
    return mesh;
}

// White-hot: a red droid was lost on the red-brown rings and horizon (the same hue), and the
// smallest ground unit needs every bit of brightness the fog leaves it far out.
MeshDesign BuildThermalDroid() {
    const uint32_t hot = 0xfff0d2;
    MeshDesign mesh;
    mesh.name = "thermaldroid";

    // A charge ball balanced between two wheels, with a sensor eye in front.
    PartBuilder& body = mesh.AddPart("body");
    const Vec centre{0, 2.9, 0};
    const double r = 2.7;
    body.Style(hot);
    body.Polyline(Circle(centre, {1, 0, 0}, {0, 0, 1}, r, 10, 0), true);
    body.Polyline(Circle(centre, {0, 1, 0}, {0, 0, 1}, r, 10, 0), true);
    body.Polyline(Circle(centre, {1, 0, 0}, {0, 1, 0}, r, 10, 0), true);
    for (int side : {-1, 1}) body.Line({side * r, 2.9, 0}, {side * 4.4, 2.9, 0});
    // The wheels a list of their own: with the shell it makes the white the droid's colour.
    body.Style(hot, 0.95);
    for (int side : {-1, 1}) Wheel(body, {side * 4.4, 2.9, 0}, 2.9, 10, 5);
    body.Line({0, 2.9 + r, -0.4}, {0, 7.3, -1.8});
    body.Style(0xffb040);
    body.Polyline({{-0.8, 3.3, 2.55}, {0.8, 3.3, 2.55}, {0, 2.3, 2.6}}, true);
    body.Polyline(Circle({0, 7.3, -1.8}, {1, 0, 0}, {0, 0, 1}, 0.35, 4, 0), true);

    mesh.Place("body", {0, 0, 0});
    return mesh;
}
