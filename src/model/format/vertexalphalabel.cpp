#include "model/format/vertexalphalabel.h"

namespace Corva {

QString vertexAlphaLabel(int n)
{
    if (n <= 0)
        return QStringLiteral("A");
    const int k = n - 1;
    QString out(QChar(u'A' + k % 26));
    if (n > 26)
        out += QString::number(k / 26);
    return out;
}

} // namespace Corva
