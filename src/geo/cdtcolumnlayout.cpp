#include "geo/cdtcolumnlayout.h"

namespace Corva {

int CdtColumnLayout::groupIndexForColumn(int column) const
{
    for (int i = 0; i < groups.size(); ++i) {
        const CdtColumnGroup& g = groups.at(i);
        if (g.firstColumn <= column && column < g.firstColumn + g.span)
            return i;
    }
    return -1;
}

QList<double> CdtColumnLayout::columnPositions(double left, double tableWidth) const
{
    const double total = totalWidth > 1e-9 ? totalWidth : 1.0;
    QList<double> out;
    out.reserve(widths.size() + 1);
    double x = left;
    out.append(x);
    for (double w : widths) {
        x += tableWidth * w / total;
        out.append(x);
    }
    return out;
}

CdtColumnLayout buildCdtColumnLayout(bool withBearing, bool northEastOrder, CdtDatumMode mode,
                                     const QString& mainDatumLabel,
                                     const QString& alternativeDatumLabel)
{
    CdtColumnLayout l;
    auto add = [&l](const QString& header, double width) {
        l.headers.append(header);
        l.widths.append(width);
        l.totalWidth += width;
    };
    add(QStringLiteral("VÉRTICE"), 4.0);
    add(QStringLiteral("LADO"), 5.0);
    add(QStringLiteral("DIST."), 4.5);
    add(QStringLiteral("ÁNGULO"), 5.5);
    if (withBearing)
        add(QStringLiteral("RUMBO"), 6.5);
    const QString first = northEastOrder ? QStringLiteral("NORTE") : QStringLiteral("ESTE");
    const QString second = northEastOrder ? QStringLiteral("ESTE") : QStringLiteral("NORTE");
    const int firstCoord = int(l.headers.size());
    add(first, 5.5);
    add(second, 5.5);
    if (mode == CdtDatumMode::Ambos) {
        add(first, 5.5);
        add(second, 5.5);
        l.groups.append(CdtColumnGroup{firstCoord, 2, mainDatumLabel.trimmed()});
        l.groups.append(CdtColumnGroup{firstCoord + 2, 2, alternativeDatumLabel.trimmed()});
    }
    return l;
}

} // namespace Corva
