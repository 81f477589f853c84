#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// A lot's owners are one free-text field with commas, semicolons or line breaks between
// names; these build the owner rows of its central label alike for canvas, sheets and DXF.

// The names, trimmed, empty ones dropped, in order.
QStringList ownerNameParts(const QString& owners);
// "<title>:" with the plural title for more than one name, else the singular one (trimmed);
// "Propietarios" / "Propietario" when that title is empty.
QString ownerLabelTitle(const QString& owners, const QString& singular, const QString& plural);
// The names one per line, or `fallback` when there is none.
QString formatOwnerNamesMultiline(const QString& owners, const QString& fallback);
// The title line, then the names one per line ("N/A" without names).
QString formatCentralOwnerLabel(const QString& owners, const QString& singular,
                                const QString& plural);

} // namespace Corva
