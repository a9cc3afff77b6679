#include "engine/scene_graph.h"

#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

Vector3 PositionOf(const SceneObject& o) {
    const float* p = o.GetPosition();
    return {p[0], p[1], p[2]};
}

bool IsExcluded(const SceneObject* o, const SceneObjectList& exclude) {
    for (const SceneObject* e : exclude) {
        if (e == o) return true;
    }
    return false;
}

}  // namespace

SceneList::~SceneList() {
    Clear();
    while (free_) {
        Node* next = free_->next;
        delete free_;
        free_ = next;
    }
}

void SceneList::Append(SceneObject* object) {
    if (!object) return;
    Node* node = free_;
    if (node) {
        free_ = node->next;
    } else {
        node = new Node;
    }
    node->object = object;
    node->prev = tail_;
    node->next = nullptr;
    if (tail_) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++size_;
    // A walk that had reached the end goes on with what was spawned during it.
    if (walking_ && !walkNext_) walkNext_ = node;
}

void SceneList::Unlink(Node* node) {
    if (node == walkNext_) walkNext_ = node->next;
    if (node == walkCurrent_) walkCurrent_ = nullptr;
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        head_ = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        tail_ = node->prev;
    }
    --size_;
    node->object = nullptr;
    node->prev = nullptr;
    node->next = free_;
    free_ = node;
}

bool SceneList::Remove(const SceneObject* object) {
    for (Node* node = head_; node; node = node->next) {
        if (node->object == object) {
            Unlink(node);
            return true;
        }
    }
    return false;
}

bool SceneList::Contains(const SceneObject* object) const {
    for (const Node* node = head_; node; node = node->next) {
        if (node->object == object) return true;
    }
    return false;
}

void SceneList::Clear() {
    while (head_) Unlink(head_);
}

void SceneList::UpdateAll(float dt) {
    // A walk started from inside an object's update would lose the outer walk's place.
    if (walking_) return;
    walking_ = true;
    for (Node* node = head_; node; node = walkNext_) {
        walkCurrent_ = node;
        walkNext_ = node->next;
        SceneObject* object = node->object;
        const bool finished = object->Update(dt);
        // An object its owner unlinked during the update is no longer ours to delete.
        if (finished && walkCurrent_ == node) {
            // Unlinked first, so that Release and the destructor never find it in the scene.
            Unlink(node);
            object->Release();
            delete object;
        }
    }
    walking_ = false;
    walkCurrent_ = nullptr;
    walkNext_ = nullptr;
}

void SceneGraph::Update(float dt) {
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

void SceneGraph3D::QuerySphere(SceneObjectList& out, const Vector3& centre, float radius,
                               const SceneObjectList& exclude) const {
    for (SceneObject* o : objects) {
        if (!SpheresOverlap(PositionOf(*o), o->GetRadius(), centre, radius)) continue;
        if (IsExcluded(o, exclude)) continue;
        out.push_back(o);
    }
}

void SceneGraph3D::QuerySegment(SceneObjectList& out, const Vector3& p0, const Vector3& p1,
                                float radiusScale, const SceneObjectList& exclude) const {
    for (SceneObject* o : objects) {
        if (!SegmentHitsSphere(p0, p1, PositionOf(*o), o->GetRadius() * radiusScale)) continue;
        if (IsExcluded(o, exclude)) continue;
        out.push_back(o);
    }
}

bool SpheresOverlap(const Vector3& c1, float r1, const Vector3& c2, float r2) {
    const float reach = r1 + r2;
    return (c1 - c2).LengthSquared() <= reach * reach;
}

bool SegmentHitsSphere(const Vector3& p0, const Vector3& p1, const Vector3& c, float r) {
    const Vector3 d = p1 - p0, f = p0 - c;
    const float a = Dot(d, d), b = 2 * Dot(f, d), k = Dot(f, f) - r * r;
    const float discriminant = b * b - 4 * a * k;
    // Also the way out for a segment of zero length, whose a is 0.
    if (!(discriminant > 0)) return false;
    const float root = sqrtf(discriminant);
    const float t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
    if ((t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1)) return true;
    return t1 < 0 && t2 > 1;
}
