#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// One road axis of the urban-layout session. The layout tools own its full form; the project
// keeps the axis as the object its JSON form holds.
struct LotizacionRoadAxis
{
    QJsonObject data;
};

// The urban-layout (lotización) session held by the project ("lotizacion_dinamica"). The
// layout tools own its contents; the project model copies it, detaches its road axes for
// snapshots and writes it through toJson/fromJson.
struct LotizacionSession
{
    QJsonArray base_ring;
    QList<LotizacionRoadAxis> road_axes;
    QJsonArray road_polygons;
    QJsonArray seed_blocks;
    QJsonArray blocks;
    QJsonArray lots;
    QJsonArray remainders;
    // Further members of the session's JSON form, kept as read.
    QJsonObject other;

    // True when the seven lists of the JSON form are all empty.
    bool isEmpty() const;
    QJsonObject toJson() const;
    static LotizacionSession fromJson(const QJsonObject& object);
};

} // namespace Corva
