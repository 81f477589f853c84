#include "model/lotizacion/lotizacionaporte.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

struct TipoInfo
{
    const char* nombre; // UTF-8
    const char* prefijo;
    const char* token;
    QRgb color;
};

const TipoInfo& info(LotizacionAporteTipo tipo)
{
    static const TipoInfo table[] = {
        {"Recreación pública", "REC", "recreacion", qRgb(0x66, 0xbb, 0x6a)},
        {"Parques zonales", "PZ", "parques_zonales", qRgb(0x4d, 0xb6, 0xac)},
        {"Educación", "EDU", "educacion", qRgb(0xf2, 0xb3, 0x5b)},
        {"Otros fines", "OF", "otros_fines", qRgb(0xb3, 0x9d, 0xdb)},
        {"Otro aporte", "AP", "otro", qRgb(0x90, 0xa4, 0xae)},
    };
    const int i = int(tipo);
    return table[i >= 0 && i <= 3 ? i : 4];
}

QString settingsKey(LotizacionAporteTipo tipo)
{
    return QStringLiteral("lotizacion/aportes/colores/%1").arg(lotizacionAporteTipoToken(tipo));
}

double nonNegative(const QJsonObject& o, const QString& key)
{
    const double v = FileRead::number(o, key, 0.0);
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

} // namespace

QString lotizacionGreenAreaUso()
{
    return QStringLiteral("Aporte: Recreación pública / Área verde");
}

QString lotizacionAporteTipoNombre(LotizacionAporteTipo tipo)
{
    return QString::fromUtf8(info(tipo).nombre);
}

QString lotizacionAporteTipoToken(LotizacionAporteTipo tipo)
{
    return QString::fromLatin1(info(tipo).token);
}

QColor lotizacionAporteColorDeFabrica(LotizacionAporteTipo tipo)
{
    return QColor::fromRgb(info(tipo).color);
}

QColor lotizacionAporteColorPredeterminado(LotizacionAporteTipo tipo)
{
    const QSettings settings;
    const QColor c = QColor::fromString(settings.value(settingsKey(tipo)).toString());
    return c.isValid() ? c : lotizacionAporteColorDeFabrica(tipo);
}

void lotizacionGuardarAporteColorPredeterminado(LotizacionAporteTipo tipo, const QColor& color)
{
    QSettings settings;
    if (color.isValid())
        settings.setValue(settingsKey(tipo), color.name(QColor::HexRgb).toLower());
    else
        settings.remove(settingsKey(tipo));
}

QString LotizacionAporte::uso() const
{
    const QString name = nombre.trimmed();
    return QStringLiteral("Aporte: %1").arg(name.isEmpty() ? lotizacionAporteTipoNombre(tipo) : name);
}

QString LotizacionAporte::prefijo() const
{
    return QString::fromLatin1(info(tipo).prefijo);
}

QColor LotizacionAporte::colorEfectivo() const
{
    return color.isValid() ? color : lotizacionAporteColorPredeterminado(tipo);
}

QJsonObject LotizacionAporte::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("nombre"), nombre);
    o.insert(QStringLiteral("tipo"), lotizacionAporteTipoToken(tipo));
    o.insert(QStringLiteral("activo"), activo);
    o.insert(QStringLiteral("porcentaje"), porcentaje);
    o.insert(QStringLiteral("area_fija"), areaFija);
    o.insert(QStringLiteral("area_minima"), areaMinima);
    o.insert(QStringLiteral("ancho_minimo"), anchoMinimo);
    o.insert(QStringLiteral("redimir"), redimir);
    if (color.isValid())
        o.insert(QStringLiteral("color"), color.name(QColor::HexRgb).toLower());
    if (!anclas.isEmpty())
        o.insert(QStringLiteral("anclas"), vec3ArrayToJson(anclas));
    if (!anclasResueltas.isEmpty())
        o.insert(QStringLiteral("anclas_resueltas"), vec3ArrayToJson(anclasResueltas));
    return o;
}

LotizacionAporte LotizacionAporte::fromJson(const QJsonObject& o)
{
    LotizacionAporte a;
    a.id = FileRead::string(o, QStringLiteral("id"));
    a.nombre = FileRead::string(o, QStringLiteral("nombre"));
    const QString token = FileRead::string(o, QStringLiteral("tipo"));
    a.tipo = LotizacionAporteTipo::Otro;
    for (int t = 0; t <= 3; ++t) {
        if (token == lotizacionAporteTipoToken(LotizacionAporteTipo(t)))
            a.tipo = LotizacionAporteTipo(t);
    }
    a.activo = FileRead::boolean(o, QStringLiteral("activo"), true);
    const double pct = FileRead::number(o, QStringLiteral("porcentaje"), 0.0);
    a.porcentaje = std::isfinite(pct) ? std::clamp(pct, 0.0, 100.0) : 0.0;
    a.areaFija = nonNegative(o, QStringLiteral("area_fija"));
    a.areaMinima = nonNegative(o, QStringLiteral("area_minima"));
    a.anchoMinimo = nonNegative(o, QStringLiteral("ancho_minimo"));
    a.redimir = FileRead::boolean(o, QStringLiteral("redimir"), false);
    const QString colorName = FileRead::string(o, QStringLiteral("color"));
    if (!colorName.isEmpty())
        a.color = QColor::fromString(colorName);
    a.anclas = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("anclas")));
    a.anclasResueltas = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("anclas_resueltas")));
    return a;
}

} // namespace Corva
