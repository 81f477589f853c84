#include "dxf/read/nativedxfprimitives.h"

#include "cad/kit/survey/surveypointstyle.h"
#include "model/entities/surveypoint.h"

#include <QRegularExpression>
#include <QTextStream>

#include <charconv>
#include <cmath>

namespace Corva {

namespace {

// Shortest round-trip form in fixed notation (no exponent, no trailing zeros).
QString fixedShortest(double value)
{
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

void writeLine(QTextStream& out, const QString& text)
{
    out << text << '\n';
}

} // namespace

QString nativeDxfLayerName(const QString& layer)
{
    static const QRegularExpression forbidden(QStringLiteral("[<>/\\\\\":;?*|=,`\\r\\n]"));
    static const QRegularExpression runs(QStringLiteral("_+"));
    QString name = layer.trimmed();
    if (name.isEmpty())
        return QStringLiteral("0");
    name.replace(QLatin1String("$0$"), QLatin1String("_"));
    name.replace(forbidden, QStringLiteral("_"));
    name.replace(runs, QStringLiteral("_"));
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("0") : name;
}

void writeNativeDxfEntityHeader(QTextStream& out, const QString& type, const QString& layer,
                                const QColor& color)
{
    writeLine(out, QStringLiteral("0"));
    writeLine(out, type);
    writeLine(out, QStringLiteral("8"));
    writeLine(out, nativeDxfLayerName(layer));
    if (color.isValid()) {
        const QColor rgb = color.toRgb();
        writeLine(out, QStringLiteral("420"));
        writeLine(out, QString::number(rgb.red() * 65536 + rgb.green() * 256 + rgb.blue()));
    }
}

bool writeNativeDxfPair(QTextStream& out, int code, double value)
{
    if (!std::isfinite(value))
        return false;
    writeLine(out, QString::number(code));
    writeLine(out, fixedShortest(value));
    return true;
}

void writeNativeDxfSolidFan(QTextStream& out, const QPointF& centre, const QList<QPointF>& ring,
                            const QString& layer, const QColor& color)
{
    if (ring.size() < 3)
        return;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % ring.size()];
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x())
            || !std::isfinite(b.y()) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
            continue; // a non-finite corner would corrupt the file
        writeNativeDxfEntityHeader(out, QStringLiteral("SOLID"), layer, color);
        const QPointF corners[4] = {centre, a, b, b};
        for (int k = 0; k < 4; ++k) {
            writeNativeDxfPair(out, 10 + k, corners[k].x());
            writeNativeDxfPair(out, 20 + k, corners[k].y());
            writeNativeDxfPair(out, 30 + k, 0.0);
        }
    }
}

std::function<QString(const QString&)> surveyPointColumnAccessor(const SurveyPoint& point)
{
    return [columns = point.extra](const QString& name) { return columns.value(name); };
}

QString surveyPointLabelText(const SurveyPoint& point, const QString& labelType)
{
    SurveyLabelFields fields;
    fields.name = point.nombre;
    fields.description = point.descripcion;
    fields.columnValue = surveyPointColumnAccessor(point);
    return resolveSurveyPointLabel(labelType, fields);
}

} // namespace Corva
