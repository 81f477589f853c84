#include "model/entities/dimension/aligneddimensiongeometry.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/dimension/dimensionnormalize.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveypoint.h"
#include "model/entities/surveypointshape.h"
#include "model/entities/surveypointuuid.h"

#include <QRegularExpression>
#include <QtTest>

#include <limits>

using namespace Corva;

class TestSurveyDimensionRecords : public QObject
{
    Q_OBJECT

private slots:
    void surveyPointUuids()
    {
        const SurveyPoint a;
        const SurveyPoint b;
        QVERIFY(a.uuid != b.uuid);
        const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                     "[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY(form.match(a.uuid).hasMatch());
        QCOMPARE(a.layer, QStringLiteral("Puntos CSV"));
        QCOMPARE(a.label_slot, -1);
        QCOMPARE(a.color_r, -1);
        QVERIFY(!a.has_geographic);
    }

    void copyKeepsUuidUntilRegenerated()
    {
        SurveyPoint a;
        a.nombre = QStringLiteral("BM-1");
        a.extra.insert(QStringLiteral("gnss_generated"), QStringLiteral("1"));
        SurveyPoint copy = a;
        QCOMPARE(copy.uuid, a.uuid);
        copy.regenerateUuid();
        QVERIFY(copy.uuid != a.uuid);
        QCOMPARE(copy.uuid.size(), 36);
        QCOMPARE(copy.nombre, a.nombre);
        QCOMPARE(copy.extra, a.extra);
    }

