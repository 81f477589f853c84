#pragma once

#include "cad/text/cadtextcodes.h"
#include "model/entities/dxfleader.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <cstdint>

// The leader object as one native DXF MULTILEADER entity ("AcDbMLeader"), the same pair
// sequence for every writer: a template over the writer's pair emitter.
namespace Corva::DxfLeader {

// Why the leader cannot be written as a native entity; empty when it can.
QString nativeExportError(const QJsonObject& leader);

namespace entityDetail {

inline int signed32(std::uint32_t v)
{
    return static_cast<int>(static_cast<std::int32_t>(v));
}

inline int textColour(const QJsonObject& leader)
{
    if (leader.contains(QLatin1String("text_color_aci")))
        return signed32(0xC3000000u | (static_cast<std::uint32_t>(leader.value(QLatin1String("text_color_aci")).toInt()) & 0xFFFFFFu));
    const QColor c = QColor::fromString(leader.value(QLatin1String("text_color")).toString());
    if (c.isValid())
        return signed32(0xC2000000u | (static_cast<std::uint32_t>(c.rgb()) & 0xFFFFFFu));
    return signed32(0xC1000000u);
}

inline QString contentText(const QJsonObject& leader)
{
    const QString text = leader.value(QLatin1String("text")).toString();
    if (text.isEmpty())
        return text;
    // The text is the user's: its backslashes and braces must not open MTEXT codes, and a line
    // break (also a lone CR) is a paragraph, never a raw break in the file.
    // One multi-argument arg(): a "%2" inside the family or the text stays as it is.
    return QStringLiteral("{\\f%1|b%2|i%3;%4}")
        .arg(cadMTextFontCodeFamily(leader.value(QLatin1String("font_family")).toString(QStringLiteral("Arial"))),
             leader.value(QLatin1String("bold")).toBool(false) ? QStringLiteral("1") : QStringLiteral("0"),
             leader.value(QLatin1String("italic")).toBool(false) ? QStringLiteral("1") : QStringLiteral("0"),
             cadTextAsMTextContent(text));
}

} // namespace entityDetail

// Emits the MULTILEADER subclass data; the caller writes the common entity part before it.
// `out(code, value)` is called with a QString, an int or a double.
template <typename Emit>
void write(const QJsonObject& leader, Emit&& out, const QString& styleHandle, const QString& textStyleHandle,
           const QString& linetypeHandle)
{
    using namespace entityDetail;
    const QTransform m = matrix(leader);
    const double s = std::sqrt(std::abs(m.m11() * m.m22() - m.m12() * m.m21()));
    const QPointF p = m.map(point(leader.value(QLatin1String("text_pos"))));
    const double h = s * leader.value(QLatin1String("text_height")).toDouble(2.5);
    const double a = leader.value(QLatin1String("arrow")).toBool(true)
                         ? s * leader.value(QLatin1String("arrow_size")).toDouble(1.0)
                         : 0.0;
    const double g = s * leader.value(QLatin1String("landing_gap")).toDouble(0.0);
    const bool hasText = !leader.value(QLatin1String("text")).toString().isEmpty()
                         || leader.value(QLatin1String("content_type")).toInt(0) == 2;
    const QJsonArray branches = leader.value(QLatin1String("branches")).toArray();
    bool anyDogleg = false;
    for (const QJsonValue& b : branches)
        anyDogleg = anyDogleg || b.toObject().value(QLatin1String("dogleg")).toBool(false);
    const double r = leader.value(QLatin1String("text_rotation")).toDouble(0.0) * 0.017453292519943295;
    const double dl = m.m11() * std::cos(r) + m.m21() * std::sin(r);
    const double dm = m.m12() * std::cos(r) + m.m22() * std::sin(r);
    const double dn = std::max(std::sqrt(dl * dl + dm * dm), 1e-15);
    const int none = signed32(0xC1000000u);

    out(100, QStringLiteral("AcDbMLeader"));
    out(270, 2);
    out(300, QStringLiteral("CONTEXT_DATA{"));
    out(40, 1.0);
    out(10, p.x());
    out(20, p.y());
    out(30, 0.0);
    out(41, h);
    out(140, a);
    out(145, g);
    out(290, hasText ? 1 : 0);
    if (hasText) {
        out(304, contentText(leader));
        out(11, 0.0);
        out(21, 0.0);
        out(31, 1.0);
        out(340, textStyleHandle);
        out(12, p.x());
        out(22, p.y());
        out(32, 0.0);
        out(13, dl / dn);
        out(23, dm / dn);
        out(33, 0.0);
        out(42, std::atan2(dm / dn, dl / dn));
        out(43, 0.0);
        out(44, 0.0);
        out(45, leader.value(QLatin1String("line_spacing")).toDouble(1.0));
        out(170, 1);
        out(90, textColour(leader));
        out(171, leader.value(QLatin1String("attachment")).toInt(1));
        out(172, 1);
        out(91, signed32(0xC0000000u));
        out(141, 1.5);
        out(92, 0);
        out(291, 0);
        out(292, 0);
        out(173, 0);
        out(293, 0);
        out(142, 0.0);
        out(143, 0.0);
        out(294, 0);
        out(295, 1);
    }
    out(296, 0);
    out(110, 0.0);
    out(120, 0.0);
    out(130, 0.0);
    out(111, 1.0);
    out(121, 0.0);
    out(131, 0.0);
    out(112, 0.0);
    out(122, 1.0);
    out(132, 0.0);
    out(297, 0);
    int index = 0;
    for (const QJsonValue& bv : branches) {
        const QJsonObject b = bv.toObject();
        const QJsonArray pts = b.value(QLatin1String("points")).toArray();
        const qsizetype n = pts.size();
        if (n < 2)
            continue;
        const bool dogleg = b.value(QLatin1String("dogleg")).toBool(false) && n > 2;
        const qsizetype k = dogleg ? n - 2 : n - 1;
        const QPointF q = m.map(point(pts.at(k)));
        double length = 0.0;
        QPointF dir(1, 0);
        if (dogleg) {
            const QPointF e = m.map(point(pts.at(n - 1)));
            length = std::hypot(e.x() - q.x(), e.y() - q.y());
            if (length > 1e-12)
                dir = (e - q) / length;
        }
        out(302, QStringLiteral("LEADER{"));
        out(290, 1);
        out(291, dogleg ? 1 : 0);
        out(10, q.x());
        out(20, q.y());
        out(30, 0.0);
        out(11, dir.x());
        out(21, dir.y());
        out(31, 0.0);
        out(90, index);
        out(40, length);
        out(304, QStringLiteral("LEADER_LINE{"));
        for (qsizetype j = 0; j < k; ++j) {
            const QPointF v = m.map(point(pts.at(j)));
            out(10, v.x());
            out(20, v.y());
            out(30, 0.0);
        }
        out(91, index);
        out(305, QStringLiteral("}"));
        out(271, 0);
        out(303, QStringLiteral("}"));
        ++index;
    }
    out(272, 9);
    out(273, 9);
    out(301, QStringLiteral("}"));
    out(340, styleHandle);
    out(90, 2147483647);
    out(170, 1);
    out(91, none);
    out(341, linetypeHandle);
    out(171, -2);
    out(290, anyDogleg ? 1 : 0);
    out(291, anyDogleg ? 1 : 0);
    out(41, 0.0);
    out(42, a);
    out(172, hasText ? 2 : 0);
    out(343, textStyleHandle);
    out(173, 1);
    out(95, 1);
    out(174, 1);
    out(175, 0);
    out(92, none);
    out(292, 0);
    out(93, none);
    out(10, 1.0);
    out(20, 1.0);
    out(30, 0.0);
    out(43, 0.0);
    out(176, 0);
    out(293, 0);
    out(294, 0);
    out(178, 0);
    out(179, 3);
    out(45, 1.0);
    out(271, 0);
    out(272, 9);
    out(273, 9);
    out(295, 0);
}

} // namespace Corva::DxfLeader
