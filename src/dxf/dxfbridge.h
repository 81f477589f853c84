#pragma once

#include "core/vec3.h"
#include "core/vertex.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace Corva {

// The import facade. Every CAD and GIS reader hands its content over in a `ReadResult`;
// the import paths consume it. The records are plain values with implicitly shared members.
class DxfBridge
{
public:
    // Source coordinate system of a GIS file. The member names are also the keys of the
    // "crs" objects of the raster helper's vector answers.
    struct CrsInfo
    {
        bool hasPrj = false;
        bool isGeographic = false;
        bool isUtm = false;
        int utmZone = 0;         // 1..60, 0 when no zone was recognised
        char utmHemisphere = 'S'; // 'N' or 'S'
        bool isPsad56 = false;

        friend bool operator==(const CrsInfo&, const CrsInfo&) = default;
    };

    // One layer of the drawing's layer table.
    struct LayerInfo
    {
        // ACI colour; negative means the layer is off (a frozen layer with a non-negative
        // colour is stored negated, 0 counting as 7).
        int color = 7;
        int trueColor = -1;  // 0xRRGGBB, -1 when none
        int lineweight = -3; // hundredths of a millimetre; -1 ByLayer, -2 ByBlock, -3 default
        QString linetype = QStringLiteral("Continuous");
        bool frozen = false;
        bool off = false; // the colour was negative as read
        QString handle;   // upper-cased
    };

    // One geometry: a closed ring, an open polyline, a point, circle, arc, ellipse, hatch or
    // leader. Single-vertex entities keep their position or centre as the one vertex.
    struct DxfPolygon
    {
        QString layer;
        QString handle;
        // Sort handle given to the entity by the drawing's SORTENTS table, empty when none.
        QString drawOrderHandle;
        int order = -1; // reading order, from ReadResult::nextOrder
        QList<Vertex> vertices;
        bool closed = true;
        int colorAci = 0; // 1..255, other values mean none
        int trueColor = -1;
        bool colorByLayer = false;
        int lineweight = -3;
        QString linetype = QStringLiteral("ByLayer");
        double linetypeScale = 1.0;
        int fillAlpha = -1; // 0..255, -1 when none
        double constantWidth = 0.0;
        bool solidFill = false;
        int fillColorAci = -1;
        int fillTrueColor = -1;
        QString hatchPattern;
        QJsonObject leader; // leader JSON, non-empty for leaders only
        QJsonObject hatch;  // hatch JSON, non-empty for hatches only
        QList<QString> attributeNames;
        QList<QString> attributeValues; // parallel to attributeNames
        std::optional<CrsInfo> crs;
        QString entityType; // "LINE", "LWPOLYLINE", "CIRCLE", "HATCH", "LEADER", ...
        double radius = 0.0;
        double startAngle = 0.0;  // degrees
        double endAngle = 360.0;  // degrees
        Vec3 majorAxis;           // ellipse major-axis end relative to the centre
        double minorRatio = 1.0;
        double startParam = 0.0;                 // radians
        double endParam = 6.283185307179586;     // radians
    };

    // One TEXT or MTEXT.
    struct DxfText
    {
        Vec3 position;
        QString handle;
        QString drawOrderHandle;
        int order = -1;
        QString text; // MTEXT: plain text with the formatting codes removed
        QString layer;
        double height = 1.0;
        double rotation = 0.0; // degrees
        int colorAci = 0;
        int trueColor = -1;
        bool colorByLayer = false;
        int lineweight = -3;
        QString fontFile;
        QString bigFontFile;
        QString fontFamily;
        bool bold = false;
        bool italic = false;
        QString entityType = QStringLiteral("TEXT"); // "TEXT" or "MTEXT"
        QString styleName = QStringLiteral("Standard");
        int horizontalAlignment = 0; // TEXT group 72
        int verticalAlignment = 0;   // TEXT group 73
        bool hasAlignmentPoint = false;
        Vec3 alignmentPoint;
        int attachment = 1; // MTEXT 1..9
        // TEXT: width factor; MTEXT: the reference rectangle width.
        double widthFactor = 1.0;
        bool referenceWidthSet = false;
        double inlineWidthFactor = 1.0;
        double obliqueAngle = 0.0; // degrees
        int generationFlags = 0;
        double lineSpacingFactor = 1.0;
        int lineSpacingStyle = 0;
        QList<double> paragraphIndents;
        QList<int> paragraphAlignments;
        bool underline = false;
        bool overline = false;
        bool strikeOut = false;
        double tracking = 1.0;
        int backgroundFlags = 0; // bit 0 fill, bit 1 drawing background colour, bit 4 frame
        int backgroundColorAci = 0;
        qint64 backgroundTrueColor = -1;
        double backgroundScale = 0.0;
        Vec3 direction{1.0, 0.0, 0.0};
    };

    struct ReadResult
    {
        bool ok = false;
        QString error; // Spanish message when ok is false
        // Closed geometries by layer name (ascending name order).
        QMap<QString, QList<DxfPolygon>> polygonsByLayer;
        QList<DxfPolygon> openGeometries;
        QList<DxfText> texts; // reading order
        QMap<QString, LayerInfo> layers;
        int duplicatesRemoved = 0;
        // Running counter: each added geometry or text takes it as its order, then it grows.
        int nextOrder = 0;
        CrsInfo crs; // GIS files only; CAD readers leave the default

        // Repairs and filters what a reader produced; every reader calls it once at the end.
        void sanitize();
        // Every geometry in draw order: the closed ones (layer-name order) then the open ones,
        // stably sorted by draw-order handle and reading order.
        QList<DxfPolygon> orderedGeometries(bool includeClosed, bool includeOpen) const;
    };
};

} // namespace Corva

// The records hold only implicitly shared Qt members and plain values, so lists may move them
// by memory copy when they grow.
Q_DECLARE_TYPEINFO(Corva::DxfBridge::DxfPolygon, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Corva::DxfBridge::DxfText, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Corva::DxfBridge::LayerInfo, Q_RELOCATABLE_TYPE);

namespace Corva {

// True for "POINT", "CIRCLE", "ARC" and "ELLIPSE" (trimmed, any case): kinds whose one
// vertex is the whole geometry.
bool isSingleVertexEntity(const QString& entityType);

// A DXF handle as an unsigned 64-bit number: trimmed, upper-cased, parsed base 16; `ok`
// (when given) tells whether the whole text parsed.
quint64 dxfHandleSortValue(const QString& text, bool* ok);

// Draw order of two imported entities given their sort handles and reading ordinals: entities
// with a sort handle first; among them handles that read as hexadecimal numbers first, by
// value; other handles by text; equal handles by ordinal. A strict weak ordering.
bool importedDxfEntityOrderLess(const QString& sortHandleA, int ordinalA,
                                const QString& sortHandleB, int ordinalB);

} // namespace Corva
