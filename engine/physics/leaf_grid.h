#pragma once
// The leaves of the broadphase's trees filed by the ground cells (12 m squares across x and z)
// their boxes cover, for short rays. A tree walk from the root tests every box on the way down to
// the leaves a ray meets, and an endless ground's box makes all of its ancestors as wide as the
// city, so that every ray enters them; a short ray here looks only at the few leaves filed under
// its own cells, plus the few leaves too large to file (over 256 cells, such as the ground), which
// every ray looks at.
//
// The grid holds the leaves as they were at rebuild(); it must be rebuilt whenever a tree changes.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine {

class LeafGrid {
public:
    static constexpr btScalar kCell         = 12;   // metres along a cell's side
    static constexpr int      kMostRayCells  = 16;   // a ray's box over more cells is long
    static constexpr int      kMostLeafCells = 256;  // a leaf's box over more cells is large

    // Files every leaf of the trees.
    void rebuild(const btDbvt* trees, int count);
    // True when the box from lo to hi covers at most kMostRayCells cells.
    bool is_small(const btVector3& lo, const btVector3& hi) const;
    // Calls visit(leaf) once for every leaf filed under a cell of the (small) box from lo to hi
    // and for every large leaf, so for every leaf whose box may meet it.
    template <class Visit>
    void visit_near(const btVector3& lo, const btVector3& hi, Visit&& visit);

private:
    struct Cells {
        int       x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        long long count = -1;  // -1: reaching beyond the cells filed
    };
    static Cells cells_of(const btVector3& lo, const btVector3& hi);
    std::uint32_t bucket_of(int x, int z) const;
    void          collect_leaves(const btDbvt& tree);
    std::uint32_t start_visit();  // the new visit's number

    std::vector<const btDbvtNode*> leaves_;     // numbered in the order the walk found them
    std::vector<std::uint32_t>     starts_;     // each bucket's first entry (one more at the end)
    std::vector<std::uint32_t>     entries_;    // leaf numbers, bucket by bucket
    std::vector<std::uint32_t>     large_;      // leaves over too many cells
    std::vector<std::uint32_t>     met_;        // per leaf, the visit that last met it
    std::vector<std::uint32_t>     fill_;       // each bucket's next free entry while filing
    std::vector<Cells>             cells_;      // each leaf's cells while filing
    std::vector<const btDbvtNode*> stack_;      // reused by the walk that collects leaves
    std::uint32_t                  buckets_ = 0;  // a power of two
    std::uint32_t                  visit_   = 0;
};

template <class Visit>
void LeafGrid::visit_near(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    const Cells cells = cells_of(lo, hi);
    if (buckets_ > 0 && cells.count >= 0 && cells.count <= kMostRayCells) {
        const std::uint32_t now = start_visit();
        for (int z = cells.z0; z <= cells.z1; ++z)
            for (int x = cells.x0; x <= cells.x1; ++x) {
                const std::uint32_t bucket = bucket_of(x, z);
                for (std::uint32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
                    const std::uint32_t leaf = entries_[k];
                    if (met_[leaf] == now) continue;
                    met_[leaf] = now;
                    visit(leaves_[leaf]);
                }
            }
    }
    for (std::uint32_t leaf : large_) visit(leaves_[leaf]);
}

}  // namespace engine
