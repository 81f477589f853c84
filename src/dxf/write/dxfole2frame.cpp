// OLE2 compound file (MS-CFB v3, 512-byte sectors, 64-byte mini sectors below 4096 bytes)
// holding a Paintbrush object, and the OLE2FRAME entity that carries it.
//
// Sector order in the file: regular streams (each contiguous, in stream order), the mini
// stream container, the mini FAT, the directory (2 sectors at D), the DIFAT sectors, the FAT
// sectors. FAT size n and DIFAT size g depend on the total Q they are part of: they are found
// by fixed-point iteration (Q = fixed + n + g; n = ceil(Q / 128); g = ceil((n - 109) / 127)).
#include "dxf/write/dxfole2frame.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"

#include <QTextStream>

#include <array>
#include <cmath>
#include <cstring>

namespace Corva::DxfOle2Frame {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr quint64 k32 = 0xFFFFFFFFull;

const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
const unsigned char kClsid[16] = {0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void putU16(char* p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void putU32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void putU64(char* p, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void putDouble(char* p, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    putU64(p, bits);
}

bool fail(QString* error, const char* message)
{
    if (error)
        *error = QString::fromUtf8(message);
    return false;
}

quint32 roundHalfAway(double v) { return quint32(std::floor(v + 0.5)); }

// The DIB (BITMAPV5HEADER + top-down 32-bit pixels flattened onto white) written at dst.
void writeDib(char* dst, const QImage& argb, int w, int h)
{
    const quint64 pixelBytes = quint64(w) * 4 * quint64(h);
    putU32(dst + 0, 124);
    putU32(dst + 4, quint32(w));
    putU32(dst + 8, quint32(-h));
    putU16(dst + 12, 1);
    putU16(dst + 14, 32);
    putU32(dst + 16, 3);
    putU32(dst + 20, quint32(pixelBytes));
    putU32(dst + 24, 3780);
    putU32(dst + 28, 3780);
    putU32(dst + 40, 0x00FF0000);
    putU32(dst + 44, 0x0000FF00);
    putU32(dst + 48, 0x000000FF);
    putU32(dst + 52, 0xFF000000);
    putU32(dst + 56, 0x73524742);
    char* px = dst + 124;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            auto flat = [a](int v) { return char((v * a + (255 - a) * 255 + 127) / 255); };
            *px++ = flat(qBlue(c));
            *px++ = flat(qGreen(c));
            *px++ = flat(qRed(c));
            *px++ = char(0xFF);
        }
    }
}

void writeDirectoryEntry(char* dir, int index, const QString& name, int type, int colour,
                         quint32 left, quint32 right, quint32 child, quint32 first, quint64 size,
                         bool withClsid)
{
    char* e = dir + index * 128;
    const QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
        putU16(e + 2 * i, n.at(i).unicode());
    putU16(e + 64, quint16(2 * n.size() + 2));
    e[66] = char(type);
    e[67] = char(colour);
    putU32(e + 68, left);
    putU32(e + 72, right);
    putU32(e + 76, child);
    if (withClsid)
        std::memcpy(e + 80, kClsid, 16);
    putU32(e + 116, first);
    putU64(e + 120, size);
}

struct Stream
{
    quint64 length = 0;
    quint32 firstSector = kEnd;
    quint32 sectorCount = 0;
    quint32 firstMini = kEnd;
    quint32 miniCount = 0;
};

// Lays out and writes the compound file into a buffer that starts with `headroom` zero bytes.
QByteArray buildCfb(const QImage& image, int headroom, QString* error)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        fail(error, "No se puede crear el objeto OLE: la imagen esta vacia.");
        return {};
    }
    const int w = image.width(), h = image.height();
    const quint64 pixelBytes = quint64(w) * 4 * quint64(h);
    if (w >= (1 << 30) || pixelBytes > k32 || pixelBytes + 124 > k32) {
        fail(error, "No se puede crear el objeto OLE: la imagen excede el limite de 32 bits del formato BMP/CFB.");
        return {};
    }
    // Read 32-bit rows directly when the image already has them (RGB32 keeps its alpha bytes
    // at 0xFF); else convert once.
    QImage argb = image;
    if (argb.format() != QImage::Format_ARGB32 && argb.format() != QImage::Format_RGB32)
        argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) {
        fail(error, "No se pudo convertir la imagen a un formato OLE compatible.");
        return {};
    }
    const quint64 dibLen = 124 + pixelBytes;
    const quint64 bmpLen = dibLen + 14;
    if (bmpLen > k32) {
        fail(error, "No se puede crear el BMP OLE: tamano mayor que 4 GiB.");
        return {};
    }
    if (bmpLen + 4 > k32) {
        fail(error, "No se puede crear Ole10Native: tamano mayor que 4 GiB.");
        return {};
    }
    const auto [extW, extH] = presentationExtents(w, h);
    if (extW == 0 || extH == 0) {
        fail(error, "No se pueden calcular las dimensiones OLE de la imagen.");
        return {};
    }
    if (dibLen + 40 > k32) {
        fail(error, "No se puede crear OlePres000: tamano mayor que 4 GiB.");
        return {};
    }

    std::array<Stream, 4> streams;
    streams[0].length = 20;
    streams[1].length = bmpLen + 4;
    streams[2].length = 77;
    streams[3].length = dibLen + 40;

    quint64 regular = 0, minis = 0;
    for (Stream& s : streams) {
        if (s.length > k32) {
            fail(error, "Un stream OLE excede el limite CFB v3 de 32 bits.");
            return {};
        }
        if (s.length >= 4096) {
            s.sectorCount = quint32((s.length + 511) / 512);
            regular += s.sectorCount;
        } else {
            s.firstMini = quint32(minis);
            s.miniCount = quint32((s.length + 63) / 64);
            if (s.miniCount == 0)
                s.firstMini = kEnd;
            minis += s.miniCount;
        }
    }
    const quint64 miniLen = minis * 64;
    if (miniLen > k32 || minis > k32) {
        fail(error, "El mini-stream OLE excede el limite CFB v3 de 32 bits.");
        return {};
    }
    regular += 2; // directory
    const quint64 f = (miniLen + 511) / 512;
    const quint64 e = (minis * 4 + 511) / 512;
    quint64 n = 0, g = 0, Q = 0;
    bool converged = false;
    for (int it = 0; it < 64; ++it) {
        Q = regular + f + e + n + g;
        const quint64 n2 = (Q + 127) / 128;
        const quint64 g2 = n2 > 109 ? (n2 - 109 + 126) / 127 : 0;
        if (n2 == n && g2 == g) {
            converged = true;
            break;
        }
        n = n2;
        g = g2;
    }
    if (!converged) {
        fail(error, "No convergio la tabla de asignacion CFB.");
        return {};
    }
    if (Q > 0xFFFFFFFAull || n > k32 || g > k32 || (Q + 1) * 512 > k32) {
        fail(error, "El archivo OLE excede el limite de 32 bits de CFB v3.");
        return {};
    }

    quint32 next = 0;
    for (Stream& s : streams) {
        if (s.sectorCount > 0) {
            s.firstSector = next;
            next += s.sectorCount;
        }
    }
    const quint32 miniContainer = miniLen > 0 ? next : kEnd;
    next += quint32(f);
    const quint32 miniFat = minis > 0 ? next : kEnd;
    next += quint32(e);
    const quint32 D = next;
    const quint32 difatStart = D + 2;
    const quint32 fatStart = D + 2 + quint32(g);
    if (quint64(fatStart) + n != Q) {
        fail(error, "Error interno al distribuir los sectores CFB.");
        return {};
    }

    QByteArray out(qsizetype(headroom + (Q + 1) * 512), '\0');
    char* base = out.data() + headroom;
    auto sector = [base](quint32 s) { return base + (quint64(s) + 1) * 512; };

    // Header.
    std::memcpy(base, kSignature, 8);
    putU16(base + 24, 0x003E);
    putU16(base + 26, 3);
    putU16(base + 28, 0xFFFE);
    putU16(base + 30, 9);
    putU16(base + 32, 6);
    putU32(base + 44, quint32(n));
    putU32(base + 48, D);
    putU32(base + 56, 4096);
    putU32(base + 60, miniFat);
    putU32(base + 64, quint32(e));
    putU32(base + 68, g > 0 ? difatStart : kEnd);
    putU32(base + 72, quint32(g));
    for (quint32 i = 0; i < 109; ++i)
        putU32(base + 76 + 4 * i, i < n ? fatStart + i : kFree);

    // Stream contents, written where they live.
    auto streamAt = [&](const Stream& s) -> char* {
        if (s.sectorCount > 0)
            return sector(s.firstSector);
        return sector(miniContainer) + quint64(s.firstMini) * 64;
    };
    {
        char* p = streamAt(streams[0]);
        putU32(p, 0x02000001);
    }
    {
        char* p = streamAt(streams[1]);
        putU32(p, quint32(bmpLen));
        p[4] = 'B';
        p[5] = 'M';
        putU32(p + 6, quint32(bmpLen));
        putU32(p + 14, 138);
        writeDib(p + 18, argb, w, h);
    }
    {
        char* p = streamAt(streams[2]);
        const unsigned char head[4] = {0x01, 0x00, 0xFE, 0xFF};
        std::memcpy(p, head, 4);
        putU32(p + 4, 0x00000A03);
        putU32(p + 8, 0xFFFFFFFF);
        std::memcpy(p + 12, kClsid, 16);
        for (int k = 0; k < 3; ++k) {
            putU32(p + 28 + 11 * k, 7);
            std::memcpy(p + 32 + 11 * k, "PBrush", 7);
        }
        const unsigned char marker[4] = {0xF4, 0x39, 0xB2, 0x71};
        std::memcpy(p + 61, marker, 4);
    }
    {
        char* p = streamAt(streams[3]);
        putU32(p, 0xFFFFFFFF);
        putU32(p + 4, 8);
        putU32(p + 8, 4);
        putU32(p + 12, 1);
        putU32(p + 16, 0xFFFFFFFF);
        putU32(p + 20, 2);
        putU32(p + 28, extW);
        putU32(p + 32, extH);
        putU32(p + 36, quint32(dibLen));
        // The second copy of the DIB: the first was written inside the BMP.
        std::memcpy(p + 40, streamAt(streams[1]) + 18, std::size_t(dibLen));
    }
    // FAT: every entry FREESECT, then the chains.
    auto fatEntry = [&](quint64 i) { return sector(fatStart + quint32(i / 128)) + (i % 128) * 4; };
    for (quint64 k = 0; k < n; ++k)
        std::memset(sector(fatStart + quint32(k)), 0xFF, 512);
    auto chain = [&](quint32 first, quint64 count) {
        for (quint64 i = 0; i < count; ++i)
            putU32(fatEntry(first + i), i + 1 < count ? quint32(first + i + 1) : kEnd);
    };
    for (const Stream& s : streams)
        if (s.sectorCount > 0)
            chain(s.firstSector, s.sectorCount);
    if (miniLen > 0)
        chain(miniContainer, f);
    if (minis > 0)
        chain(miniFat, e);
    chain(D, 2);
    for (quint64 j = 0; j < g; ++j)
        putU32(fatEntry(difatStart + j), kDifSect);
    for (quint64 k = 0; k < n; ++k)
        putU32(fatEntry(fatStart + k), kFatSect);

    // Mini FAT.
    if (minis > 0) {
        std::memset(sector(miniFat), 0xFF, std::size_t(e * 512));
        char* mf = sector(miniFat); // contiguous sectors
        for (const Stream& s : streams) {
            for (quint32 i = 0; i < s.miniCount; ++i)
                putU32(mf + quint64(s.firstMini + i) * 4, i + 1 < s.miniCount ? s.firstMini + i + 1 : kEnd);
        }
    }

    // Directory.
    char* dir = sector(D);
    auto first = [](const Stream& s) { return s.sectorCount > 0 ? s.firstSector : s.firstMini; };
    writeDirectoryEntry(dir, 0, QStringLiteral("Root Entry"), 5, 1, kNoStream, kNoStream, 3,
                        miniContainer, miniLen, true);
    writeDirectoryEntry(dir, 1, QStringLiteral("\x01Ole"), 2, 1, kNoStream, kNoStream, kNoStream,
                        first(streams[0]), streams[0].length, false);
    writeDirectoryEntry(dir, 2, QStringLiteral("\x01Ole10Native"), 2, 1, 4, kNoStream, kNoStream,
                        first(streams[1]), streams[1].length, false);
    writeDirectoryEntry(dir, 3, QStringLiteral("\x01" "CompObj"), 2, 1, 1, 2, kNoStream,
                        first(streams[2]), streams[2].length, false);
    writeDirectoryEntry(dir, 4, QStringLiteral("\x02OlePres000"), 2, 0, kNoStream, kNoStream,
                        kNoStream, first(streams[3]), streams[3].length, false);

    // DIFAT sectors for the FAT sectors past the header's 109.
    for (quint64 j = 0; j < g; ++j) {
        char* p = sector(difatStart + quint32(j));
        for (quint64 k = 0; k < 127; ++k) {
            const quint64 fatIndex = 109 + 127 * j + k;
            putU32(p + 4 * k, fatIndex < n ? quint32(fatStart + fatIndex) : kFree);
        }
        putU32(p + 508, j + 1 < g ? difatStart + quint32(j) + 1 : kEnd);
    }
    return out;
}

