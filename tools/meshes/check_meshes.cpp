// check_meshes DATA_DIR OUT_DIR: reads each enemy mesh as the game reads it, prints what the
// game derives from it (radius, main colour, instances, segments), fails on anything the game
// would read other than meant, and draws each into OUT_DIR/<name>.png from six viewpoints,
// among them the enemy viewer's framing and the player's view at play distances.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "mesh_reader.h"
#include "wire_render.h"

namespace {

// What one mesh must satisfy to pass. The radius limits are inclusive, and ground demands a lowest
// vertex at y = 0 as well as choosing how the unit is placed in the drawings.
struct Expectation {
    const char* name;
    float minRadius, maxRadius;
    bool ground;
    std::vector<std::string> posed;  // instance names the game turns
};

// The order matters: main collects the meshes in this order and DrawLineup's wave refers to them
// by position. Each name is both the file's base name under Config and the expected root name.
const Expectation kMeshes[] = {
    {"tank", 20, 35, true, {"turret", "cannon"}},
    {"heavytank", 20, 35, true, {"turret", "cannon", "gun"}},
    {"stealthtank", 20, 35, true, {"turret", "cannon"}},
    {"thermaldroid", 6, 8, true, {}},
    {"kestrel", 20, 35, false, {}},
    {"thermaldart", 6, 8, false, {}},
    {"cormorant", 90, 110, false, {}},
};

// Compared with the sum over instances, so a part used four times counts four times.
constexpr int kMaxSegments = 320;

void Label(cairo_t* cr, const Panel& panel, const std::string& text) {
    // Set here so that the text does not depend on the operator left by earlier drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, panel.x + 8, panel.y + 16);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_set_line_width(cr, 1);
    // The half-pixel inset puts a one-pixel line on pixel centres, so the frame covers whole
    // pixels and stays inside its panel.
    cairo_rectangle(cr, panel.x + 0.5, panel.y + 0.5, panel.width - 1, panel.height - 1);
    cairo_stroke(cr);
}

// Gives the three movable instances the same yaw. The pose is replaced, not accumulated, so a
// later call fully overrides an earlier one.
void Pose(ReadMesh& mesh, float turretYaw) {
    Matrix4 pose;
    RotationRollPitchYaw(pose, 0, 0, turretYaw);
    for (ReadInstance& i : mesh.instances) {
        if (i.name == "turret" || i.name == "cannon" || i.name == "gun") i.pose = pose;
    }
}

// The translation sits in elements 12 to 14 beside the rotation, so a unit turns about its own
// origin and is then moved to its position.
Matrix4 Placement(Vector3 position, float roll, float yaw) {
    Matrix4 m;
    RotationRollPitchYaw(m, roll, 0, yaw);
    m.m[12] = position.x;
    m.m[13] = position.y;
    m.m[14] = position.z;
    return m;
}

// Height of a flying unit at a distance from its target, as it dives in.
float FlyingHeight(const char* name, float distance) {
    float h = std::string(name) == "cormorant" ? 400.0f : 200.0f;
    float dive = std::string(name) == "thermaldart" ? 0.8f : 0.6f;
    if (distance >= 1000) return h;
    // Falls linearly from full height at 1000 to the undived share at 0. For a height of 200 and a
    // dive of 0.6, distance 500 gives 80 + 60 = 140 and distance 0 gives 80; both branches agree
    // at 1000.
    return h * (1 - dive) + distance / 1000 * h * dive;
}

// Takes the mesh by value because posing changes its instances, while main keeps its own copy for
// the line-up. The sheet is three panels wide and two high: four fixed shots fill the left two
// columns, the two game views the right one.
void Draw(const Expectation& e, ReadMesh mesh, const std::string& outPath) {
    const int W = 480, H = 320;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * W, 2 * H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.012, 0.016, 0.035);
    cairo_paint(cr);
    float r = mesh.radius;
    Vector3 centre{0, e.ground ? r * 0.25f : 0.0f, 0};
    // The distance at which 1.05 radii fill half of the 30-degree field: a radius of 20 gives
    // about 78.
    float fit = r / std::tan(0.5f * 30 * kDegreesToRadians) * 1.05f;
    Matrix4 identity;

