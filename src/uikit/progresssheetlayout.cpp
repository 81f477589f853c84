#include "uikit/progresssheet.h"
#include "uikit/progresssheetbackdrop.h"
#include "uikit/progresssheetfonts.h"
#include "uikit/sidebarfloat.h"
#include "uikit/statuschrome.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corva {

namespace detail {

double ProgressSheetFonts::screenDpi()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 72.0;
}

QFont ProgressSheetFonts::dpiFont(double n, double fallback, int weight)
{
    QFont font = QApplication::font();
    const double dpi = screenDpi();
    font.setPointSizeF(dpi > 0.0 ? n / dpi : fallback);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont ProgressSheetFonts::pixelFont(int pixels, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

ProgressSheetFonts::ProgressSheetFonts(bool compact)
    : caption(dpiFont(828.0, 11.5, 650)), headline(pixelFont(17, 700)),
      mono(Ui::StatusChrome::monoFont(10.5)), percent(pixelFont(compact ? 22 : 26, 300)),
      small(pixelFont(11, 400)), step(dpiFont(900.0, 12.5, 600)), body(pixelFont(12, 400)),
      button(dpiFont(900.0, 12.5, 600))
{}

QImage saturated(QImage image, double amount)
{
    if (image.isNull())
        return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            const auto boost = [&](int c) {
                const double v = std::round(luma + (double(c) - luma) * amount);
                return int(std::clamp(v, 0.0, double(a)));
            };
            line[x] = qRgba(boost(qRed(p)), boost(qGreen(p)), boost(qBlue(p)), a);
        }
    }
    return image;
}

double meanLuma(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return 1.0;
    const int sx = std::max(1, area.width() / 24);
    const int sy = std::max(1, area.height() / 24);
    double sum = 0.0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += sy) {
        for (int x = area.left(); x <= area.right(); x += sx) {
            const QRgb p = image.pixel(x, y);
            sum += (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0;
            ++count;
        }
    }
    return count > 0 ? sum / count : 1.0;
}

} // namespace detail

QSizeF ProgressSheet::sheetSize() const
{
    const double w = m_density == Regular ? 500.0 : 440.0;
    return QSizeF(w, computeLayout(QRectF(0, 0, w, 1000)).height);
}

QRectF ProgressSheet::sheetRect() const
{
    const QSizeF card = sheetSize();
    const double W = width();
    const double H = height();
    const double x = (W - card.width()) / 2.0;
    double y;
    if (m_anchoredTop < 0.0)
        y = (H - card.height()) / 2.0;
    else
        y = std::max(std::min(m_anchoredTop, H - card.height() - 24.0), 0.0);
    return QRectF(x, y, card.width(), card.height());
}

