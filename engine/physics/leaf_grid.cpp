/*
 * Files the leaves of the broadphase's trees into a hashed grid of ground cells, so that a short
 * ray looks at a few buckets instead of walking the trees. rebuild() collects the leaves, sizes
 * the table and files each leaf's number under the cells its box covers, packed bucket by bucket
 * in one array; boxes over too many cells go to large_. visit_near() then reads the buckets of a
 * box's cells and uses the visit number to meet a filed leaf once. The grid keeps raw node
 * pointers, so they last only as long as the trees stay unchanged.
 */
#include "engine/physics/leaf_grid.h"

#include <algorithm>

namespace engine {

namespace {

// Cells further out than this are not filed (a box reaching them is large or long).
constexpr btScalar kFiledReach = 1e6f;

// The cell along one axis; `at` lies within the filed reach, so the index fits an int.
int cell_index(btScalar at) {
    const btScalar scaled = at * (btScalar(1) / LeafGrid::kCell);
    const int      toward_zero = int(scaled);
    // Conversion to int drops the fraction towards zero, so a negative fraction needs one less: -5
    // m scales to about -0.42, truncates to 0 and lands in cell -1, while 5 m stays in cell 0.
    return toward_zero - (scaled < btScalar(toward_zero));
}

}  // namespace

LeafGrid::Cells LeafGrid::cells_of(const btVector3& lo, const btVector3& hi) {
    Cells cells;
    // Written as a negated "all inside", so a NaN bound also fails and leaves count at -1.
    if (!(lo.x() > -kFiledReach && lo.z() > -kFiledReach && hi.x() < kFiledReach && hi.z() < kFiledReach)) return cells;
    cells.x0 = cell_index(lo.x());
    cells.z0 = cell_index(lo.z());
    cells.x1 = cell_index(hi.x());
    cells.z1 = cell_index(hi.z());
    cells.count = (long long)(cells.x1 - cells.x0 + 1) * (cells.z1 - cells.z0 + 1);
    return cells;
}

bool LeafGrid::is_small(const btVector3& lo, const btVector3& hi) const {
    const long long count = cells_of(lo, hi).count;
    return count >= 0 && count <= kMostRayCells;
}

std::uint32_t LeafGrid::bucket_of(int x, int z) const {
    // The mask works because buckets_ is a power of two. Different cells may share a bucket, so a
    // visit can meet leaves of other cells.
    return ((std::uint32_t(x) * 73856093u) ^ (std::uint32_t(z) * 19349663u)) & (buckets_ - 1);
}

std::uint32_t LeafGrid::start_visit() {
    if (++visit_ == 0) {  // the count wrapped: forget every earlier visit
        std::fill(met_.begin(), met_.end(), 0u);
        visit_ = 1;
    }
    return visit_;
}

void LeafGrid::collect_leaves(const btDbvt& tree) {
    if (!tree.m_root) return;
    stack_.assign(1, tree.m_root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (node->isleaf()) {
            leaves_.push_back(node);
            continue;
        }
        stack_.push_back(node->childs[1]);
        stack_.push_back(node->childs[0]);
    }
}

void LeafGrid::rebuild(const btDbvt* trees, int count) {
    leaves_.clear();
    large_.clear();
    for (int t = 0; t < count; ++t) collect_leaves(trees[t]);
    // At least twice as many buckets as leaves keeps them short: 100 leaves give 256.
    buckets_ = 64;
    while (buckets_ < 2 * leaves_.size()) buckets_ *= 2;
    // Count each bucket's entries, turn the counts into starts, then file.
    starts_.assign(buckets_ + 1, 0);
    cells_.resize(leaves_.size());
    for (std::uint32_t leaf = 0; leaf < leaves_.size(); ++leaf) {
        const Cells& cells = cells_[leaf] = cells_of(leaves_[leaf]->volume.Mins(), leaves_[leaf]->volume.Maxs());
        if (cells.count < 0 || cells.count > kMostLeafCells) {
            // The mark makes the filing pass below skip this leaf.
            cells_[leaf].count = -1;
            large_.push_back(leaf);
            continue;
        }
        for (int z = cells.z0; z <= cells.z1; ++z)
            for (int x = cells.x0; x <= cells.x1; ++x) ++starts_[bucket_of(x, z) + 1];
    }
    // Counts of 2, 0 and 3 become starts 0, 2, 2 and 5.
    for (std::uint32_t b = 0; b < buckets_; ++b) starts_[b + 1] += starts_[b];
    entries_.resize(starts_[buckets_]);
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t leaf = 0; leaf < leaves_.size(); ++leaf) {
        const Cells& cells = cells_[leaf];
        if (cells.count < 0) continue;
        for (int z = cells.z0; z <= cells.z1; ++z)
            for (int x = cells.x0; x <= cells.x1; ++x) entries_[fill_[bucket_of(x, z)]++] = leaf;
    }
    met_.assign(leaves_.size(), 0);
    visit_ = 0;
}

}  // namespace engine