    void stableRef_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefixedUpperWithBlanks") << "  uuid: 6F9619FF-8B86-D011-B42D-00C04FC964FF  "
                                                 << "UUID:6f9619ff-8b86-d011-b42d-00c04fc964ff";
        QTest::newRow("braced") << "{6f9619ff-8b86-d011-b42d-00c04fc964ff}"
                                << "UUID:6f9619ff-8b86-d011-b42d-00c04fc964ff";
        QTest::newRow("pointNumber") << "125"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("trailingText") << "6f9619ff-8b86-d011-b42d-00c04fc964ffX"
                                      << "";
        QTest::newRow("uuidFollowedByMore") << "6f9619ff-8b86-d011-b42d-00c04fc964ff-2"
                                            << "";
        QTest::newRow("openBraceOnly") << "{6f9619ff-8b86-d011-b42d-00c04fc964ff"
                                       << "";
    }
    void stableRef()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, expected);
        SurveyPoint p;
        p.uuid = uuid;
        QCOMPARE(p.stableRef(), expected);
    }

    void shapeIds_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("expected");
        QTest::newRow("knownPadded") << " Circulo_Cruz "
                                     << "circulo_cruz";
        QTest::newRow("unknown") << "hexagono"
                                 << "x";
        QTest::newRow("empty") << ""
                               << "x";
    }
    void shapeIds()
    {
        QFETCH(QString, shape);
        QFETCH(QString, expected);
        QCOMPARE(normalizeSurveyPointShapeId(shape), expected);
        QCOMPARE(surveyPointShapeIds().size(), 20);
    }

    void dimensionDefaults()
    {
        const DimensionData d;
        QCOMPARE(d.text_height, 2.5);
        QCOMPARE(d.text_offset, 0.625);
        QCOMPARE(d.extension_offset, 0.625);
        QCOMPARE(d.extension_extend, 1.25);
        QCOMPARE(d.color_hex, QStringLiteral("#000000"));
        QCOMPARE(d.layer, QStringLiteral("COTAS"));
        QVERIFY(d.is_visible);
        QVERIFY(!d.has_text_position);
        QVERIFY(d.style_id.isEmpty());
        QCOMPARE(d.lines_arrows.arrow_2, DimArrowKind::Oblique);
        QCOMPARE(d.lines_arrows.ext_line_lineweight, -2);
        QCOMPARE(d.text_units.text_font, QStringLiteral("Arial"));
        QCOMPARE(d.text_units.unit_decimals, -1);
    }

    void calloutDefaults()
    {
        const SupportPointCallout c;
        QCOMPARE(c.coord_decimals, 4);
        QCOMPARE(c.elev_decimals, 3);
        QCOMPARE(c.symbol_style, QStringLiteral("geodesico"));
        QCOMPARE(c.symbol_color_hex, QStringLiteral("#C00000"));
        QCOMPARE(c.box_style, QStringLiteral("biselada"));
        QCOMPARE(c.layer, QStringLiteral("Puntos de apoyo"));
        QCOMPARE(c.elevation_mode, QStringLiteral("manual"));
        QVERIFY(c.show_coordinates && c.show_elevation);
        // Registered with the meta-type system so it can travel in a QVariant.
        const QVariant v = QVariant::fromValue(c);
        QCOMPARE(v.value<SupportPointCallout>().layer, c.layer);
    }

    void linesArrowsNormalisation()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        DimensionLinesArrows a;
        a.arrow_size = -3;
        a.ext_line_color = QStringLiteral("#abc");
        a.ext_line_lineweight = -9;
        a.dim_line_linetype = QStringLiteral("PorCapa");
        a.ext_line_2_linetype = QStringLiteral("no_existe");
        a.dim_line_extend = -1;
        a.ext_line_fixed_length = nan;
        a.arrow_1 = DimArrowKind::Dot;
        normalizeDimensionLinesArrows(a);
        QCOMPARE(a.arrow_size, 0.0);
        QCOMPARE(a.ext_line_color, QStringLiteral("#AABBCC"));
        QCOMPARE(a.ext_line_lineweight, -2);
        QCOMPARE(a.dim_line_linetype, QStringLiteral("BYLAYER"));
        QCOMPARE(a.ext_line_2_linetype, QStringLiteral("CONTINUOUS"));
        QCOMPARE(a.dim_line_extend, 0.0);
        QCOMPARE(a.ext_line_fixed_length, 1.0);
        QCOMPARE(a.arrow_1, DimArrowKind::Dot);

        DimensionLinesArrows b;
        b.arrow_size = nan;
        normalizeDimensionLinesArrows(b);
        QCOMPARE(b.arrow_size, 0.75);
    }

    void textUnitsNormalisation()
    {
        DimensionTextUnits t;
        t.text_font = QStringLiteral("   ");
        t.unit_decimals = -5;
        t.decimal_separator = QStringLiteral(";");
        t.prefix = QString(100, QLatin1Char('p'));
        t.round_off = -1;
        t.measurement_scale = 0;
        t.text_vertical = 3;
        normalizeDimensionTextUnits(t);
        QCOMPARE(t.text_font, QStringLiteral("Arial"));
        QCOMPARE(t.unit_decimals, -1);
        QCOMPARE(t.decimal_separator, QStringLiteral("."));
        QCOMPARE(t.prefix.size(), 64);
        QCOMPARE(t.round_off, 0.0);
        QCOMPARE(t.measurement_scale, 1.0);
        QCOMPARE(t.text_vertical, 3);
        t.text_font = QString(200, QLatin1Char('f'));
        normalizeDimensionTextUnits(t);
        QCOMPARE(t.text_font.size(), 128);
    }

    void alignedGeometry_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("endX");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<double>("effectiveOffset");
        QTest::newRow("storedOffset") << 10.0 << 2.0 << 2.5 << true << 2.0;
        QTest::newRow("negativeOffsetRight") << 10.0 << -3.0 << 2.5 << true << -3.0;
        QTest::newRow("zeroOffsetTwiceText") << 10.0 << 0.0 << 2.5 << true << 5.0;
        QTest::newRow("nanOffsetAtLeastOne") << 10.0 << nan << 0.2 << true << 1.0;
        QTest::newRow("degenerate") << 1e-10 << 2.0 << 2.5 << false << 0.0;
    }
    void alignedGeometry()
    {
        QFETCH(double, endX);
        QFETCH(double, offset);
        QFETCH(double, textHeight);
        QFETCH(bool, drawn);
        QFETCH(double, effectiveOffset);
        DimensionData d;
        d.start = Vec3{0, 0, 0};
        d.end = Vec3{endX, 0, 0};
        d.offset = offset;
        d.text_height = textHeight;
        const auto g = alignedDimensionGeometry(d);
        QCOMPARE(g.has_value(), drawn);
        if (!drawn)
            return;
        QCOMPARE(g->effectiveOffset, effectiveOffset);
        // Left of the direction start -> end (east) is north.
        QCOMPARE(g->dimLineStart, QPointF(0, effectiveOffset));
        QCOMPARE(g->dimLineEnd, QPointF(endX, effectiveOffset));
    }

    void canonicalUuid()
    {
        QCOMPARE(canonicalSurveyPointUuid(QStringLiteral("UUID:  {6F9619FF-8B86-D011-B42D-"
                                                         "00C04FC964FF}")),
                 QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        QVERIFY(canonicalSurveyPointUuid(QStringLiteral("UUID:")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSurveyDimensionRecords)
#include "tst_surveydimensionrecords.moc"
