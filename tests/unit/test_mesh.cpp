// Mesh files as the game reads and draws them: which vertices and index pairs survive a file
// (never one that names a vertex the part lacks), which instances exist, where each instance
// is drawn, and with which colour, through the real renderer over the recording GL stand-in.
#include "engine/mesh.h"

#include "engine/renderer.h"
#include "gl_recorder.h"
#include "platform/gles.h"
#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The three-vertex part every case starts from, at distances 1, 2 and 3 from the origin.
const std::string kVertices =
    "<vertex_list><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"2\" z=\"0\"/>"
    "<vertex x=\"0\" y=\"0\" z=\"3\"/></vertex_list>";
// A missing scale attribute reads as 0, so every mesh and instance that should be visible must
// carry this. It is a char array, so joining it to a bare literal needs a std::string on one side
// of the plus.
const char kUnitScale[] = "scale_x=\"1\" scale_y=\"1\" scale_z=\"1\"";

// The body is pasted in as given, so the caller decides whether the vertex list or the line lists
// come first.
std::string Part(const std::string& name, const std::string& body) {
    return "<part name=\"" + name + "\">" + body + "</part>";
}
// Each piece between single spaces becomes one index element, numeric or not, so "0 -1 2 0" gives
// four elements and bad values reach the loader unchanged. Two spaces in a row would give an empty
// element, and an empty string gives none.
std::string Lines(const std::string& attributes, const std::string& indices) {
    std::string text = "<line_list " + attributes + ">";
    size_t start = 0;
    while (start < indices.size()) {
        size_t end = indices.find(' ', start);
        // The last piece has no space after it. Ending it at the text's size puts start one past
        // the size, which stops the loop.
        if (end == std::string::npos) end = indices.size();
        text += "<index>" + indices.substr(start, end - start) + "</index>";
        start = end + 1;
    }
    return text + "</line_list>";
}
// The part is named by a child element, not by an attribute. Passing attributes replaces the
// default, so a caller that still wants unit scale has to include it.
std::string Instance(const std::string& part, const std::string& attributes = kUnitScale) {
    return "<part_instance " + attributes + "><part>" + part + "</part></part_instance>";
}
std::string MeshText(const std::string& children, const std::string& attributes = kUnitScale) {
    return "<mesh name=\"tri\" " + attributes + ">" + children + "</mesh>";
}

// Only the translation elements are written, so this relies on a new Matrix4 being the identity.
// The layout is the column-major one of GL, with x, y and z at 12, 13 and 14.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// The tolerance absorbs the rounding of sines, cosines and products. The pointer must lead to 16
// floats.
void ExpectMatrixNear(const float* actual, const Matrix4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
}

// The recorded colour as 0xRRGGBB, each channel back in 0..255.
uint32_t DrawnColour(const glrec::DrawCall& draw) {
    uint32_t c = 0;
    // Red lands at bit 16, green at 8 and blue at 0. Rounding undoes the division by 255: a
    // channel stored as 127/255 comes back as 127 even if the product falls just below it.
    for (int k = 0; k < 3; ++k) c |= uint32_t(std::lround(draw.colour[k] * 255)) << (16 - 8 * k);
    return c;
}

