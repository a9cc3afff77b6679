// The scene: a main list of objects that are updated, culled, sorted far to near and drawn, and
// an overlays list drawn after them in insertion order. The graph deletes (after Release) every
// object whose Update reports it finished; destroying a graph frees only its list nodes, so
// whoever owns the graph disposes of the objects still in it. Objects may be removed from the
// lists at any time, also from inside an object's Update during the graph's walk: the walk
// never touches an object that is no longer in its list. Draw must not remove objects.
#pragma once

#include "engine/math.h"
#include "engine/scene_list.h"
#include "engine/scene_object.h"

#include <cstdint>
#include <vector>

class Renderer;

using SceneObjectList = std::vector<SceneObject*>;

class SceneGraph {
public:
    void Update(float dt);
    void Draw(Renderer& r);

    SceneList objects;
    SceneList overlays;
    int32_t drawnCount = 0;
    bool cullEnabled = false;

private:
    struct DrawEntry {
        float distance;
        SceneObject* object;
    };
    // Grown when needed and kept, so that drawing a frame allocates nothing.
    std::vector<DrawEntry> drawList_;
    std::vector<DrawEntry> sortScratch_;
};

// The battlefield's graph: insertion operations and the spatial queries over the main list.
// It has no virtual destructor; being final, it is only ever deleted as itself.
class SceneGraph3D final : public SceneGraph {
public:
    SceneGraph3D();

    virtual void AddObject(SceneObject3D* o, float x, float y, float z);
    virtual void AddObject(SceneObject3D* o);
    virtual void AddOverlay(SceneObject3D* o, float x, float y, float z);
    virtual void AddOverlay(SceneObject3D* o);
    virtual void AddOverlay2D(SceneObject2D* o, float x, float y);
    virtual void AddOverlay2D(SceneObject2D* o);

    // Both append to out, in main-list order, the objects that are not in exclude: exactly
    // what a walk over the whole list would find. Spheres that exactly touch count. An
    // object's position is read as it is now, its radius as it was when the object joined the
    // list or at the start of the graph's last Update, whichever came later: a radius changes
    // between frames, never inside one.
    // During the graph's Update the queries look only near the query, through the main list's
    // grid, which relies on every object's position changing only inside its own Update (or
    // outside the graph's Update): an object that moved another during the walk could be
    // missed. The checking mode below catches that.
    void QuerySphere(SceneObjectList& out, const Vector3& centre, float radius,
                     const SceneObjectList& exclude) const;
    // Each object's sphere is its radius times radiusScale.
    void QuerySegment(SceneObjectList& out, const Vector3& p0, const Vector3& p1,
                      float radiusScale, const SceneObjectList& exclude) const;

    // The checking mode, for tests: while a handler is set, every query of every graph is
    // answered a second time by the plain walk over the whole list, and the handler hears of
    // every difference (with a line describing it). Null turns checking off.
    using QueryMismatchHandler = void (*)(const char* description);
    static void CheckQueries(QueryMismatchHandler handler);

private:
    void Compare(const char* query, const SceneObjectList& out, size_t from,
                 const SceneObjectList& plain) const;
};

bool SpheresOverlap(const Vector3& c1, float r1, const Vector3& c2, float r2);
// True when the segment crosses the sphere or lies inside it; a tangent segment misses.
bool SegmentHitsSphere(const Vector3& p0, const Vector3& p1, const Vector3& c, float r);
