#pragma once

// Small lots for the tests of lot fronts: rings given as corner lists, labelled P1 … Pn.

#include "model/lot/lot.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace FrontLotFixture {

inline Corva::Lot lot(const QList<QPointF>& corners, const QString& manzana = QStringLiteral("A"),
                      const QString& prefix = QStringLiteral("P"))
{
    Corva::Lot l;
    QList<Corva::Vertex> vertices;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        Corva::Vertex v;
        v.pos = Corva::Vec3{corners[i].x(), corners[i].y(), 0.0};
        v.id = prefix + QString::number(i + 1);
        vertices.append(v);
    }
    l.vertices = vertices;
    l.report_data.manzana = manzana;
    l.frente_hacia = QString();
    return l;
}

// Axis-aligned rectangle, clockwise from the north-west corner (its north side first).
inline Corva::Lot rect(double x0, double y0, double x1, double y1,
                       const QString& manzana = QStringLiteral("A"),
                       const QString& prefix = QStringLiteral("P"))
{
    return lot({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, manzana, prefix);
}

// The same rectangle counter-clockwise from the south-west corner.
inline Corva::Lot rectCcw(double x0, double y0, double x1, double y1,
                          const QString& manzana = QStringLiteral("A"))
{
    return lot({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, manzana);
}

inline QStringList ids(const Corva::Lot& l)
{
    QStringList out;
    for (const Corva::Vertex& v : l.vertices)
        out.append(v.id);
    return out;
}

inline QString corners(const Corva::Lot& l)
{
    QStringList out;
    for (const Corva::Vertex& v : l.vertices)
        out.append(QStringLiteral("%1,%2").arg(v.pos.x).arg(v.pos.y));
    return out.join(QLatin1Char(' '));
}

} // namespace FrontLotFixture
