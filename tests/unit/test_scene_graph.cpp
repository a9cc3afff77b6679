// The scene graph's update-and-delete walk, its far-to-near draw order and culling, and the
// sphere and segment queries, over the recording GL stand-in.
#include "engine/scene_graph.h"

#include "engine/renderer.h"
#include "tests/unit/camera_planes.h"
#include "tests/unit/gl_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Notes its update, release, draw and deletion in a log the test owns; what its update does
// and returns is up to the test.
class Probe : public SceneObject3D {
public:
    // The log is held by reference and written to even by the destructor, so it must outlive the
    // probe.
    Probe(Events& events, std::string name, Vector3 at = {}, float r = 1.0f)
        : events_(events), name_(std::move(name)) {
        position = at;
        radius = r;
    }
    ~Probe() override { events_.push_back(name_ + " deleted"); }
    void Release() override { events_.push_back(name_ + " released"); }
    // The entry is logged before the callback runs, and no member is touched after it returns,
    // because a callback may delete this very probe.
    bool Update(float) override {
        events_.push_back(name_ + " updated");
        return onUpdate ? onUpdate(*this) : false;
    }
    void Draw(Renderer&) override { events_.push_back(name_ + " drawn"); }

    std::function<bool(Probe&)> onUpdate;

private:
    Events& events_;
    std::string name_;
};

// The 2D counterpart of Probe, used as an overlay. It does not override Release, so when it
// finishes only its update and its deletion reach the log.
class Flat : public SceneObject2D {
public:
    Flat(Events& events, std::string name) : events_(events), name_(std::move(name)) {}
    ~Flat() override { events_.push_back(name_ + " deleted"); }
    bool Update(float) override {
        events_.push_back(name_ + " updated");
        return finishNow;
    }
    void Draw(Renderer&) override { events_.push_back(name_ + " drawn"); }

    bool finishNow = false;

private:
    Events& events_;
    std::string name_;
};

class SceneGraphTest : public testing::Test {
protected:
    void SetUp() override {
        glrec::Reset();
        // A box frustum looking down +z: 1 <= z <= 1000, |x| and |y| <= 100. The view depth of
        // a point is then z - 1 exactly.
        Camera& c = renderer.camera;
        SetPlane(c, Camera::kPlaneFar, 0, 0, -1, 1000);
        // For a point at z = 11 the near plane gives 11 - 1 = 10 and the far plane 1000 - 11 =
        // 989, both positive, so it is inside. At z = 0 the near plane gives -1, which is outside.
        SetPlane(c, Camera::kPlaneNear, 0, 0, 1, -1);
        SetPlane(c, Camera::kPlaneRight, -1, 0, 0, 100);
        SetPlane(c, Camera::kPlaneLeft, 1, 0, 0, 100);
        SetPlane(c, Camera::kPlaneBottom, 0, 1, 0, 100);
        SetPlane(c, Camera::kPlaneTop, 0, -1, 0, 100);
    }
    void TearDown() override {
        // The graph frees only its nodes; what is left in it is the owner's, here the test's.
        for (SceneObject* o : scene.objects) delete o;
        for (SceneObject* o : scene.overlays) delete o;
    }
    // Places the probe on the view axis. The near plane stands at z = 1, so one is added to the
    // depth: depth 10 becomes z = 11. The probe belongs to the test, and TearDown deletes it if it
    // is still listed; a test that removes it from the list must delete it itself.
    Probe* Add(const std::string& name, float depth = 10, float r = 1.0f) {
        Probe* p = new Probe(events, name, {0, 0, depth + 1}, r);
        scene.AddObject(p);
        return p;
    }
    // Keeps the log entries that end in " drawn", six characters, in the order they were written.
    // Updates and deletions are dropped, so a test can compare the draw order alone.
    Events Drawn() const {
        Events drawn;
        for (const std::string& e : events) {
            if (e.size() > 6 && e.compare(e.size() - 6, 6, " drawn") == 0) drawn.push_back(e);
        }
        return drawn;
    }

    Events events;
    Renderer renderer;
    SceneGraph3D scene;
};

