#pragma once

#include "model/lot/subtramoinfo.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Corva {

// One described boundary side (lindero) of a lot: a path of consecutive ring sides from
// `start_id` to `end_id` with its neighbour. Member names are the project file's keys.
struct LinderoInfo
{
    QString colindante;      // neighbour of the whole lindero
    QString tipo_colindante; // "manual" when the user assigned it
    QString start_id;
    QString end_id;
    double distancia = 0.0; // length of the path, 0 when not computed
    int tramos = 0;         // ring sides in the path, 0 when not computed
    bool colindante_locked = false;
    QString colindante_locked_reason;
    qint64 colindante_locked_ts = 0; // milliseconds since the epoch
    QList<SubtramoInfo> subtramos;

    friend bool operator==(const LinderoInfo&, const LinderoInfo&) = default;
};

} // namespace Corva
