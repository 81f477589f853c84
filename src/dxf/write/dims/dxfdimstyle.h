#pragma once

#include "model/entities/dimension/dimarrowkind.h"
#include "model/entities/dimension/dimarrowprimitives.h"
#include "model/entities/dimension/dimensionlinesarrows.h"
#include "model/entities/dimension/dimensiontextunits.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

// Dimension styles as DXF writes them: a DIMSTYLE table record per style, and on each
// DIMENSION that deviates from its record the differences as "ACAD" "DSTYLE" extended data.
// Both are written from one ordered list of typed dimension variables.
namespace Corva {

// One dimension variable: its DIMSTYLE group code and a value under the XDATA group code of its
// type (1040 real, 1070 integer, 1000 text, 1005 handle); only the value of that type is
// meaningful.
struct DimXdataItem
{
    qint32 varCode = 0;
    qint32 valueCode = 1070;
    double realValue = 0.0;
    qint32 intValue = 0;
    QString textValue;

    static DimXdataItem realItem(int code, double v) { return {code, 1040, v, 0, {}}; }
    static DimXdataItem intItem(int code, int v) { return {code, 1070, 0.0, v, {}}; }
    static DimXdataItem textItem(int code, const QString& v) { return {code, 1000, 0.0, 0, v}; }
    static DimXdataItem handleItem(int code, const QString& v) { return {code, 1005, 0.0, 0, v}; }

    // Same value type and value: integers exactly, reals within max(|a|, 1, |b|) x 1e-9,
    // handles ignoring case, texts exactly. The variable codes are not compared.
    bool sameValue(const DimXdataItem& other) const;
};

// Handle of the BLOCK_RECORD of an arrow kind's block in the drawing being written; empty when
// the kind needs none.
using DimArrowBlockFn = std::function<QString(DimArrowKind)>;

// Group codes of the arrow-block items, compared as one group by the override builder.
bool isDimArrowBlockCode(int code);

// DIMCLRD/DIMCLRE/DIMCLRT value of a colour text: by block 0, by layer 256, else nearest ACI.
int dimColorSpecAci(const QString& colorText);

// 41, 142, 173, [342 | 343 344], 46, 176, 177, 371, 372, 290, 49 (see dimStyleExportItems).
QList<DimXdataItem> dimensionLinesArrowsXdata(const DimensionLinesArrows& linesArrows,
                                              const DimArrowBlockFn& arrowBlock);
// 77, 178, 271, 278, 45, 144, 78 and, with a prefix or suffix, 3.
QList<DimXdataItem> dimensionTextUnitsXdata(const DimensionTextUnits& textUnits, int decimals);

// The items a dimension must carry over its style record, in the dimension's order: every own
// item whose value differs from the style's first item of the same variable (or that the style
// lacks); the arrow items (173, 342, 343, 344) travel together, all of them when any differs.
// When the arrows differ and the style draws a block arrow, an arrow handle "0" (the closed
// filled arrow, which has no block) becomes closedFilledHandle when that is given, so that the
// style's block does not show through.
QList<DimXdataItem> dimStyleOverrideItems(const QList<DimXdataItem>& ownItems,
                                          const QList<DimXdataItem>& styleItems,
                                          const QString& closedFilledHandle);

// The look of one part inside the dimension's block: aciColor 256 by layer, the by-block index,
// or -1 (trueColor applies); lineweightCode -1 none; linetypeName empty when the part follows
// the block or the layer.
struct DimPartDxfStyle
{
    qint32 aciColor = -1;
    QColor trueColor;
    qint32 lineweightCode = -1;
    QString linetypeName;
};

DimPartDxfStyle dimPartDxfStyle(const DimensionLinesArrows& linesArrows, DimPart part,
                                int byBlockAci, const QColor& byBlockColor);
DimPartDxfStyle dimTextDxfStyle(const DimensionTextUnits& textUnits, int byBlockAci,
                                const QColor& byBlockColor);

struct DimStyleExportVars
{
    double textHeight = 2.5;
    double textGap = 0.625;
    double extensionOffset = 0.625;
    double extensionExtend = 1.25;
    DimensionLinesArrows linesArrows;
    DimensionTextUnits textUnits;
    int precision = 2;
    bool suppressExtensionLine1 = false;
    bool suppressExtensionLine2 = false;
    bool suppressDimensionLine1 = false;
    bool suppressDimensionLine2 = false;
    QString textStyleHandle;
};

struct DimStyleExport
{
    bool valid = false;
    QString name;
    double overallScale = 1.0;
    DimStyleExportVars vars;
};

// The style of a dimension's JSON ("dimension_style"); not valid, with every default, when the
// dimension names no style. defaultDecimals is used when the style's decimals say -1.
DimStyleExport readDimStyleExportJson(const QJsonObject& dimension, int defaultDecimals);

// A DIMSTYLE name: trimmed, characters DXF refuses in symbol names as "_", at most 255
// characters, "Estilo" when empty, " (CV)" appended to the reserved names.
QString dimStyleDxfName(const QString& name);

// Every variable of the style, lengths divided by the overall scale (the reader multiplies them
// by DIMSCALE again). Arrow handles are always listed: "0" where arrowBlock is empty or gives
// no handle.
QList<DimXdataItem> dimStyleExportItems(const DimStyleExportVars& vars, double overallScale,
                                        const DimArrowBlockFn& arrowBlock);

} // namespace Corva
