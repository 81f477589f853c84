// The aligned dimensions of an export payload come from the project file, which is outside input:
// whatever it holds, parsing and writing them must neither crash nor hang, every record that
// comes out must be drawable, and its DIMENSION must keep the pair structure.
#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/export/exportdimensions.h"
#include "model/format/formatconfig.h"

#include <QJsonDocument>
#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 100000)
        return 0;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    Corva::FormatConfig formats;
    formats.decimales_distancia = int(size % 12) - 2;
    const QList<Corva::DxfAlignedDimension> dims = parseCadDimensions(doc.object(), formats);
    Corva::DxfWriterState state;
    state.subclassMarkers = true;
    Corva::DxfWriterStateScope scope(state);
    for (Corva::DxfAlignedDimension d : dims) {
        if (!std::isfinite(d.measurement) || d.measurement < 1e-9 || !std::isfinite(d.offset))
            std::abort();
        d.blockName = QStringLiteral("*D1");
        QString out;
        QTextStream s(&out);
        writeDxfAlignedDimensionEntity(s, d, d.layerName, d.colorAci);
        s.flush();
        // pairs: an even number of lines, each code line three characters wide or more
        const QStringList lines = out.split(u'\n');
        if (lines.size() % 2 != 1 || out.contains(u'\r'))
            std::abort();
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            bool ok = false;
            lines[i].trimmed().toInt(&ok);
            if (!ok || lines[i].size() < 3)
                std::abort();
        }
    }
    return 0;
}