    struct Shot {
        const char* label;
        float yaw, pitch, turret, bank;
    };
    const Shot shots[] = {{"front three-quarter", 145, 22, 0, 0},
                          {"rear three-quarter, turret 50 / bank 30", -35, 28, 50, 30},
                          {"side (from +x)", -90, 0, 0, 0},
                          {"top (+z up)", 0, 90, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Panel panel{static_cast<double>((i % 2) * W), static_cast<double>((i / 2) * H), W, H};
        ViewPoint view = Orbit(centre, fit, shots[i].yaw, shots[i].pitch, 30);
        // Looking straight down, the y axis runs along the view direction and cannot serve as up,
        // so +z takes its place.
        if (shots[i].pitch == 90) view.up = {0, 0, 1};
        if (e.ground) DrawGround(cr, panel, view, r, 8);
        Pose(mesh, shots[i].turret);
        DrawMesh(cr, panel, view, mesh, Placement({0, 0, 0}, shots[i].bank, 0), 1, 0, 1.0);
        Label(cr, panel, std::string(e.name) + ": " + shots[i].label);
    }
    // The remaining panels show the turret at rest, whatever the last shot in the table set.
    Pose(mesh, 0);

    // The enemy viewer: the camera circles the unit at max(2 r, 30), 15 degrees above.
    {
        Panel panel{2.0 * W, 0, W, H};
        // The floor of 30 applies to radii below 15: a radius of 7 is seen from 30, a radius of 25
        // from 50.
        float d = std::max(2 * r, 30.0f);
        Matrix4 rot;
        RotationRollPitchYaw(rot, 0, 15, 90 + 40);
        // The camera starts on the -z side looking along +z. Eye and both directions go through
        // the same rotation, which has no translation, so the camera swings round the origin while
        // keeping its aim.
        Vector3 eye{0, -1.5f, -d}, forward{0, 0, 1}, up{0, 1, 0};
        TransformPoint(eye, rot);
        TransformPoint(forward, rot);
        TransformPoint(up, rot);
        ViewPoint view{eye, forward, up, 68};
        DrawMesh(cr, panel, view, mesh, identity, 1, 0, 1.0);
        Label(cr, panel, "enemy viewer (angle 130)");
    }
    // The player's view from the turret: 5 degrees down, fog from 400 to 2000.
    {
        Panel panel{2.0 * W, static_cast<double>(H), W, H};
        ViewPoint view = Orbit({0, 30, 0}, 0, 0, 5, 68);
        // Orbit is used for the viewing direction; the eye is then pinned 30 units above the
        // ground.
        view.eye = {0, 30, 0};
        const float distances[] = {150, 300, 700, 1200, 2000};
        const float across[] = {-70, 60, -120, 180, 0};
        for (int k = 0; k < 5; ++k) {
            float z = distances[k];
            float y = e.ground ? 0 : FlyingHeight(e.name, z);
            // Fog is 0 up to a distance of 401 and then rises linearly: 700 gives about 0.19, 1200
            // about 0.5, and 2000 just under 1.
            float fog = std::min(1.0f, std::max(0.0f, (z - 1 - 400) / 1600));
            DrawMesh(cr, panel, view, mesh, Placement({across[k], y, z}, 0, 200), 1, fog, 1.0);
        }
        Label(cr, panel, "player's view: 150, 300, 700, 1200, 2000");
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, outPath.c_str());
    cairo_surface_destroy(surface);
}

// All seven together: one scale in a line-up, and a wave as the player sees it, doubled with
// nearest filtering as the desktop window shows the phone's screen.
void DrawLineup(const std::vector<ReadMesh>& meshes, const std::string& outPath) {
    // meshes must hold one entry for each row of kMeshes, in the same order, because the wave
    // below looks up both by one index. The wave is first drawn at the phone's size on its own
    // surface, which must live until it has been pasted into the sheet.
    const int W = 480, H = 320;
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0.012, 0.016, 0.035);
    cairo_paint(cr);
    ViewPoint view = Orbit({0, 30, 0}, 0, 0, 5, 68);
    view.eye = {0, 30, 0};
    struct Placed {
        int mesh;
        float x, z, yaw;
    };
    const Placed wave[] = {{0, -60, 300, 190},  {0, 30, 420, 170},  {1, 140, 520, 200},
                           {2, -170, 600, 160}, {3, -20, 220, 180}, {3, 10, 240, 175},
                           {4, 70, 650, 185},   {5, -90, 500, 170}, {6, 250, 1300, 230}};
    for (const Placed& p : wave) {
        const Expectation& e = kMeshes[p.mesh];
        float y = e.ground ? 0 : FlyingHeight(e.name, p.z);
        float fog = std::min(1.0f, std::max(0.0f, (p.z - 1 - 400) / 1600));
        DrawMesh(cr, {0, 0, W, H}, view, meshes[p.mesh], Placement({p.x, y, p.z}, 0, p.yaw), 1,
                 fog, 1.0);
    }
    cairo_destroy(cr);

    // The sheet is 960 x 940: a 300-pixel strip for the line-up above the 640 pixels of the
    // doubled screen.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * W, 2 * H + 300);
    cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.012, 0.016, 0.035);
    cairo_paint(cr);
    float x = 20;
    const float scale = 1.5f;  // pixels per unit in the line-up
    for (size_t i = 0; i < meshes.size(); ++i) {
        float r = meshes[i].radius;
        // Small units get at least 60 pixels so that they keep a usable panel: a radius of 7 would
        // otherwise take 21, while a radius of 100 takes 300.
        float width = std::max(2 * r * scale, 60.0f);
        Panel panel{x, 0, width, 300};
        float fov = 20;
        // Half the panel's height is 150 pixels, or 100 units at this scale, so the camera stands
        // about 567 units away. The distance does not depend on the mesh, which is what keeps all
        // units at one scale.
        float d = 150 / (scale * std::tan(0.5f * fov * kDegreesToRadians));
        ViewPoint v = Orbit({0, 0, 0}, d, 145, 20, fov);
        DrawMesh(cr, panel, v, meshes[i], Placement({0, 0, 0}, 0, 0), 1, 0, 1.0);
        x += width + 10;
    }
    cairo_translate(cr, 0, 300);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, screen, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source and before
    // the paint.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, outPath.c_str());
    cairo_surface_destroy(sheet);
    cairo_surface_destroy(screen);
}

}  // namespace

