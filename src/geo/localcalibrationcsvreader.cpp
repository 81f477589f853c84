#include "geo/localcalibrationcsvreader.h"

#include "core/textfiledecoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalCalibrationCsvReader", text);
}

// Lower case, accents decomposed and dropped with every other non-alphanumeric character.
QString headerKey(const QString& text)
{
    const QString nfd = text.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (const QChar c : nfd)
        if (c.isLetterOrNumber())
            out.append(c);
    return out;
}

// Identity of a point id for the duplicate check: simplified, case-folded, without accents.
QString idKey(const QString& id)
{
    const QString nfd = id.simplified().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (const QChar c : nfd)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out;
}

QStringList splitCells(const QString& line, QChar delimiter)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cell.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            cells.append(cell.trimmed());
            cell.clear();
        } else {
            cell.append(c);
        }
    }
    cells.append(cell.trimmed());
    return cells;
}

int findColumn(const QStringList& headerKeys, std::initializer_list<const char*> aliases)
{
    QSet<QString> keys;
    for (const char* a : aliases)
        keys.insert(headerKey(QString::fromUtf8(a)));
    for (int i = 0; i < headerKeys.size(); ++i)
        if (!headerKeys.at(i).isEmpty() && keys.contains(headerKeys.at(i)))
            return i;
    return -1;
}

QString tooLargeMessage()
{
    return tr("El archivo es demasiado grande para una lista de puntos de control (más de %1 "
              "MB).")
        .arg(kMaxLocalCalibrationCsvBytes >> 20);
}

QString cellAt(const QStringList& cells, int column)
{
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

} // namespace

bool LocalCalibrationCsvReader::parseNumber(const QString& cellText, double& value)
{
    QString t = cellText.trimmed();
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char(' '));
    bool ok = false;
    double v = 0.0;
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) {
        QString c = t;
        if (c.count(QLatin1Char(',')) == 1)
            c.replace(QLatin1Char(','), QLatin1Char('.'));
        else
            c.remove(QLatin1Char(','));
        v = QLocale::c().toDouble(c, &ok);
    }
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

LocalCalibrationCsvReadResult LocalCalibrationCsvReader::readFile(const QString& path,
                                                                  LocalCalibrationCsvSide side)
{
    LocalCalibrationCsvReadResult r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = tr("No se pudo abrir el archivo seleccionado.");
        return r;
    }
    // The size is checked before reading and again on what was read: a file may grow
    // meanwhile, and a device reports no size at all.
    if (!file.isSequential() && file.size() > kMaxLocalCalibrationCsvBytes) {
        r.error = tooLargeMessage();
        return r;
    }
    return readBytes(file.read(kMaxLocalCalibrationCsvBytes + 1), side);
}

LocalCalibrationCsvReadResult LocalCalibrationCsvReader::readBytes(const QByteArray& bytes,
                                                                   LocalCalibrationCsvSide side)
{
    if (bytes.size() > kMaxLocalCalibrationCsvBytes) {
        LocalCalibrationCsvReadResult r;
        r.error = tooLargeMessage();
        return r;
    }
    return readLines(splitTextLines(decodeTextFile(bytes)), side);
}

