#include "cad/text/cadfont.h"

namespace Corva {

QString CadFont::Tag::toString() const
{
    QString s;
    s.reserve(4);
    for (int shift = 24; shift >= 0; shift -= 8)
        s.append(QChar(char16_t((m_value >> shift) & 0xFFu)));
    return s;
}

QString CadFont::key() const
{
    QString k = m_font.key();
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        k += QLatin1Char(',');
        k += Tag::fromValue(it.key()).toString();
        k += QLatin1Char('=');
        k += QString::number(it.value());
    }
    return k;
}

size_t qHash(const CadFont& font, size_t seed) noexcept
{
    size_t h = qHash(font.font(), seed);
    for (auto it = font.marks().cbegin(); it != font.marks().cend(); ++it)
        h = qHashMulti(h, it.key(), it.value());
    return h;
}

} // namespace Corva
