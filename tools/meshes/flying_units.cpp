// The flyers, centred on their origin: the Kestrel drone, the Thermal Dart and the Cormorant
// bomber. They bank about their own z axis, so each is balanced about it.
#include <cmath>

#include "shapes.h"
#include "vehicles.h"

namespace {

// A fuselage section: wide at the sides, narrower at top and bottom.
Ring Section(double z, double halfWidth, double top, double bottom, double y = 0) {
    return {{halfWidth, y, z},           {halfWidth * 0.55, y + top, z},
            {-halfWidth * 0.55, y + top, z}, {-halfWidth, y, z},
            {-halfWidth * 0.55, y - bottom, z}, {halfWidth * 0.55, y - bottom, z}};
}

// A thin wing between a root and a tip chord, each given by leading and trailing edge z.
void Wing(PartBuilder& part, double rootX, double rootLead, double rootTrail, double tipX,
          double tipLead, double tipTrail, double rootY, double tipY, double thickness) {
    auto chord = [thickness](double x, double y, double lead, double trail) {
        double crest = lead + (trail - lead) * 0.35;
        return Ring{{x, y, lead}, {x, y + thickness, crest}, {x, y, trail},
                    {x, y - thickness * 0.6, crest}};
    };
    Loft(part, {chord(rootX, rootY, rootLead, rootTrail), chord(tipX, tipY, tipLead, tipTrail)});
}

}  // namespace

MeshDesign BuildKestrel() {
    const uint32_t cyan = 0x3fd8ff;
    const uint32_t blades = 0xc8f4ff;
    MeshDesign mesh;
    mesh.name = "kestrel";

    PartBuilder& body = mesh.AddPart("body");
    body.Style(cyan);
    Loft(body, {{{0, -0.2, 15}}, Section(10, 2.2, 1.8, 1.4), Section(2, 3.4, 2.8, 2.0),
                Section(-7, 3.0, 2.3, 1.7), Section(-13, 1.5, 1.2, 0.9)});
    // Wings out to the fan ducts, and a V tail.
    for (int side : {-1, 1}) {
        Wing(body, side * 3.2, 4, -3, side * 13.2, 1.5, -2.5, 0, 0.4, 0.6);
        body.Polyline({{side * 1.0, 1.0, -8}, {side * 6.5, 6.0, -14.5}, {side * 6.5, 6.0, -17},
                       {side * 0.8, 1.0, -13}},
                      false);
    }
    // The autocannon under the nose.
    body.Style(cyan, 0.85);
    Box(body, {-1.1, -3.4, 1}, {1.1, -1.6, 8});
    Loft(body, {Circle({0, -2.5, 8}, {1, 0, 0}, {0, 1, 0}, 0.45, 4, 45),
                Circle({0, -2.5, 17}, {1, 0, 0}, {0, 1, 0}, 0.45, 4, 45)});
    body.Style(blades, 0.7);
    body.Polyline({{-1.2, 1.6, 8.5}, {1.2, 1.6, 8.5}, {1.6, 2.3, 4.5}, {-1.6, 2.3, 4.5}}, true);

    // A ducted fan at each wing tip, its rotor drawn faint.
    PartBuilder& fan = mesh.AddPart("fan");
    const Vec u{1, 0, 0}, v{0, 0, 1};
    fan.Style(cyan);
    Loft(fan, {Circle({0, -0.9, 0}, u, v, 5.2, 10, 0), Circle({0, 0.9, 0}, u, v, 5.2, 10, 0)});
    fan.Style(blades, 0.55);
    Ring hub = Circle({0, 0.2, 0}, u, v, 0.8, 3, 90);
    Ring tips = Circle({0, 0.2, 0}, u, v, 4.8, 3, 90);
    for (int i = 0; i < 3; ++i) fan.Line(hub[i], tips[i]);
    fan.Polyline(hub, true);

    mesh.Place("body", {0, 0, 0});
    mesh.Place("fan", {-18.4, 0.4, -0.5});
    mesh.Place("fan", {18.4, 0.4, -0.5});
    return mesh;
}

