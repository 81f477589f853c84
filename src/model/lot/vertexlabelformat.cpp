#include "model/lot/vertexlabelformat.h"

#include <QRegularExpression>

namespace Corva {

namespace {

QString alphaLabel(int number)
{
    if (number <= 0) {
        return QStringLiteral("A");
    }
    const int letter = (number - 1) % 26;
    const int cycle = (number - 1) / 26;
    const QString base(QChar(QLatin1Char('A').unicode() + letter));
    return cycle == 0 ? base : base + QString::number(cycle);
}

} // namespace

QString formatProjectVertexLabel(const QString& label, int index, const QString& prefix,
                                 bool alphaNaming)
{
    const QString trimmed = label.trimmed();
    int number = 0;
    if (trimmed.isEmpty()) {
        number = index + 1;
    } else {
        static const QRegularExpression numbered(QStringLiteral("^(?:[A-Za-z])?(\\d+)$"));
        const QRegularExpressionMatch match = numbered.match(trimmed);
        if (match.hasMatch()) {
            bool ok = false;
            number = match.captured(1).toInt(&ok);
            if (!ok) {
                number = 0;
            }
        } else {
            bool ok = false;
            number = trimmed.toInt(&ok);
            if (!ok) {
                return trimmed;
            }
        }
    }
    return alphaNaming ? alphaLabel(number) : prefix.trimmed() + QString::number(number);
}

} // namespace Corva
