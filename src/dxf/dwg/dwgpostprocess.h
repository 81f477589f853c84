#pragma once

#include "dxf/dwg/dwgobjects.h"

#include <algorithm>
#include <set>

namespace Corva {

// Plane map x' = m00·x + m01·y + tx, y' = m10·x + m11·y + ty.
struct DwgAffine2D
{
    double m00 = 1.0;
    double m01 = 0.0;
    double m10 = 0.0;
    double m11 = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    double det() const { return m00 * m11 - m10 * m01; }
    bool isSimilarity() const;
    void map(double& x, double& y) const;
};

// Maps a bulged vertex list in place; bulged segments become chords of at most 5 degrees first
// when the map is not a similarity.
void dwgTransformVertices(std::vector<Vertex2D>& vertices, bool closed, const DwgAffine2D& m);

// Drops records whose paper-space flag is set, keeping the order of the rest.
template <typename T>
void removePaperSpaceEntities(std::vector<T>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.paperSpace; }), list.end());
}

template <typename T>
void removeBlockDefEntities(std::vector<T>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.blockOwned; }), list.end());
}

void dwgEmitPolylines3D(DwgBlockData& blockData, std::vector<LWPolyline>& out);
void dwgApplyOcsToWcs(std::vector<LWPolyline>& polylines, std::vector<CircleEntity>& circles,
                      std::vector<ArcEntity>& arcs, std::vector<TextEntity>& texts,
                      std::vector<HatchEntity>& hatches, std::vector<EllipseEntity>& ellipses);

// Flattens model-space block references (INSERT and DIMENSION) into copies of their blocks'
// members in world coordinates. A block already on the current expansion path is not entered
// again (a self-insert or a cycle expands once), nesting stops at depth 12, and the copies made
// are bounded by `maxEmitted`, so forged drawings cannot multiply the output.
class DwgBlockExpander
{
public:
    DwgBlockExpander(DwgDrawingLists& lists, std::vector<LWPolyline>& polylines, uint64_t maxEmitted);
    void run();
    uint64_t emitted() const { return m_emitted; }
    bool budgetReached() const { return m_budgetReached; }

private:
    struct Inheritance
    {
        uint64_t layerHandle = 0;
        int32_t colorIndex = 256;
        bool hasTrueColor = false;
        int32_t trueColor = 0;
        int32_t lineweight = -1;
    };
    void expandInsert(const InsertEntity& ref, const DwgAffine2D& parent, const Inheritance& inh, int depth);
    bool canEmit();
    void inherit(DwgEntityCommon& e, const Inheritance& inh) const;
    bool namesLayerZero(uint64_t layerHandle) const;

    DwgDrawingLists& m_lists;
    std::vector<LWPolyline>& m_polylines;
    uint64_t m_maxEmitted;
    uint64_t m_emitted = 0;
    bool m_budgetReached = false;
    std::set<uint64_t> m_path;
    std::map<uint64_t, std::vector<size_t>> m_lw, m_lines, m_circles, m_arcs, m_ellipses, m_texts, m_mtexts,
        m_points, m_splines, m_hatches, m_inserts, m_attributes;
};

// Finishes a walked drawing in plan view, in this order: 2D polyline vertices join their owners
// by handle, paper-space records are dropped, 3D polylines become planar polylines, object
// coordinates become world coordinates, block references are expanded, block-definition records
// are removed and layer, linetype and text-style names are filled from their handles.
void finishDwgDrawing(DwgDrawingLists& lists, std::vector<LWPolyline>& result, const DwgReadLimits& limits = {});

} // namespace Corva