// Yellow-green at full strength: small and far out, a deep yellow faded into the horizon's
// brown before the dart came in range; a hue further from it, and as bright, stays apart.
MeshDesign BuildThermalDart() {
    const uint32_t yellow = 0xe8ff48;
    MeshDesign mesh;
    mesh.name = "thermaldart";

    PartBuilder& body = mesh.AddPart("body");
    const Vec u{1, 0, 0}, v{0, 1, 0};
    body.Style(yellow);
    Loft(body, {{{0, 0, 6.6}}, Circle({0, 0, 3.6}, u, v, 0.9, 6, 90),
                Circle({0, 0, 0.5}, u, v, 1.2, 6, 90), Circle({0, 0, -4.2}, u, v, 1.2, 6, 90),
                Circle({0, 0, -5.2}, u, v, 0.8, 6, 90)});
    // Four swept tail fins in an X, and small canards behind the nose.
    for (int i = 0; i < 4; ++i) {
        double a = (45.0 + 90.0 * i) * 3.14159265358979323846 / 180.0;
        Vec out{std::cos(a), std::sin(a), 0};
        body.Polyline({out * 1.2 + Vec{0, 0, -1.0}, out * 4.3 + Vec{0, 0, -4.4},
                       out * 4.3 + Vec{0, 0, -5.4}, out * 1.2 + Vec{0, 0, -4.2}},
                      false);
        body.Polyline({out * 1.0 + Vec{0, 0, 3.0}, out * 2.2 + Vec{0, 0, 1.6},
                       out * 1.1 + Vec{0, 0, 1.6}},
                      false);
    }
    // The hot exhaust.
    body.Style(0xffffff);
    Loft(body, {Circle({0, 0, -5.2}, u, v, 0.6, 6, 90), {{0, 0, -7.2}}});

    mesh.Place("body", {0, 0, 0});
    return mesh;
}

MeshDesign BuildCormorant() {
    const uint32_t pink = 0xff5ac8;
    const uint32_t glass = 0xffd2f0;
    MeshDesign mesh;
    mesh.name = "cormorant";

    PartBuilder& airframe = mesh.AddPart("airframe");
    const Vec u{1, 0, 0}, v{0, 1, 0};
    airframe.Style(pink);
    Loft(airframe, {{{0, -1.5, 80}}, Circle({0, -0.5, 71}, u, v, 5.5, 8, 22.5),
                    Circle({0, 0, 54}, u, v, 8.5, 8, 22.5), Circle({0, 0, -40}, u, v, 8.5, 8, 22.5),
                    Circle({0, 2, -73}, u, v, 3.2, 8, 22.5)});
    // Shoulder-mounted swept wings drooping to the tips, and the tail.
    for (int side : {-1, 1}) {
        Wing(airframe, side * 7, 24, -14, side * 95, -26, -36, 5, 0.5, 1.6);
        Wing(airframe, side * 2.5, -58, -71, side * 30, -72, -78, 3, 4, 0.8);
    }
    airframe.Polyline({{0, 7.8, -40}, {0, 31, -67}, {0, 31, -76}, {0, 4.5, -72}}, false);
    // Cockpit glazing and the bomb bay.
    airframe.Style(glass, 0.8);
    airframe.Polyline({{-3.2, 3.4, 66}, {3.2, 3.4, 66}, {4.2, 5.4, 60}, {-4.2, 5.4, 60}}, true);
    airframe.Line({0, 3.4, 66}, {0, 5.4, 60});
    airframe.Style(pink, 0.5);
    airframe.Polyline({{-4.5, -8.2, 24}, {4.5, -8.2, 24}, {4.5, -8.2, -26}, {-4.5, -8.2, -26}},
                      true);
    airframe.Line({0, -8.2, 24}, {0, -8.2, -26});

    // Four engine pods under the wings, hung on pylons.
    PartBuilder& engine = mesh.AddPart("engine");
    engine.Style(pink);
    Loft(engine, {Circle({0, 0, 10}, u, v, 3.8, 6, 90), Circle({0, 0, -6}, u, v, 3.2, 6, 90),
                  Circle({0, 0, -9}, u, v, 2.0, 6, 90)});
    engine.Style(pink, 0.6);
    engine.Polyline({{0, 3.8, 4}, {0, 6.5, 1}, {0, 6.5, -6}, {0, 3.2, -5}}, false);

    mesh.Place("airframe", {0, 0, 0});
    for (double x : {-60.0, -32.0, 32.0, 60.0}) {
        // Below the wing's leading edge at this span.
        double span = (std::fabs(x) - 7) / (95 - 7);
        double lead = 24 + span * (-26 - 24);
        double wingY = 5 + span * (0.5 - 5);
        mesh.Place("engine", {x, wingY - 6.5, lead - 3});
    }
    return mesh;
}
