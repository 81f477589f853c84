#include "model/entities/basegeometrycallout.h"
#include "model/entities/cadlinetype.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/textdata.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Corva;

Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(Corva::CadLinetype)

namespace {

PolylineData polyline(int n, const QList<double>& bulges)
{
    PolylineData p;
    for (int i = 0; i < n; ++i)
        p.points.append(Vec3{double(i), double(i * i), 0.0});
    p.bulges = bulges;
    return p;
}

} // namespace

class TestCadEntityRecords : public QObject
{
    Q_OBJECT

private slots:
    void baseGeometryDefaults()
    {
        const LineData l;
        QCOMPARE(l.stroke_width, 0.15);
        QCOMPARE(l.fill_r, 200);
        QCOMPARE(l.fill_g, 200);
        QCOMPARE(l.fill_b, 200);
        QCOMPARE(l.fill_alpha, 255);
        QCOMPARE(l.color_r, -1);
        QCOMPARE(l.color_aci, -1);
        QCOMPARE(l.linetype_override, -1);
        QCOMPARE(l.end_angle, 360.0);
        QCOMPARE(l.minor_ratio, 1.0);
        QVERIFY(!l.subtipo.has_value());
        QVERIFY(l.is_visible);
        QVERIFY(!l.name_callout.show);
    }

    void textDefaults()
    {
        const TextData t;
        QCOMPARE(t.font_family, QStringLiteral("Arial"));
        QCOMPARE(t.height, 2.5);
        QCOMPARE(t.alignment, QStringLiteral("left"));
        QCOMPARE(t.attachment_point, 7);
        QCOMPARE(t.layer, QStringLiteral("Textos"));
        QCOMPARE(t.source_type, QStringLiteral("manual"));
        QCOMPARE(t.width_factor, 1.0);
    }

