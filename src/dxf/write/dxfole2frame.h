#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <utility>

class QTextStream;

// Raster images embedded in DXF drawings as OLE2FRAME entities holding a Paintbrush picture
// (class {0003000A-0000-0000-C000-000000000046}) in an OLE2 compound file, version 3. The
// picture travels twice: as a BMP file in the native-data stream and as a BITMAPV5 DIB in the
// presentation stream. Every pixel is flattened onto white and made opaque.
//
// Memory: the compound file is laid out arithmetically first and then written straight into
// one buffer of its final size (with room in front for the OLE2FRAME header when the payload
// is wanted), so an image costs its converted pixels plus twice its DIB, not several copies;
// the entity writer streams the payload as hexadecimal chunks.

namespace Corva::DxfOle2Frame {

// The compound file, or empty with a Spanish message.
QByteArray encodePaintbrushCfb(const QImage& image, QString* error = nullptr);
// The 128-byte frame header (corners (x1,y1), (x2,y1), (x2,y2), (x1,y2); presentation extents
// from the pixel size, 7938 x 5265 when they cannot be computed) followed by the compound file.
QByteArray composeAutoCadPayload(const QByteArray& cfb, const QPointF& corner1,
                                 const QPointF& corner2, const QSize& pixelSize,
                                 QString* error = nullptr);
// Both stages in one buffer.
QByteArray encodePaintbrushPayload(const QImage& image, const QPointF& corner1,
                                   const QPointF& corner2, QString* error = nullptr);
// Presentation size in hundredths of a millimetre at 96 dpi, the larger side at most 65535;
// (0, 0) when either side is below 1.
std::pair<quint32, quint32> presentationExtents(int width, int height);

} // namespace Corva::DxfOle2Frame

namespace Corva {

// One image of a sheet export, as far as the OLE2FRAME writer reads it.
struct DxfImageEntry
{
    QString imagePath;
    QString layer = QStringLiteral("LAYOUT_IMAGE");
    QSize pixelSize;
    QByteArray oleCompoundFile;
};

// The largest pixel size an image needs in a frame of the given size in millimetres at
// 300 dpi; the image's own size when it is smaller already.
QSize dxfImagePixelSizeForFrame(const QSize& imageSize, double frameWidthMm, double frameHeightMm);

} // namespace Corva

// Writes the OLE2FRAME of an entry (the given compound file, else the entry's; the given pixel
// size when both sides are 0 or more, else the entry's). False, nothing written and a notice
// in the writer state when the payload cannot be composed.
bool writeDxfOle2FrameEntity(QTextStream& stream, const Corva::DxfImageEntry& entry,
                             const QPointF& upperLeft, const QPointF& lowerRight,
                             const QByteArray& compoundFile, const QSize& pixelSize);

// An image of a sheet in a frame of frameWidthMm x frameHeightMm: downsampled to at most
// 300 dpi of the frame, embedded and written. A null image (a missing file) writes nothing and
// leaves a notice naming the image for the user.
bool writeDxfImageFrame(QTextStream& stream, const QImage& image, const QString& imageName,
                        const QPointF& upperLeft, const QPointF& lowerRight, double frameWidthMm,
                        double frameHeightMm, const QString& layer);
