// DrawingCanvas: the hand-off of the project's lists and the display settings. Every setter
// stores, normalises where needed, marks what depends on it stale and ends with update().

#include "canvas/drawingcanvas.h"

#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveypoint.h"
#include "model/entities/surveypointshape.h"
#include "model/entities/textdata.h"
#include "model/maps/terrain/terraincontourset.h"
#include "model/maps/terrain/terraintinsurface.h"
#include "model/lot/lot.h"
#include "canvas/stableentityindexremap.h"

#include <algorithm>

using namespace Corva;

namespace {

template <typename T>
int countOf(const QList<T>* list)
{
    return list ? static_cast<int>(list->size()) : 0;
}

template <typename T>
bool nonEmpty(const QList<T>* list)
{
    return list && !list->isEmpty();
}

} // namespace

bool DrawingCanvas::hasRenderableData() const
{
    return nonEmpty(m_lots) || nonEmpty(m_baseGeometries) || nonEmpty(m_surveyPoints)
           || nonEmpty(m_polylines) || nonEmpty(m_projectTexts) || nonEmpty(m_projectDimensions)
           || nonEmpty(m_supportPointCallouts)
           || (m_terrainTin && !m_terrainTin->vertices.isEmpty() && !m_terrainTin->triangles.isEmpty())
           || (m_terrainContours && !m_terrainContours->lines.isEmpty());
}

void DrawingCanvas::refreshRenderableData()
{
    const bool before = m_renderableData;
    m_renderableData = hasRenderableData();
    if (!before && m_renderableData)
        computeViewExtents();
}

void DrawingCanvas::setLots(const QList<Lot>* lots, int activeIndex)
{
    m_lots = lots;
    invalidateLotSpatialCache();
    invalidateSharedVertexLabelCache();
    m_panAdmissibilityKnown = false;
    refreshRenderableData();
    m_selection.lotsHandedOver(countOf(lots), activeIndex);
    update();
}

void DrawingCanvas::setBaseGeometries(const QList<LineData>* lines)
{
    m_hasRoadCrossSections = false;
    if (lines) {
        m_hasRoadCrossSections = std::any_of(lines->cbegin(), lines->cend(), [](const LineData& l) {
            return l.source_type.compare(QLatin1String("road_cross_section"), Qt::CaseInsensitive) == 0;
        });
    }
    const bool remapped = syncBaseGeometryIndexReferences(lines);
    invalidateBaseGeometryRenderCache();
    ++m_geometryRevision;
    m_panAdmissibilityKnown = false;
    refreshRenderableData();
    m_selection.baseGeometriesHandedOver(countOf(lines), remapped);
    update();
}

void DrawingCanvas::setPolylines(const QList<PolylineData>* polylines)
{
    m_polylines = polylines;
    invalidatePolylineRenderCache();
    m_polylinePickIndex.markDirty();
    refreshRenderableData();
    m_selection.polylinesHandedOver(countOf(polylines));
    update();
}

void DrawingCanvas::setProjectTexts(const QList<TextData>* texts)
{
    m_projectTexts = texts;
    m_projectTextLayer.setTexts(texts);
    refreshRenderableData();
    m_selection.projectTextsHandedOver(countOf(texts));
    update();
}

void DrawingCanvas::setProjectDimensions(const QList<DimensionData>* dimensions)
{
    m_projectDimensions = dimensions;
    ++m_geometryRevision;
    refreshRenderableData();
    m_selection.dimensionsHandedOver(countOf(dimensions));
    update();
}

void DrawingCanvas::setSurveyPoints(const QList<SurveyPoint>* points)
{
    m_surveyPoints = points;
    m_surveyGroupsDirty = true;
    refreshRenderableData();
    m_selection.surveyPointsHandedOver(countOf(points));
    update();
}

void DrawingCanvas::setSupportPointCallouts(const QList<SupportPointCallout>* callouts)
{
    m_supportPointCallouts = callouts;
    refreshRenderableData();
    m_selection.supportPointCalloutsHandedOver(countOf(callouts));
    update();
}

void DrawingCanvas::setDxfTexts(const QList<DxfBridge::DxfText>* texts)
{
    m_dxfTexts = texts;
    m_dxfTextLayer.setTexts(texts);
    update();
}

void DrawingCanvas::setTerrainContours(const TerrainContourSet* contours)
{
    m_terrainContours = contours;
    invalidateTerrainContourRenderCache();
    invalidateSceneImage();
    refreshRenderableData();
    update();
}

void DrawingCanvas::setTerrainTinSurface(const TerrainTinSurface* tin)
{
    m_terrainTin = tin;
    invalidateSceneImage();
    refreshRenderableData();
    update();
}

