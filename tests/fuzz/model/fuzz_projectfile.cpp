// The project file reader on any bytes: the judgement of a document as a restorable project,
// then the reader of every section, as opening a project file does. Whatever was read must
// save again as a document the program opens, and every lot record must be read as a lot or
// counted as skipped. Nothing is written: the path only names a file in a private folder.
#include "../fuzzsupport.h"
#include "model/file/restorableproject.h"
#include "model/project/project.h"

#include <QJsonArray>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = CorvaFuzz::setUpTarget() + QStringLiteral("/proyecto.cvx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Corva::RestorableProjectCheck check = Corva::checkRestorableProject(bytes);
    if (check.root.isEmpty())
        return 0;
    Corva::Project project;
    Corva::ProjectFileOpenResult report;
    project.loadFromJsonObject(check.root, g_path, &report);
    const QJsonValue lots = check.root.value(QStringLiteral("poligonos_data"));
    const qsizetype records = lots.isArray() ? lots.toArray().size() : 0;
    if (project.poligonos_data.size() + report.lotRecordsSkipped != records)
        std::abort();

    const QByteArray saved = project.serializeToJsonBytes(g_path);
    const Corva::RestorableProjectCheck again = Corva::checkRestorableProject(saved);
    if (again.root.isEmpty())
        std::abort();
    Corva::Project reread;
    Corva::ProjectFileOpenResult rereadReport;
    reread.loadFromJsonObject(again.root, g_path, &rereadReport);
    // Saving keeps every lot that was read, and only lots that carry a ring.
    if (reread.poligonos_data.size() != project.poligonos_data.size() ||
        rereadReport.lotRecordsSkipped != 0)
        std::abort();
    return 0;
}
