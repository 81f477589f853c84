#include "cad/commandui/drawinginput.h"

#include "cad/commandui/transformguideui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva::CadCommandUi {

namespace {

using TransformGuideUi::guideFont;

QString inputText(const char* text)
{
    return QCoreApplication::translate("DrawingCanvas", text);
}

const QColor kBoxBorder(0, 0, 0, 89);
const QColor kBoxFill(30, 34, 31, 224);

struct Row
{
    QString label;
    QString value;
    QString unit;
    int index = 0;
};

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QFont valueFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return TransformGuideUi::withTabularFigures(font);
}

QPainterPath roundedBox(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Width and height of the drawn vector along the drawing axes turned by `rotation` degrees.
void localExtents(double rotation, double dx, double dy, double& w, double& h)
{
    if (std::isfinite(rotation) && rotation != 0.0) {
        double r = std::remainder(rotation, 360.0);
        if (r <= -180.0)
            r += 360.0;
        if (std::abs(r) >= 1e-12) {
            double s = std::sin(r * std::numbers::pi / 180.0);
            double c = std::cos(r * std::numbers::pi / 180.0);
            if (r == 90.0) {
                s = 1.0;
                c = 0.0;
            } else if (r == -90.0) {
                s = -1.0;
                c = 0.0;
            } else if (r == 180.0) {
                s = 0.0;
                c = -1.0;
            }
            w = std::abs(c * dx - s * dy);
            h = std::abs(s * dx + c * dy);
            return;
        }
    }
    w = std::abs(dx);
    h = std::abs(dy);
}

} // namespace

QString trimmedNumber(const QString& value)
{
    if (!value.contains(QLatin1Char('.')))
        return value;
    QString out = value;
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out;
}

QPointF inputPanelOrigin(const QSizeF& panel, const QSizeF& view, const CadNumericInputAnchor& anchor)
{
    const double w = panel.width();
    const double h = panel.height();
    const double ax = anchor.point.x();
    const double ay = anchor.point.y();
    const bool right = anchor.direction.x() >= 0.0;
    const bool down = anchor.direction.y() >= 0.0;
    const double x = right ? ax + 24 : ax - 24 - w;
    const double y = down ? ay + 24 : ay - 24 - h;
    if (!(view.width() > 0.0) || !(view.height() > 0.0))
        return QPointF(x, y);
    const double flippedX = right ? ax - 24 - w : ax + 24;
    const double flippedY = down ? ay - 24 - h : ay + 24;
    const QRectF allowed(6, 6, view.width() - 12, view.height() - 12);
    for (const QPointF& candidate : {QPointF(x, y), QPointF(x, flippedY), QPointF(flippedX, y), QPointF(flippedX, flippedY)}) {
        if (allowed.contains(QRectF(candidate, panel)))
            return candidate;
    }
    return QPointF(std::clamp(x, 6.0, std::max(view.width() - w - 6, 6.0)),
                   std::clamp(y, 6.0, std::max(view.height() - h - 6, 6.0)));
}