void DrawingCanvas::setDimensionDefaultPrototype(const DimensionData& prototype)
{
    m_dimensionDefaultPrototype = std::make_unique<DimensionData>(prototype);
    update();
}

const DimensionData& DrawingCanvas::dimensionDefaultPrototype() const
{
    static const DimensionData none;
    return m_dimensionDefaultPrototype ? *m_dimensionDefaultPrototype : none;
}

void DrawingCanvas::setActiveLotIndex(int index)
{
    const bool changed = CanvasSelectionState::setActive(m_selection.lots, index, countOf(m_lots));
    invalidateLotFocusCache();
    update();
    if (changed)
        emit selectionChanged();
}

void DrawingCanvas::setActiveBaseGeometryIndex(int index)
{
    // The list may have changed in place since it was handed over.
    syncBaseGeometryIndexReferences(m_baseGeometries);
    const bool changed = CanvasSelectionState::setActive(m_selection.baseGeometries, index,
                                                         countOf(m_baseGeometries));
    update();
    if (changed)
        emit selectionChanged();
}

void DrawingCanvas::setActivePolylineIndex(int index)
{
    // Range-checked like every other kind: an index past the list would be read by the passes.
    const bool changed = CanvasSelectionState::setActive(m_selection.polylines, index,
                                                         countOf(m_polylines));
    update();
    if (changed)
        emit selectionChanged();
}

void DrawingCanvas::setActiveProjectTextIndex(int index)
{
    m_selection.projectTexts.active = rangeCheckedIndex(index, countOf(m_projectTexts));
    update();
}

void DrawingCanvas::setActiveDimensionIndex(int index)
{
    const bool changed = CanvasSelectionState::setActive(m_selection.dimensions, index,
                                                         countOf(m_projectDimensions));
    update();
    if (changed)
        emit selectionChanged();
}

