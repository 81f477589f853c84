#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// The kinds of lot labels that can carry a font of their own.
enum class LotLabelFontKind : int { Vertex = 0, Distance = 1, Central = 2, Centroid = 3, Angle = 4, Bearing = 5, Manzana = 6 };

// Font families of lot labels held by the project ("lot_label_fonts"). An empty family means
// no override: labels use the global family, and an empty global family means Arial.
struct LotLabelFonts
{
    QString global;
    QString vertex;
    QString distance;
    QString central;
    QString centroid;
    QString angle;
    QString bearing;
    QString manzana;

    bool isDefault() const;
    // The kind's family, else the common family, else "Arial" (trimmed).
    QString family(LotLabelFontKind kind) const;
    QJsonObject toJson() const;
    // Each key read as a trimmed text, empty when absent.
    static LotLabelFonts fromJson(const QJsonObject& object);

    friend bool operator==(const LotLabelFonts&, const LotLabelFonts&) = default;
};

} // namespace Corva
