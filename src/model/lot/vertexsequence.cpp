#include "model/lot/vertexsequence.h"

namespace Corva {

void renumberVerticesSequentially(QList<Vertex>& vertices)
{
    for (qsizetype i = 0; i < vertices.size(); ++i)
        vertices[i].id = QStringLiteral("P%1").arg(i + 1);
}

QList<Vertex> rotatedVerticesToStartIndex(const QList<Vertex>& vertices, int startIndex)
{
    if (vertices.isEmpty())
        return vertices;
    const qsizetype n = vertices.size();
    const qsizetype start = (startIndex < 0 || startIndex >= n) ? 0 : startIndex;
    QList<Vertex> rotated;
    rotated.reserve(n);
    for (qsizetype k = 0; k < n; ++k)
        rotated.append(vertices.at((start + k) % n));
    renumberVerticesSequentially(rotated);
    return rotated;
}

int lastVertexIndexWithId(const QList<Vertex>& vertices, const QString& id)
{
    for (qsizetype i = vertices.size() - 1; i >= 0; --i) {
        if (vertices[i].id == id)
            return int(i);
    }
    return -1;
}

} // namespace Corva
