// HATCH entities read from DXF files are outside input: the strict reader must never crash,
// never loop past the pairs it was given, and whatever it accepts must write, outline and paint
// within the renderer's limits.
#include "cad/kit/hatch/dxfhatchentity.h"
#include "cad/kit/hatch/dxfhatchrender.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

struct Pair
{
    int code = 0;
    QString value;
};

struct Sink
{
    int count = 0;
    void operator()(int, const QString&) { ++count; }
    void operator()(int, int) { ++count; }
    void operator()(int, double) { ++count; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_dxfhatch";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    // Group code and value on alternate lines, as in a DXF file.
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    QList<Pair> pairs;
    for (qsizetype i = 0; i + 1 < lines.size() && pairs.size() < 4096; i += 2) {
        bool ok = false;
        const int code = lines.at(i).trimmed().toInt(&ok);
        if (!ok)
            break;
        pairs.append({code, QString::fromUtf8(lines.at(i + 1))});
    }
    const QJsonObject hatch = Corva::DxfHatch::parse(pairs, 0, int(pairs.size()));
    if (hatch.isEmpty())
        return 0;
    Sink sink;
    Corva::DxfHatch::write(hatch, sink);
    (void)Corva::DxfHatch::boundary(hatch, true);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Corva::DxfHatch::paint(&painter, hatch, Qt::black, 0);
    return 0;
}
