#pragma once

// Builders of compiled SHX files in memory, byte for byte as the three layouts define them, so
// tests (and the fuzzer's seed corpus) need no font files from elsewhere.

#include <QByteArray>
#include <QList>

namespace ShxTest {

struct Shape
{
    quint16 code = 0;
    QByteArray name;
    QByteArray program; // bytes after the name's NUL
};

inline void putU16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void putU32(QByteArray& b, quint32 v)
{
    putU16(b, v & 0xFFFF);
    putU16(b, v >> 16);
}

inline QByteArray record(const Shape& s)
{
    QByteArray r = s.name;
    r.append('\0');
    r.append(s.program);
    return r;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v & 0xFF));
    return b;
}

// Shape font: the information record (code 0) comes first when `info` is not empty.
inline QByteArray shapeFont(const QList<Shape>& shapes, const QByteArray& info = bytes({10, 3, 0}),
                            const QByteArray& signature = "AutoCAD-86 shapes 1.0",
                            const QByteArray& fontName = "Test font")
{
    QList<Shape> all;
    if (!info.isEmpty())
        all.append(Shape{0, fontName, info});
    all.append(shapes);
    QByteArray b = signature;
    b.append("\r\n\x1a", 3);
    putU16(b, 0);
    putU16(b, 0);
    putU16(b, quint32(all.size()));
    for (const Shape& s : all) {
        putU16(b, s.code);
        putU16(b, quint32(record(s).size()));
    }
    for (const Shape& s : all)
        b.append(record(s));
    return b;
}

inline QByteArray unifont(const QList<Shape>& shapes, int above = 10, int below = 3,
                          const QByteArray& fontName = "Test unifont")
{
    QByteArray b = "AutoCAD-86 unifont 1.0";
    b.append("\r\n\x1a", 3);
    putU32(b, quint32(shapes.size()));
    putU16(b, 0);
    b.append(fontName);
    b.append('\0');
    b.append(char(above));
    b.append(char(below));
    b.append(char(0));
    b.append(QByteArray(3, '\0'));
    for (const Shape& s : shapes) {
        putU16(b, s.code);
        putU16(b, quint32(record(s).size()));
        b.append(record(s));
    }
    return b;
}

inline QByteArray bigfont(const QList<Shape>& shapes, const QList<QPair<int, int>>& ranges,
                          const QByteArray& info = bytes({8, 2, 0, 0}))
{
    QList<Shape> all;
    if (!info.isEmpty())
        all.append(Shape{0, "", info});
    all.append(shapes);
    QByteArray b = "AutoCAD-86 bigfont 1.0";
    b.append("\r\n\x1a", 3);
    putU16(b, 0);
    putU16(b, quint32(all.size()));
    putU16(b, quint32(ranges.size()));
    for (const auto& r : ranges) {
        putU16(b, quint32(r.first));
        putU16(b, quint32(r.second));
    }
    quint32 offset = quint32(b.size() + 8 * all.size());
    for (const Shape& s : all) {
        const int len = int(record(s).size());
        putU16(b, s.code);
        putU16(b, quint32(len));
        putU32(b, offset);
        offset += quint32(len);
    }
    for (const Shape& s : all)
        b.append(record(s));
    return b;
}

// A small but complete Latin shape font: "?", "A", "H", "I", "-", space, "°", "±" and an arc
// shape "O", cap height 10, descent 3. Widths: A 8, H 8, I 4, O 10, space 6, ? 6.
inline QList<Shape> latinShapes()
{
    return {
        {'?', "QM", bytes({2, 8, 0, 7, 1, 8, 2, 3, 8, 2, -3, 2, 8, 2, -7, 0})},
        {'A', "A", bytes({8, 3, 10, 8, 3, -10, 2, 8, -5, 4, 1, 8, 4, 0, 2, 8, 3, -4, 0})},
        {'H', "H", bytes({8, 0, 10, 2, 8, 6, 0, 1, 8, 0, -10, 2, 8, -6, 5, 1, 8, 6, 0, 2, 8, 2, -5, 0})},
        {'I', "I", bytes({2, 8, 2, 0, 1, 8, 0, 10, 2, 8, 2, -10, 0})},
        {'-', "minus", bytes({2, 8, 1, 5, 1, 8, 4, 0, 2, 8, 1, -5, 0})},
        {' ', "space", bytes({2, 8, 6, 0, 0})},
        {'O', "O", bytes({2, 8, 9, 5, 1, 10, 4, 0x00, 2, 8, 1, -5, 0})},
        {127, "degree", bytes({2, 8, 1, 8, 1, 0x14, 0x10, 0x1C, 0x18, 2, 8, 3, -9, 0})},
        {128, "plusminus", bytes({2, 8, 1, 4, 1, 8, 4, 0, 2, 8, -2, 2, 1, 8, 0, -4, 2, 8, 3, -2, 0})},
    };
}

inline QByteArray latinFont()
{
    return shapeFont(latinShapes());
}

} // namespace ShxTest
