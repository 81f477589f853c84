#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The paper catalogue of the sheet layouts: named paper sizes in millimetres, the standard form
// of paper names (custom papers carry their size in their name) and the AutoCAD media names.
namespace Corva::Paper {

struct CatalogEntry
{
    QString name;
    double longSide = 0.0;  // mm
    double shortSide = 0.0; // mm
};

// Every catalogue paper, in ascending name order.
const QList<CatalogEntry>& catalog();

// The usual papers first, then every further catalogue name in ascending order.
QStringList names();

// (long side, short side) in mm of a catalogue name (case-insensitive) or of a custom name that
// ends in its bracketed size; (-1, -1) when neither, or when a side lies outside 10 to 10000.
QPair<double, double> size(const QString& name);

// "<base> [<short> x <long> mm]": the base simplified, a trailing bracketed part removed
// ("Personalizado" when nothing is left), brackets turned into parentheses, at most 80
// characters.
QString customName(const QString& base, const QSizeF& size);

// The catalogue's own form of a catalogue name, the custom form of a name carrying a valid
// size, otherwise the simplified name.
QString canonicalName(const QString& name);

// ISO papers ("A0" to "A4" and the catalogue names beginning with "ISO").
bool isIso(const QString& name);
// ISO papers and "700mm".
bool hasAutoCadMetricMedia(const QString& name);
// The media name of the "DWG to PDF" plot configuration for a metric paper and its page size,
// e.g. "ISO_full_bleed_A3_(420.00_x_297.00_MM)"; other papers keep their canonical name.
QString autoCadMediaName(const QString& name, const QSizeF& size);

// Rewrites "paper_size" (default "A3") in its canonical form and adds "paper_schema" 1 and the
// paper's "paper_width_mm" (short side) and "paper_height_mm" (long side).
void stampDimensions(QJsonObject& settings);

} // namespace Corva::Paper