DrawingInputLayout drawDrawingInput(QPainter& painter, const QPointF& cursor, const DrawingState& state,
                                    const QSizeF& view, const CadNumericInputAnchor& anchor)
{
    DrawingInputLayout layout;
    if (state.step < 1 && state.activeField == -1)
        return layout;

    const double dx = state.currentX - state.baseX;
    const double dy = state.currentY - state.baseY;
    const double g = std::hypot(dx, dy);
    const double angle = std::atan2(dy * state.ySign, dx) * 180.0 / std::numbers::pi;
    double w = 0.0;
    double h = 0.0;
    localExtents(state.rotation, dx, dy, w, h);

    QList<Row> rows;
    const auto add = [&](const QString& label, const QString& value, const QString& unit, int index) {
        rows.append(Row{label, index == state.activeField ? state.typedText : value, unit, index});
    };
    const QString metres = QStringLiteral("m");
    if (!state.customLabel.isEmpty()) {
        add(state.customLabel, state.customValue, state.customUnit, state.activeField >= 0 ? state.activeField : 1000);
    } else {
        if (state.step >= 1) {
            switch (state.kind) {
            case 1:
            case 6:
                add(inputText("Radio"), fixed(g, 4), metres, 0);
                break;
            case 2:
                add(inputText("Diámetro"), fixed(g, 4), metres, 0);
                break;
            case 3:
                add(inputText("Lado"), fixed(std::max(w, h), 4), metres, 0);
                break;
            case 4:
                add(inputText("Ancho"), fixed(w, 4), metres, 0);
                break;
            case 5:
                add(state.step >= 2 ? inputText("Menor") : inputText("Mayor"), fixed(g, 4), metres, 0);
                break;
            default:
                add(inputText("Distancia"), fixed(g, 4), metres, 0);
                break;
            }
            if (state.kind == 4)
                add(inputText("Alto"), fixed(h, 4), metres, 1);
            else if (state.showAngle || state.activeField == 1)
                add(inputText("Ángulo"), fixed(state.hasAngleOverride ? state.angleOverride : angle, 2),
                    QStringLiteral("\u00B0"), 1);
        }
        add(QStringLiteral("X"), fixed(state.hasXOverride ? state.xOverride : state.currentX, 4), metres,
            state.step < 1 && state.activeField != 2 ? 0 : 2);
        add(QStringLiteral("Y"), fixed(state.currentY, 4), metres, state.step < 1 && state.activeField != 3 ? 1 : 3);
    }
    for (const Row& row : rows)
        layout.fieldValues.insert(row.index, row.value);

    const CadNumericInputAnchor at = anchor.valid ? anchor : CadNumericInputAnchor{cursor, QPointF(1, 1), true};
    const QString orthoLabel = state.orthoLabel.isEmpty() ? QStringLiteral("ORTHO") : state.orthoLabel;

    if (state.activeField < 0) {
        using TransformGuideUi::ReadingSegment;
        QList<ReadingSegment> reading;
        const Row& first = rows.first();
        if (state.kind == 4 && rows.size() >= 2 && state.customLabel.isEmpty()) {
            reading.append({ReadingSegment::Value, trimmedNumber(first.value) + QStringLiteral(" \u00D7 ")
                                                       + trimmedNumber(rows.at(1).value) + QStringLiteral(" m")});
        } else {
            const bool plainDistance = first.label == inputText("Distancia");
            reading.append({ReadingSegment::Value, (plainDistance ? QString() : first.label + QLatin1Char(' '))
                                                       + trimmedNumber(first.value) + QLatin1Char(' ') + first.unit});
        }
        if (state.kind == 6 && state.customLabel.isEmpty())
            reading.append({ReadingSegment::Value, inputText("Lado %1 m").arg(trimmedNumber(fixed(2.0 * g, 4)))});
        else if (rows.size() >= 2 && rows.at(1).index == 1)
            reading.append({ReadingSegment::Value, trimmedNumber(rows.at(1).value) + QStringLiteral("\u00B0")});
        if (state.ortho)
            reading.append({ReadingSegment::Label, orthoLabel});
        if (!state.note.isEmpty())
            reading.append({ReadingSegment::Note, state.note});

        const QSizeF size(std::min(std::ceil(TransformGuideUi::readingWidth(reading)) + 20, 360.0), 22);
        const QRectF panel(inputPanelOrigin(size, view, at), size);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        TransformGuideUi::drawSurface(painter, roundedBox(panel, 11), kBoxBorder, kBoxFill, QRectF());
        painter.setClipRect(panel.adjusted(1, 0, -1, 0));
        TransformGuideUi::drawReading(painter, panel.x() + 10, panel.y() + 11, reading);
        painter.restore();
        layout.panel = panel;
        return layout;
    }

    QList<Row> shown;
    for (const Row& row : rows) {
        if (row.index == state.activeField)
            shown.append(row);
    }
    if (shown.isEmpty())
        return layout;

    const QFont labelFont = guideFont(11, 600);
    const QFont unitFont = guideFont(11, 500);
    const QFont numberFont = valueFont();
    double labelColumn = 50;
    for (const Row& row : shown)
        labelColumn = std::max(labelColumn, QFontMetricsF(labelFont).horizontalAdvance(row.label) + 4);

    QString footer = QStringLiteral("Tab \u21B9   \u21B5 ") + inputText("Aceptar") + QStringLiteral("   Esc ")
                     + inputText("Cancelar");
    if (!state.customLabel.isEmpty()) {
        footer = !state.note.isEmpty() ? state.note
                                       : QStringLiteral("\u21B5 ") + inputText("Aceptar") + QStringLiteral("   Esc ")
                                             + inputText("Cancelar");
    } else {
        if (state.step >= 1 && state.kind == 6)
            footer = inputText("Lado: %1 m").arg(trimmedNumber(fixed(2.0 * g, 4))) + QStringLiteral("   \u00B7   Tab \u21B9");
        if (state.ortho)
            footer += (footer.isEmpty() ? QString() : QStringLiteral("   \u00B7   ")) + orthoLabel;
    }
    const QList<TransformGuideUi::DialogPart> footerParts = TransformGuideUi::dialogPartsFromText(footer);

    const int n = int(shown.size());
    const double rowsHeight = n * 22 + (n - 1) * 3;
    const double width = std::max(labelColumn + 130, std::ceil(TransformGuideUi::dialogPartsWidth(footerParts) + 20));
    const double height = rowsHeight + 12 + (footer.isEmpty() ? 0 : 18);
    const QSizeF size(width, height);
    const QRectF panel(inputPanelOrigin(size, view, at), size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    TransformGuideUi::drawSurface(painter, roundedBox(panel, 10), kBoxBorder, kBoxFill, QRectF());
    for (int i = 0; i < n; ++i) {
        const Row& row = shown.at(i);
        const double y = panel.y() + 6 + 25 * i;
        painter.setFont(labelFont);
        painter.setPen(QColor(233, 239, 233, 184));
        painter.drawText(QRectF(panel.x() + 10, y, labelColumn - 4, 22), Qt::AlignLeft | Qt::AlignVCenter, row.label);
        const QRectF box(panel.x() + 6 + labelColumn + 5, y, 96, 22);
        layout.fieldRects.insert(row.index, box);
        painter.setPen(QPen(QColor(67, 160, 71), 2));
        painter.setBrush(QColor(21, 25, 22));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(numberFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(box.x() + 6, y, 84, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(numberFont).elidedText(row.value, Qt::ElideLeft, 84));
        painter.setFont(unitFont);
        painter.setPen(QColor(233, 239, 233, 158));
        painter.drawText(QRectF(box.right() + 5, y, 12, 22), Qt::AlignLeft | Qt::AlignVCenter, row.unit);
        layout.activeRect = box;
        layout.activeLabel = row.label + QStringLiteral(" (") + row.unit + QLatin1Char(')');
    }
    if (!footerParts.isEmpty())
        TransformGuideUi::drawDialogParts(painter, panel.x() + 10, panel.y() + 6 + rowsHeight + 3 + 7.5, footerParts);
    painter.restore();
    layout.panel = panel;
    return layout;
}

DrawingInputLayout drawScalarInput(QPainter& painter, const QSizeF& view, const QPointF& cursor, int activeField,
                                   const QString& label, const QString& value, const QString& unit,
                                   const CadNumericInputAnchor& anchor, const QString& note)
{
    DrawingState state;
    state.activeField = activeField;
    state.typedText = value;
    state.step = 1;
    state.customLabel = label;
    state.customValue = value;
    state.customUnit = unit;
    state.note = note;
    return drawDrawingInput(painter, cursor, state, view, anchor);
}

} // namespace Corva::CadCommandUi