TEST_F(SceneGraphTest, DrawsFarToNearKeepingListOrderAtEqualDepth) {
    Add("five", 5);
    Add("twenty", 20);
    Add("ten", 10);
    Add("ten again", 10);
    Flat* overlay = new Flat(events, "overlay");
    scene.AddOverlay2D(overlay, 3, 4);

    scene.Draw(renderer);

    EXPECT_EQ(Drawn(), (Events{"twenty drawn", "ten drawn", "ten again drawn", "five drawn",
                               "overlay drawn"}));
    // Four objects count as drawn although five entries were logged: the overlay is not included.
    // The check below also shows that drawing leaves the list in insertion order, since its first
    // object is still the one at depth 5.
    EXPECT_EQ(scene.drawnCount, 4);
    // The depth the sort used is the one stored in each object.
    EXPECT_FLOAT_EQ((*scene.objects.begin())->GetDistance(), 5);
    EXPECT_EQ(overlay->x, 3);
    EXPECT_EQ(overlay->y, 4);
}

TEST_F(SceneGraphTest, SortIsStableOverManyObjectsAndRepeatedFrames) {
    // Enough objects, with many ties, for every merge width to matter.
    std::vector<int> depths;
    // Since 37 % 7 is 2, the depths run 0, 2, 4, 6, 1, 3, 5 and start over. The 53 objects thus
    // share 7 depths, each held by 7 or 8 objects that are spread across the whole list.
    for (int i = 0; i < 53; ++i) depths.push_back((i * 37) % 7);
    for (size_t i = 0; i < depths.size(); ++i) Add("o" + std::to_string(i), float(depths[i]));

    // The expected order comes from sorting indices, deepest first, with the standard stable sort,
    // so ties keep the order of insertion.
    std::vector<size_t> expected(depths.size());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](size_t a, size_t b) { return depths[a] > depths[b]; });
    Events want;
    for (size_t i : expected) want.push_back("o" + std::to_string(i) + " drawn");

    // The same expectation is used for every frame, so an order that drifts from one draw to the
    // next fails on the second or third pass.
    for (int frame = 0; frame < 3; ++frame) {
        events.clear();
        scene.Draw(renderer);
        ASSERT_EQ(Drawn(), want) << "frame " << frame;
    }
}

TEST_F(SceneGraphTest, CullingSkipsWhatLiesBehindTheCameraButNeverOverlays) {
    scene.cullEnabled = true;
    Add("ahead", 10);
    // Depth -50 means z = -49, far more than the radius of 1 behind the near plane. The straddling
    // probe below lies at z = 0.5, only half a unit behind it, so its sphere reaches half a unit
    // into view.
    Add("behind", -50);
    // Its centre is behind the near plane but its sphere reaches in front of it.
    Add("straddling", -0.5f, 1.0f);
    Probe* overlayBehind = new Probe(events, "overlay behind");
    scene.AddOverlay(overlayBehind, 0, 0, -50);

    scene.Draw(renderer);

    EXPECT_EQ(Drawn(), (Events{"ahead drawn", "straddling drawn", "overlay behind drawn"}));
    EXPECT_EQ(scene.drawnCount, 2);
    EXPECT_EQ(overlayBehind->position.z, -50);

    events.clear();
    scene.cullEnabled = false;
    scene.Draw(renderer);
    // With culling off the probe behind the camera is drawn too, making three. Its depth of -50 is
    // the smallest, so "ahead" still comes first.
    EXPECT_EQ(scene.drawnCount, 3);
    EXPECT_EQ(Drawn().front(), "ahead drawn");
}

TEST_F(SceneGraphTest, AnObjectFinishingOnItsFirstFrameIsGoneBeforeThatFramesDraw) {
    Add("stays");
    Probe* done = Add("done");
    done->onUpdate = [](Probe&) { return true; };
    Flat* glow = new Flat(events, "glow");
    glow->finishNow = true;
    scene.AddOverlay2D(glow);

    scene.Update(0.016f);
    scene.Draw(renderer);

    // The main list is walked before the overlays, and a finished object is released and deleted
    // before the next one is updated: "done" is gone before "glow" gets its turn.
    EXPECT_EQ(events, (Events{"stays updated", "done updated", "done released", "done deleted",
                              "glow updated", "glow deleted", "stays drawn"}));
    EXPECT_EQ(scene.objects.Size(), 1u);
    EXPECT_TRUE(scene.overlays.Empty());
}

