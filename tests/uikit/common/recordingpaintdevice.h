#pragma once

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QScreen>
#include <QTextItem>
#include <QTransform>

#include <memory>

// A paint device that draws nothing and remembers what was painted on it: every text
// run with its baseline origin, and every filled or stroked path with the brush it was
// drawn with, both in device coordinates. Lets tests read the texts and the geometry a
// painting routine produced without comparing pixels.
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF origin;
    };
    struct Shape
    {
        QRectF bounds;
        QBrush brush;
    };

    explicit RecordingPaintDevice(QSize size) : m_size(size), m_engine(new Engine(this)) {}
    ~RecordingPaintDevice() override = default;

    QPaintEngine* paintEngine() const override { return m_engine.get(); }

    const QList<Text>& texts() const { return m_texts; }
    const QList<Shape>& shapes() const { return m_shapes; }

    QStringList textList() const
    {
        QStringList list;
        for (const Text& t : m_texts)
            list.append(t.text);
        return list;
    }

    // The texts in painting order joined without separators: consecutive runs of one
    // line read as the line.
    QString joinedText() const { return textList().join(QString()); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 72;
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * dpi);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingPaintDevice* device)
            : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
        {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyBrush)
                m_brush = state.brush();
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPath(const QPainterPath& path) override
        {
            m_device->m_shapes.append({m_transform.map(path).boundingRect(), m_brush});
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
        {
            QPainterPath path;
            if (count > 0) {
                path.moveTo(points[0]);
                for (int i = 1; i < count; ++i)
                    path.lineTo(points[i]);
            }
            drawPath(path);
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            m_device->m_texts.append({item.text(), m_transform.map(p)});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {}

    private:
        RecordingPaintDevice* m_device;
        QBrush m_brush;
        QTransform m_transform;
    };

    QSize m_size;
    std::unique_ptr<Engine> m_engine;
    QList<Text> m_texts;
    QList<Shape> m_shapes;
};
