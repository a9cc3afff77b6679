#include "engine/scene_graph.h"

#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

Vector3 PositionOf(const SceneObject& o) {
    const float* p = o.GetPosition();
    return {p[0], p[1], p[2]};
}

// Four floats, one per object, for the queries' first test; GCC's vector extension keeps each
// lane's arithmetic that of a single float.
typedef float Lanes __attribute__((vector_size(16)));
typedef int LaneMask __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

bool AnyLane(const LaneMask& m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

// One segment against many spheres: what depends on the segment alone is worked out once.
// The single test and the query's walk both use it, so that both give the same answers.
class SegmentTest {
public:
    SegmentTest(const Vector3& p0, const Vector3& p1) : p0_(p0), d_(p1 - p0), a_(Dot(d_, d_)) {}

    // Hits' first step for four spheres at once, lane by lane the same operations in the same
    // order: a lane that comes out false is one Hits would turn down at its first test.
    LaneMask MayHit(const Lanes& cx, const Lanes& cy, const Lanes& cz, const Lanes& r) const {
        const Lanes fx = p0_.x - cx, fy = p0_.y - cy, fz = p0_.z - cz;
        const Lanes b = 2 * (fx * d_.x + fy * d_.y + fz * d_.z);
        const Lanes k = (fx * fx + fy * fy + fz * fz) - r * r;
        const Lanes discriminant = b * b - (4 * a_) * k;
        return discriminant > 0;
    }

    bool Hits(const Vector3& c, float r) const {
        const Vector3 f = p0_ - c;
        const float b = 2 * Dot(f, d_), k = Dot(f, f) - r * r;
        const float discriminant = b * b - 4 * a_ * k;
        // Also the way out for a segment of zero length, whose a is 0.
        if (!(discriminant > 0)) return false;
        const float root = sqrtf(discriminant);
        const float t1 = (-b - root) / (2 * a_), t2 = (-b + root) / (2 * a_);
        if ((t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1)) return true;
        return t1 < 0 && t2 > 1;
    }

private:
    Vector3 p0_, d_;
    float a_;
};

bool IsExcluded(const SceneObject* o, const SceneObjectList& exclude) {
    for (const SceneObject* e : exclude) {
        if (e == o) return true;
    }
    return false;
}

}  // namespace

void SceneGraph::Update(float dt) {
    objects.RefreshRadii();
    objects.UpdateAll(dt);
    overlays.UpdateAll(dt);
}

void SceneGraph::Draw(Renderer& r) {
    drawnCount = 0;
    if (drawList_.size() < objects.Size()) drawList_.resize(objects.Size());
    size_t count = 0;
    for (SceneObject* o : objects) {
        const Vector3 centre = PositionOf(*o);
        if (cullEnabled && !r.camera.IsSphereVisible(centre, o->GetRadius())) continue;
        ++drawnCount;
        o->SetDistance(r.camera.NearPlaneDistance(centre));
        drawList_[count++] = {o->GetDistance(), o};
    }

    // Bottom-up merge sort, far to near. It is stable, so objects at one distance keep their
    // list order, and unlike std::stable_sort it needs no buffer per call; a NaN distance only
    // misplaces its own object.
    if (sortScratch_.size() < count) sortScratch_.resize(count);
    DrawEntry* from = drawList_.data();
    DrawEntry* to = sortScratch_.data();
    for (size_t run = 1; run < count; run *= 2) {
        for (size_t lo = 0; lo < count; lo += 2 * run) {
            const size_t mid = std::min(lo + run, count), hi = std::min(lo + 2 * run, count);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                to[k++] = from[j].distance > from[i].distance ? from[j++] : from[i++];
            }
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        std::swap(from, to);
    }

    for (size_t i = 0; i < count; ++i) from[i].object->Draw(r);
    for (SceneObject* o : overlays) o->Draw(r);
}

void SceneGraph3D::AddObject(SceneObject3D* o, float x, float y, float z) {
    if (!o) return;
    objects.Append(o);
    o->position = {x, y, z};
}

void SceneGraph3D::AddObject(SceneObject3D* o) { objects.Append(o); }

