#include "canvas/entities/hatchrendernotice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace Corva::Ui {

namespace {

constexpr int kHistoryLimit = 128;
constexpr int kBannerTimeoutMs = 10000;
const char* const kHistoryProperty = "_cvq_hatch_render_notice_history";
const char* const kPendingProperty = "_cvq_hatch_render_notice_pending";

void showBanner(QWidget* widget, bool invalid)
{
    auto* banner = new QLabel(hatchRenderNoticeText(invalid), widget);
    banner->setObjectName(QStringLiteral("hatchRenderLimitNotice"));
    banner->setWordWrap(true);
    banner->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #3b2f00; border: 1px solid #e0c36a;"
                                         " border-radius: 6px; padding: 8px 12px; }"));
    banner->setMaximumWidth(std::max(200, widget->width() - 24));
    banner->adjustSize();
    banner->move(std::max(0, (widget->width() - banner->width()) / 2), 12);
    banner->show();
    banner->raise();
    QTimer::singleShot(kBannerTimeoutMs, banner, &QObject::deleteLater);
}

void recordOnWidgetThread(QWidget* widget, const DxfHatch::RenderFailure& failure)
{
    const QString key = hatchRenderNoticeKey(failure);
    QStringList history = widget->property(kHistoryProperty).toStringList();
    if (history.contains(key))
        return;
    history.append(key);
    while (history.size() > kHistoryLimit)
        history.removeFirst();
    widget->setProperty(kHistoryProperty, history);
    if (widget->property(kPendingProperty).toBool())
        return;
    widget->setProperty(kPendingProperty, true);
    const QPointer<QWidget> guard(widget);
    const bool invalid = failure.unrepresentable;
    // Never from inside the paint: the widget's event loop shows it afterwards.
    QTimer::singleShot(0, widget, [guard, invalid] {
        if (!guard)
            return;
        guard->setProperty(kPendingProperty, false);
        showBanner(guard, invalid);
    });
}

} // namespace

QString hatchRenderNoticeText(bool invalid)
{
    return invalid ? QCoreApplication::translate("QObject", "No se pudo visualizar un sombreado porque sus coordenadas no "
                                                             "son representables. Revise su geometría y escala.")
                   : QCoreApplication::translate("QObject", "Un sombreado excede el límite de visualización. Acerca la "
                                                             "vista para mostrar más detalle.");
}

QString hatchRenderNoticeKey(const DxfHatch::RenderFailure& failure)
{
    return QString::number(failure.sourceHash, 16)
           + (failure.unrepresentable ? QLatin1String("/invalid") : QLatin1String("/dense"));
}

void scheduleHatchRenderNotice(QWidget* widget, const DxfHatch::RenderFailure& failure)
{
    if (!widget)
        return;
    if (QThread::currentThread() == widget->thread()) {
        recordOnWidgetThread(widget, failure);
        return;
    }
    const QPointer<QWidget> guard(widget);
    QMetaObject::invokeMethod(widget, [guard, failure] {
        if (guard)
            recordOnWidgetThread(guard, failure);
    }, Qt::QueuedConnection);
}

ScopedHatchRenderDiagnostics::ScopedHatchRenderDiagnostics(QWidget* widget, bool disabled)
    : m_widget(widget), m_disabled(disabled), m_serial(DxfHatch::renderFailureState().serial)
{
}

ScopedHatchRenderDiagnostics::~ScopedHatchRenderDiagnostics()
{
    if (m_disabled)
        return;
    const DxfHatch::RenderFailure& failure = DxfHatch::renderFailureState();
    if (failure.serial != m_serial)
        scheduleHatchRenderNotice(m_widget.data(), failure);
}

} // namespace Corva::Ui
