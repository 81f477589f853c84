#include "model/lot/colindantestextcase.h"

namespace Corva {

namespace {

bool isCased(QChar c)
{
    return c.isLower() || c.isUpper() || c.isTitleCase();
}

QString titleCased(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool previousCased = false;
    for (const QChar c : text) {
        if (isCased(c)) {
            out.append(previousCased ? c.toLower() : c.toUpper());
            previousCased = true;
        } else {
            out.append(c);
            previousCased = false;
        }
    }
    return out;
}

} // namespace

QString applyColindantesTextCase(const QString& text, ColindantesTextCaseMode mode)
{
    const QString simple = text.simplified();
    switch (mode) {
    case ColindantesTextCaseMode::Upper:
        return simple.toUpper();
    case ColindantesTextCaseMode::Lower:
        return simple.toLower();
    case ColindantesTextCaseMode::Title:
        return titleCased(simple);
    default:
        return simple;
    }
}

} // namespace Corva
