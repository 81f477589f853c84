// Variable texts of sheets come from the design and the project payload of a project file,
// which is outside input: whatever they hold, resolving must neither crash nor hang.
#include "dxf/write/sheet/textvariables.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 50000)
        return 0;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
    Corva::ExportContext ctx;
    ctx.project = root.value(QStringLiteral("project")).toObject();
    ctx.design = root.value(QStringLiteral("design")).toObject();
    ctx.activeLotIndex = root.value(QStringLiteral("active")).toInt(-1);
    for (const QJsonValue& v : root.value(QStringLiteral("lots")).toArray()) {
        const QJsonObject o = v.toObject();
        ExportLot lot;
        lot.displayName = o.value(QStringLiteral("name")).toString();
        lot.propietario = o.value(QStringLiteral("owner")).toString();
        lot.area = o.value(QStringLiteral("area")).toDouble();
        lot.perimetro = o.value(QStringLiteral("perimeter")).toDouble();
        lot.reportData = o.value(QStringLiteral("report_data")).toObject();
        lot.linderosInfo = o.value(QStringLiteral("linderos_info")).toObject();
        ctx.lots.append(lot);
    }
    ctx.formats.decimales_distancia = root.value(QStringLiteral("decimals")).toInt(2);
    const QJsonObject element = root.value(QStringLiteral("element")).toObject();
    const QString key = textVariableKey(element);
    (void)isScaleTextVariableKey(key);
    const int counter = root.value(QStringLiteral("counter")).toInt(1);
    const int lotIndex = root.value(QStringLiteral("lot")).toInt(-1);
    const QString text = resolveVariableText(key, ctx, counter, lotIndex, {}, QDate(2026, 1, 1));
    if (text.isNull())
        std::abort();
    return 0;
}
