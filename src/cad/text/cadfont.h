#pragma once

#include <QFont>
#include <QHashFunctions>
#include <QMap>
#include <QString>

namespace Corva {

// A QFont together with the CAD text marks that travel with it: four-letter tags with 32-bit
// values (cap-height memo, pixel size, oblique angle, line-spacing style, tracking, background
// mask and frame, paragraph alignments, SHX font ids, tabular figures...). Qt 6.4 has no
// QFont::setFeature, so the marks are kept beside the font rather than inside it; this is the
// only place in the program that stores marks on fonts.
//
// Contract: equality and hash cover both the font and every mark, so a CadFont can be the font
// part of any cache key. Copies carry the marks. Changing the family (or anything else of the
// font) keeps the marks: they belong to the text style, not to a particular face.
class CadFont
{
public:
    // A four-letter OpenType-style tag packed big-endian, as QFont::Tag packs it in newer Qt.
    class Tag
    {
    public:
        constexpr Tag() = default;
        template <std::size_t N>
        constexpr Tag(const char (&text)[N]) // NOLINT: literal tags read naturally, "CVtk"
            : m_value(pack(text))
        {
            static_assert(N == 5, "a font tag has exactly four characters");
        }
        static constexpr Tag fromValue(quint32 value)
        {
            Tag t;
            t.m_value = value;
            return t;
        }
        constexpr quint32 value() const { return m_value; }
        QString toString() const;
        friend constexpr bool operator==(Tag a, Tag b) { return a.m_value == b.m_value; }
        friend constexpr bool operator!=(Tag a, Tag b) { return a.m_value != b.m_value; }
        friend constexpr bool operator<(Tag a, Tag b) { return a.m_value < b.m_value; }

    private:
        template <std::size_t N>
        static constexpr quint32 pack(const char (&s)[N])
        {
            return (quint32(quint8(s[0])) << 24) | (quint32(quint8(s[1])) << 16)
                   | (quint32(quint8(s[2])) << 8) | quint32(quint8(s[3]));
        }
        quint32 m_value = 0;
    };

    using Marks = QMap<quint32, quint32>; // tag value -> mark value, ordered for stable keys

    CadFont() = default;
    CadFont(const QFont& font) // NOLINT: a plain font is a CadFont without marks
        : m_font(font)
    {
    }
    CadFont(const QFont& font, const Marks& marks)
        : m_font(font)
        , m_marks(marks)
    {
    }

    const QFont& font() const { return m_font; }
    // Mutable access to the font; marks are stored apart and are unaffected by any change.
    QFont& font() { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

    // Family changes keep every mark (a style switched to another face keeps its tracking,
    // oblique angle and the rest).
    void setFamily(const QString& family) { m_font.setFamily(family); }
    void setFamilies(const QStringList& families) { m_font.setFamilies(families); }
    QString family() const { return m_font.family(); }

    void setFeature(Tag tag, quint32 value) { m_marks.insert(tag.value(), value); }
    void unsetFeature(Tag tag) { m_marks.remove(tag.value()); }
    bool isFeatureSet(Tag tag) const { return m_marks.contains(tag.value()); }
    // 0 when the mark is absent; test isFeatureSet where 0 is a meaningful value.
    quint32 featureValue(Tag tag) const { return m_marks.value(tag.value(), 0u); }
    void clearFeatures() { m_marks.clear(); }
    const Marks& marks() const { return m_marks; }
    bool hasMarks() const { return !m_marks.isEmpty(); }

    // QFont::key() followed by the marks, e.g. "...,CVtk=12000,CVsx=3": a text identity for
    // string-keyed caches.
    QString key() const;

    friend bool operator==(const CadFont& a, const CadFont& b)
    {
        return a.m_marks == b.m_marks && a.m_font == b.m_font;
    }
    friend bool operator!=(const CadFont& a, const CadFont& b) { return !(a == b); }

private:
    QFont m_font;
    Marks m_marks;
};

size_t qHash(const CadFont& font, size_t seed = 0) noexcept;

} // namespace Corva