void DrawingCanvas::setSelectedLotIndices(const QList<int>& indices)
{
    QSet<int> set(indices.cbegin(), indices.cend());
    pruneIndexSet(set, countOf(m_lots));
    if (set == m_selection.lots.selected)
        return;
    m_selection.lots.selected = set;
    invalidateLotFocusCache();
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

bool DrawingCanvas::syncBaseGeometryIndexReferences(const QList<LineData>* lines)
{
    QList<QString> keys;
    if (lines) {
        keys.reserve(lines->size());
        for (const LineData& l : *lines)
            keys.append(l.id);
    }
    bool remapped = false;
    bool due = false;
    const bool samePointer = lines == m_baseGeometries;
    if (m_baseGeometryKeysValid && !(samePointer && keys == m_baseGeometryKeys)) {
        const QList<int> mapping = samePointer ? stableEntityIndexRemap(m_baseGeometryKeys, keys)
                                               : QList<int>(m_baseGeometryKeys.size(), -1);
        bool identity = true;
        for (int i = 0; i < mapping.size() && identity; ++i)
            identity = mapping[i] == i;
        if (!mapping.isEmpty() && !identity) {
            auto map = [&mapping](int x) { return x >= 0 && x < mapping.size() ? mapping[x] : -1; };
            KindSelection& kind = m_selection.baseGeometries;
            QSet<int> selected;
            for (int i : std::as_const(kind.selected)) {
                const int m = map(i);
                if (m >= 0)
                    selected.insert(m);
            }
            const int active = map(kind.active);
            due = selected != kind.selected || active != kind.active;
            kind.selected = selected;
            kind.active = active;
            remapped = true;
        }
    }
    m_baseGeometryKeys = keys;
    m_baseGeometryKeysValid = true;
    m_baseGeometries = lines;
    if (remapped) {
        invalidateBaseGeometryRenderCache();
        ++m_geometryRevision;
        m_panAdmissibilityKnown = false;
    }
    if (due)
        emit selectionChanged();
    return remapped;
}

void DrawingCanvas::setSelectedSurveyPointIndices(const QList<int>& indices)
{
    // Pruned against the current list at once: an index past the list would otherwise be read by
    // the point pass and the inspector until the next hand-over.
    QSet<int> set(indices.cbegin(), indices.cend());
    pruneIndexSet(set, countOf(m_surveyPoints));
    m_selection.surveyPoints = set;
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

// --- Display settings -------------------------------------------------------------------

#define CANVAS_PLAIN_SETTER(Name, Type, Field)                                                 \
    void DrawingCanvas::Name(Type v)                                                           \
    {                                                                                          \
        Field = v;                                                                             \
        update();                                                                              \
    }

CANVAS_PLAIN_SETTER(setShowVertexLabels, bool, m_labels.showVertexLabels)
CANVAS_PLAIN_SETTER(setVertexTextHeight, double, m_labels.vertexTextHeight)
CANVAS_PLAIN_SETTER(setVertexLabelDistance, double, m_labels.vertexLabelDistance)
CANVAS_PLAIN_SETTER(setVertexCircleRadius, double, m_labels.vertexCircleRadius)
CANVAS_PLAIN_SETTER(setShowSegmentLabels, bool, m_labels.showSegmentLabels)
CANVAS_PLAIN_SETTER(setSegmentTextHeight, double, m_labels.segmentTextHeight)
CANVAS_PLAIN_SETTER(setSegmentLabelsOutside, bool, m_labels.segmentLabelsOutside)
CANVAS_PLAIN_SETTER(setUseDirectrices, bool, m_labels.useDirectrices)
CANVAS_PLAIN_SETTER(setDirectricesThreshold, double, m_labels.directricesThreshold)
CANVAS_PLAIN_SETTER(setDirectrixLength, double, m_labels.directrixLength)
CANVAS_PLAIN_SETTER(setShowBearingLabels, bool, m_labels.showBearingLabels)
CANVAS_PLAIN_SETTER(setBearingTextHeight, double, m_labels.bearingTextHeight)
CANVAS_PLAIN_SETTER(setBearingLabelDistance, double, m_labels.bearingLabelDistance)
CANVAS_PLAIN_SETTER(setShowAngleLabels, bool, m_labels.showAngleLabels)
CANVAS_PLAIN_SETTER(setAngleTextHeight, double, m_labels.angleTextHeight)
CANVAS_PLAIN_SETTER(setShowPropietario, bool, m_labels.showPropietario)
CANVAS_PLAIN_SETTER(setShowLotName, bool, m_labels.showLotName)
CANVAS_PLAIN_SETTER(setShowLotArea, bool, m_labels.showLotArea)
CANVAS_PLAIN_SETTER(setShowPerimeter, bool, m_labels.showPerimeter)
CANVAS_PLAIN_SETTER(setCentralLabelsOutside, bool, m_labels.centralLabelsOutside)
CANVAS_PLAIN_SETTER(setOwnerLabelSingular, const QString&, m_labels.ownerLabelSingular)
CANVAS_PLAIN_SETTER(setOwnerLabelPlural, const QString&, m_labels.ownerLabelPlural)
CANVAS_PLAIN_SETTER(setAreaPrefix, const QString&, m_labels.areaPrefix)
CANVAS_PLAIN_SETTER(setPerimeterPrefix, const QString&, m_labels.perimeterPrefix)
CANVAS_PLAIN_SETTER(setShowCentroid, bool, m_labels.showCentroid)
CANVAS_PLAIN_SETTER(setShowSurveyPointLabels, bool, m_points.showLabels)
CANVAS_PLAIN_SETTER(setLotPoligonoColor, const QColor&, m_colors.poligono)
CANVAS_PLAIN_SETTER(setLotCirculosColor, const QColor&, m_colors.circulos)
CANVAS_PLAIN_SETTER(setLotVerticesColor, const QColor&, m_colors.vertices)
CANVAS_PLAIN_SETTER(setLotDistanciasColor, const QColor&, m_colors.distancias)
CANVAS_PLAIN_SETTER(setLotRumbosColor, const QColor&, m_colors.rumbos)
CANVAS_PLAIN_SETTER(setLotAngulosColor, const QColor&, m_colors.angulos)
CANVAS_PLAIN_SETTER(setLotEtiquetasColor, const QColor&, m_colors.etiquetas)
CANVAS_PLAIN_SETTER(setLotPropietarioColor, const QColor&, m_colors.propietario)
CANVAS_PLAIN_SETTER(setLotNombreLoteColor, const QColor&, m_colors.nombreLote)
CANVAS_PLAIN_SETTER(setLotAreaColor, const QColor&, m_colors.area)
CANVAS_PLAIN_SETTER(setLotPerimetroColor, const QColor&, m_colors.perimetro)
CANVAS_PLAIN_SETTER(setLotContextoColor, const QColor&, m_colors.contexto)
CANVAS_PLAIN_SETTER(setLotGrillaColor, const QColor&, m_colors.grilla)
CANVAS_PLAIN_SETTER(setLotManzanaColor, const QColor&, m_colors.manzana)

#undef CANVAS_PLAIN_SETTER

void DrawingCanvas::setSegmentLabelDistance(double v)
{
    m_labels.segmentLabelDistance = atLeastOrFloor(v, 0.0);
    update();
}

void DrawingCanvas::setAngleArcRadius(double v)
{
    m_labels.angleArcRadius = atLeastOrFloor(v, 0.0);
    update();
}

void DrawingCanvas::setAngleArrowSize(double v)
{
    m_labels.angleArrowSize = atLeastOrFloor(v, 0.0);
    update();
}

void DrawingCanvas::setAngleLeaderLength(double v)
{
    m_labels.angleLeaderLength = atLeastOrFloor(v, 0.0);
    update();
}

void DrawingCanvas::setAngleLeader(bool v)
{
    if (m_labels.angleLeader == v)
        return;
    m_labels.angleLeader = v;
    update();
}

void DrawingCanvas::setOwnerTextHeight(double v)
{
    m_labels.ownerTextHeight = normalizeCentralTextHeight(v);
    update();
}

void DrawingCanvas::setNameTextHeight(double v)
{
    m_labels.nameTextHeight = normalizeCentralTextHeight(v);
    update();
}

void DrawingCanvas::setAreaPerimeterTextHeight(double v)
{
    m_labels.areaPerimeterTextHeight = normalizeCentralTextHeight(v);
    update();
}

void DrawingCanvas::setCentralCalloutStyle(const QString& id)
{
    m_labels.centralCalloutStyle = centralCalloutStyleFromId(id);
    update();
}

void DrawingCanvas::setCentralCalloutGapFactor(double v)
{
    m_labels.centralCalloutGapFactor = normalizeCalloutFactor(v, 0.2, 50.0, 3.0);
    update();
}

void DrawingCanvas::setCentralCalloutArrowFactor(double v)
{
    m_labels.centralCalloutArrowFactor = normalizeCalloutFactor(v, 0.05, 10.0, 0.7);
    update();
}

void DrawingCanvas::setLotLabelRotation(double degrees)
{
    m_labels.lotLabelRotation = normalizeLotLabelRotation(degrees);
    update();
}

void DrawingCanvas::setCentroidSize(double v)
{
    m_labels.centroidSize = atLeastOrFloor(v, 0.1);
    update();
}

void DrawingCanvas::setCentroidShape(const QString& v)
{
    m_labels.centroidShape = v.trimmed().toLower();
    update();
}

void DrawingCanvas::setCentroidTextHeight(double v)
{
    m_labels.centroidTextHeight = atLeastOrFloor(v, 0.1);
    update();
}

void DrawingCanvas::setManzanaTextHeight(double v)
{
    m_labels.manzanaTextHeight = atLeastOrFloor(v, 0.1);
    update();
}

void DrawingCanvas::setManzanaPrefix(const QString& v)
{
    m_labels.manzanaPrefix = v.trimmed();
    update();
}

void DrawingCanvas::setShowSurveyPoints(bool v)
{
    // A change would also mark the snap index dirty (canvas input).
    m_points.showPoints = v;
    update();
}

void DrawingCanvas::setColorPointsByAttribute(bool v)
{
    m_points.colorByAttribute = v;
    update();
}

void DrawingCanvas::setSurveyPointTextHeight(double v)
{
    m_points.textHeight = atLeastOrFloor(v, 0.01);
    update();
}

void DrawingCanvas::setSurveyPointRadius(double v)
{
    m_points.radius = atLeastOrFloor(v, 0.1);
    invalidateBaseGeometryRenderCache(); // point symbols grow the bounds by this radius
    update();
}

void DrawingCanvas::setSurveyPointShape(const QString& v)
{
    m_points.shape = normalizeSurveyPointShapeId(v);
    update();
}

void DrawingCanvas::setSurveyPointLabelType(const QString& v)
{
    m_points.labelType = normalizeSurveyPointLabelType(v);
    update();
}

void DrawingCanvas::setSurveyPointBaseColor(const QColor& c)
{
    m_points.baseColor = normalizeSurveyPointBaseColor(c);
    update();
}

QColor DrawingCanvas::surveyPointThemeColor() const
{
    return m_theme == Dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor DrawingCanvas::surveyPointBaseColor() const
{
    return m_points.baseColor.isValid() ? m_points.baseColor : surveyPointThemeColor();
}

void DrawingCanvas::setLineweightDisplayEnabled(bool v)
{
    if (m_toggles.lineweightDisplay == v)
        return;
    m_toggles.lineweightDisplay = v;
    update();
}

void DrawingCanvas::setLotFocusModeEnabled(bool v)
{
    if (m_toggles.lotFocusMode == v)
        return;
    m_toggles.lotFocusMode = v;
    invalidateLotFocusCache();
    invalidateSceneImage();
    update();
}

void DrawingCanvas::setZoomHairlineModeEnabled(bool v)
{
    if (m_toggles.zoomHairlineMode == v)
        return;
    m_toggles.zoomHairlineMode = v;
    if (!v) {
        m_wheelZoomActive = false;
        m_cacheKey.builtDuringWheelZoom = false;
    }
    update();
}

void DrawingCanvas::setOrthoModeEnabled(bool v)
{
    if (m_toggles.orthoMode == v)
        return;
    m_toggles.orthoMode = v;
    update();
}
