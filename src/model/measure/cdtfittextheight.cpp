#include "model/measure/cdtfittextheight.h"

#include "model/measure/cadfontfamily.h"
#include "model/measure/cdtrows.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// Width of the text at cap height 1.
double ratio(const QFontMetricsF& fm, const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    return fm.horizontalAdvance(text) / std::max(fm.capHeight(), 1.0);
}

} // namespace

double cdtColumnFitTextHeight(double requestedHeight, const CdtColumnLayout& layout,
                              const QList<Lot::CDTRow>& rows, bool withBearing, bool northEastOrder,
                              CdtDatumMode mode, double tableWidth, const QString& fontFamily)
{
    double h = requestedHeight;
    const qsizetype n = layout.widths.size();
    if (!(h > 0.0) || !std::isfinite(h) || !(tableWidth > 2.0) || n == 0)
        return requestedHeight;
    const QList<double> bounds = layout.columnPositions(0.0, tableWidth);
    if (bounds.size() != n + 1)
        return requestedHeight;

    QFont body(cadResolvedFontFamily(fontFamily, false));
    body.setPixelSize(200);
    QFont header = body;
    header.setWeight(QFont::Bold);
    const QFontMetricsF bodyFm(body);
    const QFontMetricsF headerFm(header);

    QList<double> widest(n, 0.0);
    for (const Lot::CDTRow& row : rows) {
        const QStringList values = cdtRowValues(row, withBearing, northEastOrder, mode);
        for (qsizetype i = 0; i < n && i < values.size(); ++i)
            widest[i] = std::max(widest[i], ratio(bodyFm, values.at(i)));
    }
    for (qsizetype i = 0; i < n; ++i) {
        const double room = std::max(bounds.at(i + 1) - bounds.at(i) - 0.5, 0.1);
        const double hr = i < layout.headers.size() ? ratio(headerFm, layout.headers.at(i)) : 0.0;
        if (hr > 1e-6)
            h = std::min(h, room / (hr * 0.95));
        if (widest.at(i) > 1e-6)
            h = std::min(h, room / (widest.at(i) * 0.84));
    }
    for (const CdtColumnGroup& g : layout.groups) {
        const qint64 first = std::clamp<qint64>(g.firstColumn, 0, n);
        const qint64 end = std::clamp<qint64>(qint64(g.firstColumn) + g.span, first, n);
        const QString label = g.label.trimmed();
        if (first >= end || label.isEmpty())
            continue;
        const double room = std::max(bounds.at(end) - bounds.at(first) - 0.5, 0.1);
        const double r = ratio(headerFm, label);
        if (r > 1e-6)
            h = std::min(h, room / (r * 0.95));
    }
    const double floor =
        fontFamily.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ? 0.6 : 0.01;
    return std::max(h, floor);
}

} // namespace Corva
