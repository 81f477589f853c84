#include "dxf/write/sheet/textvariables.h"

#include "app/hectareformat.h"
#include "dxf/write/export/exportjsonreaders.h"
#include "model/format/coordinateorder.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace Corva;

const QLocale& usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString orDash(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

QString stringOr(const QJsonObject& o, const char* key, const QString& def = {})
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isString() ? v.toString() : def;
}

// The part between the markers of a wrapped variable ({k}, <<k>>, [k], $k); nothing when the
// key is not wrapped.
std::optional<QString> unwrapped(const QString& key)
{
    if (key.startsWith(QLatin1StringView("<<")) && key.endsWith(QLatin1StringView(">>")) && key.size() >= 4)
        return key.mid(2, key.size() - 4);
    if (key.size() >= 2
        && ((key.startsWith(u'{') && key.endsWith(u'}')) || (key.startsWith(u'[') && key.endsWith(u']'))))
        return key.mid(1, key.size() - 2);
    if (key.startsWith(u'$'))
        return key.mid(1);
    return std::nullopt;
}

QString letterCounter(qint64 n)
{
    QString out;
    while (n > 0) {
        --n;
        out.prepend(QChar(u'A' + int(n % 26)));
        n /= 26;
    }
    return out;
}

QString owners(const QString& owner)
{
    const QString trimmed = owner.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("-");
    QStringList parts;
    for (const QString& p : trimmed.split(u','))
        if (!p.trimmed().isEmpty())
            parts.append(p.trimmed());
    return parts.size() > 1 ? parts.join(u'\n') : trimmed;
}

QString zoneText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 6);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

namespace Corva {

QString formatLayoutVariableAreaHaNumber(double area, const FormatConfig& formats)
{
    FormatConfig f = formats;
    f.area_units_mode = f.area_units_mode.trimmed().toLower();
    f.formato_hectarea = f.formato_hectarea.trimmed().toLower();
    return formatOnlyHectaresLikePython(area, f);
}

QString formatLayoutVariableAreaM2Number(double area, const FormatConfig& formats)
{
    return QStringLiteral("%1 m²").arg(usEnglish().toString(area, 'f', std::clamp(formats.decimales_area, 0, 6)));
}

QString formatLayoutVariableAreaNumber(double area, const FormatConfig& formats)
{
    const QString mode = formats.area_units_mode.trimmed().toLower();
    if (mode == QLatin1StringView("ha"))
        return formatLayoutVariableAreaHaNumber(area, formats);
    const QString m2 = formatLayoutVariableAreaM2Number(area, formats);
    if (mode != QLatin1StringView("ambas"))
        return m2;
    if (formats.formato_hectarea.trimmed().toLower() == QLatin1StringView("mixto")) {
        double whole = std::isfinite(area) ? std::nearbyint(std::max(area, 0.0)) : 0.0;
        double h = std::floor(whole / 10000.0);
        double r = std::nearbyint(whole - h * 10000.0);
        if (r >= 9999.5) {
            h += 1;
            r = 0;
        }
        if (std::abs(r) <= 0.5)
            r = 0;
        if (std::abs(r) > 1e-9)
            return QStringLiteral("%1 (%2 Ha + %3 m²)").arg(m2, QString::number(qint64(h)), QString::number(qint64(r)));
        return QStringLiteral("%1 (%2 Ha)").arg(m2, QString::number(qint64(h)));
    }
    return QStringLiteral("%1 (%2 ha)").arg(
        m2, usEnglish().toString(area / 10000.0, 'f', std::clamp(formats.decimales_hectarea, 0, 8)));
}

} // namespace Corva

QString elementName(const QJsonObject& element)
{
    return element.value(QStringLiteral("name")).toString().trimmed();
}

QString textVariableKey(const QJsonObject& element)
{
    const QJsonObject props = element.value(QStringLiteral("properties")).toObject();
    for (const QString& v : {element.value(QStringLiteral("variable")).toString(),
                             props.value(QStringLiteral("variable")).toString(),
                             element.value(QStringLiteral("text")).toString(),
                             props.value(QStringLiteral("text")).toString()}) {
        if (!v.trimmed().isEmpty())
            return v;
    }
    return elementName(element);
}

bool isScaleTextVariableKey(const QString& key)
{
    QString k = key.trimmed().toLower();
    if (const std::optional<QString> inner = unwrapped(k))
        k = inner->trimmed().toLower();
    for (const char* scale : {"proyecto.escala", "layout.escala_principal", "layout.escala_ubicacion",
                              "layout.escala_localizacion"}) {
        if (k.contains(QLatin1StringView(scale)))
            return true;
    }
    return false;
}

QString reportValue(const ExportLot* lot, const QString& key, const QJsonObject& project)
{
    if (lot) {
        const QString v = Corva::valueCaseInsensitive(lot->reportData, key).toString().trimmed();
        if (!v.isEmpty())
            return v;
    }
    static const QSet<QString> parentKeys{QStringLiteral("uc"), QStringLiteral("uc_ref"), QStringLiteral("tipo_predio"),
                                          QStringLiteral("lote_matriz"), QStringLiteral("lote_matriz_ref")};
    if (parentKeys.contains(key))
        return project.value(key).toString().trimmed();
    return {};
}

