#pragma once

// Telling the user that a hatch could not be shown: the hatch painter records a failure (too
// dense at this zoom, or coordinates not representable after the view transform) in a per-thread
// record instead of interrupting the paint. A paint site wraps its hatch painting in a
// ScopedHatchRenderDiagnostics; when the scope ends with a new failure, one banner is scheduled
// over the widget, once per distinct failure and widget, and shown by the widget's own event
// loop after the paint has finished.

#include "cad/kit/hatch/dxfhatchrender.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace Corva::Ui {

class ScopedHatchRenderDiagnostics
{
public:
    explicit ScopedHatchRenderDiagnostics(QWidget* widget, bool disabled = false);
    ~ScopedHatchRenderDiagnostics();
    ScopedHatchRenderDiagnostics(const ScopedHatchRenderDiagnostics&) = delete;
    ScopedHatchRenderDiagnostics& operator=(const ScopedHatchRenderDiagnostics&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_disabled;
    std::uint64_t m_serial;
};

// The history key of a failure: its key in hexadecimal and "/invalid" or "/dense".
QString hatchRenderNoticeKey(const DxfHatch::RenderFailure& failure);
// Records the failure for the widget and schedules the banner; safe from any thread (the
// widget's state is touched on its own thread).
void scheduleHatchRenderNotice(QWidget* widget, const DxfHatch::RenderFailure& failure);
// The banner text for a failure kind.
QString hatchRenderNoticeText(bool invalid);

} // namespace Corva::Ui