// A vertex as the tests compare them: exactly, and printed when they differ.
struct Point {
    float x = 0, y = 0, z = 0;
    // Exact float comparison works here because the test vertices are small whole numbers, which a
    // float holds exactly.
    friend bool operator==(const Point& a, const Point& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend std::ostream& operator<<(std::ostream& out, const Point& p) {
        return out << "(" << p.x << "," << p.y << "," << p.z << ")";
    }
};
using Points = std::vector<Point>;

// The recorded order is kept, so for GL_LINES each two consecutive points are the ends of one
// segment.
Points DrawnPoints(const glrec::DrawCall& draw) {
    Points points;
    for (const glrec::RecordedVertex& v : draw.vertices) points.push_back({v.x, v.y, v.z});
    return points;
}

class MeshTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a folder to write into.
        ASSERT_FALSE(temp.Root().empty());
        // The name is appended without a separator, so App() has to end in one. create_directory
        // makes a single level and needs the parent to exist.
        fs::create_directory(temp.App() + "Config");
        // The recorder is shared by all tests, and the renderer member is built before SetUp runs.
        // Clearing here drops whatever either of them left behind.
        glrec::Reset();
    }

    // A fresh mesh loaded from the text, written as Config/tri.xml.
    Mesh& Load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before the mesh reads it.
        std::ofstream(temp.App() + "Config/tri.xml", std::ios::binary) << text;
        // This destroys the mesh of the previous call, so a reference returned by an earlier Load
        // must not be used after it.
        mesh = std::make_unique<Mesh>();
        mesh->Load("tri");
        return *mesh;
    }
    // Only the draw's own calls are recorded.
    const glrec::Log& Draw(float alpha = 1, float fog = 0, float tintFactor = 0,
                           uint32_t tint = 0) {
        // The log is cleared on each call, so check one draw's results before asking for the next.
        // Load must have run first, since the mesh pointer starts out null.
        glrec::Reset();
        mesh->Draw(renderer, alpha, fog, tintFactor, tint);
        return glrec::Get();
    }

    // Members are destroyed in reverse order, so the folder outlives the renderer and the mesh.
    TempAppFolder temp{"mesh"};
    Renderer renderer;
    std::unique_ptr<Mesh> mesh;
};

// One file is followed from its text through the parsed fields to the recorded GL call.
TEST_F(MeshTest, TheThreeVertexMeshIsReadAndDrawnAsOnePixelLines) {
    Mesh& m = Load(MeshText(
        Part("tri", kVertices + Lines("thickness=\"3\" color=\"ff8000\" alpha=\"0.5\"",
                                      "0 1 1 2 2 0")) +
        "<part_instance name=\"body\" " + kUnitScale + "><part>tri</part></part_instance>"));
    EXPECT_EQ(m.name, "tri");
    EXPECT_EQ(m.meshName, "tri");
    ASSERT_EQ(m.parts.count("tri"), 1u);
    const MeshPart& part = *m.parts.at("tri");
    EXPECT_EQ(part.VertexCount(), 3);
    ASSERT_EQ(part.lineLists.size(), 1u);
    EXPECT_EQ(part.lineLists[0]->indices, (std::vector<uint16_t>{0, 1, 1, 2, 2, 0}));
    EXPECT_FLOAT_EQ(part.lineLists[0]->thickness, 3);
    ASSERT_EQ(m.instances.size(), 1u);
    EXPECT_EQ(m.instances[0]->name, "body");
    EXPECT_EQ(m.GetMainColour(), 0xFF8000u);
    // The farthest vertex is (0,0,3), and unit scales leave its distance at 3.
    EXPECT_FLOAT_EQ(m.GetRadius(), 3);

    const glrec::Log& log = Draw(0.8f);
    ASSERT_EQ(log.draws.size(), 1u);
    const glrec::DrawCall& d = log.draws[0];
    EXPECT_EQ(d.mode, unsigned(GL_LINES));
    EXPECT_FLOAT_EQ(d.lineWidth, 1.0f);  // the file's thickness is not drawn
    EXPECT_EQ(DrawnColour(d), 0xFF8000u);
    // The draw's alpha multiplies the list's own: 0.8 times 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(d.colour[3], 0.8f * 0.5f);
    // The indices 0 1 1 2 2 0 written out as vertices, so shared corners appear twice and the
    // three segments close the triangle.
    const Points expected = {{1, 0, 0}, {0, 2, 0}, {0, 2, 0},
                                           {0, 0, 3}, {0, 0, 3}, {1, 0, 0}};
    EXPECT_EQ(DrawnPoints(d), expected);
}

