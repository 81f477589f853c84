#pragma once

#include <QList>

namespace Corva {

class Lot;

// Vertex labels ("1", "2", … plain digits) of every lot of the project.
//
// Shared numbering gives corners that lots have in common (same east and north within 1e-5 m,
// a square tolerance; elevations ignored) one number across the project, numbering distinct
// corners in the order lots and vertices are met; a corner takes the number of the first vertex
// met there. Perimetric numbering numbers each lot's corners 1 … n on their own.
//
// The fast forms use a hash grid and leave a lot whose labels are already right untouched (its
// vertex list is not detached and its metrics stay valid). The reference forms scan linearly
// (the shared one is quadratic) and always rewrite every lot. Both forms of a scheme give the
// same labels for ordinary coordinates.
class SharedVertexNumbering
{
public:
    static void renumberShared(QList<Lot>& lots);
    static void renumberSharedReference(QList<Lot>& lots);
    static void renumberPerimetric(QList<Lot>& lots);
    static void renumberPerimetricReference(QList<Lot>& lots);

    // The form the program uses for a scheme: the fast one, unless the environment variable
    // CORVANTIS_DISABLE_SHARED_VERTEX_GRID was set when that scheme was first used; the choice
    // then holds until the program ends.
    static void renumber(QList<Lot>& lots, bool shared);

    struct detail
    {
        // Sets every vertex label to its number and marks the lot's metrics stale, unless every
        // label already reads exactly so; then nothing is touched.
        static void applyIds(Lot& lot, const QList<int>& numbers);
    };
};

} // namespace Corva
