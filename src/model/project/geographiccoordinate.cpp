#include "model/project/geographiccoordinate.h"

#include <QRegularExpression>

#include <cmath>

namespace Corva {

namespace {

double axisLimit(GeographicAxis axis)
{
    return axis == GeographicAxis::Latitude ? 90.0 : 180.0;
}

bool isPositiveLetter(const QString& letter, GeographicAxis axis)
{
    return axis == GeographicAxis::Latitude ? letter == QLatin1String("N")
                                            : letter == QLatin1String("E");
}

bool isNegativeLetter(const QString& letter, GeographicAxis axis)
{
    return axis == GeographicAxis::Latitude ? letter == QLatin1String("S")
                                            : letter == QLatin1String("W");
}

QString cleanedCoordinateText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar breakChar : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)}) {
        text.replace(breakChar, QLatin1Char(' '));
    }
    for (const QChar prime : {QChar(0x2032), QChar(0x2019), QChar(0x00B4)}) {
        text.replace(prime, QLatin1Char('\''));
    }
    for (const QChar doublePrime : {QChar(0x2033), QChar(0x201C), QChar(0x201D)}) {
        text.replace(doublePrime, QLatin1Char('"'));
    }
    return text.simplified();
}

} // namespace

QString canonicalHemisphere(const QString& text, GeographicAxis axis)
{
    const QString letter = text.trimmed().toUpper();
    if (axis == GeographicAxis::Longitude && letter == QLatin1String("O")) {
        return QStringLiteral("W");
    }
    return letter;
}

ParsedGeographicCoordinate parseGeographicCoordinateText(QString text, GeographicAxis axis)
{
    ParsedGeographicCoordinate result;
    text = cleanedCoordinateText(text);
    if (text.isEmpty()) {
        return result;
    }
    const double limit = axisLimit(axis);

    static const QString dmsBody =
        QStringLiteral("(\\d{1,3})\\s*°\\s*(\\d{1,2})\\s*'\\s*(\\d{1,2}(?:[\\.,]\\d+)?)\\s*\"\\s*");
    static const QRegularExpression dmsLatitude(dmsBody + QStringLiteral("([NS])"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dmsLongitude(dmsBody + QStringLiteral("([EWO])"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression& dms = axis == GeographicAxis::Latitude ? dmsLatitude : dmsLongitude;

    QRegularExpressionMatch last;
    for (auto it = dms.globalMatch(text); it.hasNext();) {
        last = it.next();
    }
    if (last.hasMatch()) {
        bool degreesOk = false;
        bool minutesOk = false;
        bool secondsOk = false;
        const int degrees = last.captured(1).toInt(&degreesOk);
        const int minutes = last.captured(2).toInt(&minutesOk);
        QString secondsText = last.captured(3);
        secondsText.replace(QLatin1Char(','), QLatin1Char('.'));
        const double seconds = secondsText.toDouble(&secondsOk);
        const QString letter = canonicalHemisphere(last.captured(4), axis);
        const bool letterOk = isPositiveLetter(letter, axis) || isNegativeLetter(letter, axis);
        const bool accepted = degreesOk && minutesOk && secondsOk && letterOk && degrees >= 0 &&
                              degrees <= limit && minutes <= 59 && seconds >= 0.0 &&
                              seconds < 60.0 &&
                              (degrees < limit || (minutes == 0 && seconds == 0.0));
        if (accepted) {
            const double magnitude = degrees + minutes / 60.0 + seconds / 3600.0;
            result.ok = true;
            result.value = isNegativeLetter(letter, axis) ? -magnitude : magnitude;
            result.text = QStringLiteral("%1° %2' %3\" %4")
                              .arg(degrees)
                              .arg(minutes, 2, 10, QLatin1Char('0'))
                              .arg(secondsText, letter);
            return result;
        }
    }

    static const QRegularExpression decimal(
        QStringLiteral("^([+-]?\\d{1,3}(?:[\\.,]\\d+)?)\\s*°?\\s*([NSEWO]?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch()) {
        return result;
    }
    QString numberText = match.captured(1);
    numberText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool numberOk = false;
    const double number = numberText.toDouble(&numberOk);
    if (!numberOk) {
        return result;
    }
    const QString letter = canonicalHemisphere(match.captured(2), axis);
    double value = number;
    if (!letter.isEmpty()) {
        if (isNegativeLetter(letter, axis)) {
            value = -std::fabs(number);
        } else if (isPositiveLetter(letter, axis)) {
            value = std::fabs(number);
        } else {
            return result;
        }
    }
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        return result;
    }
    result.ok = true;
    result.value = value;
    result.text = text;
    return result;
}

bool geographicTextLooksContaminated(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1Char('\n')) || lower.contains(QLatin1Char('\r')) ||
        lower.contains(QLatin1Char(':'))) {
        return true;
    }
    for (const char* word : {"wgs84", "easting", "northing", "height", "altura"}) {
        if (lower.contains(QLatin1String(word))) {
            return true;
        }
    }
    return false;
}

QString formatGeographicDms(double degrees, GeographicAxis axis)
{
    const double limit = axisLimit(axis);
    if (!std::isfinite(degrees) || std::fabs(degrees) > limit) {
        return QString();
    }
    const double magnitude = std::fabs(degrees);
    int wholeDegrees = static_cast<int>(std::floor(magnitude));
    const double minutesFull = (magnitude - wholeDegrees) * 60.0;
    int wholeMinutes = static_cast<int>(std::floor(minutesFull));
    // std::round rounds half away from zero, the rule for these seconds.
    double seconds = std::round((minutesFull - wholeMinutes) * 60.0 * 1e5) / 1e5;
    if (seconds >= 60.0) {
        seconds = 0.0;
        ++wholeMinutes;
    }
    if (wholeMinutes >= 60) {
        wholeMinutes = 0;
        ++wholeDegrees;
    }
    QString letter;
    if (axis == GeographicAxis::Latitude) {
        letter = degrees < 0.0 ? QStringLiteral("S") : QStringLiteral("N");
    } else {
        letter = degrees < 0.0 ? QStringLiteral("W") : QStringLiteral("E");
    }
    return QStringLiteral("%1° %2' %3\" %4")
        .arg(wholeDegrees)
        .arg(wholeMinutes, 2, 10, QLatin1Char('0'))
        .arg(QString::number(seconds, 'f', 5), letter);
}

} // namespace Corva
