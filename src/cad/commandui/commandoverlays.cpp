#include "cad/commandui/commandoverlays.h"

#include "cad/commandui/cadcommandui.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Corva::CadCommandUi {

namespace {

using namespace TransformGuideUi;

QString overlayText(const char* text)
{
    return QCoreApplication::translate("DrawingCanvas", text);
}

const QColor kUnitColour(233, 239, 233, 158);

QRectF squareAround(const QPointF& p, double side)
{
    return QRectF(p.x() - side / 2.0, p.y() - side / 2.0, side, side);
}

double screenLength(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QList<Part> lengthCapsule(double length, int decimals)
{
    return {Part{QString::number(length, 'f', std::max(0, decimals)), 11, 600, Qt::white, 3, false},
            Part{QStringLiteral("m"), 10, 500, kUnitColour, 3, false}};
}

} // namespace

namespace Detail {

void paintMeasure(QPainter& painter, const QSize& view, const QList<QPointF>& points, const QPointF& cursor,
                  const QList<double>& lengths, double rubberLength, int decimals, bool dark, LabelSpace& space)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const Palette& palette = guidePalette(dark);
    Obstacles obstacles;
    obstacles.viewWidth = view.width();
    obstacles.viewHeight = view.height();
    obstacles.labelSpace = &space;
    obstacles.rects.append(QRectF(0, view.height() - 22, view.width(), 22));
    obstacles.rects.append(QRectF(cursor - QPointF(10, 10), QSizeF(20, 20)));
    for (const QPointF& p : points)
        obstacles.rects.append(squareAround(p, 14));
    for (int i = 1; i < points.size(); ++i)
        obstacles.segments.append(QLineF(points.at(i - 1), points.at(i)));
    if (!points.isEmpty())
        obstacles.segments.append(QLineF(points.last(), cursor));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.accent, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (points.size() >= 2)
        painter.drawPolyline(QPolygonF(points));
    if (!points.isEmpty()) {
        drawLink(painter, points.last(), cursor, palette, false);
        for (int i = 0; i < points.size(); ++i)
            drawFixedPoint(painter, points.at(i), i == 0 ? palette.ink : palette.accent, palette);
    }

