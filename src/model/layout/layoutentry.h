#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// One sheet layout held by the project ("layout_designs"); known to the rest of the program as
// Corva::Project::LayoutEntry. Member names are the keys of the project file.
struct LayoutEntry
{
    // Creates a new lower-case layout_id without braces; copies keep it.
    LayoutEntry();

    QString name;
    // The layout design (schema 2 of the layout designer).
    QJsonObject data;
    // File the design was last opened from or saved to; empty when it lives in the project.
    QString file_path;
    // Role of a layout the program created for a subdivision: "matriz", "subdivision",
    // "resultantes"; empty for layouts made by the user.
    QString auto_role;
    // Stable reference of the lot an automatic layout shows.
    QString auto_target_lot_ref;
    QString layout_id;
};

} // namespace Corva