// Writes the 128-byte OLE2FRAME header at dst; false with a message for bad corners.
bool writeFrameHeader(char* dst, const QPointF& c1, const QPointF& c2, const QSize& pixelSize,
                      QString* error)
{
    if (!std::isfinite(c1.x()) || !std::isfinite(c1.y()) || !std::isfinite(c2.x()) || !std::isfinite(c2.y()))
        return fail(error, "No se puede crear OLE2FRAME: las coordenadas no son finitas.");
    if (c1.x() == c2.x() || c1.y() == c2.y())
        return fail(error, "No se puede crear OLE2FRAME: el rectangulo tiene area cero.");
    dst[0] = char(0x80);
    dst[1] = char(0x55);
    const double corners[4][2] = {{c1.x(), c1.y()}, {c2.x(), c1.y()}, {c2.x(), c2.y()}, {c1.x(), c2.y()}};
    for (int i = 0; i < 4; ++i) {
        putDouble(dst + 2 + 24 * i, corners[i][0]);
        putDouble(dst + 2 + 24 * i + 8, corners[i][1]);
        putDouble(dst + 2 + 24 * i + 16, 0.0);
    }
    auto [w, h] = presentationExtents(pixelSize.width(), pixelSize.height());
    if (w == 0 || h == 0) {
        w = 7938;
        h = 5265;
    }
    putU16(dst + 98, quint16(w));
    putU16(dst + 100, quint16(h));
    const unsigned char tail[26] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01,
                                    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x90, 0x05, 0x00};
    std::memcpy(dst + 102, tail, 26);
    return true;
}

