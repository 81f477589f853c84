#pragma once

#include "model/lot/lotlabelfonts.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QTextStream;

namespace Corva {

// Text face recorded for a TEXT or MTEXT handle while sheet content is captured.
struct LayoutExplodeTextFace
{
    QString family;
    bool bold = false;
    bool italic = false;
};
using LayoutExplodeTextFaceMap = QHash<QString, LayoutExplodeTextFace>;

// Decoration of the text being written: TEXT gets its control codes, MTEXT its inline codes
// and its background mask and frame pairs.
struct CadTextDecoration
{
    bool underline = false;
    bool overline = false;
    bool strikeThrough = false;
    double tracking = 1.0; // 1 none
    bool backgroundMask = false;
    bool maskUsesBackground = false;
    QColor maskColor;
    double maskScale = 1.5; // border as a factor of the text height
    bool textFrame = false;
};

// The values an export sets around groups of entities so that the entity writers need not
// pass them on every call. One export at a time changes it: the exporters hold their export
// lock for the whole write. The model-space exporter keeps an instance of its own
// (modelSpaceVariant) and installs it with DxfWriterStateScope.
struct DxfWriterState
{
    // AC1018 files escape non-ASCII text as "\U+XXXX"; AC1024 and later are UTF-8.
    bool escapeNonAscii = false;
    bool subclassMarkers = false;
    std::uint64_t nextHandle = 256;
    QString ownerHandle;
    bool paperSpace = false;
    // Normalised layer name folded to lower case -> linetype scale.
    QHash<QString, double> layerLinetypeScales;
    QColor trueColorOverride;
    // -1 none, else alpha 26..255.
    int transparency = -1;
    QString textStyleName;
    LayoutExplodeTextFace textFace;
    CadTextDecoration textDecoration;
    // MTEXT paragraph alignments (one per paragraph; empty none), the default alignment
    // (0 left, 1 centre, 2 right) and the line-spacing style (1 at least, else exactly).
    QList<int> paragraphAlignments;
    int defaultAlignment = 0;
    int lineSpacingStyle = 2;
    // Constant width of the polylines being written; 0 none.
    double polylineWidth = 0.0;
    // Output frame of sheet geometry (millimetres, y down the page): flattened into model
    // space as (x k, (H - y) k); else in paper space with a positive paper height as
    // (x, h - y); else (x, -y).
    bool flattenToModel = false;
    double flattenScale = 1.0;
    double flattenReferenceHeight = 0.0;
    double paperHeight = 0.0;
    // Handle of the STYLE record leaders and dimensions point at, and the handles of the
    // STYLE records by style name (model-space exporter).
    QString textStyleHandle;
    QHash<QString, QString> textStyleHandles;
    // The lot label fonts of the export being written.
    LotLabelFonts lotLabelFonts;
    // Model-space header: no 67, no layer linetype-scale fallback, 48 only with a linetype,
    // no text-face capture.
    bool modelSpaceVariant = false;

    // Every layer an entity header named, keyed by its lower-case form, holding the spelling
    // met first: layer names are compared ignoring case, as AutoCAD does, and the LAYER table
    // is built from this map.
    QHash<QString, QString> layersUsed;
    // Every linetype and text style an entity named (same keying).
    QHash<QString, QString> linetypesUsed;
    QHash<QString, QString> textStylesUsed;

    // What the user must hear about this export (images that could not be embedded, ...),
    // in Spanish, one line each.
    QStringList notices;
    // Doubles that were not finite and went out as 0 (should stay 0: writers skip first).
    int nonFiniteValues = 0;
    // Entities not written because a coordinate or size was not finite.
    int skippedNonFiniteEntities = 0;

    // The next handle from the counter, upper-case hexadecimal.
    QString takeHandle();
    // The layer's spelling in this drawing: normalised, cut at 255 characters and the first
    // spelling of a name that differs only in case. Records it as used.
    QString layerName(const QString& layer);
};

// The writer state the entity writers of this thread use: the one installed by the innermost
// DxfWriterStateScope, else the process-wide layout state.
DxfWriterState& dxfWriterState();
DxfWriterState& layoutDxfWriterState();

// Installs a writer state for the current thread while it lives.
class DxfWriterStateScope
{
public:
    explicit DxfWriterStateScope(DxfWriterState& state);
    ~DxfWriterStateScope();
    DxfWriterStateScope(const DxfWriterStateScope&) = delete;
    DxfWriterStateScope& operator=(const DxfWriterStateScope&) = delete;

private:
    DxfWriterState* m_previous;
};

// The text-face capture of this thread (nullptr when none).
LayoutExplodeTextFaceMap* dxfTextFaceCapture();
// Sets it while it lives, restoring the previous one (also when an exception passes).
class DxfTextFaceCaptureScope
{
public:
    explicit DxfTextFaceCaptureScope(LayoutExplodeTextFaceMap* capture);
    ~DxfTextFaceCaptureScope();
    DxfTextFaceCaptureScope(const DxfTextFaceCaptureScope&) = delete;
    DxfTextFaceCaptureScope& operator=(const DxfTextFaceCaptureScope&) = delete;

private:
    LayoutExplodeTextFaceMap* m_previous;
};

// Makes a colour the writer's true-colour override while it lives (an invalid colour leaves the
// override as it is); the override and the transparency it found are put back on every exit.
class DxfTrueColorScope
{
public:
    explicit DxfTrueColorScope(const QColor& color = {});
    ~DxfTrueColorScope();
    DxfTrueColorScope(const DxfTrueColorScope&) = delete;
    DxfTrueColorScope& operator=(const DxfTrueColorScope&) = delete;
    void set(const QColor& color);
    void setTransparency(int alpha) { m_state.transparency = alpha; }
    QColor savedColor() const { return m_savedColor; }
    int savedTransparency() const { return m_savedTransparency; }

private:
    DxfWriterState& m_state;
    QColor m_savedColor;
    int m_savedTransparency;
};

// Makes a text style current while it lives: saves the style name, the bold and italic flags
// and the family of the current writer state; sets the name and the family when not empty and
// both flags always; restores the saved values when it ends.
class TextStyleGuard
{
public:
    TextStyleGuard(const QString& styleName, bool bold, bool italic, const QString& family);
    ~TextStyleGuard();
    TextStyleGuard(const TextStyleGuard&) = delete;
    TextStyleGuard& operator=(const TextStyleGuard&) = delete;

private:
    DxfWriterState& m_state;
    QString m_styleName;
    bool m_bold = false;
    bool m_italic = false;
    QString m_family;
};

} // namespace Corva

// Writes the entity header (type, handle, owner, marker, paper-space flag, layer, linetype,
// colour, linetype scale, lineweight, transparency) and returns the handle written (empty
// with subclass markers off). colorIndex < 0: no ACI of its own (the true colour or the
// override may give one); an empty handle takes a new one; lineweight < 0: none; an empty
// linetype or "ByLayer": none; scale 1: the layer's scale.
QString writeDxfEntityHeader(QTextStream& stream, const QString& entityType, const QString& layer,
                             int colorIndex, const QString& handle, int lineweight,
                             const QString& linetype, double linetypeScale,
                             const QColor& trueColor);
