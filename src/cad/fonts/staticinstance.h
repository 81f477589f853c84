#pragma once

// One static TrueType font from one point of a variable font: HarfBuzz's instancer applies the
// variations, the leftover variation tables go, the OS/2 and head style marks follow the
// instance, and the name table gives the font a family of its own that a DXF text style can
// name (at most 31 characters).

#include "cad/fonts/sfnttables.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace Corva {

// Family name of a static instance: family + style (unless "Regular") + " CV", abbreviated and,
// when still too long, shortened with a four-digit tag taken from `seed`. Never over 31.
QString dxfVariableInstanceFamilyName(const QString& family, const QString& style,
                                      const QByteArray& seed);

namespace detail {

// "400,87.5," for {400, 87.5}: ten significant digits, one comma after each value.
QByteArray coordinatesKey(const QList<double>& coordinates);

QByteArray renamedNameTable(const QByteArray& oldTable, const QString& family, bool italic);

// The static font for `coordinates` of the variable font `fontData`, or empty bytes when the
// instancer refuses it or the result is not a static TrueType font. `built` (when given) memoises
// builds by fontKey + coordinates; an empty entry counts as absent.
QByteArray buildInstanceFont(const QByteArray& fontData, const QList<SfntAxis>& axes,
                             const QString& family, const QByteArray& fontKey,
                             const QString& candidateName, const QList<double>& coordinates,
                             QHash<QByteArray, QByteArray>* built);

// HarfBuzz subsetting with everything kept and the given axes pinned; empty on failure.
QByteArray harfbuzzInstance(const QByteArray& fontData, const QList<SfntAxis>& axes,
                            const QList<double>& coordinates);

} // namespace detail
} // namespace Corva
