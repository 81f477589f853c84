#pragma once

#include "cad/text/cadpapertext.h"
#include "dxf/dxfbridge.h"
#include "dxf/read/dxfdocument.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

// The native DXF reader: group pairs of an ASCII DXF file into the import record.
namespace Corva::NativeDxfReader {

using ReadResult = DxfBridge::ReadResult;
using Pairs = QList<GroupPair>;

// One text style of the STYLE table.
struct DxfStyle
{
    QString name;
    QString handle;
    QString fontFile;
    QString bigfontFile;
    QString fontFamily;
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    bool bold = false;
    bool italic = false;
    int fontFlags = 0;
};
using StyleMap = QMap<QString, DxfStyle>;

// One record of the LAYER table.
struct DxfLayerInfo
{
    QString name;
    int color = 7; // negative when off or frozen
    int trueColor = -1;
    int lineWeight = -3;
    QString linetype = QStringLiteral("Continuous");
    bool frozen = false;
    bool off = false;
    QString handle;
};
using LayerMap = QMap<QString, DxfLayerInfo>;

// One LAYOUT object.
struct LayoutInfo
{
    QString name;
    QString ownerHandle;
    int tabOrder = -1;
};

// Pair indexes of the main sections; -1 when absent.
struct DxfSectionRanges
{
    int tablesBegin = -1;
    int tablesEnd = -1;
    int entitiesBegin = -1;
    int entitiesEnd = -1;
    int objectsBegin = -1;
    int objectsEnd = -1;
    int blocksBegin = -1;
    int blocksEnd = -1;
};

// What a full import of a file would bring, shown before the import.
struct DxfSummary
{
    bool ok = false;
    QString error;
    int geometryCount = 0;
    int textCount = 0;
    int hatchCount = 0;
    QStringList layoutNames;
};

// Colour, lineweight and linetype of one entity as the file gives them.
struct CommonProps
{
    int color = 0;
    int trueColor = -1;
    int lineWeight = -1;
    QString linetype = QStringLiteral("ByLayer");
    double linetypeScale = 1.0;
};

// State one read shares between its entity parsers: the text styles, and the dimension
// styles that leaders need, gathered once per read on first use.
struct EntityContext
{
    explicit EntityContext(const Pairs& allPairs, const StyleMap& textStyles)
        : pairs(allPairs), styles(textStyles)
    {
    }
    struct DimStyle
    {
        double arrowSize = 2.5;
        double scale = 1.0;
    };
    const Pairs& pairs;
    const StyleMap& styles;
    // Name to arrow size and scale of the first DIMSTYLE record of that name.
    const QHash<QString, DimStyle>& dimStyles();
    // How often the pairs were scanned for dimension styles (at most once per read).
    int dimStyleScans() const { return m_dimStyleScans; }

private:
    std::optional<QHash<QString, DimStyle>> m_dimStyles;
    int m_dimStyleScans = 0;
};

// --- Reading ---
ReadResult readDxf(const QString& path);
ReadResult readDxf(const QString& path, const ReadOptions& options);
ReadResult readDxf(const Document& document, const ReadOptions& options);
ReadResult readDxfFromPairs(const Pairs& pairs, const ReadOptions& options);
void parseEntities(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result,
                   const ReadOptions& options);
// The same with the caller's per-read context (text and dimension styles).
void parseEntities(const Pairs& pairs, int& index, EntityContext& context, ReadResult& result,
                   const ReadOptions& options);

// --- Tables ---
StyleMap parseStyleTable(const Pairs& pairs, int& index);
LayerMap parseLayerTable(const Pairs& pairs, int& index);
QMap<QString, QString> parseBlockRecordTable(const Pairs& pairs, int& index);
QList<LayoutInfo> parseLayoutObjects(const Pairs& pairs, int& index);
QString styleFontFileWithShxDefault(const QString& fontFile, bool hasTrueTypeFace);
QString fontNameFromStyle(const QString& styleName, const StyleMap& styles);

// --- Summary and paper layouts ---
DxfSummary scanDxfSummary(const QString& path);
DxfSummary scanDxfSummary(const Document& document);
DxfSummary scanDxfSummaryFromPairs(const Pairs& pairs);
QStringList listLayoutNames(const Pairs& pairs);
QStringList listDxfLayouts(const QString& path, QString* error);
QStringList listDxfLayouts(const Document& document, QString* error);
ReadResult readDxfLayout(const QString& path, const QString& layoutName);
ReadResult readDxfLayout(const Document& document, const QString& layoutName);
void parseEntitiesFiltered(const Pairs& pairs, int& index, const StyleMap& styles,
                           const QString& ownerHandle, ReadResult& result);
QString entityOwnerHandle(const Pairs& pairs, int first, int end);

// --- Shared pieces of the readers ---
DxfSectionRanges findSections(const Pairs& pairs);
int advanceEntityEnd(const Pairs& pairs, int start, const QString& upperName);
bool entityRangeHasPaperSpaceFlag(const Pairs& pairs, int begin, int end);
bool isDxfGeometryEntity(const QString& upperName);
QSet<QString> flattenedViewportClipBlockInserts(const Pairs& pairs);
void copyLayersToResult(const LayerMap& layers, ReadResult& result);
void resolveByLayer(const LayerMap& layers, ReadResult& result);

// --- Draw order ---
QHash<QString, QString> parseSortEntsTableHandles(const Pairs& pairs);
void applySortEntsDrawOrder(ReadResult& result, const QHash<QString, QString>& map);

// --- Entities ---
CommonProps readCommonProps(const Pairs& pairs, int first, int end);
void parseLine(const Pairs& pairs, int& index, ReadResult& result);
void parseCircle(const Pairs& pairs, int& index, ReadResult& result);
void parseArc(const Pairs& pairs, int& index, ReadResult& result);
void parseEllipse(const Pairs& pairs, int& index, ReadResult& result);
void parsePoint(const Pairs& pairs, int& index, ReadResult& result);
void parseViewport(const Pairs& pairs, int& index, ReadResult& result);
void parseLwPolyline(const Pairs& pairs, int& index, ReadResult& result);
void parsePolyline(const Pairs& pairs, int& index, ReadResult& result);
void parseSpline(const Pairs& pairs, int& index, ReadResult& result);
void parseText(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result);
void parseMText(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result);
void parseHatch(const Pairs& pairs, int& index, ReadResult& result);
void parseLeader(const Pairs& pairs, int& index, const QString& entityName,
                 EntityContext& context, ReadResult& result);
// Parses one entity by name with the dispatch table's parsers; false for a kind the reader
// does not import (the index is then left unchanged).
bool parseEntityByName(const QString& upperName, const Pairs& pairs, int& index,
                       EntityContext& context, ReadResult& result);

// Through points of a spline written as a chain of cubic Bezier spans; empty otherwise.
QList<Vec3> cadSplineAuthoringPoints(int degree, int flags, const QList<double>& knots,
                                     const QList<Vec3>& controls);

// --- MTEXT codes ---
QList<int> mtextParagraphAlignments(const QString& text);
QString mtextContentWithoutEdgeBreaks(const QString& text);

} // namespace Corva::NativeDxfReader

namespace Corva {

// Decoration that the text codes give every visible character alike (underline, overline,
// strike-out and tracking; the other members keep their defaults).
CadTextDecoration cadTextDecorationFromCodes(const QString& text, bool mtext);
QList<int> cadParagraphAlignmentsFromCadCodes(const QString& text);

namespace DxfHatch {
// HATCH pairs [first, end) as hatch JSON; empty when the hatch cannot be imported.
QJsonObject parse(const QList<NativeDxfReader::GroupPair>& pairs, int first, int end);
} // namespace DxfHatch

namespace DxfLeader {
// LEADER or MULTILEADER pairs [first, end) as leader JSON; empty when not importable.
// `dimStyles` gives the drawing's dimension styles (LEADER arrow size).
QJsonObject parse(const QList<NativeDxfReader::GroupPair>& pairs, int first, int end,
                  const QString& entityName,
                  const QHash<QString, NativeDxfReader::EntityContext::DimStyle>& dimStyles);
} // namespace DxfLeader

} // namespace Corva
