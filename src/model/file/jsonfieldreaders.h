#pragma once

#include "core/vec3.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Tolerant readers of single values of the project file. The file is outside input: a key
// that is missing or holds another JSON type than expected gives the caller's default, an
// integer must be a whole number within 32 bits, and no reader ever fails.
namespace Corva::FileRead {

QString string(const QJsonObject& o, const QString& key, const QString& def = QString());
double number(const QJsonObject& o, const QString& key, double def);
bool boolean(const QJsonObject& o, const QString& key, bool def);
// A whole JSON number within the range of a 32-bit int, else the default.
int integer(const QJsonObject& o, const QString& key, int def);
int integerValue(const QJsonValue& v, int def);
double numberValue(const QJsonValue& v, double def);
QJsonObject object(const QJsonObject& o, const QString& key);
QJsonArray array(const QJsonObject& o, const QString& key);

// [east, north(, elevation)]: needs at least two elements, else nullopt. A third element
// gives the elevation (0 without it); a non-number element reads as 0.
std::optional<Vec3> vec3(const QJsonValue& v);
// [x, y]: needs at least two elements, else nullopt; non-numbers read as 0.
std::optional<QPointF> point2(const QJsonValue& v);

// Every element of an array as text (an element that is not a string gives an empty text).
QStringList stringList(const QJsonArray& a);

// [x, y, z] with the values as held.
QJsonArray vec3Array(const Vec3& p);
// [x, y] with the values as held.
QJsonArray point2Array(const QPointF& p);

// A colour as the project file writes it: "#rrggbb" when opaque, "#aarrggbb" otherwise, so a
// translucent colour reads back with its alpha and opaque ones keep their usual form.
QString colorText(const QColor& c);

// Text of any JSON value: a string unchanged, a whole number as a decimal integer, any other
// number with up to 15 significant digits, anything else empty.
QString valueToText(const QJsonValue& v);

// Clamps to a..b; NaN gives a.
double clamp(double v, double lo, double hi);

// A unique identifier within one section of one load. `used` holds case-folded ids.
// Takes the trimmed candidate when it is free, else prefix + (index + 1), then
// prefix + (index + 1) + "_" + 2, 3 ... until free.
class IdRegistry
{
public:
    void reserve(qsizetype n);
    QString take(const QString& candidate, const QString& prefix, qsizetype index);
    bool contains(const QString& id) const;
    void insert(const QString& id);

private:
    QSet<QString> m_used;
};

} // namespace Corva::FileRead