// What an object's update may do to the lists while the graph walks them, and what the walk
// must then see: the names updated in this frame, in order, and what remains in the list.
struct Walk {
    // The callbacks set by a case capture this struct by reference, so it must stay alive until
    // the scene's update has returned.
    SceneGraph3D& scene;
    std::vector<Probe*>& probes;  // a, b, c in the main list
    Events& events;
    std::vector<SceneObject*>& owned;  // objects the test took back, deleted at the end
};

// One way of changing the list from inside an update. arrange runs before the update and installs
// the callbacks; updated and remaining hold bare names, without the " updated" ending of the log.
struct WalkCase {
    const char* name;
    std::function<void(Walk&)> arrange;
    Events updated;
    Events remaining;
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case's name.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class SceneWalkTest : public SceneGraphTest, public testing::WithParamInterface<WalkCase> {
protected:
    // Objects in owned must no longer be in the scene's lists, or the base TearDown would delete
    // them a second time.
    void TearDown() override {
        for (SceneObject* o : owned) delete o;
        SceneGraphTest::TearDown();
    }
    std::vector<SceneObject*> owned;
};

TEST_P(SceneWalkTest, RemovalDuringTheWalkIsSafe) {
    // A braced list is evaluated from left to right, so the scene holds a, b and c in that order.
    std::vector<Probe*> probes = {Add("a"), Add("b"), Add("c")};
    Walk walk{scene, probes, events, owned};
    GetParam().arrange(walk);

    scene.Update(0.016f);

    Events updated;
    for (const std::string& e : events) {
        if (e.size() > 8 && e.compare(e.size() - 8, 8, " updated") == 0)
            updated.push_back(e.substr(0, e.size() - 8));
    }
    EXPECT_EQ(updated, GetParam().updated);
    Events remaining;
    for (SceneObject* o : scene.objects) {
        // Objects are identified by address alone, since the pointers in probes may refer to
        // deleted objects. Index 1 gives 'a' + 1, so "b"; an address not found there is reported
        // as "new".
        auto found = std::find(probes.begin(), probes.end(), o);
        remaining.push_back(found == probes.end() ? "new"
                                                  : std::string(1, char('a' + (found - probes.begin()))));
    }
    EXPECT_EQ(remaining, GetParam().remaining);
}