// Problems are gathered and counted rather than ending the run, so one run reports on the whole
// table. The exit code is 2 for wrong usage, 1 if anything failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_meshes DATA_DIR OUT_DIR\n");
        return 2;
    }
    std::string data = argv[1], out = argv[2];
    int failures = 0;
    // Kept outside the loop because the uniqueness check compares colours across meshes.
    std::set<uint32_t> colours;
    std::vector<ReadMesh> all;
    for (const Expectation& e : kMeshes) {
        ReadMesh mesh = ReadMeshFile(data + "/Config/" + e.name + ".xml");
        std::vector<std::string> problems = mesh.problems;
        int segments = 0, vertices = 0;
        float lowest = 1e9f;
        std::string names;
        std::set<std::string> present;
        for (const ReadInstance& i : mesh.instances) {
            const ReadPart& part = mesh.parts.at(i.part);
            // Indices come in pairs, one pair for each line segment.
            for (const ReadList& l : part.lists) segments += static_cast<int>(l.indices.size() / 2);
            vertices += static_cast<int>(part.vertices.size());
            Matrix4 t = Multiply(mesh.transform, i.transform);
            // Each vertex is a copy, since TransformPoint changes its argument. The instance's
            // pose is left out, so the lowest point is that of the mesh at rest.
            for (Vector3 v : part.vertices) {
                TransformPoint(v, t);
                lowest = std::min(lowest, v.y);
            }
            // A scale left out reads as 0 and folds the part into a point.
            for (int column = 0; column < 3; ++column) {
                const float* c = t.m + 4 * column;
                // The sum is a squared length, so the limit means an axis shorter than 0.0001. One
                // such axis is enough to report the instance once.
                if (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] < 1e-8f) {
                    problems.push_back("an instance of " + i.part + " has no scale");
                    break;
                }
            }
            if (!i.name.empty()) {
                names += (names.empty() ? "" : ",") + i.name;
                present.insert(i.name);
            }
        }
        if (mesh.meshName != e.name) problems.push_back("root name is '" + mesh.meshName + "'");
        if (mesh.radius < e.minRadius || mesh.radius > e.maxRadius)
            problems.push_back("radius outside its range");
        // The tolerance works both ways: a unit that floats fails like one that sinks into the
        // ground.
        if (e.ground && std::fabs(lowest) > 0.01f) problems.push_back("does not stand on y = 0");
        for (const std::string& n : e.posed)
            if (!present.count(n)) problems.push_back("no instance named " + n);
        // Turret and cannon must turn about one axis, or the barrel leaves the turret.
        const ReadInstance* turret = nullptr;
        for (const ReadInstance& i : mesh.instances)
            if (i.name == "turret") turret = &i;
        for (const ReadInstance& i : mesh.instances) {
            // Elements 12 to 14 are the instance's offset, the point it turns about. Without a
            // turret there is nothing to compare, and the check is skipped.
            if (turret && i.name == "cannon" &&
                (std::fabs(i.transform.m[12] - turret->transform.m[12]) > 1e-4f ||
                 std::fabs(i.transform.m[13] - turret->transform.m[13]) > 1e-4f ||
                 std::fabs(i.transform.m[14] - turret->transform.m[14]) > 1e-4f))
                problems.push_back("cannon and turret turn about different points");
        }
        if (segments > kMaxSegments) problems.push_back("too many segments");
        // The insert fails when an earlier mesh already used the colour, so the later of the two
        // is the one reported.
        if (!colours.insert(mesh.mainColour).second) problems.push_back("main colour not unique");
        std::printf("%-13s radius %6.2f  colour %06x  instances %2zu  segments %3d  vertices %3d"
                    "  lowest %6.2f  named [%s]\n",
                    e.name, mesh.radius, mesh.mainColour, mesh.instances.size(), segments, vertices,
                    lowest, names.c_str());
        for (const std::string& p : problems) std::printf("  PROBLEM: %s\n", p.c_str());
        failures += static_cast<int>(problems.size());
        if (mesh.parsed) Draw(e, mesh, out + "/" + e.name + ".png");
        // Added even when parsing failed and no picture was drawn, so that positions here still
        // match kMeshes.
        all.push_back(mesh);
    }
    DrawLineup(all, out + "/lineup.png");
    return failures ? 1 : 0;
}
