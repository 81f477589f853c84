#include "dxf/acicolortable.h"
#include "dxf/read/cadtextservices.h"
#include "dxf/read/dxfreadinternal.h"

#include "model/entities/dxfleader.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace Corva {

namespace {

using NativeDxfReader::dxfDouble;
using NativeDxfReader::dxfInt;
using NativeDxfReader::GroupPair;
using NativeDxfReader::ownedDxfString;

// (x, y) of a 10/11/12 group: y from a 20/21/22 among the next three pairs (the later wins).
QPointF readPoint(const QList<GroupPair>& pairs, int i, int end, bool* bad)
{
    const int code = pairs.at(i).code;
    const double x = dxfDouble(pairs.at(i).value);
    double y = 0.0;
    for (int k = i + 1; k < end && k <= i + 3; ++k) {
        if (pairs.at(k).code == 0)
            break;
        if (pairs.at(k).code == code + 10) {
            y = dxfDouble(pairs.at(k).value);
            if (!NativeDxfReader::dxfSane(y))
                *bad = true;
        }
    }
    if (!NativeDxfReader::dxfSane(x) || !NativeDxfReader::dxfSane(y))
        *bad = true;
    return QPointF(x, y);
}

void appendLeaderPoint(QJsonArray& points, QPointF p)
{
    if (!points.isEmpty()) {
        const QPointF last = DxfLeader::point(points.last());
        if (std::hypot(last.x() - p.x(), last.y() - p.y()) <= 1e-10)
            return;
    }
    points.append(QJsonArray{p.x(), p.y()});
}

QString colorName(QRgb rgb)
{
    return QStringLiteral("#%1").arg(uint(rgb & 0xFFFFFFu), 6, 16, QLatin1Char('0'));
}

bool nonZeroInt(const QString& v)
{
    bool ok = false;
    return dxfInt(v, &ok) != 0 && ok;
}

} // namespace

