#include "cad/commandui/transformoverlays.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace {

using namespace TransformGuideUi;

QString overlayText(const char* text)
{
    return QCoreApplication::translate("DrawingCanvas", text);
}

Obstacles baseObstacles(const QSize& view, const LabelSpace* labelSpace)
{
    Obstacles o;
    o.viewWidth = view.width();
    o.viewHeight = view.height();
    o.labelSpace = labelSpace;
    o.rects.append(QRectF(0, view.height() - 22, view.width(), 22));
    return o;
}

QRectF squareAround(const QPointF& p, double side)
{
    return QRectF(p.x() - side / 2.0, p.y() - side / 2.0, side, side);
}

double viewDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QList<HintPart> hint(const QString& command, QList<HintPart> middle)
{
    QList<HintPart> parts{HintPart{HintPart::Command, command}};
    parts.append(middle);
    parts.append(HintPart{HintPart::Key, QStringLiteral("Esc")});
    parts.append(HintPart{HintPart::Secondary, overlayText("cancelar")});
    return parts;
}

const QColor kMutedUnit(233, 239, 233, 158);

} // namespace

namespace CadCommandUi::Detail {

QList<HintPart> transformHint(int mode, bool hasBase, const QString& typedText)
{
    switch (mode) {
    case 0:
    case 1: {
        const QString command = mode == 0 ? QStringLiteral("kmove") : QStringLiteral("kcopy");
        if (!hasBase) {
            return hint(command, {HintPart{HintPart::Primary, mode == 1 ? overlayText("Clic en entidad o punto base")
                                                                         : overlayText("Clic en el punto base")}});
        }
        return hint(command, {HintPart{HintPart::Primary, overlayText("Clic en el punto de destino")},
                              HintPart{HintPart::Secondary, overlayText("\u00B7 snap activo")}});
    }
    case 2:
        if (!hasBase)
            return hint(QStringLiteral("krotate"), {HintPart{HintPart::Primary, overlayText("Clic en el punto pivote")}});
        return hint(QStringLiteral("krotate"), {HintPart{HintPart::Primary, overlayText("Clic para aplicar la rotación")},
                                                HintPart{HintPart::Secondary, overlayText("o escriba el ángulo")}});
    case 3:
        if (!hasBase)
            return hint(QStringLiteral("kscale"), {HintPart{HintPart::Primary, overlayText("Clic en el punto base")}});
        if (!typedText.trimmed().isEmpty()) {
            return hint(QStringLiteral("kscale"), {HintPart{HintPart::Key, QStringLiteral("\u21A9")},
                                                   HintPart{HintPart::Secondary, overlayText("aplica el factor escrito")},
                                                   HintPart{HintPart::Key, QStringLiteral("\u232B")},
                                                   HintPart{HintPart::Secondary, overlayText("corrige")}});
        }
        return hint(QStringLiteral("kscale"), {HintPart{HintPart::Primary, overlayText("Clic para aplicar por distancia")},
                                               HintPart{HintPart::Secondary, overlayText("o escriba el factor")}});
    default:
        return {};
    }
}

DrawingInputLayout paintTransform(QPainter& painter, const QSize& view, const TransformView& state)
{
    DrawingInputLayout layout;
    if (state.mode < 0 || state.mode > 3)
        return layout;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Palette& palette = guidePalette(state.dark);
    const QPointF b = state.base;
    const QPointF c = state.current;
    const QList<HintPart> parts = transformHint(state.mode, state.hasBase, state.typedText);

    if (state.mode == 0 || state.mode == 1) {
        if (state.hasBase) {
            drawLink(painter, b, c, palette, false);
            drawFixedPoint(painter, b, palette.ink, palette);
            const QList<Part> capsule{Part{QString::number(state.worldDistance, 'f', 3), 11, 600, Qt::white, 0, false},
                                      Part{QStringLiteral("m"), 10, 500, kMutedUnit, 3, false}};
            Obstacles o = baseObstacles(view, state.labelSpace);
            o.segments.append(QLineF(b, c));
            o.rects.append(squareAround(b, 16));
            o.rects.append(squareAround(c, 20));
            if (viewDistance(b, c) >= 2.0)
                drawCapsule(painter, placeBeside(QLineF(b, c), capsuleSize(capsule), o), capsule, palette);
        }
    } else if (state.mode == 2) {
        if (state.hasBase) {
            const QPointF p = b;
            const QPointF q = c;
            const double pi = std::numbers::pi;
            const double r = state.referenceAngle * pi / 180.0;
            const QPointF u(std::cos(r), -std::sin(r));
            const QLineF ray(p + u * 7.0, p + u * 80.0);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(dottedPen(palette.inkFaint, 1.25, 3.0));
            painter.drawLine(ray);
            drawLink(painter, p, q, palette, false);
            const double radius = std::min(viewDistance(p, q) / 2.0, 60.0);
            double sweep = std::atan2(-(q.y() - p.y()), q.x() - p.x()) * 180.0 / pi;
            if (state.referenceAngle != 0.0) {
                sweep -= state.referenceAngle;
                while (sweep > 180.0)
                    sweep -= 360.0;
                while (sweep <= -180.0)
                    sweep += 360.0;
            }
            if (radius > 5.0) {
                painter.setPen(QPen(palette.accent, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
                painter.drawArc(QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius),
                                int(std::lround(state.referenceAngle * 16)), int(std::lround(sweep * 16)));
            }
            drawFixedPoint(painter, p, palette.ink, palette);
            layout = drawScalarInput(painter, QSizeF(view), q, 101, overlayText("Ángulo"), state.typedText,
                                     QStringLiteral("\u00B0"), state.anchor, QString());
            layout.placeholder = QString::number(state.angle, 'f', 2);
            const QString text = (state.angle >= 0.0 ? QStringLiteral("\u21BA ") : QStringLiteral("\u21BB "))
                                 + QString::number(std::abs(state.angle), 'f', 1) + QStringLiteral("\u00B0");
            const QList<Part> capsule{Part{text, 11, 600, Qt::white, 0, false}};
            Obstacles o = baseObstacles(view, state.labelSpace);
            o.segments.append(ray);
            o.segments.append(QLineF(p, q));
            o.rects.append(squareAround(p, 16));
            o.rects.append(squareAround(q, 20));
            if (layout.panel.width() > 0 || layout.panel.height() > 0)
                o.rects.append(layout.panel.adjusted(-4, -4, 4, 4));
            const double middle = -pi * (state.referenceAngle + sweep / 2.0) / 180.0;
            drawCapsule(painter, placeAround(p, middle, std::max(radius, 22.0) + 26, capsuleSize(capsule), o), capsule,
                        palette);
        }
    } else {
        if (state.hasBase) {
            drawLink(painter, b, c, palette, false);
            drawFixedPoint(painter, b, palette.ink, palette);
            layout = drawScalarInput(painter, QSizeF(view), c, 100, overlayText("Escala"), state.typedText,
                                     QStringLiteral("\u00D7"), state.anchor, QString());
            layout.placeholder = QString::number(state.factor, 'g', 10);
            if (std::isfinite(state.factor) && viewDistance(b, c) >= 2.0) {
                const QList<Part> capsule{Part{QStringLiteral("\u00D7"), 10, 500, kMutedUnit, 0, false},
                                          Part{QString::number(state.factor, 'f', 3), 11, 600, Qt::white, 1, false}};
                Obstacles o = baseObstacles(view, state.labelSpace);
                o.segments.append(QLineF(b, c));
                o.rects.append(squareAround(b, 16));
                o.rects.append(squareAround(c, 20));
                if (layout.panel.width() > 0 || layout.panel.height() > 0)
                    o.rects.append(layout.panel.adjusted(-4, -4, 4, 4));
                drawCapsule(painter, placeBeside(QLineF(b, c), capsuleSize(capsule), o), capsule, palette);
            }
        }
    }
    TransformGuideUi::drawHint(painter, view, parts, palette, 10);
    painter.restore();
    return layout;
}

} // namespace CadCommandUi::Detail

namespace AlignToolUi::Detail {

QList<HintPart> alignHint(qsizetype ns, qsizetype nt, bool askScale)
{
    if (askScale) {
        return hint(QStringLiteral("kalign"), {HintPart{HintPart::Primary, overlayText("¿Escalar a la longitud del destino?")},
                                               HintPart{HintPart::Key, QStringLiteral("S")},
                                               HintPart{HintPart::Secondary, overlayText("sí")},
                                               HintPart{HintPart::Key, QStringLiteral("N")},
                                               HintPart{HintPart::Key, QStringLiteral("\u21A9")},
                                               HintPart{HintPart::Secondary, overlayText("no")}});
    }
    if (ns == 0)
        return hint(QStringLiteral("kalign"), {HintPart{HintPart::Primary, overlayText("Clic en el 1.er punto de origen")}});
    if (nt == 0)
        return hint(QStringLiteral("kalign"), {HintPart{HintPart::Primary, overlayText("Clic en el 1.er punto de destino")}});
    if (ns == 1) {
        return hint(QStringLiteral("kalign"), {HintPart{HintPart::Primary, overlayText("Clic en el 2.º punto de origen")},
                                               HintPart{HintPart::Key, QStringLiteral("\u21A9")},
                                               HintPart{HintPart::Secondary, overlayText("solo traslada")}});
    }
    return hint(QStringLiteral("kalign"), {HintPart{HintPart::Primary, overlayText("Clic en el 2.º punto de destino")}});
}

QPointF roundedToSixtyFourths(const QPointF& p)
{
    return QPointF(std::round(p.x() * 64.0) / 64.0, std::round(p.y() * 64.0) / 64.0);
}

void paintOverlay(QPainter& painter, const QSize& view, const QList<QPointF>& sources, const QList<QPointF>& targets,
                  const QPointF& cursor, bool askScale, const QString& typedAnswer, bool dark,
                  const LabelSpace* labelSpace, double factor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const Palette& palette = guidePalette(dark);
    const qsizetype ns = sources.size();
    const qsizetype nt = targets.size();
    const bool pending = ns >= 1 && ((ns == 1 && nt == 0) || (ns >= 2 && nt == 1));

    Obstacles o = baseObstacles(view, labelSpace);
    const auto markerBox = [&o](const QPointF& p) { o.rects.append(QRectF(p.x() - 7, p.y() - 17, 24, 24)); };
    for (const QPointF& p : sources)
        markerBox(p);
    for (const QPointF& p : targets)
        markerBox(p);
    if (pending)
        markerBox(cursor);

    bool rotationDue = false;
    QPointF destinationEnd;
    if (ns >= 1) {
        const QPointF to = nt >= 1 ? targets.at(0) : cursor;
        drawLink(painter, sources.at(0), to, palette, true);
        o.segments.append(QLineF(sources.at(0), to));
    }
    if (ns >= 2 && nt >= 1) {
        const QPointF to = nt == 1 ? cursor : targets.at(1);
        drawLink(painter, sources.at(1), to, palette, true);
        o.segments.append(QLineF(sources.at(1), to));
    }
    if (ns >= 2) {
        drawVector(painter, sources.at(0), sources.at(1), palette.inkFaint);
        o.segments.append(QLineF(sources.at(0), sources.at(1)));
        if (nt >= 1) {
            destinationEnd = nt == 1 ? cursor : targets.at(1);
            drawVector(painter, targets.at(0), destinationEnd, palette.accentMuted);
            o.segments.append(QLineF(targets.at(0), destinationEnd));
            rotationDue = true;
        }
    }
    for (int i = 0; i < ns; ++i) {
        drawFixedPoint(painter, sources.at(i), palette.ink, palette);
        drawBadge(painter, sources.at(i), i + 1, Badge::Neutral, palette);
    }
    for (int i = 0; i < nt; ++i) {
        drawFixedPoint(painter, targets.at(i), palette.accent, palette);
        drawBadge(painter, targets.at(i), i + 1, Badge::Filled, palette);
    }
    if (pending) {
        drawPendingRing(painter, cursor, palette);
        drawBadge(painter, cursor, ns < 2 ? 1 : 2, Badge::Pending, palette);
    }
    if (rotationDue)
        drawRotation(painter, targets.at(0), sources.at(1) - sources.at(0), destinationEnd - targets.at(0), o, palette);
    if (askScale) {
        const QString answer = typedAnswer.trimmed().toUpper();
        const bool yes = answer.startsWith(QLatin1Char('S')) || answer.startsWith(QLatin1Char('Y'));
        const QPointF anchor = nt > 0 ? targets.last() : cursor;
        drawScalePopover(painter, anchor, yes, factor, o, palette);
    }

    TransformGuideUi::drawHint(painter, view, alignHint(ns, nt, askScale), palette, 10);
    painter.restore();
}

} // namespace AlignToolUi::Detail

} // namespace Corva
