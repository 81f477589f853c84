// The readers of a lot's manual annotation adjustments on any bytes taken as a lot record:
// the restorability check, the rebuild of an exported lot, the reader the project file uses
// (on the record's own ring and on a fixed one) and the edit state reader. Whatever is
// accepted must write back to data the same readers accept again.
#include "../fuzzsupport.h"
#include "model/file/lotrecordjson.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/lot/annotation/lotannotationjson.h"
#include "model/lot/lot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace Corva;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CorvaFuzz::setUpTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return 0;
    const QJsonObject record = doc.object();

    const bool valid = LotAnnotationEditing::validateLotJson(record);
    const Lot exported = LotAnnotationEditing::exportLot(record);
    // Accepted adjustments always rebuild into a document.
    if (valid && record.contains(QStringLiteral("qa_annotations_v1")) &&
        !exported.annotation_document)
        std::abort();

    // The project file's reader: the lot keeps its ring whatever the adjustments hold, and an
    // attached document writes back to a record that reads again.
    const Lot read = lotRecordFromJson(record);
    if (read.annotation_document) {
        QJsonObject again;
        again.insert(QStringLiteral("uuid"), read.uuid);
        LotAnnotationEditing::writeLotJson(again, read);
        Lot reread = read;
        reread.annotation_document.reset();
        if (!LotAnnotationEditing::decodeLotJson(reread, again) || !reread.annotation_document)
            std::abort();
    }
    LotAnnotationEditing::current(read);

    // The edit state reader on the stored state against the record's own ring.
    const QJsonObject envelope =
        record.value(QStringLiteral("qa_annotations_v1")).toObject();
    const QJsonObject state = envelope.value(QStringLiteral("state")).toObject();
    if (!state.isEmpty() && !read.vertices.isEmpty()) {
        const auto s = LotAnnotationEditState::fromJson(state, read.uuid, read.vertices);
        if (s) {
            const auto back = LotAnnotationEditState::fromJson(s->toJson(), read.uuid, read.vertices);
            if (!back || back->placements().size() != s->placements().size())
                std::abort();
        }
    }
    return 0;
}