const WalkCase kWalkCases[] = {
    {"UnlinksAndDeletesTheNextOne",
     [](Walk& w) {
         // While a is being updated, its neighbour b disappears. The walk must go on to c without
         // updating b or touching the freed object.
         w.probes[0]->onUpdate = [&w](Probe&) {
             w.scene.objects.Remove(w.probes[1]);
             delete w.probes[1];
             return false;
         };
     },
     {"a", "c"}, {"a", "c"}},
    {"UnlinksAndDeletesItself",
     [](Walk& w) {
         // The probe is already deleted when its update returns false, so the graph may not look
         // at it again, while c must still get its turn.
         w.probes[1]->onUpdate = [&w](Probe& self) {
             w.scene.objects.Remove(&self);
             delete &self;
             return false;
         };
     },
     {"a", "b", "c"}, {"a", "c"}},
    {"UnlinksItselfAndFinishes",  // its owner took it back: the graph must not delete it
     [](Walk& w) {
         // Returning true normally leads to deletion, but the probe has left the list and now
         // belongs to owned. If the graph deleted it as well, TearDown would delete it twice.
         w.probes[1]->onUpdate = [&w](Probe& self) {
             w.scene.objects.Remove(&self);
             w.owned.push_back(&self);
             return true;
         };
     },
     {"a", "b", "c"}, {"a", "c"}},
    {"DeletesTheLastOneAndSpawns",
     [](Walk& w) {
         w.probes[1]->onUpdate = [&w](Probe&) {
             w.scene.objects.Remove(w.probes[2]);
             delete w.probes[2];
             w.probes[2] = nullptr;  // its address may come back for the new one
             // The new probe is appended while the walk still stands at b, so it is updated in the
             // same frame.
             w.scene.AddObject(new Probe(w.events, "new"));
             return false;
         };
     },
     {"a", "b", "new"}, {"a", "b", "new"}},
    {"TheLastOneSpawnsAndFinishes",
     [](Walk& w) {
         // This probe is the tail of the list when its update runs, and it appends "new" before
         // finishing. A walk that had looked up the next node before the update would find none
         // and miss "new". It is not put into probes because the graph deletes it.
         Probe* last = new Probe(w.events, "last");
         last->onUpdate = [&w](Probe&) {
             w.scene.AddObject(new Probe(w.events, "new"));
             return true;
         };
         w.scene.AddObject(last);
     },
     {"a", "b", "c", "last", "new"}, {"a", "b", "c", "new"}},
    {"ClearsTheWholeList",
     [](Walk& w) {
         w.probes[0]->onUpdate = [&w](Probe&) {
             // Clearing the list does not delete the objects, so all three pass to owned. The walk
             // must end at once: b and c are still alive but are no longer updated.
             w.scene.objects.Clear();
             w.owned.assign(w.probes.begin(), w.probes.end());
             return false;
         };
     },
     {"a"}, {}},
};

// The case name becomes part of the test's name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SceneWalkTest, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SceneGraphTest, ReleaseAndDestructorNoLongerFindTheObjectInTheScene) {
    // Starts as true so that the test also fails when the release callback is never run.
    bool seenInScene = true;
    Add("a");
    Probe* b = Add("b");
    // Adds a callback to Release, run after the entry is logged, so the test can inspect and
    // change the scene at the very moment the graph releases the object.
    struct Releasing : Probe {
        using Probe::Probe;
        void Release() override {
            Probe::Release();
            release();
        }
        std::function<void()> release;
    };
    Releasing* r = new Releasing(events, "r");
    r->onUpdate = [](Probe&) { return true; };
    r->release = [&] {
        seenInScene = scene.objects.Contains(r);
        // A release that takes its neighbour along must not derail the walk.
        scene.objects.Remove(b);
        delete b;
    };
    // Taking b out and adding it again behind r gives the order a, r, b. That makes b the node the
    // walk would visit next when r's release removes and deletes it.
    scene.objects.Remove(b);
    scene.AddObject(r);
    scene.AddObject(b);

    scene.Update(0.016f);

    EXPECT_FALSE(seenInScene);
    // b is deleted without ever being updated, and before r, because r's release runs ahead of r's
    // own deletion.
    EXPECT_EQ(events, (Events{"a updated", "r updated", "r released", "b deleted", "r deleted"}));
    EXPECT_EQ(scene.objects.Size(), 1u);
}

TEST_F(SceneGraphTest, RemovedNodesAreReusedAndListsStayConsistent) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 6; ++i) probes.push_back(Add(std::to_string(i)));
    // Removes the head, the tail and a middle node, each of which needs different links mended.
    // Removing the same object again returns false.
    EXPECT_TRUE(scene.objects.Remove(probes[0]));
    EXPECT_TRUE(scene.objects.Remove(probes[5]));
    EXPECT_TRUE(scene.objects.Remove(probes[3]));
    EXPECT_FALSE(scene.objects.Remove(probes[3]));
    scene.objects.Append(probes[3]);
    // A null pointer is not added: the size below stays at 4, made up of 1, 2 and 4 plus the
    // returned 3.
    scene.objects.Append(nullptr);

    std::vector<SceneObject*> order(scene.objects.begin(), scene.objects.end());
    EXPECT_EQ(order, (std::vector<SceneObject*>{probes[1], probes[2], probes[4], probes[3]}));
    EXPECT_EQ(scene.objects.Size(), 4u);
    // These two are no longer in the list, so TearDown would not delete them. Probe 3 was appended
    // again and is left to it.
    delete probes[0];
    delete probes[5];
}