bool validCfb(const QByteArray& cfb)
{
    return cfb.size() >= 512 && cfb.size() % 512 == 0 && std::memcmp(cfb.constData(), kSignature, 8) == 0;
}

} // namespace

std::pair<quint32, quint32> presentationExtents(int width, int height)
{
    if (width < 1 || height < 1)
        return {0, 0};
    const double W = std::max<double>(roundHalfAway(width * 2540.0 / 96.0), 1.0);
    const double H = std::max<double>(roundHalfAway(height * 2540.0 / 96.0), 1.0);
    const double s = std::min(65535.0 / std::max(W, H), 1.0);
    return {std::max<quint32>(roundHalfAway(W * s), 1), std::max<quint32>(roundHalfAway(H * s), 1)};
}

QByteArray encodePaintbrushCfb(const QImage& image, QString* error)
{
    if (error)
        error->clear();
    return buildCfb(image, 0, error);
}

QByteArray composeAutoCadPayload(const QByteArray& cfb, const QPointF& c1, const QPointF& c2,
                                 const QSize& pixelSize, QString* error)
{
    if (error)
        error->clear();
    if (!validCfb(cfb)) {
        fail(error, "No se puede crear OLE2FRAME: el contenido no es un CFB v3 valido.");
        return {};
    }
    char header[128];
    if (!writeFrameHeader(header, c1, c2, pixelSize, error))
        return {};
    if (quint64(cfb.size()) >= (quint64(1) << 32)) {
        fail(error, "El payload OLE2FRAME excede el limite DXF de 32 bits.");
        return {};
    }
    QByteArray out;
    out.reserve(128 + cfb.size());
    out.append(header, 128);
    out.append(cfb);
    return out;
}

