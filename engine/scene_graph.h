// The scene: a main list of objects that are updated, culled, sorted far to near and drawn, and
// an overlays list drawn after them in insertion order. The graph deletes (after Release) every
// object whose Update reports it finished; destroying a graph frees only its list nodes, so
// whoever owns the graph disposes of the objects still in it. Objects may be removed from the
// lists at any time, also from inside an object's Update during the graph's walk: the walk
// never touches an object that is no longer in its list. Draw must not remove objects.
#pragma once

#include "engine/math.h"
#include "engine/scene_object.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

class Renderer;

using SceneObjectList = std::vector<SceneObject*>;

// A doubly linked list of object pointers that keeps its nodes for reuse, so that spawning and
// removing objects in play costs no allocation once the list has been as long as it gets.
class SceneList {
    struct Node {
        SceneObject* object;
        Node* prev;
        Node* next;
    };

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SceneObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = SceneObject* const*;
        using reference = SceneObject*;

        explicit Iterator(const Node* node) : node_(node) {}
        SceneObject* operator*() const { return node_->object; }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        const Node* node_;
    };

    SceneList() = default;
    ~SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    void Append(SceneObject* object);
    // Unlinks the first entry holding object; false when it is not in the list. The object
    // itself is left alone.
    bool Remove(const SceneObject* object);
    bool Contains(const SceneObject* object) const;
    // Unlinks every entry without deleting the objects.
    void Clear();
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Range-for over the objects. Removing while iterating this way is not safe; the graph's
    // own walk (Update) is.
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    friend class SceneGraph;

    void Unlink(Node* node);
    // Calls Update on every object in order, including those appended meanwhile; deletes the
    // ones that finish while they are still in the list.
    void UpdateAll(float dt);

    friend class SceneGraph3D;

    // The same entries in the same order, packed for the queries, which would otherwise chase
    // every node and ask every object for its position and radius: each query walks the whole
    // list, and the shots alone make one query each a frame. The position is where the object
    // keeps it (a pointer that holds for the object's life); the radius is read when the
    // object joins the list and again at the start of every graph update.
    struct Packed {
        const Node* node;
        SceneObject* object;
        const float* position;
        float radius;
    };
    void RefreshRadii();

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::vector<Packed> packed_;  // grown when needed and kept, like the nodes
    Node* free_ = nullptr;  // unlinked nodes kept for reuse, chained through next
    size_t size_ = 0;
    // The walk's place: the node being updated (null once it was unlinked) and the node it
    // goes on with, both kept right by Append and Remove.
    bool walking_ = false;
    Node* walkCurrent_ = nullptr;
    Node* walkNext_ = nullptr;
};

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
    virtual void AddObject(SceneObject3D* o, float x, float y, float z);
    virtual void AddObject(SceneObject3D* o);
    virtual void AddOverlay(SceneObject3D* o, float x, float y, float z);
    virtual void AddOverlay(SceneObject3D* o);
    virtual void AddOverlay2D(SceneObject2D* o, float x, float y);
    virtual void AddOverlay2D(SceneObject2D* o);

    // Both append to out, in main-list order, the objects that are not in exclude.
    // Spheres that exactly touch count. An object's position is read as it is now, its radius
    // as it was when the object joined the list or at the start of the graph's last Update,
    // whichever came later: a radius changes between frames, never inside one.
    void QuerySphere(SceneObjectList& out, const Vector3& centre, float radius,
                     const SceneObjectList& exclude) const;
    // Each object's sphere is its radius times radiusScale.
    void QuerySegment(SceneObjectList& out, const Vector3& p0, const Vector3& p1,
                      float radiusScale, const SceneObjectList& exclude) const;
};

bool SpheresOverlap(const Vector3& c1, float r1, const Vector3& c2, float r2);
// True when the segment crosses the sphere or lies inside it; a tangent segment misses.
bool SegmentHitsSphere(const Vector3& p0, const Vector3& p1, const Vector3& c, float r);