ProgressSheet::Layout ProgressSheet::computeLayout(const QRectF& card) const
{
    const detail::ProgressSheetFonts fonts(m_density == Compact);
    const auto lineHeight = [](const QFont& font) { return QFontMetricsF(font).height(); };
    const double hCaption = lineHeight(fonts.caption);
    const double hHeadline = lineHeight(fonts.headline);
    const double hMono = lineHeight(fonts.mono);
    const double hPercent = lineHeight(fonts.percent);
    const double hSmall = lineHeight(fonts.small);
    const double hStep = lineHeight(fonts.step);
    const double hBody = lineHeight(fonts.body);
    const double hButton = lineHeight(fonts.button);

    Layout layout;
    layout.cardRect = card;
    const double x = card.x();
    const double y = card.y();
    const double L = x + 20.0;
    const double R = x + card.width() - 20.0;
    const double CW = card.width() - 40.0;

    // Header: icon tile, text block (caption, headline, subtitle) and percentage.
    const bool hasTitle = !m_title.isEmpty();
    const bool hasSubtitle = !m_subtitle.isEmpty();
    double T = hasTitle ? hCaption + 1.0 + hHeadline : hHeadline;
    if (hasSubtitle)
        T += hMono + 2.0;
    const double HH = std::max(T, 44.0);
    const double Y0 = y + 20.0;
    layout.iconRect = QRectF(L, Y0 + (HH - 44.0) / 2.0, 44.0, 44.0);
    const double P = QFontMetricsF(fonts.percent).horizontalAdvance(QStringLiteral("100%")) + 6.0;
    layout.percentRect = QRectF(R - P, Y0, P, hPercent);
    const double TX = L + 44.0 + 13.0;
    const double TW = std::max(R - P - 8.0 - TX, 40.0);
    double TY = Y0 + (HH - T) / 2.0;
    if (hasTitle) {
        layout.captionRect = QRectF(TX, TY, TW, hCaption);
        TY += hCaption + 1.0;
    }
    layout.headlineRect = QRectF(TX, TY, TW, hHeadline);
    if (hasSubtitle)
        layout.subtitleRect = QRectF(TX, TY + hHeadline + 2.0, TW, hMono);
    double B = Y0 + HH;

    const auto layoutSteps = [&]() {
        const int n = int(m_steps.size());
        if (n == 0)
            return;
        const int c = m_currentStep;
        const int F = std::min(c - 2, n - 6);
        const int first = std::max(F, 0);
        const int end = std::min(first + 6, n);
        B += 14.0;
        const double RH = hStep + 12.0;
        const auto addRow = [&](int index) {
            layout.stepRows.append(QRectF(L, B, CW, RH));
            layout.stepRowIndexes.append(index);
            B += RH + 2.0;
        };
        if (F > 0)
            addRow(-1);
        for (int i = first; i < end; ++i)
            addRow(i);
        if (end < n)
            addRow(-2);
        B -= 2.0;
    };

    // Body by state and density.
    if (m_state == Succeeded) {
        if (m_density == Regular)
            layoutSteps();
    } else {
        layout.barRect = QRectF(L, B + 16.0, CW, 8.0);
        B += 24.0;
        if (m_state == Running || m_state == Cancelling) {
            layout.timeRect = QRectF(L, B + 8.0, CW, hSmall);
            B += 8.0 + hSmall;
            if (m_density == Regular) {
                layoutSteps();
            } else if (m_currentStep >= 0 && m_currentStep < m_steps.size() &&
                       (!m_steps[m_currentStep].title.isEmpty() ||
                        !m_steps[m_currentStep].detail.isEmpty())) {
                const double h = std::max(hStep, 16.0);
                layout.currentStepRect = QRectF(L, B + 12.0, CW, h);
                B += 12.0 + h;
            }
        } else if (m_state == Failed && m_density == Regular) {
            layoutSteps();
        }
    }

    // Result box.
    if (m_state == Succeeded) {
        layout.resultRect = QRectF(L, B + 12.0, CW, hBody + 18.0);
        layout.messageRect = QRectF(L + 11.0, B + 21.0, CW - 22.0, hBody);
        B += 12.0 + hBody + 18.0;
    } else if (m_state == Failed && !m_errorMessage.isEmpty()) {
        const double MW = CW - 22.0;
        double MH = QFontMetricsF(fonts.body)
                        .boundingRect(QRectF(0, 0, MW, 2000), Qt::TextWordWrap, m_errorMessage)
                        .height();
        B += 12.0;
        layout.messageRect = QRectF(L + 11.0, B + 9.0, MW, MH);
        if (m_detailExpanded && !m_errorDetail.isEmpty()) {
            const double DH =
                QFontMetricsF(fonts.mono)
                    .boundingRect(QRectF(0, 0, MW, 2000), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                  m_errorDetail)
                    .height();
            layout.detailRect = QRectF(L + 11.0, B + 9.0 + MH + 8.0, MW, DH);
            MH += DH + 8.0;
        }
        layout.resultRect = QRectF(L, B, CW, MH + 18.0);
        B += MH + 18.0;
    }

    // Footer.
    layout.footerRect = QRectF(L, B + 16.0, CW, hButton + 14.0);
    layout.height = layout.footerRect.bottom() + 16.0 - y;
    if (m_state == Succeeded && layout.height < m_heightAtFinish) {
        layout.footerRect.translate(0.0, m_heightAtFinish - layout.height);
        layout.height = m_heightAtFinish;
    }
    return layout;
}