TEST_F(SceneGraphTest, QuerySphereCountsTouchingSpheresAndHonoursExclude) {
    // With a query radius of 2 and an object radius of 1 the spheres touch at distance 3, which
    // counts as overlap; 3.01 does not. The overlay sits right at the query's centre, yet the
    // query must not add it, as only the main list is searched.
    Probe* touching = new Probe(events, "touching", {3, 0, 0}, 1);
    Probe* apart = new Probe(events, "apart", {3.01f, 0, 0}, 1);
    Probe* inside = new Probe(events, "inside", {0, 0.5f, 0}, 0);
    Probe* overlay = new Probe(events, "overlay", {0, 0, 0}, 5);
    scene.AddObject(touching);
    scene.AddObject(apart);
    scene.AddObject(inside);
    scene.AddOverlay(overlay);

    SceneObjectList out = {overlay};  // appended to, never cleared
    scene.QuerySphere(out, {0, 0, 0}, 2, {});
    EXPECT_EQ(out, (SceneObjectList{overlay, touching, inside}));

    out.clear();
    scene.QuerySphere(out, {0, 0, 0}, 2, {touching, apart});
    EXPECT_EQ(out, (SceneObjectList{inside}));

    EXPECT_TRUE(SpheresOverlap({0, 0, 0}, 2, {3, 0, 0}, 1));
    EXPECT_FALSE(SpheresOverlap({0, 0, 0}, 2, {0, 3.01f, 0}, 1));
}

TEST_F(SceneGraphTest, QuerySegmentScalesEachRadiusAndHonoursExclude) {
    Probe* near = new Probe(events, "near", {0, 0, 10}, 1);
    Probe* far = new Probe(events, "far", {0, 0, 40}, 1);
    // The far probe is added first, so the list order is the reverse of the order met along z, and
    // the last queries can tell the two apart.
    scene.AddObject(far);
    scene.AddObject(near);
    const Vector3 p0{-5, 1.5f, 10}, p1{5, 1.5f, 10};

    SceneObjectList out;
    // The segment passes 1.5 above the centre of "near". Its radius of 1 falls short of that, but
    // scaled by 2 it becomes 2 and the segment hits. "far" is 30 units away along z and is missed
    // both times.
    scene.QuerySegment(out, p0, p1, 1.0f, {});
    EXPECT_TRUE(out.empty());
    scene.QuerySegment(out, p0, p1, 2.0f, {});
    EXPECT_EQ(out, (SceneObjectList{near}));
    out.clear();
    // Along z through both: main-list order, not order along the segment.
    scene.QuerySegment(out, {0, 0, 0}, {0, 0, 100}, 1.0f, {});
    EXPECT_EQ(out, (SceneObjectList{far, near}));
    out.clear();
    scene.QuerySegment(out, {0, 0, 0}, {0, 0, 100}, 1.0f, {far});
    EXPECT_EQ(out, (SceneObjectList{near}));
}

struct SegmentCase {
    const char* name;
    Vector3 p0, p1;
    bool hits;
};

void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SegmentHitsSphereTest : public testing::TestWithParam<SegmentCase> {};

// Each segment is tried in both directions, since swapping its ends must not change the answer.
TEST_P(SegmentHitsSphereTest, AgainstTheUnitSphereAtTheOrigin) {
    const SegmentCase& c = GetParam();
    EXPECT_EQ(SegmentHitsSphere(c.p0, c.p1, {0, 0, 0}, 1), c.hits);
    EXPECT_EQ(SegmentHitsSphere(c.p1, c.p0, {0, 0, 0}, 1), c.hits) << "reversed";
}

