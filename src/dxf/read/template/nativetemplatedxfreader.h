#pragma once

#include "dxf/read/nativedxfreader.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>

// Reads DXF drawings that go onto sheets: block definitions expanded through their inserts,
// one block, one paper-space layout with its inserts, and the inserts of model space.
namespace Corva {

class NativeTemplateDxfReader
{
public:
    using Document = NativeDxfReader::Document;
    using GroupPair = NativeDxfReader::GroupPair;
    using ReadResult = DxfBridge::ReadResult;

    // One entity of a block definition: its upper-cased kind and its own pairs (a POLYLINE
    // keeps its VERTEX and SEQEND records).
    struct BlockEntity
    {
        QString type;
        QList<GroupPair> pairs;
    };

    struct BlockDefinition
    {
        QString name;
        Vec3 basePoint;
        QList<BlockEntity> entities;
    };
    // Block name (trimmed, upper-cased) to definition.
    using BlockMap = QMap<QString, BlockDefinition>;

    // One block insert.
    struct InsertInfo
    {
        QString handle;
        QString ownerHandle;
        QString layer;
        QString blockName;
        Vec3 position;
        double scaleX = 1.0;
        double scaleY = 1.0;
        double scaleZ = 1.0;
        double rotation = 0.0; // degrees
        int color = 0;         // -2 BYBLOCK, 256 BYLAYER
        int trueColor = -1;
        int lineWeight = -3;   // -2 BYBLOCK
        QMap<QString, QString> attributes;
    };

    // Work of one read call: parsed block entities and nested inserts reused by every insert,
    // the blocks on the current expansion path, and the output budget.
    struct BlockParseCache
    {
        BlockParseCache();
        QHash<const BlockEntity*, ReadResult> parsedEntities;
        QHash<const BlockEntity*, InsertInfo> parsedInserts;
        bool enabled = true;
        // Block keys being expanded: a block met again on its own path is not expanded.
        QSet<QString> expanding;
        // Records (geometries and texts) the expansion may still output; at zero it stops.
        qint64 budget = kDefaultOutputBudget;
        bool budgetExceeded = false;
        static constexpr qint64 kDefaultOutputBudget = 1000000;
        // A drawing may expand to at most 16 records per group pair it holds (plus a base),
        // so that a small file cannot make the expansion allocate without bound.
        void limitToInput(qsizetype pairCount)
        {
            budget = std::min<qint64>(kDefaultOutputBudget, 16 * qint64(pairCount) + 10000);
        }
    };

    // Where one attribute of a title or scale block sits on the sheet and how it looks.
    struct TemplateAttribInfo
    {
        double x = 0.0;
        double y = 0.0;
        double height = 2.0;
        QString font;
        int color = 0;
        int trueColor = -1;
    };

    // One paper-space viewport of a layout.
    struct PaperSpaceViewportInfo
    {
        QString handle;
        QString layer;
        QString clipShape = QStringLiteral("rectangular");
        QString clipBoundaryHandle;
        double centerX = 0.0;
        double centerY = 0.0;
        double width = 0.0;
        double height = 0.0;
        int viewportId = 0;
        bool on = true;
        int color = 0;
        int trueColor = -1;
        QStringList frozenLayerHandles;
        QStringList frozenLayers;
    };

    // Group pairs of DXF text, every value trimmed and owned by the list.
    static QList<GroupPair> tokenizeDxf(const QString& text);
    // Attribute tag (scale tags normalised) to placement, from the paper-space inserts of the
    // title and scale blocks; empty for an unreadable file.
    static QMap<QString, TemplateAttribInfo> readTemplateAttributes(const QString& path);
    static QList<PaperSpaceViewportInfo> readLayoutViewports(const QString& path,
                                                             const QString& layoutName);
    static QList<PaperSpaceViewportInfo> readLayoutViewports(const Document& document,
                                                             const QString& layoutName);

    // Paper of the LAYOUT object named exactly `layoutName`: "paper_size" (a catalogue paper of
    // the sheet's size, preferring the one whose AutoCAD media name is the file's, else a custom
    // "Papel DXF" size), "orientation", the catalogue's stamped dimensions and, when the layout
    // gives all four, "dxf_limits". Empty when no such layout has a paper of 10 to 10000 mm.
    static QJsonObject readLayoutPaperSettings(const Document& document, const QString& layoutName);

    static QStringList listDxfBlocks(const QString& path, QString* error);
    static QStringList listDxfBlocks(const Document& document, QString* error);
    static bool isDynamicTemplateBlock(const QString& name);
    static BlockMap parseBlockDefinitions(const QList<GroupPair>& pairs,
                                          const NativeDxfReader::DxfSectionRanges& sections);

    static InsertInfo parseInsertInfo(const QList<GroupPair>& pairs, int first, int end);
    static void expandBlockInsert(const InsertInfo& insert, const BlockMap& blocks,
                                  const NativeDxfReader::StyleMap& styles,
                                  const NativeDxfReader::LayerMap& layers, ReadResult& result,
                                  BlockParseCache& cache, int depth);
    static QList<Vertex> sampledArcVertices(const Vec3& centre, double radius, double startDeg,
                                            double sweepDeg);
    static QString inheritedLayer(const QString& entityLayer, const InsertInfo& insert);
    static void resolveByLayerPolygon(DxfBridge::DxfPolygon& polygon,
                                      const NativeDxfReader::LayerMap& layers);
    static void resolveByLayerText(DxfBridge::DxfText& text,
                                   const NativeDxfReader::LayerMap& layers);
    static void parseSingleEntity(const BlockEntity& entity,
                                  const NativeDxfReader::StyleMap& styles,
                                  const QMap<QString, QString>& attributes, ReadResult& result);

    static ReadResult readDxfLayout(const QString& path, const QString& layoutName);
    static ReadResult readDxfLayout(const Document& document, const QString& layoutName);
    static ReadResult readDxfBlock(const QString& path, const QString& blockName,
                                   QStringList* diagnostics);
    static ReadResult readDxfBlock(const Document& document, const QString& blockName,
                                   QStringList* diagnostics);
    static ReadResult readModelSpaceBlockContents(const QString& path);
    static ReadResult readModelSpaceBlockContents(const Document& document);
};

} // namespace Corva