namespace DxfLeader {

QJsonObject parse(const QList<GroupPair>& pairs, int first, int end, const QString& entityName,
                  const QHash<QString, NativeDxfReader::EntityContext::DimStyle>& dimStyles)
{
    end = std::min(end, int(pairs.size()));
    first = std::max(first, 0);
    QJsonObject leader{{"version", 1},        {"arrow_size", 1.0}, {"arrow", true},
                       {"text_height", 2.5},  {"text", QString()}, {"font_family", "Arial"}};
    leader.insert("source_type", entityName);
    QJsonArray branches;
    bool bad = false;

    if (entityName == QLatin1String("LEADER")) {
        QJsonArray points;
        for (int i = first; i < end; ++i) {
            const GroupPair& p = pairs.at(i);
            switch (p.code) {
            case 72:
                if (nonZeroInt(p.value))
                    leader.insert("unsupported", QStringLiteral("Directriz spline"));
                break;
            case 71: leader.insert("arrow", nonZeroInt(p.value)); break;
            case 10: {
                const QPointF pt = readPoint(pairs, i, end, &bad);
                points.append(QJsonArray{pt.x(), pt.y()});
                break;
            }
            case 3: leader.insert("dim_style", ownedDxfString(p.value)); break;
            case 40: {
                const double h = dxfDouble(p.value);
                if (h > 0.0 && NativeDxfReader::dxfSane(h))
                    leader.insert("text_height", h);
                break;
            }
            case 340: leader.insert("annotation_handle", ownedDxfString(p.value)); break;
            default: break;
            }
        }
        if (points.size() >= 2)
            branches.append(QJsonObject{{"points", points}, {"dogleg", false}});
        double arrow = 2.5, scale = 1.0;
        const auto it = dimStyles.constFind(leader.value("dim_style").toString());
        if (leader.contains("dim_style") && it != dimStyles.cend()) {
            arrow = it->arrowSize;
            scale = it->scale;
        }
        for (int i = first; i + 1 < end; ++i)
            if (pairs.at(i).code == 1070 && pairs.at(i + 1).code == 1040) {
                const int which = dxfInt(pairs.at(i).value);
                if (which == 41)
                    arrow = dxfDouble(pairs.at(i + 1).value);
                else if (which == 40)
                    scale = dxfDouble(pairs.at(i + 1).value);
            }
        if (!(scale > 0.0))
            scale = 1.0;
        const double size = arrow * scale;
        leader.insert("arrow_size", NativeDxfReader::dxfSane(size) ? size : 2.5);
        leader.insert("content_type", 0);
    } else {
        int level = 0;
        QJsonArray points;
        QJsonObject branch;
        QPointF lastPoint, dogVector(1, 0);
        bool lastSeen = false, dogSeen = false, doglegEnabled = true;
        double dogLength = 0.0;
        auto flush = [&]() {
            if (points.isEmpty())
                return;
            if (lastSeen)
                appendLeaderPoint(points, lastPoint);
            bool dogleg = false;
            if (doglegEnabled && lastSeen && dogSeen && dogLength > 1e-12) {
                appendLeaderPoint(points, lastPoint + dogVector * dogLength);
                dogleg = true;
            }
            branch.insert("points", points);
            branch.insert("dogleg", dogleg);
            if (points.size() > 1)
                branches.append(branch);
            points = QJsonArray();
            branch = QJsonObject();
        };
        for (int i = first; i < end; ++i) {
            const GroupPair& p = pairs.at(i);
            if (p.code == 300 && p.value == QLatin1String("CONTEXT_DATA{")) { level = 1; continue; }
            if (p.code == 301 && p.value == QLatin1String("}")) { level = 0; continue; }
            if (p.code == 302 && p.value == QLatin1String("LEADER{")) {
                level = 2;
                dogSeen = false;
                dogLength = 0.0;
                continue;
            }
            if (p.code == 303 && p.value == QLatin1String("}")) { level = 1; continue; }
            if (p.code == 304 && p.value == QLatin1String("LEADER_LINE{")) {
                level = 3;
                points = QJsonArray();
                continue;
            }
            if (p.code == 305 && p.value == QLatin1String("}")) {
                flush();
                level = 2;
                continue;
            }
            switch (level) {
            case 2:
                if (p.code == 10) {
                    lastPoint = readPoint(pairs, i, end, &bad);
                    lastSeen = true;
                } else if (p.code == 11) {
                    dogVector = readPoint(pairs, i, end, &bad);
                    dogSeen = true;
                } else if (p.code == 40) {
                    dogLength = dxfDouble(p.value);
                    if (!NativeDxfReader::dxfSane(dogLength))
                        bad = true;
                }
                break;
            case 3:
                if (p.code == 10) {
                    const QPointF pt = readPoint(pairs, i, end, &bad);
                    points.append(QJsonArray{pt.x(), pt.y()});
                } else if (p.code == 91) {
                    branch.insert("index", dxfInt(p.value));
                } else if (p.code == 11 || p.code == 12) {
                    leader.insert("unsupported", QStringLiteral("Directriz con interrupciones"));
                }
                break;
            case 1:
                switch (p.code) {
                case 304: leader.insert("text", ownedDxfString(p.value)); break;
                case 10:
                    if (!leader.contains("text_pos")) {
                        const QPointF pt = readPoint(pairs, i, end, &bad);
                        leader.insert("text_pos", QJsonArray{pt.x(), pt.y()});
                    }
                    break;
                case 12: {
                    const QPointF pt = readPoint(pairs, i, end, &bad);
                    leader.insert("text_pos", QJsonArray{pt.x(), pt.y()});
                    break;
                }
                case 41: leader.insert("text_height", dxfDouble(p.value)); break;
                case 42: leader.insert("text_rotation", dxfDouble(p.value) * 180.0 / M_PI); break;
                case 45: leader.insert("line_spacing", dxfDouble(p.value)); break;
                case 90: leader.insert("text_color_raw", dxfInt(p.value)); break;
                case 140: leader.insert("arrow_size", dxfDouble(p.value)); break;
                case 145: leader.insert("landing_gap", dxfDouble(p.value)); break;
                case 171: leader.insert("attachment", dxfInt(p.value)); break;
                case 296:
                    if (nonZeroInt(p.value))
                        leader.insert("unsupported",
                                      QStringLiteral("Directriz con contenido de bloque"));
                    break;
                case 340: leader.insert("text_style_handle", ownedDxfString(p.value)); break;
                default: break;
                }
                break;
            default: // level 0
                switch (p.code) {
                case 91: leader.insert("line_color_raw", dxfInt(p.value)); break;
                case 170:
                    if (dxfInt(p.value) == 2)
                        leader.insert("unsupported", QStringLiteral("Directriz spline"));
                    break;
                case 171: leader.insert("line_weight", dxfInt(p.value)); break;
                case 172: leader.insert("content_type", dxfInt(p.value)); break;
                case 291: doglegEnabled = nonZeroInt(p.value); break;
                case 340: leader.insert("style_handle", ownedDxfString(p.value)); break;
                case 370:
                    if (!leader.contains("line_weight"))
                        leader.insert("line_weight", dxfInt(p.value));
                    break;
                default: break;
                }
                break;
            }
        }
        if (!leader.contains("content_type"))
            leader.insert("content_type", 0);
        if (!doglegEnabled) {
            for (qsizetype b = 0; b < branches.size(); ++b) {
                QJsonObject br = branches.at(b).toObject();
                if (!br.value("dogleg").toBool())
                    continue;
                QJsonArray pts = br.value("points").toArray();
                pts.removeLast();
                br.insert("points", pts);
                br.insert("dogleg", false);
                branches.replace(b, br);
            }
        }
    }
    if (branches.isEmpty() || bad)
        return {};
    leader.insert("branches", branches);
    if (!leader.contains("text_pos")) {
        const QJsonArray pts = branches.first().toObject().value("points").toArray();
        leader.insert("text_pos", pts.last());
    }
    for (const char* key : {"text_height", "text_rotation", "line_spacing", "arrow_size",
                            "landing_gap"})
        if (leader.contains(key) && !NativeDxfReader::dxfSane(leader.value(key).toDouble()))
            return {};
    for (const QPointF& p : DxfLeader::vertices(leader))
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
    return leader;
}

} // namespace DxfLeader