QString sumLindero(const ExportLot* lot, const QString& side, int decimals)
{
    if (!lot)
        return QStringLiteral("-");
    QJsonObject boundaries = lot->reportData.value(QStringLiteral("linderos")).toObject();
    if (boundaries.isEmpty())
        boundaries = lot->linderosInfo;
    if (boundaries.isEmpty())
        return QStringLiteral("-");
    QJsonValue entry = Corva::valueCaseInsensitive(boundaries, side.toUpper());
    if (entry.isUndefined())
        entry = Corva::valueCaseInsensitive(boundaries, side.toLower());
    const double d = entry.toObject().value(QStringLiteral("distancia")).toDouble(0.0);
    if (!(d > 0.0) || !std::isfinite(d))
        return QStringLiteral("-");
    return QString::number(d, 'f', std::clamp(decimals, 0, 12));
}

QString resolveVariableText(const QString& rawKey, const Corva::ExportContext& ctx, int counterStart,
                            int lotIndex, const QString& scaleOverride, const QDate& todayIn)
{
    const QString key = rawKey.trimmed();
    if (key.isEmpty())
        return QStringLiteral("Texto variable");
    const qsizetype lotCount = ctx.lots.size();
    const ExportLot* lot = nullptr;
    if (lotIndex >= 0 && lotIndex < lotCount) {
        lot = &ctx.lots[lotIndex];
    } else if (ctx.activeLotIndex >= 0) {
        lotIndex = ctx.activeLotIndex;
        if (lotIndex < lotCount)
            lot = &ctx.lots[lotIndex];
    } else if (lotCount > 0) {
        lotIndex = 0;
        lot = &ctx.lots[0];
    }
    const QJsonObject& project = ctx.project;
    const FormatConfig& f = ctx.formats;
    const QString dash = QStringLiteral("-");

    const QString D = reportValue(lot, QStringLiteral("departamento"), project);
    const QString P = reportValue(lot, QStringLiteral("provincia"), project);
    const QString Di = reportValue(lot, QStringLiteral("distrito"), project);
    const QString S = reportValue(lot, QStringLiteral("sector"), project);
    const QString place = !Di.isEmpty() ? Di : (!P.isEmpty() ? P : QStringLiteral("Lima"));
    QString location = stringOr(project, "project_location").trimmed();
    if (location.isEmpty()) {
        QStringList parts;
        for (const QString& p : {S, Di, P, D})
            if (!p.isEmpty())
                parts.append(p);
        location = parts.join(QStringLiteral(", "));
    }
    static const char* const months[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                           "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    const QDate today = todayIn.isValid() ? todayIn : QDate::currentDate();
    const QString month = QString::fromLatin1(months[std::clamp(today.month() - 1, 0, 11)]);
    const QString year = QString::number(today.year());
    const auto field = [&](const char* k, const QString& value) {
        if (!lot)
            return dash;
        const QString r = reportValue(lot, QLatin1StringView(k), project);
        return !r.isEmpty() ? r : orDash(value);
    };
    const auto coord = [&](double v) { return QString::number(v, 'f', std::clamp(f.decimales_coordenada, 0, 12)); };

    QHash<QString, QString> t;
    const auto put = [&t](std::initializer_list<const char*> keys, const QString& value) {
        for (const char* k : keys)
            t.insert(QString::fromLatin1(k), value);
    };
    QString name = dash;
    if (lot) {
        name = lot->displayName.trimmed();
        if (name.isEmpty())
            name = lot->layerName.trimmed();
        if (name.isEmpty())
            name = QStringLiteral("Lote %1").arg(lotIndex + 1);
    }
    put({"lote.nombre"}, name);
    put({"lote.codigo_plano"}, orDash(reportValue(lot, QStringLiteral("codigo_plano"), project)));
    put({"lote.propietario", "propietario"}, lot ? owners(lot->propietario) : dash);
    put({"lote.area", "area"}, lot ? formatLayoutVariableAreaNumber(lot->area, f) : dash);
    put({"lote.area_m2", "area_m2"}, lot ? formatLayoutVariableAreaM2Number(lot->area, f) : dash);
    put({"lote.area_ha", "lote.area_has", "area_ha", "area_has"}, lot ? formatLayoutVariableAreaHaNumber(lot->area, f) : dash);
    put({"lote.perimetro", "perimetro"},
        lot ? usEnglish().toString(lot->perimetro, 'f', std::clamp(f.decimales_distancia, 0, 12)) : dash);
    put({"lote.manzana", "manzana"}, field("manzana", lot ? lot->manzana : QString()));
    put({"lote.calle", "calle"}, field("calle", lot ? lot->calle : QString()));
    put({"report.uso", "uso"}, field("uso", lot ? lot->uso : QString()));
    put({"lote.centroide_x"}, lot ? coord(lot->centro.x()) : dash);
    put({"lote.centroide_y"}, lot ? coord(lot->centro.y()) : dash);
    QString centroid = dash;
    if (lot) {
        const bool northFirst = cdtCoordinateOrderIsNorthEast(cdtCoordinateOrder(f));
        centroid = cdtCoordinatePair(northFirst, QStringLiteral("E:%1").arg(coord(lot->centro.x())),
                                     QStringLiteral("N:%1").arg(coord(lot->centro.y())))
                       .join(u' ');
    }
    put({"lote.centroide"}, centroid);
    const int dd = f.decimales_distancia;
    put({"suma.norte"}, sumLindero(lot, QStringLiteral("NORTE"), dd));
    put({"suma.sur"}, sumLindero(lot, QStringLiteral("SUR"), dd));
    put({"suma.este"}, sumLindero(lot, QStringLiteral("ESTE"), dd));
    put({"suma.oeste"}, sumLindero(lot, QStringLiteral("OESTE"), dd));
    put({"ubicacion.departamento"}, orDash(D));
    put({"ubicacion.provincia"}, orDash(P));
    put({"ubicacion.distrito"}, orDash(Di));
    put({"ubicacion.sector"}, orDash(S));
    put({"ubicacion"}, orDash(location));
    put({"proyecto.ubicacion"}, (!Di.isEmpty() && !P.isEmpty()) ? QStringLiteral("%1 - %2").arg(Di, P)
                                : !Di.isEmpty() ? Di : !P.isEmpty() ? P : dash);
    put({"report.lote_matriz"}, reportValue(lot, QStringLiteral("lote_matriz"), project));
    put({"report.lote_matriz_ref"}, reportValue(lot, QStringLiteral("lote_matriz_ref"), project));
    put({"report.uc"}, reportValue(lot, QStringLiteral("uc"), project));
    put({"report.uc_ref"}, reportValue(lot, QStringLiteral("uc_ref"), project));
    put({"report.tipo_predio"}, reportValue(lot, QStringLiteral("tipo_predio"), project));
    put({"fecha.actual"}, today.toString(QStringLiteral("dd/MM/yyyy")));
    put({"fecha.mes_actual"}, month);
    put({"fecha.anio_actual"}, year);
    put({"fecha.mes_anio"}, QStringLiteral("%1 del %2").arg(month, year));
    put({"fecha.completa"}, QStringLiteral("%1, %2 de %3 de %4").arg(place, QString::number(today.day()), month, year));
    put({"proyecto.nombre"}, orDash(stringOr(project, "project_name", dash)));
    put({"proyecto.archivo"}, stringOr(project, "project_file_name"));
    put({"proyecto.escala", "layout.escala_principal"}, scaleOverride.isEmpty() ? ctx.mainScaleLabel : scaleOverride);
    put({"layout.escala_ubicacion"}, scaleOverride.isEmpty() ? ctx.locationScaleLabel : scaleOverride);
    put({"layout.escala_localizacion"}, scaleOverride.isEmpty() ? ctx.localisationScaleLabel : scaleOverride);
    const QString zone = zoneText(project.value(QStringLiteral("utm_zone")));
    const QString hemisphere = stringOr(project, "utm_hemisphere", QStringLiteral("S")).trimmed();
    put({"coord.utm_zona"}, zone.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(zone, hemisphere).trimmed());
    QString datum = stringOr(project, "datum_label", stringOr(project, "datum", QStringLiteral("WGS 84"))).trimmed();
    put({"coord.datum", "datum"}, datum.isEmpty() ? QStringLiteral("WGS 84") : datum);
    const QString projection = stringOr(project, "coord_proyeccion", QStringLiteral("UTM")).trimmed();
    put({"coord.proyeccion"}, projection.isEmpty() ? QStringLiteral("UTM") : projection);
    put({"layout.papel", "papel"},
        stringOr(project, "layout_papel", stringOr(ctx.design, "paper_size", QStringLiteral("A3"))));
    const qint64 n = qint64(std::max(counterStart, 1)) + lotIndex;
    put({"contador.numero"}, lot ? QString::number(n) : dash);
    put({"contador.letra"}, lot ? letterCounter(n) : dash);

    const auto hit = t.constFind(key.toLower());
    if (hit != t.constEnd())
        return hit.value();
    const QString inner = unwrapped(key).value_or(QString()).trimmed().toLower();
    if (!inner.isEmpty()) {
        const auto innerHit = t.constFind(inner);
        if (innerHit != t.constEnd())
            return innerHit.value();
    }
    QStringList keys = t.keys();
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString replaced = rawKey;
    bool any = false;
    for (const QString& k : keys) {
        for (const QString& form : {QStringLiteral("{%1}"), QStringLiteral("<<%1>>"), QStringLiteral("[%1]"),
                                    QStringLiteral("$%1")}) {
            const QString needle = form.arg(k);
            if (replaced.contains(needle)) {
                replaced.replace(needle, t.value(k));
                any = true;
            }
        }
    }
    return any ? replaced : QStringLiteral("{%1}").arg(rawKey);
}
