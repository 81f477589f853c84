#include "cad/edit/entityids.h"

#include "cad/edit/modeleditservice.h"
#include "model/lot/lotnames.h"
#include "model/measure/lotmeasure.h"

#include <QRegularExpression>

namespace Corva {

QString entityIdKey(const QString& id)
{
    return id.trimmed().toCaseFolded();
}

namespace EntityIds {

bool uniqueEntityIdsDisabled()
{
    return qEnvironmentVariableIsSet("CORVANTIS_DISABLE_UNIQUE_ENTITY_IDS");
}

} // namespace EntityIds

namespace BaseGeometryIds {

QString firstFree(const QSet<QString>& taken, const QString& prefix,
                  const QString& fallbackPrefix, int start)
{
    const QString trimmed = prefix.trimmed();
    const QString base = trimmed.isEmpty() ? fallbackPrefix : trimmed;
    // At most taken.size() candidates can be refused, so the loop ends.
    for (qint64 n = start;; ++n) {
        const QString candidate = QStringLiteral("%1_%2").arg(base).arg(n);
        if (!taken.contains(entityIdKey(candidate))) {
            return candidate;
        }
    }
}

void occupyLotHandles(QSet<QString>& taken, const QList<Lot>* lots)
{
    if (!lots) {
        return;
    }
    for (const Lot& lot : *lots) {
        const QString key = entityIdKey(lot.handle);
        if (!key.isEmpty()) {
            taken.insert(key);
        }
    }
}

namespace {

QSet<QString> takenLineIds(const QList<LineData>& lines, const QList<Lot>* lots)
{
    QSet<QString> taken;
    taken.reserve(lines.size() + (lots ? lots->size() : 0));
    for (const LineData& line : lines) {
        const QString key = entityIdKey(line.id);
        if (!key.isEmpty()) {
            taken.insert(key);
        }
    }
    occupyLotHandles(taken, lots);
    return taken;
}

const QString kFallbackPrefix = QStringLiteral("BG_MANUAL");

} // namespace

QString uniqueLineId(const QList<LineData>& lines, const QList<Lot>* lots, const QString& prefix)
{
    return firstFree(takenLineIds(lines, lots), prefix, kFallbackPrefix, int(lines.size()) + 1);
}

LineIdBatch::LineIdBatch(const QList<LineData>& lines, const QList<Lot>* lots)
    : m_taken(takenLineIds(lines, lots))
{
}

QString LineIdBatch::next(const QList<LineData>& currentLines, const QString& prefix)
{
    const QString id = firstFree(m_taken, prefix, kFallbackPrefix, int(currentLines.size()) + 1);
    m_taken.insert(entityIdKey(id));
    return id;
}

} // namespace BaseGeometryIds

CopyIdAllocator::CopyIdAllocator(const QString& pattern, int existingCount,
                                 const QStringList& existingIds, bool checkExisting)
    : m_pattern(pattern), m_counter(existingCount)
{
    if (!checkExisting) {
        return;
    }
    m_taken.reserve(existingIds.size());
    for (const QString& id : existingIds) {
        m_taken.insert(entityIdKey(id));
    }
}

QString CopyIdAllocator::next()
{
    QString candidate;
    do {
        ++m_counter;
        candidate = m_pattern.arg(m_counter);
    } while (m_taken.contains(entityIdKey(candidate)));
    m_taken.insert(entityIdKey(candidate));
    return candidate;
}

bool uniqueCopyIdsDisabled()
{
    return qEnvironmentVariableIsSet("CORVANTIS_DISABLE_UNIQUE_COPY_IDS");
}

bool batchCopyIdsDisabled()
{
    return qEnvironmentVariableIsSet("CORVANTIS_DISABLE_BATCH_COPY_IDS");
}

QString copyDisplayName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return name;
    }
    return QObject::tr("%1 (copia)").arg(trimmed);
}

SurveyPointCopyNamer::SurveyPointCopyNamer(const QList<SurveyPoint>& points)
{
    m_names.reserve(points.size());
    for (const SurveyPoint& point : points) {
        m_names.insert(point.nombre);
    }
}

QString SurveyPointCopyNamer::next(const QString& sourceName, int currentCount)
{
    const QString trimmed = sourceName.trimmed();
    const QString base = trimmed.isEmpty() ? QString::number(qint64(currentCount) + 1)
                                           : QStringLiteral("%1_c").arg(trimmed);
    QString candidate = base;
    for (qint64 k = 2; m_names.contains(candidate); ++k) {
        candidate = QStringLiteral("%1%2").arg(base).arg(k);
    }
    m_names.insert(candidate);
    return candidate;
}

QString stripDuplicateSuffix(const QString& name)
{
    static const QRegularExpression counter(QStringLiteral("\\s*\\(\\d+\\)$"));
    QString result = name.trimmed();
    for (;;) {
        const QRegularExpressionMatch match = counter.match(result);
        if (!match.hasMatch()) {
            break;
        }
        result = result.left(match.capturedStart()).trimmed();
    }
    return result;
}

QString makeUniqueLotNameForLotPolicy(const QList<Lot>& lots, Project::OperationMode mode,
                                      const Lot& lot, const QString& baseName)
{
    QString base = baseName.trimmed();
    if (base.isEmpty()) {
        base = QStringLiteral("Lote");
    }
    const QString manzana = lot.report_data.manzana;
    if (findLotNameConflictIndex(lots, lot, -1, base, manzana, mode) < 0) {
        return base;
    }
    const QString stem = stripDuplicateSuffix(base);
    for (int n = 2; n <= 9999; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(stem).arg(n);
        if (findLotNameConflictIndex(lots, lot, -1, candidate, manzana, mode) < 0) {
            return candidate;
        }
    }
    return base;
}

Lot cloneLotForDuplication(const Lot& source, const QString& name)
{
    Lot copy;
    copy.setVertices(source.vertices);
    for (Vertex& vertex : copy.vertices) {
        vertex.qa_vertex_id = fastRandomUuid();
    }
    copy.nombre_capa = source.nombre_capa;
    copy.frente_hacia = source.frente_hacia;
    copy.es_servidumbre = source.es_servidumbre;
    copy.report_data = source.report_data;
    copy.display_name = name;
    copy.id_lote = name;
    copy.report_data.nombre = name;
    copy.source_type = QStringLiteral("manual");
    copy.handle.clear();
    copy.is_visible = true;
    copy.archived = false;
    copy.report_data.area = ActiveMeasure::lotArea(copy);
    copy.report_data.perimetro = lotPerimeterForReportDisplay(copy);
    return copy;
}

} // namespace Corva
