#pragma once

#include <QString>

namespace Corva {

// One sub-section of a lindero: a stretch of the lindero's path with its own neighbour.
// Member names are the project file's keys.
struct SubtramoInfo
{
    QString start_id;
    QString end_id;
    QString colindante;
    double distancia = 0.0; // 0 when not computed

    friend bool operator==(const SubtramoInfo&, const SubtramoInfo&) = default;
};

} // namespace Corva