// These cases fix the borderline rules for a sphere of radius 1. Grazing it at (0, 1, 0) is a
// miss, while ending on its surface at (-1, 0, 0) is a hit. A segment lying wholly inside hits
// without crossing the surface, but one of zero length misses even at the centre.
const SegmentCase kSegmentCases[] = {
    {"Inside", {-0.5f, 0, 0}, {0.5f, 0.2f, 0}, true},
    {"Crossing", {-5, 0, 0}, {5, 0, 0}, true},
    {"EndingInside", {-5, 0.5f, 0}, {0, 0.5f, 0}, true},
    {"Tangent", {-5, 1, 0}, {5, 1, 0}, false},
    {"ShortOfTheSphere", {-5, 0, 0}, {-1.5f, 0, 0}, false},
    {"BeyondIt", {2, 0, 0}, {5, 0, 0}, false},
    {"Beside", {-5, 2, 0}, {5, 2, 0}, false},
    {"EndingOnTheSurface", {-5, 0, 0}, {-1, 0, 0}, true},
    {"ZeroLength", {0, 0, 0}, {0, 0, 0}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SegmentHitsSphereTest, testing::ValuesIn(kSegmentCases),
                         [](const testing::TestParamInfo<SegmentCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// --- The queries during the walk, through the main list's grid. -----------------------------

// A small deterministic generator, so that the crowd is the same on every run.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    float Fraction() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Fraction(); }
    int Below(int n) { return int(Fraction() * float(n)) % n; }

private:
    uint32_t state_;
};

// Each object's radius as the queries see it: read when it joined, and again when an update
// of the graph starts.
using Radii = std::map<const SceneObject*, float>;

// What the plain walk over the whole list finds, as the contract states it.
SceneObjectList WalkSphere(const SceneGraph3D& scene, const Vector3& c, float r, const Radii& radii,
                           const SceneObjectList& exclude) {
    SceneObjectList found;
    for (SceneObject* o : scene.objects) {
        const float* p = o->GetPosition();
        if (SpheresOverlap({p[0], p[1], p[2]}, radii.at(o), c, r) &&
            std::find(exclude.begin(), exclude.end(), o) == exclude.end())
            found.push_back(o);
    }
    return found;
}

SceneObjectList WalkSegment(const SceneGraph3D& scene, const Vector3& p0, const Vector3& p1,
                            float scale, const Radii& radii, const SceneObjectList& exclude) {
    SceneObjectList found;
    for (SceneObject* o : scene.objects) {
        const float* p = o->GetPosition();
        if (SegmentHitsSphere(p0, p1, {p[0], p[1], p[2]}, radii.at(o) * scale) &&
            std::find(exclude.begin(), exclude.end(), o) == exclude.end())
            found.push_back(o);
    }
    return found;
}

// A crowd that behaves as the battlefield does and worse: objects of every size (shots,
// enemies, growing blasts, one whose radius is not a number, one infinitely large), close
// together, on cell edges and far away, that move in their own updates, query the scene before
// and after moving, spawn objects whose position is set after they joined, remove one another
// and finish. Every query must give exactly what the plain walk gives, in list order.
TEST_F(SceneGraphTest, QueriesDuringTheWalkFindWhatThePlainWalkFinds) {
    Dice dice(7);
    long queries = 0, found = 0, mismatches = 0;
    Radii radii;
    auto ask = [&](Probe& self) {
        const int kind = dice.Below(4);
        const Vector3 at = self.position + Vector3(dice.Between(-40, 40), dice.Between(-5, 5),
                                                   dice.Between(-40, 40));
        const SceneObjectList exclude = {&self};
        SceneObjectList out = {nullptr};  // appended to, never cleared
        SceneObjectList expected;
        if (kind == 0) {
            const float r = dice.Below(8) == 0 ? 0.0f : dice.Between(0, 150);
            scene.QuerySphere(out, at, r, exclude);
            expected = WalkSphere(scene, at, r, radii, exclude);
        } else {
            // Shots' steps, long shots and zero-length ones, with scaled and mirrored radii.
            const float length = kind == 1 ? dice.Between(0, 60) : kind == 2 ? dice.Between(0, 900) : 0;
            const Vector3 to = at + Vector3(dice.Between(-1, 1), dice.Between(-0.2f, 0.2f),
                                            dice.Between(-1, 1)) * length;
            const float scales[] = {1.0f, 1.0f, 2.5f, 0.5f, -1.0f};
            const float scale = scales[dice.Below(5)];
            scene.QuerySegment(out, at, to, scale, exclude);
            expected = WalkSegment(scene, at, to, scale, radii, exclude);
        }
        ++queries;
        found += long(expected.size());
        expected.insert(expected.begin(), nullptr);
        if (out != expected) ++mismatches;
    };
    std::function<bool(Probe&)> behave;
    auto spawn = [&](Vector3 at, float r) {
        Probe* p = new Probe(events, "p", at, r);
        p->onUpdate = behave;
        scene.AddObject(p);
        radii[p] = r;
        return p;
    };
    behave = [&](Probe& self) {
        ask(self);
        // Moves itself: mostly a step, now and then a jump across many cells.
        const float jump = dice.Below(20) == 0 ? 500.0f : 12.0f;
        self.position += Vector3(dice.Between(-1, 1), 0, dice.Between(-1, 1)) * jump;
        if (dice.Below(10) == 0) self.radius += dice.Between(0, 40);  // seen from the next frame
        ask(self);
        switch (dice.Below(40)) {
            case 0: {
                // Spawns, and places the newcomer after it joined, as shots are launched.
                Probe* p = spawn({}, dice.Between(0, 10));
                p->position = self.position + Vector3(3, 0, 3);
                ask(self);
                break;
            }
            case 1: return true;
            case 2: {
                // Removes another object, which the walk may or may not have updated yet.
                SceneObject* victim = nullptr;
                for (SceneObject* o : scene.objects) {
                    if (o != &self && dice.Below(10) == 0) {
                        victim = o;
                        break;
                    }
                }
                if (victim) {
                    scene.objects.Remove(victim);
                    delete victim;
                    ask(self);
                }
                break;
            }
            default: break;
        }
        return false;
    };
    const float edges[] = {0.0f, 16.0f, -16.0f, 64.0f, 256.0f, -1024.0f};
    for (int i = 0; i < 400; ++i) {
        const int size = dice.Below(10);
        const float r = size < 5 ? 1.0f : size < 8 ? dice.Between(5, 40) : dice.Between(40, 700);
        Vector3 at(dice.Between(-1500, 1500), dice.Between(0, 300), dice.Between(-1500, 1500));
        if (i % 11 == 0) at.x = edges[dice.Below(6)];
        if (i % 13 == 0) at.z = edges[dice.Below(6)];
        spawn(at, r);
    }
    spawn({0, 0, 0}, std::numeric_limits<float>::quiet_NaN());
    spawn({0, 0, 0}, std::numeric_limits<float>::infinity());
    spawn({2.0e7f, 0, 0}, 5);
    spawn({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 5);
    for (int frame = 0; frame < 20; ++frame) {
        for (SceneObject* o : scene.objects) radii[o] = o->GetRadius();
        scene.Update(0.016f);
    }
    EXPECT_EQ(mismatches, 0) << "of " << queries << " queries";
    EXPECT_GT(queries, 10000);
    EXPECT_GT(found, queries / 4) << "the queries must find things to mean anything";
}

// The checking mode itself: an object that moves another during the walk breaks what the
// grid relies on, and the check must say so.
TEST_F(SceneGraphTest, TheCheckingModeReportsAQueryTheGridGotWrong) {
    static int reported;
    reported = 0;
    SceneGraph3D::CheckQueries([](const char*) { ++reported; });
    Probe* far = new Probe(events, "far", {1000, 0, 1000}, 1);
    Probe* mover = new Probe(events, "mover");
    mover->onUpdate = [&](Probe&) {
        far->position = {0, 0, 0};  // not its own position: the grid still has it far away
        SceneObjectList out;
        scene.QuerySphere(out, {0, 0, 0}, 5, {});
        return false;
    };
    scene.AddObject(far);
    scene.AddObject(mover);
    scene.Update(0.016f);
    SceneGraph3D::CheckQueries(nullptr);
    EXPECT_EQ(reported, 1);
    // The suite's own checking stays on for the tests after this one.
    SceneGraph3D::CheckQueries([](const char* d) { ADD_FAILURE() << d; });
}
