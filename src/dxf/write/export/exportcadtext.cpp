#include "dxf/write/export/exportcadtext.h"

#include "cad/text/projecttextpaint.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxflayername.h"
#include "model/file/jsonfieldreaders.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QTextStream>

#include <cmath>

QColor exportColorFromJson(const QJsonObject& o)
{
    using namespace Corva::FileRead;
    const QColor hex = QColor::fromString(string(o, QStringLiteral("color_hex")).trimmed());
    if (hex.isValid())
        return hex;
    const int cr = integer(o, QStringLiteral("color_r"), -1), cg = integer(o, QStringLiteral("color_g"), -1),
              cb = integer(o, QStringLiteral("color_b"), -1);
    return (cr >= 0 && cg >= 0 && cb >= 0) ? QColor(std::min(cr, 255), std::min(cg, 255), std::min(cb, 255))
                                           : QColor();
}

QList<ExportCadText> parseCadTexts(const QJsonObject& project)
{
    using namespace Corva::FileRead;
    const QJsonArray list = project.value(QLatin1StringView("cad_texts")).toArray();
    QList<ExportCadText> out;
    out.reserve(list.size());
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ExportCadText r;
        r.cadTextData = object(o, QStringLiteral("cad_text_data"));
        r.text = string(o, QStringLiteral("text"));
        if (!boolean(r.cadTextData, QStringLiteral("cad_text_metrics"), false))
            r.text = r.text.trimmed();
        r.layerName = Corva::normalizedDxfLayerName(string(o, QStringLiteral("layer_name"), QStringLiteral("Textos")));
        r.sourceType = string(o, QStringLiteral("source_type")).trimmed().toLower();
        r.lineSpacingFactor = number(o, QStringLiteral("line_spacing_factor"), number(o, QStringLiteral("line_spacing"), 1.0));
        r.fontFamily = string(o, QStringLiteral("font_family"), QStringLiteral("Arial"));
        const QJsonArray pos = array(o, QStringLiteral("pos"));
        r.position = QPointF(pos.size() > 0 ? pos[0].toDouble(0.0) : 0.0, pos.size() > 1 ? pos[1].toDouble(0.0) : 0.0);
        r.height = number(o, QStringLiteral("height"), 2.5);
        const double width = number(o, QStringLiteral("width"), 0.0);
        r.width = width > 0 ? width : 0.0; // NaN and negative widths give 0
        const double wf = number(o, QStringLiteral("width_factor"), 1.0);
        r.widthFactor = (std::isfinite(wf) && wf >= 0.1) ? wf : 1.0;
        r.rotation = number(o, QStringLiteral("rotation"), 0.0);
        const QString alignment = string(o, QStringLiteral("alignment"), QStringLiteral("left")).trimmed().toLower();
        r.alignment = (alignment == QLatin1StringView("center") || alignment == QLatin1StringView("right"))
                          ? alignment : QStringLiteral("left");
        r.attachmentPoint = std::clamp(
            integer(o, QStringLiteral("attachment_point"), integer(o, QStringLiteral("attachmentPoint"), 7)), 1, 9);
        r.colorAci = integer(o, QStringLiteral("color_aci"), -1);
        r.color = exportColorFromJson(o);
        r.bold = boolean(o, QStringLiteral("bold"), false);
        r.italic = boolean(o, QStringLiteral("italic"), false);
        if (!r.text.isEmpty())
            out.append(r);
    }
    return out;
}

void writeLegacyProjectText(QTextStream& s, const ExportCadText& text, const QPointF& origin,
                            const QFont& font, int colorIndex, double scale, double size,
                            double rotationDeg)
{
    Qt::Alignment flags;
    if (text.alignment == QLatin1StringView("right"))
        flags |= Qt::AlignRight;
    else if (text.alignment == QLatin1StringView("center"))
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    if (text.attachmentPoint >= 1 && text.attachmentPoint <= 3)
        flags |= Qt::AlignTop;
    else if (text.attachmentPoint >= 4 && text.attachmentPoint <= 6)
        flags |= Qt::AlignVCenter;
    else
        flags |= Qt::AlignBottom;
    const QList<Corva::ProjectTextPaint::BaselineLine> lines = Corva::ProjectTextPaint::legacyBaselines(
        font, text.text, size, text.widthFactor, flags, text.lineSpacingFactor);
    const double r = rotationDeg * M_PI / 180.0;
    const double c = std::cos(r), sn = std::sin(r);
    const double height = scale * QFontMetricsF(font).capHeight();
    for (const Corva::ProjectTextPaint::BaselineLine& line : lines) {
        if (line.text.trimmed().isEmpty())
            continue;
        const double x = line.baseline.x(), y = line.baseline.y();
        writeDxfTextEntity(s, origin.x() + scale * x * c + scale * y * sn,
                           origin.y() + scale * x * sn - scale * y * c, height, line.text,
                           text.layerName, rotationDeg, 0, 0, colorIndex, text.widthFactor, true, 0.0);
    }
}
