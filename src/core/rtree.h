#pragma once

// The program's one R-tree: ids with axis-aligned boxes, searched by box. Guttman's R-tree
// with quadratic split; removal condenses the tree and re-inserts the branches of nodes that
// fell below the minimum at their own level.
//
// Boxes are closed: a search finds every entry whose box meets the query box, shared
// boundaries included, and degenerate boxes (points, horizontal or vertical segments) are
// fine. A box with a non-finite coordinate has no place in the tree (it would poison the
// covering boxes of every node above it): it is kept in a side list, counted by size(), found
// again by remove(), and never returned by a search.
//
// Ids need not be unique to insert, but remove() takes out one entry with the given id whose
// box meets the given box. Not thread-safe for writers; const searches may run concurrently.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corva {

template <class DataType, class ElemType, int NumDims, class ElemTypeReal = ElemType,
          int MaxNodes = 8, int MinNodes = MaxNodes / 2>
class RTree
{
    static_assert(NumDims >= 1, "an R-tree needs at least one dimension");
    static_assert(MinNodes >= 1 && MinNodes <= MaxNodes / 2,
                  "the minimum fill must be at most half the maximum");

public:
    struct Rect
    {
        ElemType min[NumDims];
        ElemType max[NumDims];
    };

    RTree() : m_root(new Node{}) {}
    ~RTree() { RemoveAllRec(m_root); }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;
    RTree(RTree&& other) noexcept
        : m_root(std::exchange(other.m_root, new Node{})),
          m_count(std::exchange(other.m_count, 0)),
          m_nonFinite(std::move(other.m_nonFinite))
    {
        other.m_nonFinite.clear();
    }
    RTree& operator=(RTree&& other) noexcept
    {
        if (this != &other) {
            std::swap(m_root, other.m_root);
            std::swap(m_count, other.m_count);
            std::swap(m_nonFinite, other.m_nonFinite);
            other.RemoveAll();
        }
        return *this;
    }

    void Insert(const ElemType min[NumDims], const ElemType max[NumDims], const DataType& id)
    {
        Branch branch;
        for (int d = 0; d < NumDims; ++d) {
            branch.rect.min[d] = min[d];
            branch.rect.max[d] = max[d];
        }
        branch.data = id;
        if (!finite(branch.rect)) {
            m_nonFinite.push_back(branch);
            return;
        }
        InsertRect(branch, &m_root, 0);
        ++m_count;
    }

    // Takes out one entry with this id whose box meets the given box; false when none does.
    bool Remove(const ElemType min[NumDims], const ElemType max[NumDims], const DataType& id)
    {
        Rect rect;
        for (int d = 0; d < NumDims; ++d) {
            rect.min[d] = min[d];
            rect.max[d] = max[d];
        }
        if (!finite(rect)) {
            for (auto it = m_nonFinite.begin(); it != m_nonFinite.end(); ++it) {
                if (it->data == id) {
                    m_nonFinite.erase(it);
                    return true;
                }
            }
            return false;
        }
        std::vector<Node*> orphans;
        if (!RemoveRectRec(rect, id, m_root, orphans))
            return false;
        --m_count;
        // Branches of nodes that fell below the minimum go back in at the level they held.
        for (Node* orphan : orphans) {
            for (int i = 0; i < orphan->count; ++i)
                InsertRect(orphan->branch[i], &m_root, orphan->level);
            delete orphan;
        }
        // A root with a single child is replaced by that child.
        while (m_root->level > 0 && m_root->count == 1) {
            Node* old = m_root;
            m_root = old->branch[0].child;
            delete old;
        }
        return true;
    }

    // Calls `callback(id)` for every entry whose box meets the query box, in the tree's walk
    // order, until the callback returns false. Returns the number of entries reported.
    template <class Callback>
    int Search(const ElemType min[NumDims], const ElemType max[NumDims], Callback&& callback) const
    {
        Rect rect;
        for (int d = 0; d < NumDims; ++d) {
            rect.min[d] = min[d];
            rect.max[d] = max[d];
        }
        int found = 0;
        if (finite(rect))
            Search(m_root, rect, found, callback);
        return found;
    }

    void RemoveAll()
    {
        RemoveAllRec(m_root);
        m_root = new Node{};
        m_count = 0;
        m_nonFinite.clear();
    }

    // Entries in the tree plus those kept aside for non-finite boxes.
    int size() const { return m_count + int(m_nonFinite.size()); }
    int nonFiniteCount() const { return int(m_nonFinite.size()); }

    // Structural check for tests: every node within its fill bounds (the root excepted), every
    // branch box covering its child, every leaf at level 0 and the entry count right.
    bool isValid() const
    {
        int entries = 0;
        return valid(m_root, true, entries) && entries == m_count;
    }

private:
    struct Node;
    struct Branch
    {
        Rect rect{};
        Node* child = nullptr;  // inner nodes
        DataType data{};        // leaves
    };
    struct Node
    {
        int count = 0;
        int level = 0;  // 0 for leaves
        Branch branch[MaxNodes];
    };