    void isCircle_data()
    {
        QTest::addColumn<QString>("entityType");
        QTest::addColumn<QString>("geometryType");
        QTest::addColumn<bool>("circle");
        QTest::newRow("entityPaddedLower") << " circle "
                                           << "" << true;
        QTest::newRow("geometryUpper") << ""
                                       << "CIRCLE" << true;
        QTest::newRow("arcPolyline") << "ARC"
                                     << "polyline" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void isCircle()
    {
        QFETCH(QString, entityType);
        QFETCH(QString, geometryType);
        QFETCH(bool, circle);
        LineData l;
        l.entity_type = entityType;
        l.geometry_type = geometryType;
        QCOMPARE(isCircleLineData(l), circle);
    }

    void insertPoint_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("bulges");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("expectedPosition");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("appendBeyondEnd") << 3 << QList<double>{0.5, 0, 0} << 10 << 0.2 << 0.3 << 3
                                         << QList<double>{0.5, 0, 0.2, 0.3};
        QTest::newRow("straightStaysStraight")
            << 3 << QList<double>{} << 1 << 0.4 << 0.4 << 1 << QList<double>{};
        QTest::newRow("negativeIndexPrepends")
            << 2 << QList<double>{0.5, 0} << -4 << 0.9 << 0.1 << 0 << QList<double>{0.1, 0.5, 0};
        QTest::newRow("middleSplitsCurve") << 3 << QList<double>{0.5, 0, 0} << 1 << 0.25 << 0.25
                                           << 1 << QList<double>{0.25, 0.25, 0, 0};
        QTest::newRow("inconsistentEmptied")
            << 3 << QList<double>{0.5, 0.5} << 1 << 0.2 << 0.2 << 1 << QList<double>{};
        QTest::newRow("straightInsertNormalisedAway")
            << 2 << QList<double>{0.5, 0} << 1 << 0.0 << 0.0 << 1 << QList<double>{};
    }
    void insertPoint()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, bulges);
        QFETCH(int, index);
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(int, expectedPosition);
        QFETCH(QList<double>, expected);
        PolylineData p = polyline(count, bulges);
        const Vec3 inserted{100.0, 200.0, 3.0};
        p.insertPoint(index, inserted, before, after);
        QCOMPARE(p.points.size(), count + 1);
        QCOMPARE(p.points.at(expectedPosition), inserted);
        QCOMPARE(p.bulges, expected);
    }

    void removePoint_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("bulges");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("middleTouchesBothCurves")
            << 3 << QList<double>{0.5, 0.7, 0} << 1 << 2 << QList<double>{};
        QTest::newRow("firstKeepsNextCurve")
            << 3 << QList<double>{0.5, 0.7, 0} << 0 << 2 << QList<double>{0.7, 0};
        QTest::newRow("outOfRange")
            << 3 << QList<double>{0.5, 0.7, 0} << 3 << 3 << QList<double>{0.5, 0.7, 0};
        QTest::newRow("negative") << 3 << QList<double>{0.5, 0.7, 0} << -1 << 3
                                  << QList<double>{0.5, 0.7, 0};
        QTest::newRow("inconsistentEmptied")
            << 3 << QList<double>{0.5} << 2 << 2 << QList<double>{};
        QTest::newRow("downToEmpty") << 1 << QList<double>{} << 0 << 0 << QList<double>{};
    }
    void removePoint()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, bulges);
        QFETCH(int, index);
        QFETCH(int, expectedCount);
        QFETCH(QList<double>, expected);
        PolylineData p = polyline(count, bulges);
        p.removePoint(index);
        QCOMPARE(p.points.size(), expectedCount);
        QCOMPARE(p.bulges, expected);
    }

    void reverseKeepsCurves()
    {
        PolylineData p = polyline(3, {0.5, -0.2, 0});
        const QList<Vec3> original = p.points;
        p.reversePoints();
        QCOMPARE(p.points, (QList<Vec3>{original[2], original[1], original[0]}));
        QCOMPARE(p.bulges, (QList<double>{0.2, -0.5, 0}));

        PolylineData inconsistent = polyline(3, {0.5});
        inconsistent.reversePoints();
        QVERIFY(inconsistent.bulges.isEmpty());
    }

    void setBulgeAt_data()
    {
        QTest::addColumn<QList<double>>("bulges");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("bulge");
        QTest::addColumn<QList<double>>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QList<double> curved{0.5, 0, 0};
        QTest::newRow("lastPointIgnored") << curved << 2 << 0.3 << curved;
        QTest::newRow("negativeIgnored") << curved << -1 << 0.3 << curved;
        QTest::newRow("nanIgnored") << curved << 1 << nan << curved;
        QTest::newRow("tinyOnStraight") << QList<double>{} << 0 << 1e-11 << QList<double>{};
        QTest::newRow("firstCurveOnStraight")
            << QList<double>{} << 1 << 0.4 << QList<double>{0, 0.4, 0};
        QTest::newRow("onlyCurveBackToZero") << curved << 0 << 0.0 << QList<double>{};
    }
    void setBulgeAt()
    {
        QFETCH(QList<double>, bulges);
        QFETCH(int, index);
        QFETCH(double, bulge);
        QFETCH(QList<double>, expected);
        PolylineData p = polyline(3, bulges);
        p.setBulgeAt(index, bulge);
        QCOMPARE(p.bulges, expected);
    }

    void vertexChain()
    {
        PolylineData p = polyline(3, {0.5, 0.25});
        const QList<Vertex> a = p.vertexChain();
        QCOMPARE(a.size(), 3);
        for (const Vertex& v : a)
            QCOMPARE(v.bulge, 0.0);

        p.bulges = {0.5, 0.25, 0.9};
        const QList<Vertex> b = p.vertexChain();
        QCOMPARE(b.at(0).bulge, 0.5);
        QCOMPARE(b.at(1).bulge, 0.25);
        QCOMPARE(b.at(2).bulge, 0.0);
        QCOMPARE(b.at(1).pos, p.points.at(1));
        QVERIFY(b.at(0).id.isEmpty());
        QVERIFY(!b.at(0).pos_pre_conversion.has_value());
        const QList<Vertex> c = p.vertexChain();
        QVERIFY(b.at(0).qa_vertex_id != c.at(0).qa_vertex_id);
    }

    void streetProjection_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("projection");
        QTest::addColumn<bool>("first");
        QTest::newRow("firstByType") << ""
                                     << "street_projection_first"
                                     << "" << true << true;
        QTest::newRow("sourceNormal") << "street_projection"
                                      << "polyline"
                                      << "" << true << false;
        QTest::newRow("sourceFirstCategory") << "street_projection"
                                             << "polyline"
                                             << "first" << true << true;
        QTest::newRow("caseDiffersType") << ""
                                         << "Street_Projection"
                                         << "first" << false << false;
        QTest::newRow("caseDiffersSource") << "STREET_PROJECTION"
                                           << "polyline"
                                           << "" << false << false;
        QTest::newRow("plainPolylineFirstCategory") << ""
                                                    << "polyline"
                                                    << "first" << false << false;
    }
    void streetProjection()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, type);
        QFETCH(QString, category);
        QFETCH(bool, projection);
        QFETCH(bool, first);
        PolylineData p;
        p.source_type = sourceType;
        p.type = type;
        p.projection_category = category;
        QCOMPARE(p.isStreetProjection(), projection);
        QCOMPARE(p.isFirstCategoryProjection(), first);
    }

    void colorOverride_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("valid");
        QTest::newRow("oneUnset") << 10 << 20 << -1 << false;
        QTest::newRow("outOfRange") << 10 << 20 << 300 << false;
        QTest::newRow("set") << 10 << 20 << 30 << true;
    }
    void colorOverride()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(bool, valid);
        PolylineData p;
        p.color_r = r;
        p.color_g = g;
        p.color_b = b;
        const QColor c = p.colorOverride();
        QCOMPARE(c.isValid(), valid);
        if (valid)
            QCOMPARE(c, QColor(r, g, b, 255));
    }

    void linetypeFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CadLinetype>("fromString");
        QTest::addColumn<CadLinetype>("fromDxf");
        QTest::newRow("Dashed") << "Dashed" << CadLinetype::AcadIso02W100 << CadLinetype::Dashed;
        QTest::newRow("DASHED") << "DASHED" << CadLinetype::Dashed << CadLinetype::Dashed;
        QTest::newRow("dashed") << "dashed" << CadLinetype::Dashed << CadLinetype::Dashed;
        QTest::newRow("oculta") << " oculta " << CadLinetype::Hidden << CadLinetype::Continuous;
        QTest::newRow("ByLayer") << "ByLayer" << CadLinetype::Continuous << CadLinetype::Continuous;
        QTest::newRow("custom") << "MI_TRAZO" << CadLinetype::Hidden << CadLinetype::Continuous;
        QTest::newRow("empty") << "" << CadLinetype::Continuous << CadLinetype::Continuous;
        QTest::newRow("isoCompact")
            << "ACADISO03W100" << CadLinetype::AcadIso03W100 << CadLinetype::AcadIso03W100;
        QTest::newRow("punto") << "punto" << CadLinetype::AcadIso07W100 << CadLinetype::Continuous;
        QTest::newRow("rayaPunto")
            << "raya-punto" << CadLinetype::AcadIso04W100 << CadLinetype::Continuous;
        QTest::newRow("fantasma") << "Fantasma" << CadLinetype::AcadIso03W100
                                  << CadLinetype::Continuous;
        QTest::newRow("centro") << "centro" << CadLinetype::Center << CadLinetype::Continuous;
        QTest::newRow("center") << "Center" << CadLinetype::Center << CadLinetype::Center;
    }
    void linetypeFromString()
    {
        QFETCH(QString, text);
        QFETCH(CadLinetype, fromString);
        QFETCH(CadLinetype, fromDxf);
        QCOMPARE(cadLinetypeFromString(text), fromString);
        QCOMPARE(cadLinetypeFromDxfName(text), fromDxf);
    }

    void linetypeKeysRoundTrip()
    {
        const QStringList names = cadLinetypeDisplayNames();
        QCOMPARE(names, (QStringList{"Continuous", "ACAD_ISO02W100", "ACAD_ISO04W100", "CENTER",
                                     "HIDDEN", "ACAD_ISO03W100", "ACAD_ISO07W100", "DASHED"}));
        for (int v = 0; v < names.size(); ++v) {
            const auto type = static_cast<CadLinetype>(v);
            QCOMPARE(cadLinetypeFromString(cadLinetypeToString(type)), type);
            QCOMPARE(cadLinetypeDisplayName(type), names.at(v));
        }
        QCOMPARE(cadLinetypeToString(static_cast<CadLinetype>(8)), QStringLiteral("Continuous"));
        QCOMPARE(cadLinetypeToString(static_cast<CadLinetype>(-1)), QStringLiteral("Continuous"));
    }

    void dashPatterns()
    {
        QVERIFY(cadLinetypeDashPattern(CadLinetype::Continuous).isEmpty());
        QVERIFY(cadLinetypeDashPattern(static_cast<CadLinetype>(9)).isEmpty());
        QCOMPARE(cadLinetypeDashPattern(CadLinetype::AcadIso04W100), (QList<double>{24, 3, 0, 3}));
        QCOMPARE(cadLinetypeDashPattern(CadLinetype::Hidden), (QList<double>{6.35, 3.175}));
        for (int v = 0; v <= 7; ++v) {
            const auto type = static_cast<CadLinetype>(v);
            QCOMPARE(cadLinetypeRenderDashPattern(type), cadLinetypeDashPattern(type));
        }
    }

    void nameCalloutRoundTrip()
    {
        using Settings = BaseGeometryCallout::Settings;
        QCOMPARE(Settings::fromJson(QJsonObject()), Settings());
        QCOMPARE(Settings::fromJson(Settings().toJson()), Settings());
        Settings s;
        s.show = true;
        s.leader = true;
        s.text = 1;
        s.area = true;
        s.offset = QPointF(1.5, -2);
        s.segment = 3;
        s.segment_t = 0.25;
        s.elbow = QPointF(4, 5);
        QCOMPARE(Settings::fromJson(s.toJson()), s);
    }

    void nameCalloutReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("hasT");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("hasElbow");
        QTest::newRow("tClamped") << QJsonObject{{"segment", 2}, {"segment_t", 1.7}} << 2 << true
                                  << 1.0 << false;
        QTest::newRow("tWithoutSegment")
            << QJsonObject{{"segment", -4}, {"segment_t", 0.5}} << -1 << false << 0.0 << false;
        QTest::newRow("fractionalSegment")
            << QJsonObject{{"segment", 1.5}} << -1 << false << 0.0 << false;
        QTest::newRow("elbowThreeNumbers")
            << QJsonObject{{"show", true}, {"elbow", QJsonArray{1, 2, 3}}} << -1 << false << 0.0
            << false;
        QTest::newRow("elbowTwoNumbers") << QJsonObject{{"show", true}, {"elbow", QJsonArray{1, 2}}}
                                         << -1 << false << 0.0 << true;
    }
    void nameCalloutReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, segment);
        QFETCH(bool, hasT);
        QFETCH(double, t);
        QFETCH(bool, hasElbow);
        const auto s = BaseGeometryCallout::Settings::fromJson(json);
        QCOMPARE(s.segment, segment);
        QCOMPARE(s.segment_t.has_value(), hasT);
        if (hasT)
            QCOMPARE(*s.segment_t, t);
        QCOMPARE(s.elbow.has_value(), hasElbow);
        // A non-empty object without "leader"/"frame" reads them as shown.
        QVERIFY(s.leader && s.frame);
    }

    void standardLineweights()
    {
        const QList<double> w = standardDxfLineweightsMm();
        QCOMPARE(w.size(), 24);
        QCOMPARE(w.first(), 0.0);
        QCOMPARE(w.last(), 2.11);
        QVERIFY(std::is_sorted(w.cbegin(), w.cend()));
        QVERIFY(w.contains(1.06));
        QVERIFY(w.contains(0.53));
    }
};

QTEST_GUILESS_MAIN(TestCadEntityRecords)
#include "tst_cadentityrecords.moc"
