#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// Builds DXF text from group pairs for tests.
using DxfPairList = QList<QPair<int, QString>>;

inline QString dxfText(const DxfPairList& pairs)
{
    QString out;
    for (const auto& p : pairs)
        out += QString::number(p.first) + QLatin1Char('\n') + p.second + QLatin1Char('\n');
    return out;
}

// An ENTITIES section holding the given pairs, then EOF.
inline QString dxfEntities(const DxfPairList& body)
{
    DxfPairList all{{0, "SECTION"}, {2, "ENTITIES"}};
    all += body;
    all += DxfPairList{{0, "ENDSEC"}, {0, "EOF"}};
    return dxfText(all);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
