#include "canvas/drawingcanvas.h"

#include "canvas/maps/pointcloudsplat.h"

#include <QDateTime>
#include <QPainter>
#include <QTimer>

using namespace Corva;

void DrawingCanvas::setPointClouds(const QList<PointCloudRenderData>* clouds)
{
    m_pointClouds = clouds;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::schedulePointCloudHighQualityRefresh()
{
    if (!m_pointClouds || m_pointClouds->isEmpty())
        return;
    m_pointCloudZoomStampMs = QDateTime::currentMSecsSinceEpoch();
    if (m_pointCloudRefreshPending)
        return;  // the later stamp extends the wait
    m_pointCloudRefreshPending = true;
    if (!m_pointCloudRefreshTimer) {
        m_pointCloudRefreshTimer = new QTimer(this);
        m_pointCloudRefreshTimer->setSingleShot(true);
        m_pointCloudRefreshTimer->setTimerType(Qt::PreciseTimer);
        connect(m_pointCloudRefreshTimer, &QTimer::timeout, this, &DrawingCanvas::finishPointCloudHighQualityRefresh);
    }
    m_pointCloudRefreshTimer->start(180);
}

void DrawingCanvas::finishPointCloudHighQualityRefresh()
{
    if (!m_pointCloudRefreshPending)
        return;
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_pointCloudZoomStampMs;
    if (elapsed >= 160) {
        m_pointCloudRefreshPending = false;
        repaint();
        return;
    }
    m_pointCloudRefreshTimer->start(int(180 - elapsed));
}

void DrawingCanvas::drawPointClouds(QPainter& painter)
{
    if (!m_pointClouds || m_pointClouds->isEmpty() || width() < 1 || height() < 1)
        return;
    PointCloudSplatView view;
    view.size = QSize(width(), height());
    view.scale = m_view.scale();
    view.pan = m_view.pan();
    view.fullQuality = !m_panDragActive && QDateTime::currentMSecsSinceEpoch() - m_pointCloudZoomStampMs >= 160;
    const QImage image = splatPointClouds(*m_pointClouds, view);
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}
