#include "cad/commandui/matchproperties.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QStringList>

#include <cmath>
#include <limits>
#include <numbers>

namespace Corva {

namespace MatchProperties {

namespace {

QString matchText(const char* text)
{
    return QCoreApplication::translate("MatchProperties", text);
}

struct Flag
{
    bool Settings::*member;
    const char* key;
    const char* word;
};

const Flag kFlags[] = {
    {&Settings::color, "color", "Color"},
    {&Settings::layer, "layer", "Capa"},
    {&Settings::linetype, "linetype", "Tlínea"},
    {&Settings::linetypeScale, "linetype_scale", "Escalatl"},
    {&Settings::lineweight, "lineweight", "Grosor"},
    {&Settings::transparency, "transparency", "Transparencia"},
    {&Settings::text, "text", "Texto"},
    {&Settings::dimension, "dimension", "Acota"},
    {&Settings::hatch, "hatch", "Sombreado"},
    {&Settings::leader, "leader", "Directriz"},
};

QString familyOr(const QString& family, const QString& fallback = QString())
{
    const QString own = family.trimmed();
    if (!own.isEmpty())
        return own;
    const QString other = fallback.trimmed();
    return other.isEmpty() ? QStringLiteral("Arial") : other;
}

} // namespace

QJsonObject Settings::toJson() const
{
    QJsonObject json;
    for (const Flag& flag : kFlags)
        json.insert(QLatin1String(flag.key), this->*flag.member);
    return json;
}

Settings Settings::fromJson(const QJsonObject& json)
{
    Settings settings;
    for (const Flag& flag : kFlags) {
        const QJsonValue value = json.value(QLatin1String(flag.key));
        settings.*flag.member = value.isBool() ? value.toBool() : true;
    }
    return settings;
}

QString activeSettingsText(const Settings& settings)
{
    QStringList words;
    for (const Flag& flag : kFlags) {
        if (settings.*flag.member)
            words.append(matchText(flag.word));
    }
    const QString list = words.isEmpty() ? matchText("ninguno") : words.join(QLatin1Char(' '));
    return matchText("Parámetros activos actuales: %1").arg(list);
}

QString destinationStatus(const Settings& settings)
{
    return activeSettingsText(settings) + QStringLiteral("  \u00B7  ")
           + matchText("IGUALARPROP  Designe objeto(s) de destino o [Parámetros]:");
}

QString appliedMessage(int changed, int locked, int roadSection)
{
    QString text = changed <= 0 ? matchText("Los objetos designados ya tenían esas propiedades.")
                                : matchText("Propiedades igualadas en %1 objeto(s).").arg(changed);
    if (locked > 0)
        text += QLatin1Char(' ') + matchText("%1 en capa bloqueada no se modificaron.").arg(locked);
    if (roadSection > 0)
        text += QLatin1Char(' ') + matchText("%1 de sección vial no se modificaron.").arg(roadSection);
    return text;
}

double normalizedAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (!std::isfinite(a))
        return 0.0;
    if (a < 0.0)
        a += 360.0;
    if (std::abs(a) <= 1e-9 || std::abs(a - 360.0) <= 1e-9)
        return 0.0;
    return a;
}

QColor opaqueCopy(const QColor& color)
{
    if (!color.isValid())
        return QColor();
    return QColor(color.red(), color.green(), color.blue());
}

LabelSource labelSourceFromPolylineLabel(const PolylineAnnotations::Label& label, const QString& fontFamily,
                                         const QColor& color, const QPointF& xAxis, const QPointF& yAxis)
{
    LabelSource source;
    if (label.text.trimmed().isEmpty() || !std::isfinite(label.height) || !(label.height > 0.0))
        return source;
    QPointF direction;
    if (label.aligned) {
        direction = label.direction;
        const QPointF screen = direction.x() * xAxis + direction.y() * yAxis;
        if (std::abs(std::atan2(screen.y(), screen.x()) * 180.0 / std::numbers::pi) > 90.0)
            direction = -direction;
    } else {
        const double d = xAxis.x() * yAxis.y() - xAxis.y() * yAxis.x();
        direction = std::abs(d) > 1e-12 ? QPointF(yAxis.y() / d, -xAxis.y() / d) : QPointF(1.0, 0.0);
    }
    source.fontFamily = familyOr(fontFamily);
    source.height = label.height;
    source.rotation = normalizedAngle(std::atan2(direction.y(), direction.x()) * 180.0 / std::numbers::pi);
    source.color = opaqueCopy(color);
    source.valid = true;
    return source;
}

LabelSource labelSourceFromPointLabel(double height, const QColor& color, const QString& fontFamily)
{
    LabelSource source;
    if (!std::isfinite(height) || !(height > 0.0))
        return source;
    source.fontFamily = familyOr(fontFamily);
    source.height = height;
    source.color = opaqueCopy(color);
    source.valid = true;
    return source;
}

LabelSource labelSourceFromCalloutPlan(const LotCentralCallout::Plan& plan, const QPointF& point,
                                       const QString& fontFamily)
{
    LabelSource source;
    if (plan.rows.isEmpty() || plan.frame.size() != 4)
        return source;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestAngle = 0.0;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const LotCentralCallout::Row& row = plan.rows.at(i);
        if (row.text.trimmed().isEmpty() || !(row.height > 0.0))
            continue;
        const double angle = row.hasAngle ? row.angle : plan.angle;
        const double a = angle * std::numbers::pi / 180.0;
        const double distance = std::abs(-std::sin(a) * (point.x() - row.position.x())
                                         + std::cos(a) * (point.y() - row.position.y()));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            bestAngle = angle;
        }
    }
    if (best < 0)
        return source;
    const LotCentralCallout::Row& row = plan.rows.at(best);
    source.fontFamily = familyOr(row.fontFamily, fontFamily);
    source.height = row.height;
    source.rotation = normalizedAngle(bestAngle);
    source.color = opaqueCopy(row.color);
    source.valid = std::isfinite(row.height);
    return source;
}

} // namespace MatchProperties

namespace MatchPropertiesUi {

MatchProperties::Settings loadSettings()
{
    QSettings store;
    const QByteArray bytes = store.value(QStringLiteral("match_properties/settings")).toByteArray();
    if (bytes.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return {};
    return MatchProperties::Settings::fromJson(document.object());
}

void saveSettings(const MatchProperties::Settings& settings)
{
    QSettings store;
    store.setValue(QStringLiteral("match_properties/settings"),
                   QJsonDocument(settings.toJson()).toJson(QJsonDocument::Compact));
    store.sync();
}

} // namespace MatchPropertiesUi

} // namespace Corva
