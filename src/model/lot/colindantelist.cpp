#include "model/lot/colindantelist.h"

namespace Corva {

QString formatColindanteList(const QStringList& names, ColindantesTextCaseMode mode)
{
    QStringList kept;
    for (const QString& name : names) {
        const QString s = name.simplified();
        if (!s.isEmpty() && !kept.contains(s))
            kept.append(s);
    }
    const QString joiner =
        mode == ColindantesTextCaseMode::Upper ? QStringLiteral(" Y ") : QStringLiteral(" y ");
    QString text;
    if (kept.size() == 1) {
        text = kept.first();
    } else if (kept.size() >= 2) {
        const QString last = kept.takeLast();
        text = kept.join(QStringLiteral(", ")) + joiner + last;
    }
    return applyColindantesTextCase(text, mode);
}

} // namespace Corva
