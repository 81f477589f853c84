// Whole DXF reads over any bytes: the first byte picks the read switches, the rest is the
// file. Also runs the summary scan and the paper-layout readers on the same pairs.
#include "dxf/read/nativedxfreader.h"
#include "dxf/read/template/nativetemplatedxfreader.h"
#include "dxf/read/dxftextdecoding.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool usable(const Corva::Vertex& v)
{
    return std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::abs(v.pos.x) <= 1e10
        && std::abs(v.pos.y) <= 1e10;
}

void checkSanitized(const Corva::DxfBridge::ReadResult& r)
{
    if (!r.ok)
        std::abort();
    for (const auto& list : r.polygonsByLayer) {
        if (list.isEmpty())
            std::abort();
        for (const auto& g : list)
            if (g.hatch.isEmpty() && !g.vertices.isEmpty() && !usable(g.vertices.first()))
                std::abort();
    }
    for (const auto& g : r.openGeometries)
        for (const auto& v : g.vertices)
            if (!usable(v))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Corva::NativeDxfReader;
    if (size < 1)
        return 0;
    ReadOptions options;
    options.sanitize = (data[0] & 1) != 0;
    options.includeGeometry = (data[0] & 2) == 0;
    options.includeTexts = (data[0] & 4) == 0;
    options.includeHatches = (data[0] & 8) == 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Document doc;
    doc.text = Corva::DxfTextDecoding::decode(bytes);
    doc.pairs = tokenize(doc.text);
    doc.ok = !doc.pairs.isEmpty();
    const Corva::DxfBridge::ReadResult r = readDxf(doc, options);
    if (doc.ok != r.ok)
        std::abort();
    if (r.ok && options.sanitize)
        checkSanitized(r);
    const DxfSummary s = scanDxfSummary(doc);
    if (s.ok != doc.ok)
        std::abort();
    for (const QString& name : listDxfLayouts(doc, nullptr).mid(0, 2)) {
        const Corva::DxfBridge::ReadResult layout = readDxfLayout(doc, name);
        if (layout.ok)
            checkSanitized(layout);
        const Corva::DxfBridge::ReadResult expanded =
            Corva::NativeTemplateDxfReader::readDxfLayout(doc, name);
        if (expanded.ok)
            checkSanitized(expanded);
    }
    // Block expansion: the model-space inserts and the first blocks read on their own.
    const Corva::DxfBridge::ReadResult blocks =
        Corva::NativeTemplateDxfReader::readModelSpaceBlockContents(doc);
    if (blocks.ok != doc.ok)
        std::abort();
    const qsizetype records = blocks.openGeometries.size() + blocks.texts.size();
    // The expansion budget follows the input: 16 records per pair plus a base (a record can
    // take one more step than the budget counts).
    if (records > 2 * (16 * doc.pairs.size() + 10000))
        std::abort();
    for (const QString& name :
         Corva::NativeTemplateDxfReader::listDxfBlocks(doc, nullptr).mid(0, 2)) {
        QStringList diagnostics;
        const Corva::DxfBridge::ReadResult block =
            Corva::NativeTemplateDxfReader::readDxfBlock(doc, name, &diagnostics);
        if (!block.ok)
            std::abort();
        checkSanitized(block);
    }
    return 0;
}