    static bool finite(const Rect& rect)
    {
        if constexpr (std::is_floating_point_v<ElemType>) {
            for (int d = 0; d < NumDims; ++d) {
                if (!std::isfinite(rect.min[d]) || !std::isfinite(rect.max[d]))
                    return false;
            }
        }
        return true;
    }

    static bool overlap(const Rect& a, const Rect& b)
    {
        for (int d = 0; d < NumDims; ++d) {
            if (a.min[d] > b.max[d] || b.min[d] > a.max[d])
                return false;
        }
        return true;
    }

    static Rect combine(const Rect& a, const Rect& b)
    {
        Rect r;
        for (int d = 0; d < NumDims; ++d) {
            r.min[d] = std::min(a.min[d], b.min[d]);
            r.max[d] = std::max(a.max[d], b.max[d]);
        }
        return r;
    }

    // Plain volume; degenerate boxes have none, which the split's tie-breaks handle.
    static ElemTypeReal volume(const Rect& r)
    {
        ElemTypeReal v = 1;
        for (int d = 0; d < NumDims; ++d)
            v *= ElemTypeReal(r.max[d]) - ElemTypeReal(r.min[d]);
        return v;
    }

    static Rect cover(const Node* node)
    {
        Rect r = node->branch[0].rect;
        for (int i = 1; i < node->count; ++i)
            r = combine(r, node->branch[i].rect);
        return r;
    }

    // The child whose box grows least to take `rect`; the smaller box on a tie.
    static int PickBranch(const Rect& rect, const Node* node)
    {
        int best = 0;
        ElemTypeReal bestGrowth = std::numeric_limits<ElemTypeReal>::max();
        ElemTypeReal bestVolume = std::numeric_limits<ElemTypeReal>::max();
        for (int i = 0; i < node->count; ++i) {
            const ElemTypeReal v = volume(node->branch[i].rect);
            const ElemTypeReal growth = volume(combine(rect, node->branch[i].rect)) - v;
            if (growth < bestGrowth || (growth == bestGrowth && v < bestVolume)) {
                best = i;
                bestGrowth = growth;
                bestVolume = v;
            }
        }
        return best;
    }

    // Adds the branch to the node; when the node is full it splits, the second half going to
    // *newNode, and the answer is true.
    bool AddBranch(const Branch& branch, Node* node, Node** newNode)
    {
        if (node->count < MaxNodes) {
            node->branch[node->count++] = branch;
            return false;
        }
        SplitNode(node, branch, newNode);
        return true;
    }

    // Quadratic split of the node's branches plus one more into the node and a new sibling.
    void SplitNode(Node* node, const Branch& extra, Node** newNode)
    {
        constexpr int total = MaxNodes + 1;
        Branch all[total];
        for (int i = 0; i < MaxNodes; ++i)
            all[i] = node->branch[i];
        all[MaxNodes] = extra;
        int group[total];
        std::fill(group, group + total, -1);

        // Seeds: the pair that would waste the most volume together.
        int seedA = 0;
        int seedB = 1;
        ElemTypeReal worst = std::numeric_limits<ElemTypeReal>::lowest();
        for (int i = 0; i < total - 1; ++i) {
            for (int j = i + 1; j < total; ++j) {
                const ElemTypeReal waste = volume(combine(all[i].rect, all[j].rect))
                                         - volume(all[i].rect) - volume(all[j].rect);
                if (waste > worst) {
                    worst = waste;
                    seedA = i;
                    seedB = j;
                }
            }
        }
        Rect cover[2] = {all[seedA].rect, all[seedB].rect};
        int count[2] = {1, 1};
        group[seedA] = 0;
        group[seedB] = 1;
        int left = total - 2;
        while (left > 0) {
            // When one group needs every remaining branch to reach the minimum, it gets them.
            if (count[0] + left == MinNodes || count[1] + left == MinNodes) {
                const int g = count[0] + left == MinNodes ? 0 : 1;
                for (int i = 0; i < total; ++i) {
                    if (group[i] < 0) {
                        group[i] = g;
                        cover[g] = combine(cover[g], all[i].rect);
                        ++count[g];
                    }
                }
                break;
            }
            // Next: the branch with the strongest preference for one group.
            int next = -1;
            ElemTypeReal bestDiff = -1;
            ElemTypeReal growth0 = 0;
            ElemTypeReal growth1 = 0;
            for (int i = 0; i < total; ++i) {
                if (group[i] >= 0)
                    continue;
                const ElemTypeReal g0 = volume(combine(cover[0], all[i].rect)) - volume(cover[0]);
                const ElemTypeReal g1 = volume(combine(cover[1], all[i].rect)) - volume(cover[1]);
                const ElemTypeReal diff = g0 > g1 ? g0 - g1 : g1 - g0;
                if (next < 0 || diff > bestDiff) {
                    next = i;
                    bestDiff = diff;
                    growth0 = g0;
                    growth1 = g1;
                }
            }
            int g;
            if (growth0 != growth1)
                g = growth0 < growth1 ? 0 : 1;
            else if (volume(cover[0]) != volume(cover[1]))
                g = volume(cover[0]) < volume(cover[1]) ? 0 : 1;
            else
                g = count[0] <= count[1] ? 0 : 1;
            group[next] = g;
            cover[g] = combine(cover[g], all[next].rect);
            ++count[g];
            --left;
        }

        Node* sibling = new Node{};
        sibling->level = node->level;
        node->count = 0;
        for (int i = 0; i < total; ++i) {
            Node* target = group[i] == 0 ? node : sibling;
            target->branch[target->count++] = all[i];
        }
        *newNode = sibling;
    }

