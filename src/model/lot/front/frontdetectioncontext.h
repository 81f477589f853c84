#pragma once

#include "core/vec3.h"
#include "core/vertex.h"
#include "model/lot/front/lotfrontnormalizationissue.h"
#include "model/lot/front/lotfrontnormalizationoptions.h"
#include "model/lot/front/lotfrontstreetprojection.h"
#include "model/lot/front/lotfrontstreettext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <utility>

namespace Corva {

class Lot;

// The analysis shared by front normalisation and street assignment: which lots take part,
// their sides, which sides touch another lot, blocks, chains of free sides along a street and
// the street evidence of each side. Used only by LotFrontNormalizer (and its tests).
namespace FrontDetection {

enum class AnalysisVertexOrder {
    Clockwise = 0, // every ring is made clockwise
    AsStored = 1,  // rings keep the lot's stored order
};

struct AnalysisLot
{
    int lotIndex = -1;
    QString displayName;
    QString manzanaToken;
    QString blockKey; // "MZ:<token>", a neighbour group's key or "AUTO_MZ:<n>"
    QList<Vertex> vertices;
};

// Side `localEdge` runs from ring vertex localEdge to the next one of the analysis ring.
struct EdgeRef
{
    int edgeId = -1;
    int lotIndex = -1;
    int localEdge = -1;
    QString lotName;
    QString manzanaToken;
    QString blockKey;
    QString startId;
    QString endId;
    Vec3 start;
    Vec3 end;
    Vec3 mid;
    Vec3 direction; // unit, plan
    Vec3 normal;    // left normal: outwards for a clockwise ring
    double length = 0.0;
    bool shared = false;
    int chainId = -1;
    bool chainHasStreetText = false;
    bool isP1P2 = false;
    bool hasNeighbourStreetText = false;
    bool firstCategoryMatch = false;
    bool projectionMatch = false;
    QString chainStreetText;
    QString neighbourStreetText;
    QString projectionStreetName;
    double projectionScore = std::numeric_limits<double>::max();
};

struct ChainInfo
{
    QList<int> edgeIds; // ascending
    QSet<int> lotsWithP1P2;
    bool hasStreetText = false;
    QString streetText;
};

// A street-name text that takes part in the searches, with what every test of it needs.
struct StreetTextInfo
{
    QString text;       // simplified
    int characters = 0; // of the trimmed text
    double h = 0.0;     // height used by the searches
    double w = 0.0;     // width of the text line
    double reach = 0.0; // largest distance from a side at which it still names it
    double rotationDeg = 0.0;
    Vec3 p0; // insertion point
    Vec3 p1; // middle of the text line
};

struct FrontDetectionContext
{
    QSet<int> selectedLots;
    QHash<int, AnalysisLot> lots;
    QList<int> lotIndices;
    QList<EdgeRef> edges;
    QHash<int, QList<int>> edgesByLot;
    QList<int> freeEdgeIds;
    QList<ChainInfo> chains;
    // Visible texts of the street-names layer, in list order.
    QList<StreetTextInfo> streetTexts;
    // For each free side, the positions in `streetTexts` of the texts close enough to name it.
    QHash<int, QList<int>> nearTextsByEdge;
};

// Union-find with path compression; a union hangs the root of b under the root of a.
class DisjointSet
{
public:
    explicit DisjointSet(int count);
    int find(int x);
    void unite(int a, int b);

private:
    QList<int> m_parent;
};

FrontDetectionContext buildFrontDetectionContext(const QList<Lot>& lots, const QSet<int>& selected,
                                                 const QList<LotFrontStreetText>& texts,
                                                 const LotFrontNormalizationOptions& options,
                                                 AnalysisVertexOrder order);

// What a front pass starts from: the selected lots (every lot when none is selected, positions
// out of range dropped) in ascending order, the analysis over them, and one issue for each
// selected lot the analysis leaves out. With nothing selected the analysis is not built.
struct SelectedFrontAnalysis
{
    QList<int> order;
    FrontDetectionContext context;
    QList<LotFrontNormalizationIssue> ineligible;
};

SelectedFrontAnalysis analyseSelectedLots(const QList<Lot>& lots, const QList<int>& selected,
                                          const QList<LotFrontStreetText>& texts,
                                          const LotFrontNormalizationOptions& options,
                                          AnalysisVertexOrder order);

int edgeIndexForLocalEdge(const FrontDetectionContext& context, int lotIndex, int localEdge);

// (start local edge, side count) of the run of consecutive free sides of the side's chain
// that contains the side.
std::pair<int, int> contiguousFrontRunForEdge(const FrontDetectionContext& context,
                                              const AnalysisLot& lot, const EdgeRef& edge);

QString displayLotName(const Lot& lot, int index);

// A copy with the tolerances raised to workable minimums and the ratios clamped.
LotFrontNormalizationOptions clampedOptions(const LotFrontNormalizationOptions& given);

// "Norte", "Sur", "Este" or "Oeste": where an outward normal points most.
QString facingWord(const Vec3& normal);

// Signed plan area of a ring, arc sides included; positive for counter-clockwise.
double signedRingArea(const QList<Vertex>& ring);

// Undirected angle between two directions in degrees, folded into [0, 90].
double foldedAngleDifference(double aDeg, double bDeg);
// atan2 of a plan vector in degrees, in [0, 360).
double directionAngleDeg(double dx, double dy);

// --- Street evidence ---
bool isStreetLikeText(const QString& text);
bool edgeIdsInPath(const QString& startId, const QString& endId, const QStringList& pathIds);
// The street-like neighbour text the lot records for the side from s to e; empty when none.
QString neighbourStreetTextForSide(const Lot& lot, const QString& s, const QString& e);
// The visible texts of the street-names layer with their sizes, and for each free side the
// texts near enough to it.
void collectStreetTexts(FrontDetectionContext& context, const QList<LotFrontStreetText>& texts,
                        const LotFrontNormalizationOptions& options);
// Marks chains whose sides have a street text written beside them.
void attachStreetTextsToChains(FrontDetectionContext& context,
                               const LotFrontNormalizationOptions& options);
bool streetProjectionMatchesEdge(const LotFrontStreetProjection& projection, const EdgeRef& edge,
                                 const LotFrontNormalizationOptions& options,
                                 bool onlyFirstCategory, double* score);
// Fills the projection fields of one free side.
void attachStreetProjections(EdgeRef& edge, const LotFrontNormalizationOptions& options);

} // namespace FrontDetection
} // namespace Corva