void SceneGraph3D::AddOverlay(SceneObject3D* o, float x, float y, float z) {
    if (!o) return;
    overlays.Append(o);
    o->position = {x, y, z};
}

void SceneGraph3D::AddOverlay(SceneObject3D* o) { overlays.Append(o); }

void SceneGraph3D::AddOverlay2D(SceneObject2D* o, float x, float y) {
    if (!o) return;
    overlays.Append(o);
    o->SetPosition(x, y);
}

void SceneGraph3D::AddOverlay2D(SceneObject2D* o) { overlays.Append(o); }

namespace {

SceneGraph3D::QueryMismatchHandler g_checkQueries = nullptr;

float AbsoluteSum(float a, float b) { return std::fabs(a) + std::fabs(b); }

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

SceneGraph3D::SceneGraph3D() { objects.EnableGrid(); }

void SceneGraph3D::QuerySphere(SceneObjectList& out, const Vector3& centre, float radius,
                               const SceneObjectList& exclude) const {
    const size_t from = out.size();
    const std::vector<SceneList::Packed>& packed = objects.packed_;
    auto test = [&](const SceneList::Packed& p) {
        const Vector3 at(p.position[0], p.position[1], p.position[2]);
        if (!SpheresOverlap(at, p.radius, centre, radius)) return;
        if (IsExcluded(p.object, exclude)) return;
        out.push_back(p.object);
    };

    // Near the query: an object the test accepts has its centre within its radius plus the
    // query's of the query's centre on each axis, give or take the test's rounding, a few
    // units in the last place of the coordinates and the reach; the margins are a hundred
    // times that.
    const std::vector<uint32_t>* near = nullptr;
    if (objects.GridLive() && Finite(centre) && radius >= 0 && std::isfinite(radius)) {
        const float margin = 0.5f + 1e-4f * (AbsoluteSum(centre.x, centre.z) + radius);
        near = objects.FindNear(centre.x - radius, centre.x + radius, centre.z - radius,
                                centre.z + radius, margin, 1.0f, 1e-4f,
                                [&](const float* p, float r) {
                                    return SpheresOverlap(Vector3(p[0], p[1], p[2]), r, centre, radius);
                                });
    }
    if (near) {
        for (uint32_t i : *near) {
            if (!IsExcluded(packed[i].object, exclude)) out.push_back(packed[i].object);
        }
    } else {
        // The whole list, SpheresOverlap's arithmetic four at a time as a first sieve.
        size_t i = 0;
        for (; i + kLanes <= packed.size(); i += kLanes) {
            const SceneList::Packed* p = &packed[i];
            const Lanes dx = Lanes{p[0].position[0], p[1].position[0], p[2].position[0], p[3].position[0]} - centre.x;
            const Lanes dy = Lanes{p[0].position[1], p[1].position[1], p[2].position[1], p[3].position[1]} - centre.y;
            const Lanes dz = Lanes{p[0].position[2], p[1].position[2], p[2].position[2], p[3].position[2]} - centre.z;
            const Lanes reach = Lanes{p[0].radius, p[1].radius, p[2].radius, p[3].radius} + radius;
            if (!AnyLane((dx * dx + dy * dy + dz * dz) <= reach * reach)) continue;
            for (size_t k = 0; k < kLanes; ++k) test(p[k]);
        }
        for (; i < packed.size(); ++i) test(packed[i]);
    }

    if (g_checkQueries) {
        SceneObjectList plain;
        for (SceneList::Node* node = objects.head_; node; node = node->next) {
            const SceneList::Packed& p = packed[node->packed];
            const Vector3 at(p.position[0], p.position[1], p.position[2]);
            if (SpheresOverlap(at, p.radius, centre, radius) && !IsExcluded(p.object, exclude))
                plain.push_back(p.object);
        }
        Compare("sphere", out, from, plain);
    }
}

void SceneGraph3D::QuerySegment(SceneObjectList& out, const Vector3& p0, const Vector3& p1,
                                float radiusScale, const SceneObjectList& exclude) const {
    const size_t from = out.size();
    const SegmentTest segment(p0, p1);
    const std::vector<SceneList::Packed>& packed = objects.packed_;
    auto test = [&](const SceneList::Packed& p) {
        const Vector3 at(p.position[0], p.position[1], p.position[2]);
        if (!segment.Hits(at, p.radius * radiusScale)) return;
        if (IsExcluded(p.object, exclude)) return;
        out.push_back(p.object);
    };

    // Near the segment: a sphere it hits has its centre within the sphere's radius of the
    // segment, give or take the test's rounding. That grows with the distances involved: the
    // discriminant's cancellation lets through spheres up to sqrt(8 eps) (about 7e-4) times
    // the distance from p0 farther away; the margins are several times that.
    const std::vector<uint32_t>* near = nullptr;
    if (objects.GridLive() && Finite(p0) && Finite(p1) && std::isfinite(radiusScale)) {
        const float length = std::fabs(p1.x - p0.x) + std::fabs(p1.y - p0.y) + std::fabs(p1.z - p0.z);
        const float margin =
            0.5f + 1e-4f * (AbsoluteSum(p0.x, p0.z) + AbsoluteSum(p1.x, p1.z)) + 4e-3f * length;
        near = objects.FindNear(std::min(p0.x, p1.x), std::max(p0.x, p1.x), std::min(p0.z, p1.z),
                                std::max(p0.z, p1.z), margin, std::fabs(radiusScale), 4e-3f,
                                [&](const float* p, float r) {
                                    return segment.Hits(Vector3(p[0], p[1], p[2]), r * radiusScale);
                                });
    }
    if (near) {
        for (uint32_t i : *near) {
            if (!IsExcluded(packed[i].object, exclude)) out.push_back(packed[i].object);
        }
    } else {
        // The whole list. Nearly every object is far from the segment: four at a time are
        // turned down together, and only a group with a possible hit is tested one by one.
        size_t i = 0;
        for (; i + kLanes <= packed.size(); i += kLanes) {
            const SceneList::Packed* p = &packed[i];
            const Lanes cx = {p[0].position[0], p[1].position[0], p[2].position[0], p[3].position[0]};
            const Lanes cy = {p[0].position[1], p[1].position[1], p[2].position[1], p[3].position[1]};
            const Lanes cz = {p[0].position[2], p[1].position[2], p[2].position[2], p[3].position[2]};
            const Lanes r = Lanes{p[0].radius, p[1].radius, p[2].radius, p[3].radius} * radiusScale;
            if (!AnyLane(segment.MayHit(cx, cy, cz, r))) continue;
            for (size_t k = 0; k < kLanes; ++k) test(p[k]);
        }
        for (; i < packed.size(); ++i) test(packed[i]);
    }

    if (g_checkQueries) {
        SceneObjectList plain;
        for (SceneList::Node* node = objects.head_; node; node = node->next) {
            const SceneList::Packed& p = packed[node->packed];
            const Vector3 at(p.position[0], p.position[1], p.position[2]);
            if (SegmentHitsSphere(p0, p1, at, p.radius * radiusScale) && !IsExcluded(p.object, exclude))
                plain.push_back(p.object);
        }
        Compare("segment", out, from, plain);
    }
}

void SceneGraph3D::CheckQueries(QueryMismatchHandler handler) { g_checkQueries = handler; }

void SceneGraph3D::Compare(const char* query, const SceneObjectList& out, size_t from,
                           const SceneObjectList& plain) const {
    const bool same = out.size() - from == plain.size() &&
                      std::equal(plain.begin(), plain.end(), out.begin() + std::ptrdiff_t(from));
    if (same) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s query %s: %zu objects found, the walk over the whole list finds %zu",
                  query, objects.GridLive() ? "during the walk" : "outside the walk",
                  out.size() - from, plain.size());
    g_checkQueries(line);
}

bool SpheresOverlap(const Vector3& c1, float r1, const Vector3& c2, float r2) {
    const float reach = r1 + r2;
    return (c1 - c2).LengthSquared() <= reach * reach;
}

bool SegmentHitsSphere(const Vector3& p0, const Vector3& p1, const Vector3& c, float r) {
    return SegmentTest(p0, p1).Hits(c, r);
}
