#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// The administrative levels of one country and how a location text is built from them.
// Placeholders of exportFormat: {Nivel1}..{Nivel4}, {Sector}, {opt3}, {opt4}, {n3_or_n2}.
struct AdminSystem
{
    QStringList labels;   // level 1 first; built-in countries have four
    QString exportFormat; // stored as "export"
    bool requireN3 = false;

    friend bool operator==(const AdminSystem&, const AdminSystem&) = default;
};

} // namespace Corva
