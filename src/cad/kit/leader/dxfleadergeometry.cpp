#include "cad/kit/leader/dxfleadergeometry.h"

#include "cad/text/cadtextcodes.h"
#include "model/measure/cadfontfamily.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QList<QList<QPointF>> branchPoints(const QJsonObject& leader)
{
    QList<QList<QPointF>> out;
    for (const QJsonValue& bv : leader.value(QLatin1String("branches")).toArray()) {
        QList<QPointF> pts;
        for (const QJsonValue& pv : bv.toObject().value(QLatin1String("points")).toArray())
            pts.append(DxfLeader::point(pv));
        out.append(pts);
    }
    return out;
}

// Triangle of an arrowhead at `tip` along the unit direction `u`.
QList<QPointF> triangle(const QPointF& tip, const QPointF& u, double size)
{
    const QPointF n(-u.y(), u.x());
    return {tip, tip + size * u + (size / 6.0) * n, tip + size * u - (size / 6.0) * n};
}

} // namespace

QList<QPointF> dxfMultileaderArrowhead(const QPointF& tip, const QPointF& toward, double size)
{
    const QPointF d = toward - tip;
    const double len = std::hypot(d.x(), d.y());
    if (!std::isfinite(size) || !(size > 1e-12) || !std::isfinite(len) || !(len > 1e-12))
        return {};
    return triangle(tip, d / len, size);
}

namespace DxfLeader {

QPainterPath path(const QJsonObject& leader)
{
    QPainterPath p;
    for (const QList<QPointF>& pts : branchPoints(leader)) {
        if (pts.size() < 2)
            continue;
        p.moveTo(pts.first());
        for (qsizetype i = 1; i < pts.size(); ++i)
            p.lineTo(pts.at(i));
    }
    return matrix(leader).map(p);
}

QPainterPath arrows(const QJsonObject& leader)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    if (!leader.value(QLatin1String("arrow")).toBool(true))
        return p;
    const double s = leader.value(QLatin1String("arrow_size")).toDouble(1.0);
    if (!std::isfinite(s) || !(s > 0.0))
        return p;
    for (const QList<QPointF>& pts : branchPoints(leader)) {
        if (pts.size() < 2)
            continue;
        const QPointF tip = pts.first();
        for (qsizetype i = 1; i < pts.size(); ++i) {
            const QPointF d = pts.at(i) - tip;
            const double len = std::hypot(d.x(), d.y());
            if (!(len > 1e-12))
                continue;
            p.addPolygon(QPolygonF(triangle(tip, d / len, s)));
            p.closeSubpath();
            break;
        }
    }
    return matrix(leader).map(p);
}

QPainterPath textPath(const QJsonObject& leader)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    const QString plain = cadPlainTextFromCadCodes(leader.value(QLatin1String("text")).toString(), false);
    if (plain.isEmpty())
        return out;
    QFont font(cadResolvedFontFamily(leader.value(QLatin1String("font_family")).toString(QStringLiteral("Arial")),
                                     false));
    font.setPixelSize(100);
    font.setWeight(leader.value(QLatin1String("bold")).toBool(false) ? QFont::Bold : QFont::Normal);
    font.setItalic(leader.value(QLatin1String("italic")).toBool(false));
    const QFontMetricsF fm(font);
    const double h = leader.value(QLatin1String("text_height")).toDouble(2.5);
    const double cap = fm.capHeight();
    const double spacing = leader.value(QLatin1String("line_spacing")).toDouble(1.0);
    QPainterPath text;
    text.setFillRule(Qt::WindingFill);
    double baseline = fm.ascent();
    for (const QString& line : plain.split(QLatin1Char('\n'))) {
        text.addText(QPointF(0.0, baseline), font, line);
        baseline += fm.lineSpacing() * spacing;
    }
    const QRectF box = text.boundingRect();
    const int a = std::clamp(leader.value(QLatin1String("attachment")).toInt(1), 1, 9);
    const int column = (a - 1) % 3;
    const int row = (a - 1) / 3;
    const double hx = column == 0 ? 0.0 : column == 1 ? box.width() / 2.0 : box.width();
    const double vy = row == 0 ? box.top() : row == 1 ? box.top() + box.height() / 2.0 : box.top() + box.height();
    const double k = h / std::max(cap, 1.0);
    const double f = leader.value(QLatin1String("width_factor")).toDouble(1.0);
    QTransform rotation;
    rotation.rotate(leader.value(QLatin1String("text_rotation")).toDouble(0.0));
    const QTransform place = QTransform::fromTranslate(-hx, -vy) * QTransform::fromScale(k * f, -k) * rotation
                             * QTransform::fromTranslate(point(leader.value(QLatin1String("text_pos"))).x(),
                                                         point(leader.value(QLatin1String("text_pos"))).y());
    out = (place * matrix(leader)).map(text);
    out.setFillRule(Qt::WindingFill);
    return out;
}

QRectF bounds(const QJsonObject& leader)
{
    // A rectangle of zero width and height is null and does not extend the union.
    return path(leader).boundingRect().united(arrows(leader).boundingRect()).united(textPath(leader).boundingRect());
}

void paint(QPainter& painter, const QJsonObject& leader, const QPen& pen, double hairlineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen linePen = pen;
    if (leader.value(QLatin1String("line_weight")).toInt(-1) == 0)
        linePen.setWidthF(hairlineWidth);
    painter.setPen(linePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path(leader));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    painter.drawPath(arrows(leader));
    const QColor textColour = QColor::fromString(leader.value(QLatin1String("text_color")).toString());
    painter.setBrush(textColour.isValid() ? textColour : pen.color());
    painter.drawPath(textPath(leader));
    painter.restore();
}

} // namespace DxfLeader
} // namespace Corva
