#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// What the writers under test produce, read back pair by pair.

// The text fn writes to a stream.
template <typename Fn>
QString writtenDxf(Fn fn)
{
    QString out;
    QTextStream s(&out);
    fn(s);
    s.flush();
    return out;
}

// Every value written under group code `code`, in order.
inline QStringList dxfValues(const QString& text, int code)
{
    QStringList out;
    const QStringList lines = text.split(u'\n');
    const QString c = QStringLiteral("%1").arg(code, 3);
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == c)
            out.append(lines[i + 1]);
    return out;
}
