#include "canvas/dimensions/dimensionpaint.h"

#include "cad/text/cadfont.h"
#include "cad/text/cadpapertext.h"
#include "canvas/canvasgeometry.h"
#include "canvas/entities/canvasrtree.h"
#include "model/entities/dimension/dimarrowprimitives.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/layers/layerdef.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace {

QPointF xy(const Vec3& v)
{
    return {v.x, v.y};
}

QPointF unit(const QPointF& v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0.0 ? v / l : QPointF(1, 0);
}

double textHeightOf(const DimensionData& d)
{
    return std::isfinite(d.text_height) && d.text_height > 0.0 ? d.text_height : 0.2;
}

QPointF textCentre(const DimensionData& d, const AlignedDimensionGeometry& g)
{
    if (d.has_text_position && std::isfinite(d.text_position.x) && std::isfinite(d.text_position.y))
        return xy(d.text_position);
    const QPointF mid = (g.dimLineStart + g.dimLineEnd) / 2.0;
    if (d.text_units.text_vertical == 0)
        return mid;
    const QPointF n = unit(g.dimLineStart - xy(d.start));
    const double h = textHeightOf(d);
    return mid + n * (std::max(d.text_offset, 0.0) + h / 2.0);
}

} // namespace

QString dimensionDisplayText(const DimensionData& d, int defaultDecimals)
{
    const double length = std::hypot(d.end.x - d.start.x, d.end.y - d.start.y);
    const DimensionTextUnits& u = d.text_units;
    double value = length * (std::isfinite(u.measurement_scale) && u.measurement_scale > 0.0 ? u.measurement_scale : 1.0);
    if (std::isfinite(u.round_off) && u.round_off > 0.0)
        value = std::round(value / u.round_off) * u.round_off;
    const int decimals = std::clamp(u.unit_decimals >= 0 ? u.unit_decimals : defaultDecimals, 0, 8);
    QString number = std::isfinite(value) ? QString::number(value, 'f', decimals) : QString();
    if (u.suppress_trailing_zeros && number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    if (u.suppress_leading_zeros) {
        if (number.startsWith(QLatin1String("0.")))
            number.remove(0, 1);
        else if (number.startsWith(QLatin1String("-0.")))
            number.remove(1, 1);
    }
    number.replace(QLatin1Char('.'), u.decimal_separator.isEmpty() ? QStringLiteral(".") : u.decimal_separator);
    const QString measured = u.prefix + number + u.suffix;
    if (d.text_override.isEmpty())
        return measured;
    QString text = d.text_override;
    text.replace(QLatin1String("<>"), measured);
    return text;
}

AlignedDimensionLayout canvasAlignedDimensionLayout(const DimensionData& d, const AlignedDimensionGeometry& g,
                                                    double clearance)
{
    AlignedDimensionLayout l;
    l.defPoint1 = xy(d.start);
    l.defPoint2 = xy(d.end);
    l.dimPoint1 = g.dimLineStart;
    l.dimPoint2 = g.dimLineEnd;
    l.direction = unit(g.dimLineEnd - g.dimLineStart);
    l.extensionDirection = unit(g.dimLineStart - xy(d.start));
    l.textCenter = textCentre(d, g);
    // The line breaks around a text that sits on it.
    const QPointF rel = l.textCenter - l.dimPoint1;
    const double across = std::abs(rel.x() * l.extensionDirection.x() + rel.y() * l.extensionDirection.y());
    l.breakAtText = !d.text_only && across < textHeightOf(d) / 2.0;
    l.textGapHalfWidth = l.breakAtText ? clearance : 0.0;
    l.extensionOffset = d.extension_offset;
    l.extensionBeyond = d.extension_extend;
    l.suppressAll = d.text_only;
    l.suppressExtension1 = d.suppress_extension_line_1;
    l.suppressExtension2 = d.suppress_extension_line_2;
    l.suppressDimLine1 = d.suppress_dimension_line_1;
    l.suppressDimLine2 = d.suppress_dimension_line_2;
    l.arrowKind1 = d.lines_arrows.arrow_1;
    l.arrowKind2 = d.lines_arrows.arrow_2;
    l.arrowSize = d.lines_arrows.arrow_size;
    l.dimLineExtension = d.lines_arrows.dim_line_extend;
    l.fixedExtensionLength = d.lines_arrows.ext_line_fixed;
    l.fixedExtensionLengthValue = d.lines_arrows.ext_line_fixed_length;
    return l;
}

QRectF dimensionWorldBounds(const DimensionData& d)
{
    const std::optional<AlignedDimensionGeometry> g = alignedDimensionGeometry(d);
    if (!g)
        return {};
    const double h = textHeightOf(d);
    QRectF b = QPolygonF({xy(d.start), xy(d.end), g->dimLineStart, g->dimLineEnd}).boundingRect();
    const QPointF t = textCentre(d, *g);
    const double reach = std::max(h * 0.6 * std::max<qsizetype>(d.text_override.size(), 8), h);
    b = b.united(QRectF(t.x() - reach, t.y() - reach, 2 * reach, 2 * reach));
    const double m = std::max({d.extension_extend, d.lines_arrows.arrow_size, 0.0});
    return b.adjusted(-m, -m, m, m);
}

void DimensionCandidateIndex::refresh(const QList<DimensionData>* dimensions, quint64 revision)
{
    const void* data = dimensions ? dimensions->constData() : nullptr;
    const qsizetype count = dimensions ? dimensions->size() : -1;
    if (m_index && data == m_data && count == m_count && revision == m_revision)
        return;
    m_data = data;
    m_count = count;
    m_revision = revision;
    m_index = std::make_unique<RTree<int, double, 2, double, 8, 4>>();
    if (!dimensions)
        return;
    for (int i = 0; i < dimensions->size(); ++i) {
        const QRectF b = dimensionWorldBounds(dimensions->at(i));
        if (b.isNull())
            continue;
        insertWorldRect(*m_index, b, i);
    }
}

QList<int> DimensionCandidateIndex::query(const QRectF& worldRect) const
{
    if (!m_index)
        return {};
    QList<int> out = queryWorldRect(*m_index, worldRect);
    std::sort(out.begin(), out.end());
    return out;
}

int paintProjectDimensions(QPainter& painter, const DimensionPaintContext& ctx, const QList<int>& candidates)
{
    if (!ctx.dimensions || ctx.dimensions->isEmpty())
        return 0;
    const CanvasViewTransform& view = ctx.view;
    const double scale = view.scale();
    int drawn = 0;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (int i : candidates) {
        if (i < 0 || i >= ctx.dimensions->size())
            continue;
        const DimensionData& d = ctx.dimensions->at(i);
        if (!d.is_visible)
            continue;
        if (const LayerDef* def = ctx.layer ? ctx.layer(d.layer) : nullptr; def && !def->visible)
            continue;
        const std::optional<AlignedDimensionGeometry> g = alignedDimensionGeometry(d);
        if (!g)
            continue;
        const bool selected = i == ctx.activeIndex || ctx.selected.contains(i);
        QColor color = QColor::fromString(d.color_hex.trimmed());
        if (!color.isValid()) {
            const LayerDef* def = ctx.layer ? ctx.layer(d.layer) : nullptr;
            color = def && def->color.isValid() ? def->color : QColor(0, 0, 0);
        }
        color = adaptBlackWhiteForBg(color, ctx.darkTheme);
        const QString text = dimensionDisplayText(d, ctx.defaultDecimals);
        const double H = std::max(d.text_height, 0.2);
        const double W = dimensionTextWidth(text, H, d.text_units.text_font);
        const double clearance = std::max(H, std::max(d.text_offset, 0.0) + std::max(H / 2.0, W / 2.0));
        const AlignedDimensionLayout layout = canvasAlignedDimensionLayout(d, *g, clearance);

        QPen pen(color, selected ? 1.5 : 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (const DimPrimitive& p : buildAlignedDimensionPrimitives(layout)) {
            QPolygonF poly;
            for (const QPointF& w : p.points)
                poly.append(view.worldToScreen(w));
            switch (p.kind) {
            case 0:
            case 1:
            case 7:
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(poly);
                break;
            case 2:
                painter.setBrush(Qt::NoBrush);
                painter.drawPolygon(poly);
                break;
            case 3:
                painter.setBrush(color);
                painter.drawPolygon(poly);
                break;
            case 4:
            case 5: {
                painter.setBrush(p.kind == 5 ? QBrush(color) : QBrush(Qt::NoBrush));
                const double r = p.radius * scale;
                painter.drawEllipse(view.worldToScreen(p.centre), r, r);
                break;
            }
            case 6: {
                painter.setBrush(Qt::NoBrush);
                const double r = p.radius * scale;
                const QPointF c = view.worldToScreen(p.centre);
                double span = p.endAngle - p.startAngle;
                if (span <= 0.0)
                    span += 360.0;
                painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(std::lround(p.startAngle * 16)),
                                int(std::lround(span * 16)));
                break;
            }
            default:
                break;
            }
        }
        if (!text.trimmed().isEmpty()) {
            // Along the dimension line, kept readable (never upside down).
            double angle = std::atan2(layout.direction.y(), layout.direction.x()) * 180.0 / std::numbers::pi;
            if (angle > 90.0)
                angle -= 180.0;
            else if (angle <= -90.0)
                angle += 180.0;
            const double hpx = H * scale;
            QFont f;
            f.setFamilies({d.text_units.text_font.isEmpty() ? QStringLiteral("Arial") : d.text_units.text_font});
            const CadFont font(f);
            const CadPaperText::Metrics m =
                CadPaperText::layout(font, text, hpx, 0.0, 1.0, QStringLiteral("center"), 1.0, CadPaperText::Text);
            painter.save();
            painter.translate(view.worldToScreen(layout.textCenter));
            painter.rotate(-angle);
            const QRectF box(-std::max(m.width, 0.0) / 2.0, -std::max(m.height, 0.0) / 2.0, std::max(m.width, 0.0),
                             std::max(m.height, 0.0));
            if (selected)
                painter.fillRect(box.adjusted(-2, -2, 2, 2),
                                 ctx.darkTheme ? QColor(0, 210, 255, 170) : QColor(0, 120, 255, 150));
            painter.setPen(QPen(color));
            CadPaperText::layout(font, text, hpx, 0.0, 1.0, QStringLiteral("center"), 1.0, CadPaperText::Text,
                                 &painter, box.topLeft());
            painter.restore();
        }
        if (selected) {
            const double gw = 1.0 / std::max(scale, 1.0);
            const double K = std::min(std::max(2.0 * gw, std::max(g->length, 0.0) / 4.0), 14.0 * gw);
            QPointF middle = (g->dimLineStart + g->dimLineEnd) / 2.0;
            if (std::hypot(layout.textCenter.x() - middle.x(), layout.textCenter.y() - middle.y()) <= 0.75 * K)
                middle -= K * layout.direction;
            painter.save();
            painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(ctx.darkTheme ? QColor(49, 196, 190) : QColor(0, 140, 136));
            for (const QPointF& w : {xy(d.start), xy(d.end), middle}) {
                const QPointF s = view.worldToScreen(w);
                painter.drawRect(QRectF(s.x() - 5, s.y() - 5, 10, 10));
            }
            painter.restore();
        }
        ++drawn;
    }
    painter.restore();
    return drawn;
}

} // namespace Corva