namespace NativeDxfReader {

using namespace detail;

void parseLeader(const Pairs& pairs, int& index, const QString& entityName,
                 EntityContext& context, ReadResult& result)
{
    static const QRegularExpression fontRe(QStringLiteral("\\\\[fF]([^;]*);"));
    const int first = index;
    index = nextCode0(pairs, index);
    const QHash<QString, EntityContext::DimStyle> noStyles;
    QJsonObject leader =
        DxfLeader::parse(pairs, first, index, entityName,
                         entityName == QLatin1String("LEADER") ? context.dimStyles() : noStyles);
    if (leader.isEmpty())
        return;
    DxfBridge::DxfPolygon g;
    g.layer = QStringLiteral("0");
    for (int i = first; i < index; ++i) {
        if (pairs.at(i).code == 5)
            g.handle = ownedDxfString(pairs.at(i).value);
        else if (pairs.at(i).code == 8)
            g.layer = ownedDxfString(pairs.at(i).value);
    }
    applyCommonProps(g, readCommonProps(pairs, first, index));
    g.closed = false;
    g.entityType = entityName;
    if (leader.contains("line_color_raw")) {
        const quint32 v = quint32(leader.value("line_color_raw").toInt());
        switch (v >> 24) {
        case 0xC0:
            g.colorAci = 256;
            g.trueColor = -1;
            g.colorByLayer = true;
            break;
        case 0xC3:
            g.colorAci = int(v & 0xFF);
            g.trueColor = -1;
            break;
        case 0xC2:
            g.trueColor = int(v & 0xFFFFFF);
            g.colorByLayer = false;
            break;
        default: break;
        }
    }
    {
        const quint32 v = quint32(leader.value("text_color_raw").toInt());
        if ((v >> 24) == 0xC3) {
            const int aci = int(v & 0xFF);
            leader.insert("text_color_aci", aci);
            leader.insert("text_color", aci == 7 ? QStringLiteral("#000000")
                                                 : colorName(kAciColorTable[size_t(aci)]));
        } else if ((v >> 24) == 0xC2) {
            leader.insert("text_color", colorName(v & 0xFFFFFF));
        }
    }
    if (g.lineweight >= 0)
        leader.insert("line_weight", g.lineweight);
    const QString styleHandle = leader.value("text_style_handle").toString();
    if (!styleHandle.isEmpty()) {
        for (const DxfStyle& s : context.styles)
            if (s.handle == styleHandle) {
                leader.insert("font_family", s.fontFamily);
                leader.insert("bold", s.bold);
                leader.insert("italic", s.italic);
                break;
            }
    }
    const QString text = leader.value("text").toString();
    const QRegularExpressionMatch m = fontRe.match(text);
    if (m.hasMatch()) {
        const QStringList parts = m.captured(1).split(QLatin1Char('|'));
        leader.insert("font_family", fontNameFromStyle(parts.value(0), StyleMap()));
        leader.insert("bold", parts.contains(QLatin1String("b1")));
        leader.insert("italic", parts.contains(QLatin1String("i1")));
    }
    leader.insert("text", TextServices::plainTextFromCadCodes(text, true));
    const QList<QPointF> points = DxfLeader::vertices(leader);
    g.vertices.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        g.vertices.append(makeVertex(points[i].x(), points[i].y(), 0.0, pointLabel(i)));
    g.leader = leader;
    storeGeometry(result, std::move(g), false);
}

} // namespace NativeDxfReader

} // namespace Corva