QList<ProgressSheet::Button> ProgressSheet::buttonsFor(const Layout& layout) const
{
    QList<Button> buttons;
    if (m_state == Failed) {
        if (!m_errorDetail.isEmpty())
            buttons.append({QRectF(), m_detailExpanded ? tr("Ocultar detalle") : tr("Ver detalle"),
                            false, true, ToggleDetail});
        buttons.append({QRectF(), tr("Aceptar"), true, true, Close});
    } else if (m_rescueOffered) {
        buttons.append({QRectF(), tr("Cerrar"), true, true, Close});
    } else if (m_state == Cancelling) {
        buttons.append({QRectF(), tr("Cancelando…"), false, false, Cancel});
    } else if (m_state == Running && m_cancellable) {
        buttons.append({QRectF(), tr("Cancelar"), false, true, Cancel});
    }
    const detail::ProgressSheetFonts fonts(m_density == Compact);
    const QFontMetricsF metrics(fonts.button);
    double right = layout.footerRect.right();
    for (int i = int(buttons.size()) - 1; i >= 0; --i) {
        const double w = metrics.horizontalAdvance(buttons[i].text) + 32.0;
        buttons[i].rect = QRectF(right - w, layout.footerRect.top(), w, layout.footerRect.height());
        right = buttons[i].rect.left() - 8.0;
    }
    return buttons;
}

void ProgressSheet::captureBackdrop()
{
    m_backdrop = QImage();
    m_backdropClock.start();
    const auto finishAttempt = [this]() {
        const qint64 ms = m_backdropClock.elapsed();
        m_backdropInterval = ms <= 48 ? 1200 : int(std::min<qint64>(ms, 240) * 25);
        m_backdropClock.restart();
    };
    const double W = width();
    const double H = height();
    if (!m_host || !m_host->isVisible() || W < 1.0 || H < 1.0) {
        finishAttempt();
        return;
    }
    const double r = devicePixelRatioF();
    QImage image(int(std::lround(r * W)), int(std::lround(r * H)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(r);
    image.fill(QColor(233, 240, 234));
    {
        QPainter painter(&image);
        const QPoint sheetOrigin = geometry().topLeft();
        const QPixmap hostPixmap = m_host->grab(m_host->rect());
        painter.drawPixmap(m_host->mapToGlobal(QPoint(0, 0)) - sheetOrigin, hostPixmap);
        const QList<QOpenGLWidget*> canvases = m_host->findChildren<QOpenGLWidget*>();
        for (QOpenGLWidget* gl : canvases) {
            if (!gl->isVisible())
                continue;
            const QImage frame = gl->grabFramebuffer();
            if (frame.isNull())
                continue;
            const QRectF target(QPointF(gl->mapToGlobal(QPoint(0, 0)) - sheetOrigin),
                                QSizeF(gl->size()));
            painter.drawImage(target, frame);
        }
    }
    int factor = int(std::lround(8.0 * r));
    if (factor < 2)
        factor = 1;
    m_backdrop = detail::saturated(Ui::SidebarFloat::boxBlurReduced(image, factor, 3), 1.9);
    m_backdropScale = double(m_backdrop.width()) / std::max(W, 1.0);
    const QRectF card = sheetRect();
    const QRectF scaled(card.x() * m_backdropScale, card.y() * m_backdropScale,
                        card.width() * m_backdropScale, card.height() * m_backdropScale);
    m_backdropLuma = detail::meanLuma(m_backdrop, scaled.toAlignedRect());
    finishAttempt();
}

void ProgressSheet::refreshBackdrop()
{
    if (!isVisible())
        return;
    captureBackdrop();
    update();
}

void ProgressSheet::refreshBackdropAfterNextFrame()
{
    if (!m_host)
        return;
    QPointer<ProgressSheet> self(this);
    const auto recapture = [self]() {
        if (self && self->isVisible()) {
            self->captureBackdrop();
            self->update();
        }
    };
    bool anyCanvas = false;
    const QList<QOpenGLWidget*> canvases = m_host->findChildren<QOpenGLWidget*>();
    for (QOpenGLWidget* gl : canvases) {
        if (!gl->isVisible())
            continue;
        anyCanvas = true;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(gl, &QOpenGLWidget::frameSwapped, gl, [connection, recapture]() {
            QObject::disconnect(*connection);
            recapture();
        });
        gl->update();
    }
    QTimer::singleShot(anyCanvas ? 400 : 60, this, recapture);
}

} // namespace Corva