// The defaults of an unread mesh are radius 10 and white. A file that is read but has no instances
// gives radius 0 instead, as the radius test checks.
TEST_F(MeshTest, MissingFileLeavesAnEmptyMeshThatDrawsNothing) {
    Mesh m;
    m.Load("nothing_here");
    EXPECT_TRUE(m.instances.empty());
    EXPECT_FLOAT_EQ(m.GetRadius(), 10);
    EXPECT_EQ(m.GetMainColour(), 0xFFFFFFu);
    // The Draw helper works on the fixture's mesh, which is null here, so the reset and the draw
    // are spelled out.
    glrec::Reset();
    m.Draw(renderer, 1, 0, 0, 0);
    EXPECT_TRUE(glrec::Get().draws.empty());
}

// Only index pairs that name two vertices of the part survive, each pair whole, so the pairs
// after a bad one still mean what the file says.
TEST_F(MeshTest, VerticesAndIndexPairsKeptFromTheFile) {
    // These are the vertices of kVertices in index order: a is 0, b is 1 and c is 2.
    const Point a{1, 0, 0}, b{0, 2, 0}, c{0, 0, 3};
    struct Case {
        const char* what;
        std::string partBody;
        std::vector<Points> lists;  // the segments' end points, list by list
    };
    // Pairing is fixed by position before anything is dropped. In "0 1 1 3 2 0" the pair (1,3)
    // goes and (2,0) stays, giving a-b and c-a; dropping the 3 alone would have joined b to c.
    // 65537 and 4294967296 would wrap to 1 and 0 as uint16, so they must be rejected before
    // narrowing. An expected value of {{}} means one line list that exists but holds no indices.
    const Case cases[] = {
        {"a vertex lacking z is skipped and the later ones move up",
         "<vertex_list><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"9\" y=\"9\"/>"
         "<vertex x=\"0\" y=\"2\" z=\"0\"/><vertex x=\"0\" y=\"0\" z=\"3\"/></vertex_list>" +
             Lines("", "0 1 1 2"),
         {{a, b, b, c}}},
        {"an odd count draws the complete pairs", kVertices + Lines("", "0 1 2"), {{a, b}}},
        {"an index at the vertex count drops its pair", kVertices + Lines("", "0 1 1 3 2 0"),
         {{a, b, c, a}}},
        {"a bad first index drops the pair", kVertices + Lines("", "7 0 1 2"), {{b, c}}},
        {"a negative index drops its pair", kVertices + Lines("", "0 -1 2 0"), {{c, a}}},
        {"an index that would wrap to a vertex as uint16 drops its pair",
         kVertices + Lines("", "65537 0 4294967296 1 1 2"), {{b, c}}},
        {"an index far too long to read drops its pair",
         kVertices + Lines("", "99999999999999999999999 0 2 1"), {{c, b}}},
        {"an index without a number drops its pair",
         kVertices + Lines("", "abc 1 2 0") +
             "<line_list><index/><index>1</index><index>0</index><index>2</index></line_list>",
         {{c, a}, {a, c}}},
        {"each list keeps its own pairs", kVertices + Lines("", "0 1") + Lines("", "1 2 5 5"),
         {{a, b}, {b, c}}},
        {"indices are checked against the part's whole vertex list",
         Lines("", "2 1") + kVertices, {{c, b}}},
        {"a line list whose first child is a comment has no indices",
         kVertices + "<line_list><!-- off --><index>0</index><index>1</index></line_list>",
         {{}}},
        {"a vertex list whose first child is text has no vertices",
         "<vertex_list>none<vertex x=\"1\" y=\"0\" z=\"0\"/><vertex x=\"0\" y=\"2\" z=\"0\"/>"
         "</vertex_list>" +
             Lines("", "0 1"),
         {{}}},
        {"a later comment among the indices is skipped",
         kVertices + "<line_list><index>0</index><!-- c --><index>2</index></line_list>",
         {{a, c}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mesh& m = Load(MeshText(Part("p", k.partBody) + Instance("p")));
        ASSERT_EQ(m.instances.size(), 1u);
        const MeshPart& part = *m.parts.at("p");
        // The sizes must agree before the loop below uses one counter for both the lists read and
        // the lists expected.
        ASSERT_EQ(part.lineLists.size(), k.lists.size());
        Points expectedDrawn;
        for (size_t i = 0; i < k.lists.size(); ++i) {
            const LineList& lines = *part.lineLists[i];
            Points kept;
            for (uint16_t index : lines.indices) {
                // This is fatal on purpose: the next line indexes the vertices with this value.
                ASSERT_LT(int(index), part.VertexCount());
                const Vector3& v = part.vertices[index];
                kept.push_back({v.x, v.y, v.z});
            }
            EXPECT_EQ(kept, k.lists[i]) << "list " << i;
            // The expected lists are joined end to end, so the drawn points can be compared as one
            // run, however many draw calls carry them and whether or not an empty list issues one.
            expectedDrawn.insert(expectedDrawn.end(), k.lists[i].begin(), k.lists[i].end());
        }
        Points drawn;
        for (const glrec::DrawCall& d : Draw().draws) {
            const Points p = DrawnPoints(d);
            drawn.insert(drawn.end(), p.begin(), p.end());
        }
        EXPECT_EQ(drawn, expectedDrawn);
    }
}

// uint16 indices reach the first 65536 vertices only; a larger index must not wrap to one of
// them.
TEST_F(MeshTest, AnIndexBeyondSixteenBitsDropsItsPairEvenInALargerPart) {
    std::string vertices = "<vertex_list>";
    // This makes vertices 0 to 65537, two more than a uint16 can name.
    for (int i = 0; i < 65538; ++i) {
        vertices += "<vertex x=\"" + std::to_string(i) + "\" y=\"0\" z=\"0\"/>";
    }
    vertices += "</vertex_list>";
    // 65536 and 65537 are real vertices here, so a check against the vertex count alone would let
    // them through and they would wrap to 0 and 1. Only the middle pair survives, with 65535 as
    // the largest usable index.
    Mesh& m = Load(MeshText(Part("p", vertices + Lines("", "65536 1 65535 2 2 65537")) +
                            Instance("p")));
    const MeshPart& part = *m.parts.at("p");
    ASSERT_EQ(part.VertexCount(), 65538);
    ASSERT_EQ(part.lineLists.size(), 1u);
    EXPECT_EQ(part.lineLists[0]->indices, (std::vector<uint16_t>{65535, 2}));
}

// Parts are looked up while the file is read from top to bottom. Of the four instances, one comes
// before its part, one names an unknown part and one has no part child, which leaves "late" alone.
TEST_F(MeshTest, AnInstanceMustFollowThePartItNames) {
    const std::string part = Part("tri", kVertices + Lines("", "0 1"));
    const std::string early = "<part_instance name=\"early\" " + std::string(kUnitScale) +
                              "><part>tri</part></part_instance>";
    const std::string late = "<part_instance name=\"late\" " + std::string(kUnitScale) +
                             "><part>tri</part></part_instance>";
    Mesh& m = Load(MeshText(early + part + late + Instance("unknown") +
                            "<part_instance " + kUnitScale + "/>"));
    ASSERT_EQ(m.instances.size(), 1u);
    EXPECT_EQ(m.instances[0]->name, "late");
    EXPECT_EQ(Draw().draws.size(), 1u);
}

TEST_F(MeshTest, TheLastPartChildOfAnInstanceNamesItsPart) {
    Mesh& m = Load(MeshText(Part("a", kVertices + Lines("", "0 1")) +
                            Part("b", kVertices + Lines("", "1 2")) +
                            "<part_instance " + kUnitScale +
                            "><part>a</part><part>b</part></part_instance>"));
    ASSERT_EQ(m.instances.size(), 1u);
    // The address is compared, so an equal copy of the part would not pass.
    EXPECT_EQ(m.instances[0]->part, m.parts.at("b").get());
}

// Each instance is drawn under the object's matrix, the mesh transform, its own transform and
// its pose, in that order, and leaves the model matrix as it found it.
TEST_F(MeshTest, InstancesOfOnePartDrawWithTheirOwnTransformsAndPoses) {
    Mesh& m = Load(MeshText(Part("tri", kVertices + Lines("", "0 1")) +
                                Instance("tri", "name=\"left\" x=\"-10\" " +
                                                    std::string(kUnitScale)) +
                                Instance("tri", "name=\"turret\" x=\"10\" yaw=\"90\" " +
                                                    std::string(kUnitScale)),
                            "scale_x=\"2\" scale_y=\"2\" scale_z=\"2\""));
    // The pose is set after loading because it is stored on instances that already exist, found by
    // name.
    Matrix4 turn;
    RotationY(turn, 30);
    m.SetInstancePose("turret", turn);
    const Matrix4 object = Translation(0, 5, 0);
    // The object's matrix lives in the renderer, and the recorder reset inside Draw does not touch
    // it.
    renderer.SetModel(object);

    const glrec::Log& log = Draw();
    ASSERT_EQ(log.draws.size(), 2u);
    Matrix4 meshScale;
    meshScale[0] = meshScale[5] = meshScale[10] = 2;
    Matrix4 yaw90;
    RotationY(yaw90, 90);
    Matrix4 right = yaw90;
    // Writing the translation into a finished rotation means turn first, then move, so the 10 is
    // not itself rotated.
    right[12] = 10;
    // The rightmost matrix acts first. The left instance's origin goes to (-10,0,0), doubles to
    // (-20,0,0) and ends at (-20,5,0).
    ExpectMatrixNear(log.draws[0].modelView, object * meshScale * Translation(-10, 0, 0));
    ExpectMatrixNear(log.draws[1].modelView, object * meshScale * right * turn);
    // An empty stack and an unchanged model show that each push was matched by a pop, so whatever
    // is drawn next starts from the object's matrix.
    EXPECT_TRUE(renderer.modelStack.empty());
    ExpectMatrixNear(renderer.model.m, object);
}

TEST_F(MeshTest, IdentityTransformsAndPosesPushNothing) {
    // As a float this is still different from 1, so an exact comparison with the identity would
    // push a matrix. The check has to allow a small tolerance, for the mesh and for the instance
    // alike.
    const std::string nearlyOne = "scale_x=\"1.000001\" scale_y=\"1\" scale_z=\"1\"";
    Mesh& m = Load(MeshText(Part("tri", kVertices + Lines("", "0 1")) + Instance("tri") +
                                Instance("tri", "name=\"turret\" " + nearlyOne),
                            nearlyOne));
    m.SetInstancePose("turret", Matrix4());
    const glrec::Log& log = Draw();
    // Without this count, the two zeros below would also hold for a mesh that drew nothing.
    EXPECT_EQ(log.draws.size(), 2u);
    EXPECT_EQ(glrec::Count("glLoadMatrixf"), 0);
    EXPECT_EQ(glrec::Count("glMultMatrixf"), 0);

    // A pose that moves the part is pushed for its instance alone.
    m.SetInstancePose("turret", Translation(0, 1, 0));
    const glrec::Log& posed = Draw();
    ASSERT_EQ(posed.draws.size(), 2u);
    ExpectMatrixNear(posed.draws[0].modelView, Matrix4());
    ExpectMatrixNear(posed.draws[1].modelView, Translation(0, 1, 0));
    EXPECT_TRUE(renderer.modelStack.empty());
}

// Instance names need not be unique: "gun" poses the first and third instance. A name that matches
// nothing, such as "cannon", changes no pose.
TEST_F(MeshTest, SetInstancePoseReachesEveryInstanceOfThatNameAndNoOther) {
    Mesh& m = Load(MeshText(Part("tri", kVertices + Lines("", "0 1")) +
                            Instance("tri", "name=\"gun\" " + std::string(kUnitScale)) +
                            Instance("tri", "name=\"hull\" " + std::string(kUnitScale)) +
                            Instance("tri", "name=\"gun\" " + std::string(kUnitScale))));
    m.SetInstancePose("cannon", Translation(1, 2, 3));
    for (const auto& instance : m.instances) ExpectMatrixNear(instance->pose.m, Matrix4());
    m.SetInstancePose("gun", Translation(1, 2, 3));
    ExpectMatrixNear(m.instances[0]->pose.m, Translation(1, 2, 3));
    ExpectMatrixNear(m.instances[1]->pose.m, Matrix4());
    ExpectMatrixNear(m.instances[2]->pose.m, Translation(1, 2, 3));
}

// Scale comes first, then the rotation, then the translation; the mesh transform applies over
// the instance's; a missing scale is 0.
TEST_F(MeshTest, RadiusCoversEveryInstanceFromTheMeshOrigin) {
    struct Case {
        const char* what;
        std::string meshAttributes, instanceAttributes;
        float radius;
    };
    // The second case depends on the order of steps: moving before turning would give 24, from
    // (1,0,0), and turning before scaling would give 32. With scale 0 every vertex falls on the
    // position, so the third case is the length of (3,0,4), which is 5.
    const Case cases[] = {
        {"unit transforms", kUnitScale, kUnitScale, 3},
        // (0,0,3) scaled by (2,1,1) stays, turns to (3,0,0), moves to (13,0,0), doubles.
        {"scale, then rotation, then translation, under the mesh transform",
         "scale_x=\"2\" scale_y=\"2\" scale_z=\"2\"",
         "x=\"10\" yaw=\"90\" scale_x=\"2\" scale_y=\"1\" scale_z=\"1\"", 26},
        {"an instance without scale collapses to its position", kUnitScale, "x=\"3\" z=\"4\"",
         5},
        {"a mesh without scale collapses everything to its position", "y=\"7\"", kUnitScale, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mesh& m = Load(MeshText(Part("tri", kVertices + Lines("", "0 1")) +
                                    Instance("tri", k.instanceAttributes),
                                k.meshAttributes));
        EXPECT_NEAR(m.GetRadius(), k.radius, 1e-4);
    }

    // A part counts towards the radius only through an instance, so vertices that are never placed
    // leave it at 0.
    Mesh& noInstances = Load(MeshText(Part("tri", kVertices)));
    EXPECT_FLOAT_EQ(noInstances.GetRadius(), 0);
}

// Every line list votes once for each instance that shows its part. Two red instances beat one
// green by 2 to 1, and a single blue instance brings three votes. On a tie 0x00FF00 wins over
// 0xFF0000 as the smaller number.
TEST_F(MeshTest, MainColourIsTheMostCommonOverInstancesWithTiesToTheSmaller) {
    const std::string red = Part("red", kVertices + Lines("color=\"ff0000\"", "0 1"));
    const std::string green = Part("green", kVertices + Lines("color=\"00ff00\"", "0 1"));
    // The hex digits differ in case between the lists, yet all three must count as the same
    // colour.
    const std::string threeBlue =
        Part("blue", kVertices + Lines("color=\"0000ff\"", "0 1") +
                         Lines("color=\"0000FF\"", "0 1") + Lines("color=\"0000ff\"", "1 2"));
    struct Case {
        const char* what;
        std::string children;
        uint32_t colour;
    };
    const Case cases[] = {
        {"one red part shown twice beats one green",
         red + green + Instance("red") + Instance("green") + Instance("red"), 0xFF0000},
        {"one each: the smaller value", red + green + Instance("red") + Instance("green"),
         0x00FF00},
        {"parts that are never shown do not count", threeBlue + red + Instance("red"), 0xFF0000},
        {"a part's own lists count", threeBlue + red + Instance("red") + Instance("blue"),
         0x0000FF},
        {"no line lists at all", Part("bare", kVertices) + Instance("bare"), 0xFFFFFF},
        {"a list without a colour is white", Part("plain", kVertices + Lines("", "0 1")) + Instance("plain") +
                                 red + Instance("red") + Instance("plain"),
         0xFFFFFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Load(MeshText(k.children)).GetMainColour(), k.colour);
    }
}

// Tint first, then fog, each channel truncated.
TEST_F(MeshTest, LineColoursAreTintedThenFogged) {
    // Only the fog colour matters to the results below; the amount of fog is passed straight to
    // Draw.
    renderer.SetFog(500, 5000, 0x0000FF);
    struct Case {
        const char* what;
        uint32_t colour;
        float tintFactor;
        uint32_t tint;
        float fog;
        uint32_t drawn;
    };
    // Each channel moves from the colour toward the target by the factor. Three quarters from 255
    // toward 0x44 (68) is 114.75, cut to 114, or 0x72. Half fog takes red from 255 to 127.5, cut
    // to 0x7F. A factor of 2 toward black would reach -255, so the channel has to be held at 0
    // instead of wrapping.
    const Case cases[] = {
        {"no tint, no fog", 0x123456, 0, 0xFFFFFF, 0, 0x123456},
        {"white three quarters toward 0x444444", 0xFFFFFF, 0.75f, 0x444444, 0, 0x727272},
        {"a full tint is the tint", 0x00FF00, 1, 0xFF00FF, 0, 0xFF00FF},
        {"a tint beyond 1 stops at the byte's end", 0xFFFFFF, 2, 0x000000, 0, 0x000000},
        {"half fog toward blue", 0xFF0000, 0, 0, 0.5f, 0x7F007F},
        {"tinted black, then half fogged", 0xFFFFFF, 1, 0x000000, 0.5f, 0x00007F},
        {"full fog is the fog colour", 0xFF8000, 0.5f, 0x000000, 1, 0x0000FF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A six-digit colour needs 14 characters and the terminator, which fits in 16. The zero
        // padding keeps 0x00FF00 at six digits.
        char colour[16];
        std::snprintf(colour, sizeof colour, "color=\"%06x\"", unsigned(k.colour));
        Load(MeshText(Part("tri", kVertices + Lines(colour, "0 1")) + Instance("tri")));
        const glrec::Log& log = Draw(1, k.fog, k.tintFactor, k.tint);
        ASSERT_EQ(log.draws.size(), 1u);
        // DrawnColour rounds, so a channel sent as 127.5/255 would come back as 128. Getting 127
        // shows that the value was truncated before it reached GL.
        EXPECT_EQ(DrawnColour(log.draws[0]), k.drawn)
            << std::hex << DrawnColour(log.draws[0]);
    }
}

TEST_F(MeshTest, LoadingAgainAddsToWhatTheMeshHolds) {
    const std::string first = MeshText(Part("tri", kVertices + Lines("", "0 1")) + Instance("tri"));
    std::ofstream(temp.App() + "Config/tri.xml", std::ios::binary) << first;
    // The fixture's Load makes a new mesh each time, so a local one is needed to load twice into
    // the same object.
    Mesh m;
    m.Load("tri");
    m.Load("tri");
    // The second load defines "tri" again and adds its own instance, while the instance from the
    // first load stays and is still drawn.
    EXPECT_EQ(m.instances.size(), 2u);
    glrec::Reset();
    m.Draw(renderer, 1, 0, 0, 0);
    EXPECT_EQ(glrec::Get().draws.size(), 2u);
}

// A part defined again under the same name serves the instances after it; the instances
// before it keep showing the part they were made with.
TEST_F(MeshTest, AReplacedPartStaysWithTheInstancesThatShowIt) {
    Mesh& m = Load(MeshText(Part("tri", kVertices + Lines("", "0 1")) + Instance("tri") +
                            Part("tri", kVertices + Lines("", "1 2")) + Instance("tri")));
    ASSERT_EQ(m.instances.size(), 2u);
    // The first instance still points at a part that its name no longer finds. That part must stay
    // alive as long as the instance does, or this draw would read freed memory.
    const glrec::Log& log = Draw();
    ASSERT_EQ(log.draws.size(), 2u);
    EXPECT_EQ(DrawnPoints(log.draws[0]), (Points{{1, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(DrawnPoints(log.draws[1]), (Points{{0, 2, 0}, {0, 0, 3}}));
}

}  // namespace