QByteArray encodePaintbrushPayload(const QImage& image, const QPointF& c1, const QPointF& c2,
                                   QString* error)
{
    if (error)
        error->clear();
    QByteArray out = buildCfb(image, 128, error);
    if (out.isEmpty())
        return {};
    if (!writeFrameHeader(out.data(), c1, c2, image.size(), error))
        return {};
    return out;
}

} // namespace Corva::DxfOle2Frame

namespace Corva {

QSize dxfImagePixelSizeForFrame(const QSize& imageSize, double frameWidthMm, double frameHeightMm)
{
    if (!(frameWidthMm > 0) || !(frameHeightMm > 0) || !std::isfinite(frameWidthMm)
        || !std::isfinite(frameHeightMm))
        return imageSize;
    const int maxW = std::max(1, int(std::ceil(frameWidthMm / 25.4 * 300.0)));
    const int maxH = std::max(1, int(std::ceil(frameHeightMm / 25.4 * 300.0)));
    if (imageSize.width() <= maxW && imageSize.height() <= maxH)
        return imageSize;
    return imageSize.scaled(maxW, maxH, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace Corva

namespace {

bool writeFramePayload(QTextStream& s, const QByteArray& payload, const QString& layer,
                       const QPointF& a, const QPointF& b)
{
    Corva::DxfWriterState& st = Corva::dxfWriterState();
    writeDxfPair(s, 0, "OLE2FRAME");
    writeDxfPair(s, 5, st.takeHandle());
    if (!st.ownerHandle.isEmpty())
        writeDxfPair(s, 330, st.ownerHandle);
    writeDxfPair(s, 100, "AcDbEntity");
    if (st.paperSpace)
        writeDxfPair(s, 67, 1);
    writeDxfPair(s, 8, st.layerName(layer));
    writeDxfPair(s, 100, "AcDbOle2Frame");
    writeDxfPair(s, 70, 2);
    writeDxfPair(s, 3, "OLE");
    writeDxfPair(s, 10, a.x());
    writeDxfPair(s, 20, a.y());
    writeDxfPair(s, 30, 0.0);
    writeDxfPair(s, 11, b.x());
    writeDxfPair(s, 21, b.y());
    writeDxfPair(s, 31, 0.0);
    writeDxfPair(s, 71, 2);
    writeDxfPair(s, 72, st.paperSpace ? 1 : 0);
    writeDxfPair(s, 73, 1);
    writeDxfPair(s, 90, qint64(payload.size()));
    // 64 bytes a line, converted piece by piece: the hexadecimal form is never held whole.
    static const char hex[] = "0123456789ABCDEF";
    char line[128];
    for (qsizetype at = 0; at < payload.size(); at += 64) {
        const qsizetype len = std::min<qsizetype>(64, payload.size() - at);
        for (qsizetype i = 0; i < len; ++i) {
            const auto byte = static_cast<unsigned char>(payload[at + i]);
            line[2 * i] = hex[byte >> 4];
            line[2 * i + 1] = hex[byte & 0xF];
        }
        writeDxfPair(s, 310, QString::fromLatin1(line, int(2 * len)));
    }
    writeDxfPair(s, 1, "OLE");
    writeDxfPair(s, 1001, "ACAD");
    writeDxfPair(s, 1000, "OLEBEGIN");
    const double fw = std::abs(b.x() - a.x()), fh = std::abs(b.y() - a.y());
    writeDxfPair(s, 1070, 70);
    writeDxfPair(s, 1070, 1);
    writeDxfPair(s, 1070, 71);
    writeDxfPair(s, 1070, 1);
    writeDxfPair(s, 1070, 40);
    writeDxfPair(s, 1040, 0.0);
    writeDxfPair(s, 1070, 41);
    writeDxfPair(s, 1040, fw);
    writeDxfPair(s, 1070, 42);
    writeDxfPair(s, 1040, fh);
    writeDxfPair(s, 1070, 72);
    writeDxfPair(s, 1070, 0);
    writeDxfPair(s, 1070, 3);
    writeDxfPair(s, 1000, "");
    writeDxfPair(s, 1070, 90);
    writeDxfPair(s, 1071, 0);
    writeDxfPair(s, 1070, 43);
    writeDxfPair(s, 1040, 0.0);
    writeDxfPair(s, 1070, 4);
    writeDxfPair(s, 1000, "");
    writeDxfPair(s, 1070, 91);
    writeDxfPair(s, 1071, 0);
    writeDxfPair(s, 1070, 44);
    writeDxfPair(s, 1040, 0.0);
    writeDxfPair(s, 1000, "OLEEND");
    return true;
}

} // namespace

bool writeDxfOle2FrameEntity(QTextStream& s, const Corva::DxfImageEntry& entry,
                             const QPointF& upperLeft, const QPointF& lowerRight,
                             const QByteArray& compoundFile, const QSize& pixelSize)
{
    const QByteArray& cfb = compoundFile.isEmpty() ? entry.oleCompoundFile : compoundFile;
    const QSize px = (pixelSize.width() >= 0 && pixelSize.height() >= 0) ? pixelSize : entry.pixelSize;
    QString error;
    const QByteArray payload = Corva::DxfOle2Frame::composeAutoCadPayload(cfb, upperLeft, lowerRight, px, &error);
    if (payload.isEmpty()) {
        Corva::dxfWriterState().notices.append(
            QStringLiteral("La imagen \"%1\" no se incluyó en el DXF: %2").arg(entry.imagePath, error));
        return false;
    }
    return writeFramePayload(s, payload, entry.layer, upperLeft, lowerRight);
}

bool writeDxfImageFrame(QTextStream& s, const QImage& image, const QString& imageName,
                        const QPointF& upperLeft, const QPointF& lowerRight, double frameWidthMm,
                        double frameHeightMm, const QString& layer)
{
    Corva::DxfWriterState& st = Corva::dxfWriterState();
    if (image.isNull()) {
        st.notices.append(QStringLiteral("La imagen \"%1\" no se encontró o no se pudo leer; el DXF se "
                                         "escribió sin ella.").arg(imageName));
        return false;
    }
    const QSize target = Corva::dxfImagePixelSizeForFrame(image.size(), frameWidthMm, frameHeightMm);
    QString error;
    QByteArray payload;
    if (target != image.size()) {
        // Smooth scaling converts the whole source to premultiplied pixels first (a full copy
        // of a possibly huge picture); a nearest-pixel pass to twice the target size, which
        // needs no conversion, bounds that copy and keeps the result supersampled.
        QImage source = image;
        const QSize twice = target * 2;
        if (image.width() > twice.width() && image.height() > twice.height())
            source = image.scaled(twice, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source = QImage();
        payload = Corva::DxfOle2Frame::encodePaintbrushPayload(scaled, upperLeft, lowerRight, &error);
    } else {
        payload = Corva::DxfOle2Frame::encodePaintbrushPayload(image, upperLeft, lowerRight, &error);
    }
    if (payload.isEmpty()) {
        st.notices.append(QStringLiteral("La imagen \"%1\" no se incluyó en el DXF: %2").arg(imageName, error));
        return false;
    }
    return writeFramePayload(s, payload, layer, upperLeft, lowerRight);
}
