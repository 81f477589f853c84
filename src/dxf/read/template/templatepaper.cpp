#include "dxf/read/dxfnumbers.h"
#include "dxf/read/template/nativetemplatedxfreader.h"
#include "model/layout/papercatalog.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

namespace {

struct LayoutPaper
{
    QString name;
    QString media;
    double width = std::nan("");
    double height = std::nan("");
    int rotation = 0;
    double limits[4] = {0, 0, 0, 0};
    bool limitSeen[4] = {false, false, false, false};

    bool usable(const QString& wanted) const
    {
        auto valid = [](double v) { return std::isfinite(v) && v >= 10.0 && v <= 10000.0; };
        return name == wanted && valid(width) && valid(height);
    }
};

double decimal(const QString& value)
{
    bool ok = false;
    const double v = NativeDxfReader::dxfDouble(value, &ok);
    return ok ? v : std::nan("");
}

// The catalogue paper of a sheet: the first paper of its size, or one whose AutoCAD media name
// is the file's (an ISO or "700mm" paper with that media name ends the search); a custom paper
// when no catalogue paper has the size.
QString paperNameFor(const LayoutPaper& p, double sheetWidth, double sheetHeight)
{
    QString chosen = Paper::customName(QStringLiteral("Papel DXF"), QSizeF(sheetWidth, sheetHeight));
    const double larger = std::max(sheetWidth, sheetHeight);
    const double smaller = std::min(sheetWidth, sheetHeight);
    bool sizeMatched = false;
    for (const QString& name : Paper::names()) {
        const QPair<double, double> s = Paper::size(name);
        if (std::fabs(s.first - larger) > 0.005 || std::fabs(s.second - smaller) > 0.005)
            continue;
        if (!sizeMatched) {
            chosen = name;
            sizeMatched = true;
        }
        if (Paper::autoCadMediaName(name, QSizeF(p.width, p.height)).compare(p.media, Qt::CaseInsensitive) == 0) {
            chosen = name;
            if (name.startsWith(QLatin1String("ISO ")) || name == QLatin1String("700mm"))
                break;
        }
    }
    return chosen;
}

} // namespace

QJsonObject NativeTemplateDxfReader::readLayoutPaperSettings(const Document& document, const QString& layoutName)
{
    const QList<GroupPair>& pairs = document.pairs;
    const qsizetype n = pairs.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (pairs.at(i).code != 0 || pairs.at(i).value.trimmed() != QLatin1String("LAYOUT"))
            continue;
        LayoutPaper p;
        QString subclass;
        qsizetype j = i + 1;
        for (; j < n && pairs.at(j).code != 0; ++j) {
            const GroupPair& g = pairs.at(j);
            const QString value = g.value.trimmed();
            if (g.code == 100) {
                subclass = value;
            } else if (subclass == QLatin1String("AcDbPlotSettings")) {
                switch (g.code) {
                case 4: p.media = value; break;
                case 44: p.width = decimal(value); break;
                case 45: p.height = decimal(value); break;
                case 73: {
                    bool ok = false;
                    const int r = NativeDxfReader::dxfInt(value, &ok);
                    p.rotation = ok ? r : 0;
                    break;
                }
                default: break;
                }
            } else if (subclass == QLatin1String("AcDbLayout")) {
                const int slot = g.code == 10 ? 0 : g.code == 20 ? 1 : g.code == 11 ? 2 : g.code == 21 ? 3 : -1;
                if (g.code == 1) {
                    p.name = value;
                } else if (slot >= 0 && !p.limitSeen[slot]) {
                    const double v = decimal(value);
                    if (NativeDxfReader::dxfSane(v)) {
                        p.limits[slot] = v;
                        p.limitSeen[slot] = true;
                    }
                }
            }
        }
        i = j - 1;
        if (!p.usable(layoutName))
            continue;
        const bool rotated = p.rotation == 1 || p.rotation == 3;
        const double sheetWidth = rotated ? p.height : p.width;
        const double sheetHeight = rotated ? p.width : p.height;
        QJsonObject out;
        out.insert(QStringLiteral("paper_size"), paperNameFor(p, sheetWidth, sheetHeight));
        out.insert(QStringLiteral("orientation"),
                   sheetWidth < sheetHeight ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
        Paper::stampDimensions(out);
        if (p.limitSeen[0] && p.limitSeen[1] && p.limitSeen[2] && p.limitSeen[3])
            out.insert(QStringLiteral("dxf_limits"), QJsonArray{p.limits[0], p.limits[1], p.limits[2], p.limits[3]});
        return out;
    }
    return {};
}

} // namespace Corva
