#include "dxf/write/dxfwriterstate.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"

#include <QTextStream>

#include <cmath>

namespace Corva {

namespace {

thread_local DxfWriterState* t_state = nullptr;
thread_local LayoutExplodeTextFaceMap* t_capture = nullptr;

// AutoCAD refuses longer symbol names.
constexpr int kMaxLayerNameLength = 255;

double clampedScale(double s)
{
    if (!(s > 0.0) || !std::isfinite(s))
        return 1.0;
    return std::clamp(s, 0.05, 100.0);
}

} // namespace

QString DxfWriterState::takeHandle()
{
    return QString::number(nextHandle++, 16).toUpper();
}

QString DxfWriterState::layerName(const QString& layer)
{
    QString name = normalizedDxfLayerName(layer);
    if (name.size() > kMaxLayerNameLength) {
        qsizetype cut = kMaxLayerNameLength;
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name = name.left(cut).trimmed();
    }
    const QString key = name.toLower();
    const auto it = layersUsed.constFind(key);
    if (it != layersUsed.constEnd())
        return it.value();
    layersUsed.insert(key, name);
    return name;
}

DxfTrueColorScope::DxfTrueColorScope(const QColor& color)
    : m_state(dxfWriterState()), m_savedColor(m_state.trueColorOverride),
      m_savedTransparency(m_state.transparency)
{
    set(color);
}

DxfTrueColorScope::~DxfTrueColorScope()
{
    m_state.trueColorOverride = m_savedColor;
    m_state.transparency = m_savedTransparency;
}

void DxfTrueColorScope::set(const QColor& color)
{
    if (color.isValid())
        m_state.trueColorOverride = color;
}

DxfWriterState& layoutDxfWriterState()
{
    static DxfWriterState state;
    return state;
}

DxfWriterState& dxfWriterState()
{
    return t_state ? *t_state : layoutDxfWriterState();
}

DxfWriterStateScope::DxfWriterStateScope(DxfWriterState& state) : m_previous(t_state)
{
    t_state = &state;
}

DxfWriterStateScope::~DxfWriterStateScope() { t_state = m_previous; }

LayoutExplodeTextFaceMap* dxfTextFaceCapture() { return t_capture; }

DxfTextFaceCaptureScope::DxfTextFaceCaptureScope(LayoutExplodeTextFaceMap* capture)
    : m_previous(t_capture)
{
    t_capture = capture;
}

DxfTextFaceCaptureScope::~DxfTextFaceCaptureScope() { t_capture = m_previous; }

TextStyleGuard::TextStyleGuard(const QString& styleName, bool bold, bool italic, const QString& family)
    : m_state(dxfWriterState())
    , m_styleName(m_state.textStyleName)
    , m_bold(m_state.textFace.bold)
    , m_italic(m_state.textFace.italic)
    , m_family(m_state.textFace.family)
{
    if (!styleName.isEmpty())
        m_state.textStyleName = styleName;
    m_state.textFace.bold = bold;
    m_state.textFace.italic = italic;
    if (!family.isEmpty())
        m_state.textFace.family = family;
}

TextStyleGuard::~TextStyleGuard()
{
    m_state.textStyleName = m_styleName;
    m_state.textFace.bold = m_bold;
    m_state.textFace.italic = m_italic;
    m_state.textFace.family = m_family;
}

} // namespace Corva

QString writeDxfEntityHeader(QTextStream& stream, const QString& entityType, const QString& layer,
                             int colorIndex, const QString& handle, int lineweight,
                             const QString& linetype, double linetypeScale,
                             const QColor& trueColor)
{
    using namespace Corva;
    DxfWriterState& st = dxfWriterState();

    const QColor c = trueColor.isValid() ? trueColor : st.trueColorOverride;
    enum class Form { None, True, Seven, Index } form = Form::None;
    if (c.isValid() && colorIndex < 0)
        form = (isPaperBlackColor(c) && c.alpha() == 255) ? Form::Seven : Form::True;
    else if (colorIndex >= 0 && colorIndex <= 256)
        form = Form::Index; // 0 by block, 256 by layer; anything above is no valid index

    const QString lt = linetype.trimmed();
    const bool writeLinetype =
        !lt.isEmpty() && lt.compare(QLatin1StringView("ByLayer"), Qt::CaseInsensitive) != 0;

    const QString layerName = st.layerName(layer);
    double s = clampedScale(linetypeScale);
    if (!st.modelSpaceVariant && std::abs(s - 1.0) <= 1e-9)
        s = clampedScale(st.layerLinetypeScales.value(layerName.toLower(), 1.0));
    const bool writeScale =
        std::abs(s - 1.0) > 1e-9 && (!st.modelSpaceVariant || writeLinetype);

    QString written;
    writeDxfPair(stream, 0, entityType);
    if (st.subclassMarkers) {
        written = handle.isEmpty() ? st.takeHandle() : handle.toUpper();
        writeDxfPair(stream, 5, written);
        if (!st.modelSpaceVariant && t_capture && (entityType == QLatin1StringView("TEXT")
                                                   || entityType == QLatin1StringView("MTEXT")))
            t_capture->insert(written, st.textFace);
        if (!st.ownerHandle.isEmpty())
            writeDxfPair(stream, 330, st.ownerHandle);
        writeDxfPair(stream, 100, "AcDbEntity");
        if (st.paperSpace && !st.modelSpaceVariant)
            writeDxfPair(stream, 67, 1);
    } else if (st.paperSpace && !st.modelSpaceVariant) {
        writeDxfPair(stream, 67, 1);
    }
    writeDxfPair(stream, 8, layerName);
    if (writeLinetype) {
        st.linetypesUsed.insert(lt.toLower(), lt);
        writeDxfPair(stream, 6, lt);
    }
    switch (form) {
    case Form::True:
        writeDxfPair(stream, 62, rgbToNearestAci(c));
        writeDxfPair(stream, 420, c.red() * 65536 + c.green() * 256 + c.blue());
        break;
    case Form::Seven:
        writeDxfPair(stream, 62, 7);
        break;
    case Form::Index:
        writeDxfPair(stream, 62, colorIndex);
        break;
    case Form::None:
        break;
    }
    if (writeScale)
        writeDxfPair(stream, 48, s);
    if (lineweight >= 0)
        writeDxfPair(stream, 370, layoutDxfLineweightCode(lineweight));
    if (st.transparency >= 0 && st.transparency <= 254)
        writeDxfPair(stream, 440, 0x2000000 + st.transparency);
    return written;
}
