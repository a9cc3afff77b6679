#include "engine/scene_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where a removed entry of the packed array points: no test ever matches a position that is
// not a number, so the queries' four-at-a-time sieve may read holes like any entry.
const float kNoPosition[3] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::quiet_NaN()};

int32_t CellOf(float v, float perCell) { return int32_t(std::floor(v * perCell)); }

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
    node->where = Where::Nowhere;
    node->slot = -1;
    if (tail_) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++size_;
    // Holes are packed away before the array would have to grow for them.
    if (holes_ > 0 && packed_.size() == packed_.capacity()) Pack();
    node->packed = uint32_t(packed_.size());
    packed_.push_back(Packed{node, object, object->GetPosition(), object->GetRadius()});
    if (gridEnabled_) {
        // The grid's memory for the newcomer is made now, as the node's is, never in a query
        // or a move.
        if (freeSlot_ < 0) {
            freeSlot_ = int32_t(slots_.size());
            slots_.push_back(CellEntry{0, 0, 0, 0, 0, nullptr, 0, -1, -1});
        }
        node->slot = freeSlot_;
        freeSlot_ = slots_[size_t(freeSlot_)].next;
        slots_[size_t(node->slot)] = CellEntry{0, 0, 0, 0, 0, node, 0, -1, -1};
        if (found_.capacity() < size_) found_.reserve(2 * size_);
    }
    if (walking_) {
        // A walk that had reached the end goes on with what was spawned during it.
        if (!walkNext_) walkNext_ = node;
        // Its position may still be set after it joined, and it moves before its own update.
        if (gridEnabled_) {
            node->where = Where::Pending;
            Chain(pending_, node->slot);
        }
    }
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
    TakeOut(node);
    if (node->slot >= 0) {
        slots_[size_t(node->slot)].next = freeSlot_;
        freeSlot_ = node->slot;
        node->slot = -1;
    }
    packed_[node->packed] = Packed{nullptr, nullptr, kNoPosition, 0};
    ++holes_;
    node->object = nullptr;
    node->prev = nullptr;
    node->next = free_;
    free_ = node;
}

void SceneList::Pack() {
    size_t kept = 0;
    for (const Packed& p : packed_) {
        if (!p.object) continue;
        p.node->packed = uint32_t(kept);
        packed_[kept++] = p;
    }
    packed_.resize(kept);
    holes_ = 0;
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
    Pack();
}

void SceneList::RefreshRadii() {
    if (holes_ > 0) Pack();
    for (Packed& p : packed_) p.radius = p.object->GetRadius();
}

void SceneList::UpdateAll(float dt) {
    // A walk started from inside an object's update would lose the outer walk's place.
    if (walking_) return;
    if (gridEnabled_) {
        // Everything may have moved since the last walk: each object is placed where it is.
        for (float& r : largest_) r = 0;
        for (const Packed& p : packed_) {
            if (p.node) Place(p.node);
        }
    }
    walking_ = true;
    for (Node* node = head_; node; node = walkNext_) {
        walkCurrent_ = node;
        walkNext_ = node->next;
        SceneObject* object = node->object;
        const bool finished = object->Update(dt);
        // An object its owner unlinked during the update is no longer ours to delete.
        if (walkCurrent_ != node) continue;
        if (finished) {
            // Unlinked first, so that Release and the destructor never find it in the scene.
            Unlink(node);
            object->Release();
            delete object;
        } else if (gridEnabled_) {
            // It moves only in its own update: from here to the walk's end it stays put.
            Place(node);
        }
    }
    walking_ = false;
    walkCurrent_ = nullptr;
    walkNext_ = nullptr;
}

// --- The grid. ---------------------------------------------------------------------------------

void SceneList::EnableGrid() {
    if (gridEnabled_ || head_) return;
    gridEnabled_ = true;
    buckets_.assign(kBuckets, -1);
    found_.reserve(64);
}

void SceneList::Chain(int32_t& head, int32_t slot) {
    CellEntry& e = slots_[size_t(slot)];
    e.prev = -1;
    e.next = head;
    if (head >= 0) slots_[size_t(head)].prev = slot;
    head = slot;
}

void SceneList::Unchain(int32_t& head, int32_t slot) {
    CellEntry& e = slots_[size_t(slot)];
    if (e.prev >= 0) {
        slots_[size_t(e.prev)].next = e.next;
    } else {
        head = e.next;
    }
    if (e.next >= 0) slots_[size_t(e.next)].prev = e.prev;
    e.prev = e.next = -1;
}

void SceneList::TakeOut(Node* node) {
    switch (node->where) {
        case Where::Nowhere: return;
        case Where::Wide: Unchain(wide_, node->slot); break;
        case Where::Pending: Unchain(pending_, node->slot); break;
        case Where::Cell: {
            const CellEntry& e = slots_[size_t(node->slot)];
            --celled_[e.key >> 60];
            Unchain(buckets_[e.bucket], node->slot);
            break;
        }
    }
    node->where = Where::Nowhere;
}

void SceneList::Place(Node* node) {
    const Packed& p = packed_[node->packed];
    const float x = p.position[0], y = p.position[1], z = p.position[2], r = p.radius;
    // Negated tests, so that a NaN lands among the wide ones too.
    int level = 0;
    while (level < kLevels && !(r <= LargestRadius(level))) ++level;
    const bool wide = level == kLevels || !(r >= 0) ||
                      !(std::fabs(x) < kLargestCelledCoordinate) ||
                      !(std::fabs(z) < kLargestCelledCoordinate);
    if (wide) {
        if (node->where == Where::Wide) return;
        TakeOut(node);
        node->where = Where::Wide;
        Chain(wide_, node->slot);
        return;
    }
    const int32_t cellX = CellOf(x, kPerCell[level]), cellZ = CellOf(z, kPerCell[level]);
    const uint64_t key = CellKey(level, cellX, cellZ);
    largest_[level] = std::max(largest_[level], r);
    CellEntry& e = slots_[size_t(node->slot)];
    if (node->where != Where::Cell || e.key != key) {
        TakeOut(node);
        node->where = Where::Cell;
        e.key = key;
        e.bucket = BucketOf(level, cellX, cellZ);
        Chain(buckets_[e.bucket], node->slot);
        ++celled_[level];
    }
    e.x = x;
    e.y = y;
    e.z = z;
    e.radius = r;
}