    bool InsertRectRec(const Branch& branch, Node* node, Node** newNode, int level)
    {
        if (node->level > level) {
            const int i = PickBranch(branch.rect, node);
            Node* split = nullptr;
            if (!InsertRectRec(branch, node->branch[i].child, &split, level)) {
                node->branch[i].rect = combine(branch.rect, node->branch[i].rect);
                return false;
            }
            node->branch[i].rect = cover(node->branch[i].child);
            Branch added;
            added.child = split;
            added.rect = cover(split);
            return AddBranch(added, node, newNode);
        }
        return AddBranch(branch, node, newNode);
    }

    // Inserts the branch at `level` (0 for entries; a node's level for re-inserted branches),
    // growing a new root when the old one splits.
    void InsertRect(const Branch& branch, Node** root, int level)
    {
        Node* split = nullptr;
        if (!InsertRectRec(branch, *root, &split, level))
            return;
        Node* newRoot = new Node{};
        newRoot->level = (*root)->level + 1;
        Branch first;
        first.child = *root;
        first.rect = cover(*root);
        Branch second;
        second.child = split;
        second.rect = cover(split);
        newRoot->branch[0] = first;
        newRoot->branch[1] = second;
        newRoot->count = 2;
        *root = newRoot;
    }

    static void disconnect(Node* node, int i)
    {
        node->branch[i] = node->branch[node->count - 1];
        --node->count;
    }

    // True when the entry was found and taken out; nodes left under-full are moved to `orphans`.
    bool RemoveRectRec(const Rect& rect, const DataType& id, Node* node, std::vector<Node*>& orphans)
    {
        if (node->level > 0) {
            for (int i = 0; i < node->count; ++i) {
                if (!overlap(rect, node->branch[i].rect))
                    continue;
                Node* child = node->branch[i].child;
                if (!RemoveRectRec(rect, id, child, orphans))
                    continue;
                if (child->count >= MinNodes) {
                    node->branch[i].rect = cover(child);
                } else {
                    orphans.push_back(child);
                    disconnect(node, i);
                }
                return true;
            }
            return false;
        }
        for (int i = 0; i < node->count; ++i) {
            if (node->branch[i].data == id && overlap(rect, node->branch[i].rect)) {
                disconnect(node, i);
                return true;
            }
        }
        return false;
    }

    template <class Callback>
    static bool Search(const Node* node, const Rect& rect, int& found, Callback& callback)
    {
        for (int i = 0; i < node->count; ++i) {
            if (!overlap(rect, node->branch[i].rect))
                continue;
            if (node->level > 0) {
                if (!Search(node->branch[i].child, rect, found, callback))
                    return false;
            } else {
                ++found;
                if (!callback(node->branch[i].data))
                    return false;
            }
        }
        return true;
    }

    static void RemoveAllRec(Node* node)
    {
        if (!node)
            return;
        if (node->level > 0) {
            for (int i = 0; i < node->count; ++i)
                RemoveAllRec(node->branch[i].child);
        }
        delete node;
    }

    static bool valid(const Node* node, bool isRoot, int& entries)
    {
        if (node->count > MaxNodes || (!isRoot && node->count < MinNodes))
            return false;
        if (node->level == 0) {
            entries += node->count;
            return true;
        }
        if (isRoot && node->count < 2)
            return false;
        for (int i = 0; i < node->count; ++i) {
            const Node* child = node->branch[i].child;
            if (!child || child->level != node->level - 1 || child->count == 0)
                return false;
            const Rect c = cover(child);
            const Rect& r = node->branch[i].rect;
            for (int d = 0; d < NumDims; ++d) {
                if (r.min[d] > c.min[d] || r.max[d] < c.max[d])
                    return false;
            }
            if (!valid(child, false, entries))
                return false;
        }
        return true;
    }

    Node* m_root;
    int m_count = 0;
    std::vector<Branch> m_nonFinite;
};

} // namespace Corva