LocalCalibrationCsvReadResult LocalCalibrationCsvReader::readLines(const QStringList& allLines,
                                                                   LocalCalibrationCsvSide side)
{
    LocalCalibrationCsvReadResult r;
    QStringList lines;
    for (const QString& l : allLines)
        if (!l.trimmed().isEmpty())
            lines.append(l);
    if (lines.isEmpty()) {
        r.error = tr("El archivo no contiene filas.");
        return r;
    }

    const QString& header = lines.first();
    const qsizetype tabs = header.count(QLatin1Char('\t'));
    const qsizetype commas = header.count(QLatin1Char(','));
    const qsizetype semis = header.count(QLatin1Char(';'));
    if (tabs > commas && tabs > semis)
        r.delimiter = QLatin1Char('\t');
    else if (semis > commas)
        r.delimiter = QLatin1Char(';');
    else
        r.delimiter = QLatin1Char(',');

    QStringList keys;
    for (const QString& cell : splitCells(header, r.delimiter))
        keys.append(headerKey(cell));
    const int idCol = findColumn(keys, {"punto", "id", "nombre", "point", "point_id", "point name",
                                        "name", "pt", "pto", "numero", "nro", "codigo"});
    int xCol = -1, yCol = -1, zCol = -1;
    if (side == LocalCalibrationCsvSide::Local) {
        xCol = findColumn(keys, {"x_local", "este_local", "local_x", "local_e", "xlocal",
                                 "estelocal", "x", "este", "e"});
        yCol = findColumn(keys, {"y_local", "norte_local", "local_y", "local_n", "ylocal",
                                 "nortelocal", "y", "norte", "n"});
        zCol = findColumn(keys, {"z_local", "cota_local", "local_z", "zlocal", "elevacion",
                                 "elevation", "altura", "cota", "z"});
    } else {
        xCol = findColumn(keys,
                          {"este_utm", "e_utm", "easting_utm", "esteutm", "utm_este", "utm_este_m",
                           "utm_e", "utm_easting", "easting", "este", "east", "e", "x"});
        yCol = findColumn(keys, {"norte_utm", "n_utm", "northing_utm", "norteutm", "utm_norte",
                                 "utm_norte_m", "utm_n", "utm_northing", "northing", "norte",
                                 "north", "n", "y"});
        zCol = findColumn(keys, {"z_gnss", "altura_gnss", "cota_utm", "z_utm", "ellipsoidal_height",
                                 "height", "elevacion", "elevation", "altura", "cota", "z"});
    }
    if (idCol < 0 || xCol < 0 || yCol < 0) {
        r.error = side == LocalCalibrationCsvSide::Local
                      ? tr("No se encontraron las columnas de Punto, X local y Y local.")
                      : tr("No se encontraron las columnas de Punto, Este UTM y Norte UTM. El "
                           "archivo GNSS debe estar proyectado; Latitud/Longitud no se toma como "
                           "UTM.");
        return r;
    }

    QSet<QString> seen;
    for (qsizetype li = 1; li < lines.size(); ++li) {
        const int rowNumber = int(li + 1);
        const QStringList cells = splitCells(lines.at(li), r.delimiter);
        const QString id = cellAt(cells, idCol);
        const QString xs = cellAt(cells, xCol);
        const QString ys = cellAt(cells, yCol);
        const QString zs = cellAt(cells, zCol);
        if (id.isEmpty()) {
            if (xs.isEmpty() && ys.isEmpty() && zs.isEmpty())
                continue;
            r.records.clear();
            r.error = tr("La fila %1 no tiene identificador de punto.").arg(rowNumber);
            return r;
        }
        const QString key = idKey(id);
        if (seen.contains(key)) {
            r.records.clear();
            r.error = tr("El punto %1 está repetido en el archivo; el emparejamiento sería "
                         "ambiguo.")
                          .arg(id.trimmed());
            return r;
        }
        seen.insert(key);
        LocalCalibrationCsvRecord rec;
        rec.id = id.trimmed();
        rec.row = rowNumber;
        if (!parseNumber(xs, rec.x) || !parseNumber(ys, rec.y)) {
            r.records.clear();
            r.error = tr("Revise las dos coordenadas horizontales de la fila %1 (%2).")
                          .arg(QString::number(rowNumber), rec.id);
            return r;
        }
        if (!zs.isEmpty()) {
            if (!parseNumber(zs, rec.z)) {
                r.records.clear();
                r.error = tr("Revise la cota de la fila %1 (%2).")
                              .arg(QString::number(rowNumber), rec.id);
                return r;
            }
            rec.hasZ = true;
        }
        r.records.append(rec);
    }
    if (r.records.isEmpty()) {
        r.error = tr("No se encontró ninguna fila de punto válida.");
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace Corva
