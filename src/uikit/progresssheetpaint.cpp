#include "uikit/progresssheet.h"
#include "uikit/progresssheetbackdrop.h"
#include "uikit/progresssheetfonts.h"
#include "uikit/sidebarfloat.h"
#include "uikit/statuschrome.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Resources of a static library must be registered by name, outside any namespace.
static void initUikitIcons()
{
    Q_INIT_RESOURCE(uikit_icons);
}

namespace Corva {

namespace {

const QColor kDanger(179, 38, 30);
const QColor kGreenLabel(74, 106, 86);
const QColor kInk(20, 40, 28);
const QColor kMuted(107, 122, 113);
const QColor kGreenDark(46, 125, 50);
const QColor kText(61, 76, 68);
const QColor kSoft(122, 138, 128);
const QColor kOk(67, 160, 71);
const QColor kPending(154, 167, 159);

QColor white(int a)
{
    return QColor(255, 255, 255, a);
}

QColor inkTint(int a)
{
    return QColor(16, 40, 24, a);
}

QPen outlinePen(const QColor& colour, double width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine);
}

// Glyphs live on a 24 x 24 unit grid and are always stroked.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath docPath()
{
    QPainterPath path = polyline({{7, 3}, {14, 3}, {19, 8}, {19, 21}, {7, 21}}, true);
    path.addPath(polyline({{14, 3}, {14, 8}, {19, 8}}));
    return path;
}

QPainterPath pausePath()
{
    QPainterPath path = polyline({{9, 7}, {9, 17}});
    path.addPath(polyline({{15, 7}, {15, 17}}));
    return path;
}

QPainterPath checkPath()
{
    return polyline({{5, 12.5}, {9.5, 17}, {19, 7.5}});
}

QPainterPath crossPath()
{
    QPainterPath path = polyline({{7, 7}, {17, 17}});
    path.addPath(polyline({{17, 7}, {7, 17}}));
    return path;
}

QPainterPath exclamationPath()
{
    QPainterPath path;
    path.addEllipse(QRectF(3, 3, 18, 18));
    path.addPath(polyline({{12, 7}, {12, 13}}));
    path.addPath(polyline({{12, 16.5}, {12, 17}}));
    return path;
}

QPainterPath iconPath(ProgressSheet::Icon icon)
{
    QPainterPath path;
    switch (icon) {
    case ProgressSheet::ProjectFile:
        path = docPath();
        path.addPath(polyline({{10, 13}, {13, 11}, {16, 14}, {13, 17}}, true));
        break;
    case ProgressSheet::Pdf:
        path = docPath();
        path.addPath(polyline({{12, 11}, {12, 17}}));
        path.addPath(polyline({{9.5, 14.5}, {12, 17}, {14.5, 14.5}}));
        break;
    case ProgressSheet::Cad:
        path = docPath();
        path.addPath(polyline({{9.5, 12.5}, {16, 12.5}}));
        path.addPath(polyline({{9.5, 15.5}, {16, 15.5}}));
        path.addPath(polyline({{9.5, 18.5}, {13, 18.5}}));
        break;
    case ProgressSheet::Raster:
        path.addRoundedRect(QRectF(4, 5, 16, 14), 2, 2);
        path.addPath(polyline({{4, 15}, {8.5, 11}, {12, 14}, {15, 11.5}, {20, 15.5}}));
        path.addEllipse(QRectF(14.1, 7.6, 2.8, 2.8));
        break;
    case ProgressSheet::Download:
        path = polyline({{12, 4}, {12, 15}});
        path.addPath(polyline({{8, 11}, {12, 15}, {16, 11}}));
        path.addPath(polyline({{5, 19}, {19, 19}}));
        break;
    case ProgressSheet::Search:
        path.addEllipse(QRectF(5, 5, 12, 12));
        path.addPath(polyline({{15.5, 15.5}, {20, 20}}));
        break;
    case ProgressSheet::Document:
    default:
        path = docPath();
        path.addPath(polyline({{9.5, 13}, {16, 13}}));
        path.addPath(polyline({{9.5, 16.5}, {14, 16.5}}));
        break;
    }
    return path;
}

void strokeIcon(QPainter& painter, const QPainterPath& glyph, const QRectF& box,
                const QColor& colour, double width)
{
    if (box.width() <= 0.0 || box.height() <= 0.0)
        return;
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(colour, width * 24.0 / box.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(glyph);
    painter.restore();
}

void paintSpinner(QPainter& painter, const QRectF& box, double time, const QColor& colour)
{
    const double s = box.width() / 24.0;
    painter.save();
    painter.setPen(QPen(colour, 2.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    const int start = int(std::fmod(time * 360.0, 360.0) * -16.0);
    painter.drawArc(QRectF(box.x() + 4 * s, box.y() + 4 * s, 16 * s, 16 * s), start, -1344);
    painter.restore();
}

QString elided(const QFont& font, const QString& text, Qt::TextElideMode mode, double width)
{
    return QFontMetricsF(font).elidedText(text, mode, std::max(width, 0.0));
}

void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
              const QString& text, int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

const QPixmap& documentImage()
{
    static const QPixmap image = [] {
        initUikitIcons();
        return QPixmap(QStringLiteral(":/icons/corvantis_cvx_doc.png"));
    }();
    return image;
}

} // namespace

QString ProgressSheet::formatClock(double seconds)
{
    double rounded = std::round(seconds);
    if (!(rounded >= 0.0))
        rounded = 0.0;
    const qint64 s = qint64(std::min(rounded, 9.0e15));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void ProgressSheet::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_veil) {
        QRect veilRect = rect();
        if (m_host && m_host->isVisible()) {
            QWidget* hostWindow = m_host->window();
            const QRect hostRect(mapFromGlobal(hostWindow->mapToGlobal(QPoint(0, 0))),
                                 hostWindow->size());
            veilRect = hostRect.intersected(rect());
        }
        painter.fillRect(veilRect, QColor(16, 28, 20, 41));
    }
    paintSheet(painter, sheetRect(), true);
}

void ProgressSheet::paintSheet(QPainter& painter, const QRectF& card, bool useBackdrop)
{
    const Layout layout = computeLayout(card);
    const QRectF C(card.x(), card.y(), card.width(), layout.height);
    const detail::ProgressSheetFonts fonts(m_density == Compact);
    const int n = int(m_steps.size());
    const bool haveBackdrop = useBackdrop && !m_backdrop.isNull();

    // 1. Shadow, cached per rounded card size.
    const QSize key(int(std::lround(C.width())), int(std::lround(C.height())));
    if (m_shadowCache.isNull() || m_shadowCacheKey != key) {
        m_shadowMargin = 60;
        m_shadowCacheKey = key;
        const double r = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage image(int(std::lround(r * (std::ceil(C.width()) + 120.0))),
                     int(std::lround(r * (std::ceil(C.height()) + 120.0))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(r);
        image.fill(Qt::transparent);
        {
            QPainter sp(&image);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setPen(Qt::NoPen);
            sp.setBrush(QColor(16, 40, 24, 115));
            sp.drawRoundedRect(QRectF(80, 102, C.width() - 40.0, C.height() - 40.0), 20, 20);
        }
        m_shadowCache =
            Ui::SidebarFloat::boxBlurReduced(image, 4, std::max(1, int(std::lround(6.0 * r))));
    }
    const double margin = m_shadowMargin;
    painter.drawImage(
        QRectF(C.x() - margin, C.y() - margin, C.width() + 2 * margin, C.height() + 2 * margin),
        m_shadowCache);

    // 2. Glass.
    QPainterPath cardPath;
    cardPath.addRoundedRect(C, 20, 20);
    painter.save();
    painter.setClipPath(cardPath);
    if (!haveBackdrop) {
        painter.fillPath(cardPath, QColor(233, 240, 234));
    } else {
        const QRectF source(C.x() * m_backdropScale, C.y() * m_backdropScale,
                            C.width() * m_backdropScale, C.height() * m_backdropScale);
        painter.drawImage(C, m_backdrop, source);
    }
    const double k = haveBackdrop ? std::clamp((0.6 - m_backdropLuma) / 0.35, 0.0, 1.0) : 0.0;
    const int a0 = std::clamp(int(std::lround((0.64 + 0.2 * k) * 255.0)), 0, 255);
    const int a1 = std::clamp(int(std::lround((0.48 + 0.26 * k) * 255.0)), 0, 255);
    QLinearGradient milk(C.topLeft(), C.bottomRight());
    milk.setColorAt(0, white(a0));
    milk.setColorAt(1, white(a1));
    painter.fillPath(cardPath, milk);
    QLinearGradient sheen(QPointF(C.x(), C.y()),
                          QPointF(C.x() + 0.55 * C.width(), C.y() + C.height()));
    sheen.setColorAt(0, white(69));
    sheen.setColorAt(0.28, white(0));
    sheen.setColorAt(0.72, white(0));
    sheen.setColorAt(1, white(23));
    painter.fillPath(cardPath, sheen);
    painter.restore();

    // 3. Rims.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(outlinePen(inkTint(28), 0.5));
    painter.drawRoundedRect(C.adjusted(0.25, 0.25, -0.25, -0.25), 20, 20);
    QLinearGradient rim(C.topLeft(), C.bottomRight());
    rim.setColorAt(0, white(242));
    rim.setColorAt(0.5, white(107));
    rim.setColorAt(1, white(102));
    painter.setPen(QPen(QBrush(rim), 1.0));
    painter.drawRoundedRect(C.adjusted(1, 1, -1, -1), 19, 19);

    // 4. Icon.
    const QRectF tile = layout.iconRect;
    const QPointF I = tile.center();
    const QRectF glyphBox(I.x() - 11, I.y() - 11, 22, 22);
    const QPixmap& doc = documentImage();
    if (m_icon == ProjectFile && m_state != Failed && !doc.isNull()) {
        const double h = 46.0;
        const double w = double(doc.width()) * h / double(doc.height());
        const QRectF imageRect(I.x() - w / 2.0, I.y() - 23.0, w, h);
        painter.save();
        if (m_state == Cancelling)
            painter.setOpacity(0.55);
        painter.drawPixmap(imageRect, doc, QRectF(doc.rect()));
        painter.restore();
        if (m_state == Succeeded) {
            const QRectF badge(imageRect.right() - 13.0, imageRect.bottom() - 15.0, 18, 18);
            QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
            fill.setColorAt(0, QColor(92, 186, 97));
            fill.setColorAt(1, QColor(67, 160, 71));
            painter.setBrush(fill);
            painter.setPen(outlinePen(Qt::white, 1.5));
            painter.drawEllipse(badge);
            strokeIcon(painter, checkPath(), badge.adjusted(3.5, 3.5, -3.5, -3.5), Qt::white, 2.8);
        }
    } else {
        QPainterPath tilePath;
        tilePath.addRoundedRect(tile, 13, 13);
        QColor outline;
        QColor highlight;
        if (m_state == Failed) {
            QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
            fill.setColorAt(0, QColor(251, 234, 233));
            fill.setColorAt(1, QColor(246, 218, 215));
            painter.fillPath(tilePath, fill);
            outline = QColor(179, 38, 30, 64);
            highlight = white(242);
        } else if (m_state == Cancelling) {
            painter.fillPath(tilePath, white(179));
            outline = inkTint(36);
            highlight = white(242);
        } else {
            QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
            fill.setColorAt(0, QColor(102, 196, 107, 245));
            fill.setColorAt(1, QColor(67, 160, 71, 245));
            painter.fillPath(tilePath, fill);
            outline = QColor(27, 84, 32, 77);
            highlight = white(128);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(outlinePen(outline, 0.5));
        painter.drawPath(tilePath);
        painter.setPen(QPen(highlight, 1.0));
        painter.drawLine(QPointF(tile.x() + 7.8, tile.y() + 1),
                         QPointF(tile.right() - 7.8, tile.y() + 1));
        if (m_state == Failed)
            strokeIcon(painter, exclamationPath(), glyphBox, kDanger, 2.0);
        else if (m_state == Cancelling)
            strokeIcon(painter, pausePath(), glyphBox, kGreenLabel, 2.2);
        else if (m_state == Succeeded)
            strokeIcon(painter, checkPath(), glyphBox, Qt::white, 2.2);
        else
            strokeIcon(painter, iconPath(m_icon), glyphBox, Qt::white, 2.0);
    }

    // 5. Headline block.
    QString status;
    switch (m_state) {
    case Succeeded:
        if (!m_doneAction.isEmpty())
            status = m_doneAction;
        else if (m_title.isEmpty() && !m_action.isEmpty())
            status = m_action;
        else
            status = tr("Listo");
        break;
    case Failed:
        status = m_errorTitle;
        break;
    case Running:
        status = m_action;
        break;
    case Cancelling:
        status = tr("Cancelando…");
        break;
    }
    if (!m_title.isEmpty()) {
        drawLine(painter, layout.captionRect, fonts.caption,
                 m_state == Failed ? kDanger : kGreenLabel,
                 elided(fonts.caption, status, Qt::ElideRight, layout.captionRect.width()));
        drawLine(painter, layout.headlineRect, fonts.headline, kInk,
                 elided(fonts.headline, m_title, Qt::ElideRight, layout.headlineRect.width()));
    } else {
        drawLine(painter, layout.headlineRect, fonts.headline, m_state == Failed ? kDanger : kInk,
                 elided(fonts.headline, status, Qt::ElideRight, layout.headlineRect.width()));
    }
    if (!m_subtitle.isEmpty())
        drawLine(painter, layout.subtitleRect, fonts.mono, kMuted,
                 elided(fonts.mono, m_subtitle, Qt::ElideMiddle, layout.subtitleRect.width()));

    // 6. Overall fraction.
    double W = 0.0;
    for (const ProgressSheetStep& step : std::as_const(m_steps))
        W += std::max(step.weight, 0.0);
    const double f = overallProgress();
    const bool determinate = m_state == Succeeded || m_stepProgress >= 0.0;

    // 7. Percentage.
    const bool showPercent = m_state == Cancelling || m_state == Succeeded ||
                             (m_state == Running && (determinate || n >= 2));
    if (showPercent) {
        const QString number = QString::number(int(f * 100.0 + 0.5));
        const QFont percentSign = detail::ProgressSheetFonts::pixelFont(13, 500);
        const QFontMetricsF pm(fonts.percent);
        const QFontMetricsF sm(percentSign);
        const double baseline = layout.percentRect.y() + pm.ascent();
        const double x0 = layout.percentRect.right() - pm.horizontalAdvance(number) -
                          sm.horizontalAdvance(QStringLiteral("%")) - 1.0;
        painter.setFont(fonts.percent);
        painter.setPen(m_state == Cancelling ? kMuted : kGreenDark);
        painter.drawText(QPointF(x0, baseline), number);
        painter.setFont(percentSign);
        painter.setPen(kGreenLabel);
        painter.drawText(QPointF(x0 + pm.horizontalAdvance(number) + 1.0, baseline),
                         QStringLiteral("%"));
    }

    // 8. Segmented bar.
    const QRectF bar = layout.barRect;
    const double p = std::fmod(m_animationTime / 1.4, 1.0);
    if (bar.width() > 0.0 && bar.height() > 0.0 && n > 0) {
        const double available = n >= 2 ? bar.width() - 3.0 * (n - 1) : bar.width();
        double x = bar.x();
        for (int i = 0; i < n; ++i) {
            const double wi = std::max(m_steps[i].weight, 0.0);
            const double segW = W > 0.0 ? available * wi / W : available / n;
            const QRectF seg(x, bar.y(), segW, 8.0);
            x += segW + 3.0;
            const bool failed = !m_stepFailures.value(i).isEmpty();
            const bool done = m_state == Succeeded || i < m_currentStep;
            const bool current = i == m_currentStep && m_state != Succeeded;
            QPainterPath track;
            track.addRoundedRect(seg, 4, 4);
            painter.fillPath(track, failed ? QColor(179, 38, 30, 46) : inkTint(20));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outlinePen(inkTint(15), 0.5));
            painter.drawPath(track);
            double fraction = 0.0;
            if (failed || done)
                fraction = 1.0;
            else if (current)
                fraction = std::max(m_stepProgress, 0.0);
            painter.save();
            painter.setClipPath(track);
            if (current && !determinate && !failed && m_state == Running) {
                QLinearGradient sweep(QPointF(seg.x() - segW + 2 * segW * p, 0),
                                      QPointF(seg.x() + 2 * segW * p, 0));
                sweep.setColorAt(0, QColor(92, 186, 97, 64));
                sweep.setColorAt(0.5, QColor(67, 160, 71, 217));
                sweep.setColorAt(1, QColor(92, 186, 97, 64));
                sweep.setSpread(QGradient::RepeatSpread);
                painter.fillRect(seg, sweep);
            } else if (fraction > 0.0) {
                const double fillW = fraction * segW;
                const QRectF fillRect(seg.x(), bar.y(), fillW, 8.0);
                QPainterPath fillPath;
                fillPath.addRoundedRect(fillRect, 4, 4);
                QLinearGradient fill(fillRect.topLeft(), fillRect.bottomLeft());
                if (failed) {
                    fill.setColorAt(0, QColor(229, 115, 104));
                    fill.setColorAt(1, QColor(201, 71, 59));
                } else {
                    fill.setColorAt(0, QColor(92, 186, 97));
                    fill.setColorAt(1, QColor(67, 160, 71));
                }
                if (m_state == Cancelling)
                    painter.setOpacity(0.55);
                painter.fillPath(fillPath, fill);
                painter.setPen(QPen(white(128), 0.5));
                painter.drawLine(QPointF(seg.x() + 3, bar.y() + 0.5),
                                 QPointF(seg.x() + fillW - 3, bar.y() + 0.5));
                if (current && m_state == Running) {
                    const double b = std::max(0.6 * fillW, 12.0);
                    const double x0 = (seg.x() - b) + (2 * b + fillW) * p;
                    QLinearGradient shimmer(QPointF(x0, 0), QPointF(x0 + b, 0));
                    shimmer.setColorAt(0, white(0));
                    shimmer.setColorAt(0.5, white(140));
                    shimmer.setColorAt(1, white(0));
                    painter.setClipPath(fillPath, Qt::IntersectClip);
                    painter.fillRect(fillRect, shimmer);
                }
            }
            painter.restore();
        }
    }

    // 9. Time line.
    const double E = elapsedSeconds();
    const QRectF timeRect = layout.timeRect;
    if (timeRect.width() > 0.0 && timeRect.height() > 0.0) {
        const QFontMetricsF smallMetrics(fonts.small);
        const QFontMetricsF monoMetrics(fonts.mono);
        const double baseline = timeRect.y() + smallMetrics.ascent();
        const QString clock = formatClock(E);
        painter.setFont(fonts.mono);
        painter.setPen(kText);
        painter.drawText(QPointF(timeRect.x(), baseline), clock);
        painter.setFont(fonts.small);
        painter.setPen(kMuted);
        painter.drawText(QPointF(timeRect.x() + monoMetrics.horizontalAdvance(clock), baseline),
                         tr(" transcurrido"));
        if (m_state == Cancelling) {
            drawLine(painter, timeRect, fonts.small, kMuted, tr("terminando el paso actual"),
                     Qt::AlignRight | Qt::AlignVCenter);
        } else if (m_state == Running && determinate && f >= 0.1 && E >= 2.0) {
            const QString approx = QStringLiteral("≈ ");
            const QString remaining = tr(" restante");
            const QString estimate = formatClock((1.0 - f) * E / std::max(f, 0.01));
            double x = timeRect.right() - smallMetrics.horizontalAdvance(approx + remaining) -
                       monoMetrics.horizontalAdvance(estimate);
            painter.setFont(fonts.small);
            painter.setPen(kMuted);
            painter.drawText(QPointF(x, baseline), approx);
            x += smallMetrics.horizontalAdvance(approx);
            painter.setFont(fonts.mono);
            painter.setPen(kText);
            painter.drawText(QPointF(x, baseline), estimate);
            x += monoMetrics.horizontalAdvance(estimate);
            painter.setFont(fonts.small);
            painter.setPen(kMuted);
            painter.drawText(QPointF(x, baseline), remaining);
        } else if (m_state == Running && !determinate) {
            drawLine(painter, timeRect, fonts.small, kMuted, tr("sin estimación"),
                     Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    // 10. Step rows.
    const QFont summaryFont = detail::ProgressSheetFonts::dpiFont(828.0, 11.5, 400);
    const QFont detailFont = detail::ProgressSheetFonts::pixelFont(11, 400);
    for (int r = 0; r < layout.stepRows.size(); ++r) {
        const QRectF row = layout.stepRows[r];
        const int index = layout.stepRowIndexes.value(r);
        const QRectF content = row.adjusted(9, 6, -9, -6);
        const QRectF glyph(row.x() + 9, row.y() + row.height() / 2 - 9, 18, 18);
        const QRectF textBox(content.x() + 27, content.y(), content.width() - 27, content.height());
        if (index < 0) {
            int hidden = 0;
            if (index == -1) {
                hidden = layout.stepRowIndexes.size() > r + 1 ? layout.stepRowIndexes[r + 1] : 0;
            } else {
                int lastShown = -1;
                for (int idx : layout.stepRowIndexes)
                    lastShown = std::max(lastShown, idx);
                hidden = n - 1 - lastShown;
            }
            const QString text =
                index == -1 ? tr("%n hechas", nullptr, hidden) : tr("y %n más", nullptr, hidden);
            drawLine(painter, textBox, summaryFont, kSoft, text);
            continue;
        }
        const bool failed = !m_stepFailures.value(index).isEmpty();
        bool done, pending, current;
        if (m_state == Succeeded) {
            done = true;
            pending = current = false;
        } else {
            done = index < m_currentStep && !failed;
            pending = index > m_currentStep && !failed;
            current = index == m_currentStep && !failed;
        }
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(inkTint(9));
            painter.drawRoundedRect(
                QRectF(row.x() + 3, row.y() + 4.5, row.width() - 6, row.height() - 3), 10, 10);
            painter.setBrush(white(191));
            painter.setPen(outlinePen(inkTint(26), 0.5));
            painter.drawRoundedRect(row, 10, 10);
            painter.setPen(QPen(Qt::white, 1.0));
            painter.drawLine(QPointF(row.x() + 8, row.y() + 1),
                             QPointF(row.right() - 8, row.y() + 1));
        }
        if (failed)
            strokeIcon(painter, crossPath(), glyph, kDanger, 2.4);
        else if (done)
            strokeIcon(painter, checkPath(), glyph, kOk, 2.6);
        else if (current && m_state == Cancelling)
            strokeIcon(painter, pausePath(), glyph, kSoft, 2.4);
        else if (current)
            paintSpinner(painter, glyph, m_animationTime, kOk);
        else if (pending) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(195, 205, 198));
            painter.drawEllipse(glyph.center(), 5.25 / 2, 5.25 / 2);
        }
        QString right;
        if (current && m_state == Running) {
            if (m_stepProgress >= 0.0)
                right = QStringLiteral("%1 %").arg(qint64(std::round(m_stepProgress * 100.0)));
            else
                right = formatClock(E - std::max(m_stepStartTimes.value(index, -1.0), 0.0));
        } else if (done) {
            const double start = m_stepStartTimes.value(index, -1.0);
            const double end = m_stepEndTimes.value(index, -1.0);
            if (start >= 0.0 && end >= 0.0 && start <= end)
                right = formatClock(end - start);
        }
        double reserved = 0.0;
        if (!right.isEmpty()) {
            drawLine(painter, content, fonts.mono, kMuted, right,
                     Qt::AlignRight | Qt::AlignVCenter);
            reserved = QFontMetricsF(fonts.mono).horizontalAdvance(right) + 8.0;
        }
        const QFont titleFont =
            detail::ProgressSheetFonts::dpiFont(900.0, 12.5, current ? 700 : 600);
        const QRectF titleBox(content.x() + 27, content.y(), content.width() - 27 - reserved,
                              content.height());
        const QString title =
            elided(titleFont, m_steps[index].title, Qt::ElideRight, titleBox.width());
        drawLine(painter, titleBox, titleFont, pending ? kPending : kInk, title);
        const QString second = failed ? m_stepFailures.value(index) : m_steps[index].detail;
        const double titleAdvance = QFontMetricsF(titleFont).horizontalAdvance(title);
        if (!second.isEmpty() && titleBox.width() > titleAdvance + 7.0) {
            const QRectF secondBox(titleBox.x() + titleAdvance + 7.0, titleBox.y(),
                                   titleBox.width() - titleAdvance - 7.0, titleBox.height());
            drawLine(painter, secondBox, detailFont, failed ? kDanger : kSoft,
                     elided(detailFont, second, Qt::ElideRight, secondBox.width()));
        }
    }

    // 11. Current-step line of the compact card.
    const QRectF line = layout.currentStepRect;
    if (line.width() > 0.0 && line.height() > 0.0 && m_currentStep >= 0 && m_currentStep < n) {
        const QRectF glyph(line.x(), line.y() + line.height() / 2 - 7.5, 15, 15);
        if (m_state == Cancelling)
            strokeIcon(painter, pausePath(), glyph, kSoft, 2.4);
        else
            paintSpinner(painter, glyph, m_animationTime, kOk);
        const QRectF textBox(line.x() + 22, line.y(), line.width() - 22, line.height());
        const QFont titleFont = detail::ProgressSheetFonts::dpiFont(900.0, 12.5, 650);
        const QFont detailLineFont = detail::ProgressSheetFonts::dpiFont(900.0, 12.5, 400);
        const QString title = m_steps[m_currentStep].title;
        const QString stepDetail = m_steps[m_currentStep].detail;
        double advance = 0.0;
        if (!title.isEmpty()) {
            const QString shown = elided(titleFont, title, Qt::ElideRight, textBox.width());
            drawLine(painter, textBox, titleFont, kInk, shown);
            advance = QFontMetricsF(titleFont).horizontalAdvance(shown);
        }
        if (!stepDetail.isEmpty() && textBox.width() > advance + 4.0) {
            const QRectF detailBox(textBox.x() + advance, textBox.y(), textBox.width() - advance,
                                   textBox.height());
            const QString text = title.isEmpty() ? stepDetail : QStringLiteral(" · ") + stepDetail;
            drawLine(painter, detailBox, detailLineFont, kText,
                     elided(detailLineFont, text, Qt::ElideRight, detailBox.width()));
        }
    }

    // 12. Result box.
    const QRectF result = layout.resultRect;
    if (result.width() > 0.0 && result.height() > 0.0) {
        if (m_state == Failed) {
            painter.setBrush(QColor(251, 234, 233, 191));
            painter.setPen(outlinePen(QColor(179, 38, 30, 46), 0.5));
        } else {
            painter.setBrush(white(153));
            painter.setPen(outlinePen(inkTint(26), 0.5));
        }
        painter.drawRoundedRect(result, 10, 10);
        const QFont body = detail::ProgressSheetFonts::pixelFont(12, 400);
        if (m_state == Failed) {
            drawLine(painter, layout.messageRect, body, kText, m_errorMessage,
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
            if (layout.detailRect.width() > 0.0 && layout.detailRect.height() > 0.0)
                drawLine(painter, layout.detailRect, fonts.mono, kMuted, m_errorDetail,
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere);
        } else if (m_state == Succeeded) {
            const QRectF m = layout.messageRect;
            const QFontMetricsF bm(body);
            const double baseline = m.y() + (m.height() - bm.height()) / 2.0 + bm.ascent();
            const QString head = tr("Listo en ");
            QFont clockFont = Ui::StatusChrome::monoFont(12);
            clockFont.setWeight(QFont::Bold);
            const QString clock = formatClock(m_elapsedAtFinish);
            double x = m.x();
            painter.setFont(body);
            painter.setPen(kText);
            painter.drawText(QPointF(x, baseline), head);
            x += bm.horizontalAdvance(head);
            painter.setFont(clockFont);
            painter.setPen(kInk);
            painter.drawText(QPointF(x, baseline), clock);
            x += QFontMetricsF(clockFont).horizontalAdvance(clock);
            const QString tail = m_doneSummary.isEmpty()
                                     ? QStringLiteral(".")
                                     : QStringLiteral(" · ") + m_doneSummary + QLatin1Char('.');
            painter.setFont(body);
            painter.setPen(kText);
            painter.drawText(QPointF(x, baseline),
                             elided(body, tail, Qt::ElideRight, m.right() - x));
        }
    }

    // 13. Footer hint.
    const QRectF footer = layout.footerRect;
    const QFont hintFont = detail::ProgressSheetFonts::pixelFont(11, 400);
    if (m_state == Running && m_cancellable && !m_rescueOffered) {
        const QFont keyFont = detail::ProgressSheetFonts::dpiFont(756.0, 10.5, 600);
        const QString esc = QStringLiteral("esc");
        const QRectF cap(footer.x(), footer.y() + footer.height() / 2 - 8,
                         QFontMetricsF(keyFont).horizontalAdvance(esc) + 12, 16);
        painter.setBrush(white(179));
        painter.setPen(outlinePen(inkTint(36), 0.5));
        painter.drawRoundedRect(cap, 5, 5);
        painter.setPen(QPen(inkTint(31), 1.0));
        painter.drawLine(QPointF(cap.x() + 4, cap.bottom() - 0.5),
                         QPointF(cap.right() - 4, cap.bottom() - 0.5));
        drawLine(painter, cap, keyFont, kGreenLabel, esc, Qt::AlignCenter);
        drawLine(painter, QRectF(cap.right() + 5, footer.y(), footer.width(), footer.height()),
                 hintFont, kSoft, tr("para cancelar"));
    } else if (m_rescueOffered) {
        drawLine(painter, footer, hintFont, kSoft, tr("La operación ya terminó"));
    } else if (m_state == Succeeded) {
        drawLine(painter, footer, hintFont, kSoft, tr("Se cierra solo"));
    }

    // 14. Buttons.
    const QList<Button> buttons = buttonsFor(layout);
    for (int i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        const QRectF r = b.rect;
        const double h = r.height();
        const bool hovered = i == m_hoveredButton && b.enabled;
        painter.save();
        if (!b.enabled)
            painter.setOpacity(0.5);
        QPainterPath pill;
        pill.addRoundedRect(r, h / 2, h / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(b.primary ? QColor(46, 125, 50, 46) : inkTint(13));
        painter.drawRoundedRect(QRectF(r.x() + 4, r.y() + 4.5, r.width() - 8, h - 3), h / 2, h / 2);
        if (b.primary) {
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, hovered ? QColor(112, 204, 117, 250) : QColor(102, 196, 107, 245));
            fill.setColorAt(1, hovered ? QColor(76, 170, 80, 250) : QColor(67, 160, 71, 245));
            painter.fillPath(pill, fill);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outlinePen(QColor(27, 84, 32, 77), 0.5));
        } else {
            painter.fillPath(pill, hovered ? white(217) : white(153));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outlinePen(inkTint(36), 0.5));
        }
        painter.drawPath(pill);
        painter.setPen(QPen(b.primary ? white(128) : white(242), 1.0));
        painter.drawLine(QPointF(r.x() + h / 2, r.y() + 1),
                         QPointF(r.x() + r.width() - h / 2, r.y() + 1));
        drawLine(painter, r, fonts.button, b.primary ? QColor(Qt::white) : QColor(29, 43, 35),
                 b.text, Qt::AlignCenter);
        painter.restore();
    }
}

QImage ProgressSheet::renderSheet(double ratio)
{
    if (!(ratio > 0.0))
        ratio = 1.0;
    const QSizeF size = sheetSize();
    QImage image(int(std::lround(ratio * (size.width() + 120.0))),
                 int(std::lround(ratio * (size.height() + 120.0))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(233, 240, 234));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSheet(painter, QRectF(60, 60, size.width(), size.height()), false);
    return image;
}

QImage ProgressSheet::renderSheetOver(const QImage& background, double ratio)
{
    if (!(ratio > 0.0))
        ratio = 1.0;
    const double bgRatio = std::max(background.devicePixelRatio(), 1.0);
    const int bw = int(std::lround(background.width() / bgRatio));
    const int bh = int(std::lround(background.height() / bgRatio));
    QImage image(int(std::lround(ratio * bw)), int(std::lround(ratio * bh)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, bw, bh), background);
    }
    const QImage savedBackdrop = m_backdrop;
    const double savedScale = m_backdropScale;
    const double savedLuma = m_backdropLuma;
    const int factor = std::max(1, int(std::lround(8.0 * ratio)));
    m_backdrop = detail::saturated(Ui::SidebarFloat::boxBlurReduced(image, factor, 3), 1.9);
    m_backdropScale = double(m_backdrop.width()) / std::max(bw, 1);
    const QSizeF size = sheetSize();
    const QRectF card((bw - size.width()) / 2.0, (bh - size.height()) / 2.0, size.width(),
                      size.height());
    const QRectF scaled(card.x() * m_backdropScale, card.y() * m_backdropScale,
                        card.width() * m_backdropScale, card.height() * m_backdropScale);
    m_backdropLuma = detail::meanLuma(m_backdrop, scaled.toAlignedRect());
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintSheet(painter, card, true);
    }
    m_backdrop = savedBackdrop;
    m_backdropScale = savedScale;
    m_backdropLuma = savedLuma;
    return image;
}

} // namespace Corva
