#include "model/lot/vertexinversion.h"

#include <cmath>

namespace Corva {

QList<Vertex> invertVerticesPreservingCurves(const QList<Vertex>& vertices)
{
    const qsizetype n = vertices.size();
    if (n <= 2)
        return vertices;
    QList<Vertex> out;
    out.reserve(n);
    for (qsizetype k = 0; k < n; ++k)
        out.append(vertices.at((n - k) % n));
    // New side k runs from old vertex (n-k)%n to old vertex (n-k-1)%n: the old side that
    // starts at (n-k-1)%n, travelled backwards.
    for (qsizetype k = 0; k < n; ++k) {
        const double old = vertices.at((n - k - 1 + n) % n).bulge;
        out[k].bulge = std::abs(old) < 1e-10 ? 0.0 : -old;
    }
    return out;
}

} // namespace Corva
