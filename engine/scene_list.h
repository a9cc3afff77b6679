// The scene graph's lists: doubly linked lists of object pointers whose update walk survives
// any removal or spawning an object's Update does. The main list of the battlefield also keeps
// a grid of its objects on the ground plane (x and z), so that the scene's sphere and segment
// queries look at the objects near the query instead of the whole list, and still answer
// exactly what the walk over the whole list answers, in list order.
#pragma once

#include "engine/scene_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// A doubly linked list of object pointers that keeps its nodes for reuse, so that spawning and
// removing objects in play costs no allocation once the list has been as long as it gets.
class SceneList {
    struct Node;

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
    friend class SceneGraph3D;

    // Where a node stands in the grid.
    enum class Where : uint8_t {
        Nowhere,  // not placed: the grid is off, or the object joined outside a walk
        Cell,     // in the bucket of its cell
        Wide,     // too large, too far or not a number: tested by every query
        Pending,  // joined during this walk and not yet updated: tested by every query
    };

    struct Node {
        SceneObject* object;
        Node* prev;
        Node* next;
        uint32_t packed;  // index of its entry in packed_, which is in list order
        Where where;
        int32_t slot;  // its entry in the grid's slots_, for the node's life in the list
    };

    // The same entries in the same order, packed for the queries, which would otherwise chase
    // every node and ask every object for its position and radius. The position is where the
    // object keeps it (a pointer that holds for the object's life); the radius is read when
    // the object joins the list and again at the start of every graph update. A removed
    // entry stays as a hole (no object, a position that is not a number) until the array is
    // packed again, so that removal costs no shifting.
    struct Packed {
        Node* node;
        SceneObject* object;
        const float* position;
        float radius;
    };

    void Unlink(Node* node);
    // Calls Update on every object in order, including those appended meanwhile; deletes the
    // ones that finish while they are still in the list.
    void UpdateAll(float dt);
    void RefreshRadii();
    void Pack();

    // --- The grid, kept by the battlefield's main list only (EnableGrid). ---------------------
    // It is exact only while the list's walk runs, where it rests on what the game's objects
    // do: an object's position changes only inside its own Update, or outside the walk. So
    // every object is placed again when a walk starts and right after its own Update, with a
    // copy of its position and radius that then stays true until the walk's end; the object
    // being updated and those that joined during the walk are tested as they are now.
    // Outside the walk the queries walk the whole list.
    // Each object is placed by its centre in one cell of the level that suits its radius:
    // cells of 16 units for a radius up to 8 (shots), four times wider per level after that
    // (enemies, the bunker, blasts as they grow); a query widens its reach on each level by
    // the largest radius placed there. What fits no level is tested by every query.
    static constexpr int kLevels = 4;
    static constexpr float kFinestCell = 16.0f;
    static constexpr float kCellSize[kLevels] = {kFinestCell, kFinestCell * 4, kFinestCell * 16,
                                                 kFinestCell * 64};
    // Powers of two: multiplying by one of these divides exactly.
    static constexpr float kPerCell[kLevels] = {1 / kCellSize[0], 1 / kCellSize[1],
                                                1 / kCellSize[2], 1 / kCellSize[3]};
    static float LargestRadius(int level) { return kCellSize[level] / 2; }
    // Coordinates beyond this stay out of the cells, whose numbers must fit in 22 bits.
    static constexpr float kLargestCelledCoordinate = 1.0e6f;
    static constexpr float kLargestCellNumber = float(1 << 21);
    // A query that would visit more cells than this walks the whole list instead.
    static constexpr long kMostCellsPerQuery = 512;
    // Cells map onto each level's buckets by wrapping round, 128 x 128 of them on the finest
    // level (2 km square), 64 x 64 on the next (4 km) and 16 x 16 above, so that cells near
    // one another never share a bucket.
    static constexpr uint32_t kWrap[kLevels] = {128, 64, 16, 16};
    static constexpr uint32_t kFirstBucket[kLevels + 1] = {
        0, 128 * 128, 128 * 128 + 64 * 64, 128 * 128 + 64 * 64 + 16 * 16,
        128 * 128 + 64 * 64 + 2 * 16 * 16};
    static constexpr size_t kBuckets = kFirstBucket[kLevels];

    // An object's entry in the grid: where it was placed, the key of its cell (level and
    // numbers) and its bucket, and its neighbours in the chain it is in (a cell's bucket, the
    // wide or the pending ones; -1 ends a chain). Entries live in one array, one for each node
    // from the moment it joins, so that the chains never need memory during a frame.
    struct CellEntry {
        float x, y, z, radius;
        uint64_t key;
        Node* node;
        uint32_t bucket;
        int32_t prev;
        int32_t next;
    };