    double total = 0.0;
    for (int i = 1; i < points.size(); ++i) {
        const double length = lengths.value(i - 1);
        total += length;
        const QLineF segment(points.at(i - 1), points.at(i));
        if (segment.length() < 2.0)
            continue;
        const QList<Part> capsule = lengthCapsule(length, decimals);
        const QSizeF size = capsuleSize(capsule);
        const QPointF centre = placeBeside(segment, size, obstacles);
        drawCapsule(painter, centre, capsule, palette);
        obstacles.rects.append(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
    }
    if (!points.isEmpty() && screenLength(points.last(), cursor) >= 2.0) {
        const QList<Part> capsule = lengthCapsule(rubberLength, decimals);
        drawCapsule(painter, placeBeside(QLineF(points.last(), cursor), capsuleSize(capsule), obstacles), capsule, palette);
    }

    const QList<HintPart> hint{
        HintPart{HintPart::Primary, overlayText("Medición")},
        HintPart{HintPart::Secondary, QCoreApplication::translate("DrawingCanvas", "%n punto(s)", nullptr, int(points.size()))},
        HintPart{HintPart::Primary, overlayText("· Total %1 m").arg(QString::number(total, 'f', std::max(0, decimals)))},
        HintPart{HintPart::Key, QStringLiteral("Esc")},
        HintPart{HintPart::Secondary, overlayText("finalizar")}};
    TransformGuideUi::drawHint(painter, view, hint, palette, 10);
    painter.restore();
}

void paintTrimExtend(QPainter& painter, const TrimExtendOverlay& overlay, const QList<QPolygonF>& removedSpans,
                     const QPointF& oldEnd, const QPointF& newEnd)
{
    const TrimExtendPlan& plan = *overlay.plan;
    const bool hasCursor = overlay.cursor.x() >= 0.0;
    const QColor halo(0, 0, 0, overlay.darkCanvas ? 150 : 70);
    painter.save();
    if (!overlay.clip.isEmpty())
        painter.setClipPath(overlay.clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (plan.valid && overlay.extendMode) {
        QPen green(QColor(67, 160, 71, 240), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        green.setCosmetic(true);
        painter.setPen(green);
        painter.drawLine(QLineF(oldEnd, newEnd));
        painter.setBrush(overlay.darkCanvas ? QColor(30, 33, 38) : QColor(Qt::white));
        painter.drawEllipse(newEnd, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        if (hasCursor) {
            const QPointF c = overlay.cursor + QPointF(13, -13);
            const auto glyph = [&painter, &c] {
                painter.drawLine(c + QPointF(-6, 0), c + QPointF(3, 0));
                painter.drawLine(c + QPointF(0, -3), c + QPointF(3, 0));
                painter.drawLine(c + QPointF(0, 3), c + QPointF(3, 0));
                painter.drawLine(c + QPointF(6, -5), c + QPointF(6, 5));
            };
            painter.setPen(QPen(halo, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            glyph();
            painter.setPen(QPen(QColor(67, 160, 71), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            glyph();
        }
    } else if (plan.valid) {
        QColor stroke = overlay.color.isValid() ? overlay.color
                                                : (overlay.darkCanvas ? QColor(30, 33, 38) : QColor(Qt::white));
        stroke.setAlpha(225);
        QPen wide(stroke, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        wide.setCosmetic(true);
        QPen dashed(overlay.darkCanvas ? QColor(255, 255, 255, 95) : QColor(0, 0, 0, 85), 1.2, Qt::CustomDashLine,
                    Qt::FlatCap, Qt::RoundJoin);
        dashed.setDashPattern({4, 3});
        dashed.setCosmetic(true);
        for (const QPolygonF& span : removedSpans) {
            if (span.size() < 2)
                continue;
            painter.setPen(wide);
            painter.drawPolyline(span);
            painter.setPen(dashed);
            painter.drawPolyline(span);
        }
        if (hasCursor) {
            const QRectF box = squareAround(overlay.cursor + QPointF(13, -13), 8);
            const auto cross = [&painter, &box] {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.bottomLeft(), box.topRight());
            };
            painter.setPen(QPen(halo, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
            cross();
            painter.setPen(QPen(QColor(229, 57, 53), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
            cross();
        }
    } else if (hasCursor && !plan.message.isEmpty()) {
        QString text = plan.message;
        const qsizetype colon = text.indexOf(QStringLiteral(": "));
        if (colon >= 1 && colon <= 9)
            text = text.mid(colon + 2);
        const QPaintDevice* device = painter.device();
        const QSize view = device ? QSize(device->width(), device->height()) : QSize();
        drawStopBadge(painter, view, overlay.cursor, text, 14);
    }
    painter.restore();
}

} // namespace Detail

DrawingInputLayout drawOffset(QPainter& painter, const QSize& view, const QPointF& cursor, bool picking, double distance,
                              const QString& typedText, bool sideStage, const QList<QPointF>& preview, bool closed,
                              const CadNumericInputAnchor& anchor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawingInputLayout layout;
    if (picking) {
        if (preview.size() >= 2) {
            QPainterPath path;
            path.addPolygon(QPolygonF(preview));
            if (closed)
                path.closeSubpath();
            QPen pen = sideStage ? QPen(QColor(102, 196, 107), 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin)
                                 : QPen(QColor(31, 138, 67), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setCosmetic(true);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(pen);
            painter.drawPath(path);
        }
        drawPickBox(painter, cursor, sideStage, sideStage);
        layout = drawScalarInput(painter, QSizeF(view), cursor, -1, overlayText("Distancia"),
                                 QString::number(distance, 'f', 3), QStringLiteral("m"), anchor,
                                 sideStage ? overlayText("Indique lado") : overlayText("Seleccione entidad"));
    } else {
        layout = drawScalarInput(painter, QSizeF(view), cursor, 102, overlayText("Distancia"), typedText,
                                 QStringLiteral("m"), anchor, QString());
        layout.placeholder = QString::number(distance, 'g', 10);
    }
    painter.restore();
    return layout;
}

void drawTextHeightDrag(QPainter& painter, const QSize& view, const QPointF& base, const QPointF& cursor, double height,
                        const QString& unit, bool dark, TransformGuideUi::LabelSpace& space)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Palette& palette = guidePalette(dark);
    const QLineF line(base, cursor);
    if (line.length() > 1e-6) {
        painter.setPen(QPen(palette.halo, 3.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.drawLine(line);
        const QPen thin(palette.accent, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        painter.setPen(thin);
        painter.drawLine(line);
        const QPointF u = (cursor - base) / line.length();
        const QPointF n(-u.y() * 6.0, u.x() * 6.0);
        painter.drawLine(QLineF(base - n, base + n));
        painter.drawLine(QLineF(cursor - n, cursor + n));
    }
    drawFixedPoint(painter, base, palette.accent, palette);
    QList<Part> capsule{Part{QString::number(height, 'f', height < 1.0 ? 3 : 2), 11, 600, Qt::white, 3, false}};
    if (!unit.isEmpty())
        capsule.append(Part{unit, 10, 500, kUnitColour, 3, false});
    Obstacles obstacles;
    obstacles.viewWidth = view.width();
    obstacles.viewHeight = view.height();
    obstacles.labelSpace = &space;
    obstacles.segments.append(line);
    obstacles.rects.append(squareAround(base, 16));
    obstacles.rects.append(squareAround(cursor, 20));
    obstacles.rects.append(QRectF(0, view.height() - 22, view.width(), 22));
    drawCapsule(painter, placeBeside(line, capsuleSize(capsule), obstacles), capsule, palette);
    painter.restore();
}

QString trimExtendHint(bool extendTool, bool shiftToggled, bool strokeStarted, int referenceCount)
{
    const QString name = extendTool ? QStringLiteral("kextend") : QStringLiteral("ktrim");
    const bool trim = extendTool == shiftToggled;
    QString text;
    if (strokeStarted) {
        text = trim ? overlayText("%1 — Trazo iniciado: clic en el otro extremo recorta lo que cruce. Esc cancela el trazo")
                    : overlayText("%1 — Trazo iniciado: clic en el otro extremo extiende lo que cruce. Esc cancela el trazo");
    } else {
        text = trim ? overlayText("%1 — Clic o arrastre un trazo sobre los tramos a recortar. Shift alterna a extender, Enter/Esc termina")
                    : overlayText("%1 — Clic o arrastre un trazo sobre los extremos a extender. Shift alterna a recortar, Enter/Esc termina");
    }
    text = text.arg(name);
    if (referenceCount > 0)
        text += QCoreApplication::translate("DrawingCanvas", " · %n referencia(s) como borde", nullptr, referenceCount);
    return text;
}

} // namespace Corva::CadCommandUi
