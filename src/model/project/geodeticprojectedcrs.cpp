#include "model/project/geodeticprojectedcrs.h"

#include "geo/coordsystemparams.h"

#include <QRegularExpression>
#include <QSet>

namespace Corva {

namespace {

ParsedGeodeticProjectedCrs failure(const QString& message)
{
    ParsedGeodeticProjectedCrs result;
    result.error = message;
    return result;
}

bool isUtmZone(int zone)
{
    return zone >= 1 && zone <= 60;
}

} // namespace

ParsedGeodeticProjectedCrs parseGeodeticProjectedCrs(const QString& name)
{
    const QString text = name.trimmed();
    if (text.isEmpty()) {
        return failure(QStringLiteral("El punto documental no declara su sistema de coordenadas."));
    }

    static const QRegularExpression combiningMarks(QStringLiteral("[\\x{0300}-\\x{036f}]"));
    static const QRegularExpression nonAlnum(QStringLiteral("[^A-Z0-9]"));
    QString upper = text.normalized(QString::NormalizationForm_D).toUpper();
    upper.remove(combiningMarks);
    QString compact = upper;
    compact.remove(nonAlnum);

    QSet<QString> datums;
    QSet<int> zones;
    QSet<QChar> hemispheres;

    static const QRegularExpression epsgPattern(
        QStringLiteral("\\bEPSG\\s*[:=]?\\s*([0-9]{4,6})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    bool epsgRead = false;
    for (auto it = epsgPattern.globalMatch(upper); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        bool numberOk = false;
        const int code = match.captured(1).toInt(&numberOk, 10);
        CoordSystemParams system;
        system.zone = 18;
        system.hemisphere = QLatin1Char('S');
        system.coordinate_mode = QStringLiteral("utm");
        const QString datumId = numberOk && CoordSystemParams::configureFromEpsg(code, system)
                                    ? system.normalizedDatumId()
                                    : QString();
        if (datumId != QLatin1String("WGS84") && datumId != QLatin1String("PSAD56")) {
            return failure(
                QStringLiteral(
                    "El EPSG declarado (%1) no corresponde a un UTM WGS 84/PSAD 56 compatible.")
                    .arg(numberOk ? QString::number(code) : QStringLiteral("inválido")));
        }
        epsgRead = true;
        datums.insert(datumId);
        zones.insert(system.zone);
        hemispheres.insert(system.hemisphere.toUpper());
    }

    static const char* const psadWords[] = {"PSAD56", "PSAD1956", "PROVISIONALSOUTHAMERICAN1956",
                                            "UTM56"};
    static const char* const wgsWords[] = {"WGS84", "WGS1984", "UTM84"};
    for (const char* word : psadWords) {
        if (compact.contains(QLatin1String(word))) {
            datums.insert(QStringLiteral("PSAD56"));
        }
    }
    for (const char* word : wgsWords) {
        if (compact.contains(QLatin1String(word))) {
            datums.insert(QStringLiteral("WGS84"));
        }
    }

    static const QRegularExpression zoneHemisphere(
        QStringLiteral("(?<![0-9])([0-9]{1,2})\\s*([NS])\\b"));
    for (auto it = zoneHemisphere.globalMatch(upper); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int zone = match.captured(1).toInt();
        if (isUtmZone(zone)) {
            zones.insert(zone);
            hemispheres.insert(match.captured(2).at(0));
        }
    }

    static const QRegularExpression compactTail(QStringLiteral("UTM(?:84|56)?([0-9]{1,2})([NS])$"));
    const QRegularExpressionMatch tail = compactTail.match(compact);
    if (tail.hasMatch() && isUtmZone(tail.captured(1).toInt())) {
        zones.insert(tail.captured(1).toInt());
        hemispheres.insert(tail.captured(2).at(0));
    }

    static const QRegularExpression zoneWords(
        QStringLiteral("\\b(?:ZONA|ZONE)[\\s_\\-:]*(?:UTM[\\s_\\-:]*)?([0-9]{1,2})\\b"));
    for (auto it = zoneWords.globalMatch(upper); it.hasNext();) {
        const int zone = it.next().captured(1).toInt();
        if (isUtmZone(zone)) {
            zones.insert(zone);
        }
    }

    if (zones.isEmpty()) {
        static const QRegularExpression utmZone(
            QStringLiteral("\\bUTM\\s*(?:84|56)?[\\s_\\-:/]*([0-9]{1,2})\\b"));
        for (auto it = utmZone.globalMatch(upper); it.hasNext();) {
            const int zone = it.next().captured(1).toInt();
            if (isUtmZone(zone)) {
                zones.insert(zone);
                break;
            }
        }
    }

    static const QRegularExpression southWords(QStringLiteral("\\b(?:SUR|SOUTH|SOUTHERN)\\b"));
    static const QRegularExpression northWords(QStringLiteral("\\b(?:NORTE|NORTH|NORTHERN)\\b"));
    static const QRegularExpression hemisphereWord(
        QStringLiteral("\\b(?:HEMISFERIO|HEMISPHERE)[\\s_\\-:]*([NS])\\b"));
    if (southWords.match(upper).hasMatch()) {
        hemispheres.insert(QLatin1Char('S'));
    }
    if (northWords.match(upper).hasMatch()) {
        hemispheres.insert(QLatin1Char('N'));
    }
    const QRegularExpressionMatch hemisphereMatch = hemisphereWord.match(upper);
    if (hemisphereMatch.hasMatch()) {
        hemispheres.insert(hemisphereMatch.captured(1).at(0));
    }

    if (!epsgRead && !compact.contains(QLatin1String("UTM"))) {
        return failure(QStringLiteral("El sistema documental no identifica una proyección UTM."));
    }
    if (datums.isEmpty()) {
        return failure(
            QStringLiteral("No se pudo identificar el datum documental (WGS 84 o PSAD 56)."));
    }
    if (datums.size() > 1) {
        return failure(QStringLiteral("El sistema documental declara datums contradictorios."));
    }
    if (zones.isEmpty()) {
        return failure(
            QStringLiteral("No se pudo identificar inequívocamente la zona UTM documental."));
    }
    if (zones.size() > 1) {
        return failure(QStringLiteral("El sistema documental declara zonas UTM contradictorias."));
    }
    if (hemispheres.isEmpty()) {
        return failure(
            QStringLiteral("No se pudo identificar inequívocamente el hemisferio documental."));
    }
    if (hemispheres.size() > 1) {
        return failure(
            QStringLiteral("El sistema documental declara hemisferios contradictorios."));
    }

    ParsedGeodeticProjectedCrs result;
    result.ok = true;
    result.datum = *datums.constBegin();
    result.zone = *zones.constBegin();
    result.hemisphere = *hemispheres.constBegin();
    return result;
}

} // namespace Corva