    void EnableGrid();
    bool GridLive() const { return gridEnabled_ && walking_; }
    void Place(Node* node);
    void TakeOut(Node* node);
    void Chain(int32_t& head, int32_t slot);
    void Unchain(int32_t& head, int32_t slot);
    static uint64_t CellKey(int level, int32_t cellX, int32_t cellZ) {
        constexpr int64_t kOffset = int64_t(1) << 22;
        return uint64_t(level) << 60 | uint64_t(cellX + kOffset) << 30 | uint64_t(cellZ + kOffset);
    }
    static uint32_t BucketOf(int level, int32_t cellX, int32_t cellZ) {
        const uint32_t mask = kWrap[level] - 1;
        return kFirstBucket[level] + (uint32_t(cellX) & mask) * kWrap[level] + (uint32_t(cellZ) & mask);
    }
    // Calls hit (position, radius) -> bool for every object that may touch the box x0..x1,
    // z0..z1 on the ground with its radius times radiusScale, give or take margin plus
    // radiusSlack times that radius, with the
    // values the whole-list walk would see now; returns the list positions (indices into
    // packed_) of those it accepted, in list order. Null when that would visit too many
    // cells; the caller then walks the whole list.
    template <class Hit>
    const std::vector<uint32_t>* FindNear(float x0, float x1, float z0, float z1, float margin,
                                          float radiusScale, float radiusSlack,
                                          const Hit& hit) const;

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::vector<Packed> packed_;  // grown when needed and kept, like the nodes
    size_t holes_ = 0;            // removed entries still in packed_
    Node* free_ = nullptr;  // unlinked nodes kept for reuse, chained through next
    size_t size_ = 0;
    // The walk's place: the node being updated (null once it was unlinked) and the node it
    // goes on with, both kept right by Append and Remove.
    bool walking_ = false;
    Node* walkCurrent_ = nullptr;
    Node* walkNext_ = nullptr;

    bool gridEnabled_ = false;
    std::vector<CellEntry> slots_;  // grown as nodes join, and kept
    int32_t freeSlot_ = -1;         // the first unused slot; the others chain through next
    std::vector<int32_t> buckets_;  // the first slot of each bucket's chain
    int32_t wide_ = -1;
    int32_t pending_ = -1;
    float largest_[kLevels] = {};  // the largest radius placed on each level in this walk
    size_t celled_[kLevels] = {};   // objects placed on each level
    mutable std::vector<uint32_t> found_;  // room for every node, made as they join
};

template <class Hit>
const std::vector<uint32_t>* SceneList::FindNear(float x0, float x1, float z0, float z1,
                                                 float margin, float radiusScale,
                                                 float radiusSlack, const Hit& hit) const {
    if (!(x0 <= x1 && z0 <= z1)) return nullptr;
    struct Range {
        float x0, x1, z0, z1;
    } ranges[kLevels];
    long cells = 0;
    for (int level = 0; level < kLevels; ++level) {
        if (celled_[level] == 0) continue;
        const float e = largest_[level] * radiusScale * (1 + radiusSlack) + margin;
        const float per = kPerCell[level];
        Range& r = ranges[level];
        r = {std::floor((x0 - e) * per), std::floor((x1 + e) * per), std::floor((z0 - e) * per),
             std::floor((z1 + e) * per)};
        // In floats, so that a wild box cannot overflow the count or the cell numbers.
        if (!(float(cells) + (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) <= float(kMostCellsPerQuery)) ||
            !(std::fabs(r.x0) <= kLargestCellNumber && std::fabs(r.x1) <= kLargestCellNumber &&
              std::fabs(r.z0) <= kLargestCellNumber && std::fabs(r.z1) <= kLargestCellNumber))
            return nullptr;
        cells += long((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1));
    }
    found_.clear();
    for (int level = 0; level < kLevels; ++level) {
        if (celled_[level] == 0) continue;
        const Range& r = ranges[level];
        for (int32_t cz = int32_t(r.z0); cz <= int32_t(r.z1); ++cz) {
            for (int32_t cx = int32_t(r.x0); cx <= int32_t(r.x1); ++cx) {
                const uint64_t key = CellKey(level, cx, cz);
                for (int32_t i = buckets_[BucketOf(level, cx, cz)]; i >= 0;) {
                    const CellEntry& e = slots_[size_t(i)];
                    i = e.next;
                    // Cells that share the bucket are not the query's; the object being
                    // updated may have left its cell and is tested as it is now, below.
                    if (e.key != key || e.node == walkCurrent_) continue;
                    const float at[3] = {e.x, e.y, e.z};
                    if (hit(at, e.radius)) found_.push_back(e.node->packed);
                }
            }
        }
    }
    auto live = [&](const Node* node) {
        const Packed& p = packed_[node->packed];
        if (hit(p.position, p.radius)) found_.push_back(node->packed);
    };
    for (const int32_t head : {wide_, pending_}) {
        for (int32_t i = head; i >= 0; i = slots_[size_t(i)].next) {
            const Node* node = slots_[size_t(i)].node;
            if (node != walkCurrent_) live(node);
        }
    }
    if (walkCurrent_) live(walkCurrent_);
    std::sort(found_.begin(), found_.end());
    return &found_;
}
