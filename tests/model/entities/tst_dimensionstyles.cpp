#include "model/entities/dimension/dimensionnormalize.h"
#include "model/entities/dimension/dimensionstyledefaults.h"
#include "model/project/project.h"

#include <QtTest>

#include <limits>

using namespace Corva;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

DimensionStyleData style(const QString& id)
{
    DimensionStyleData s;
    s.id = id;
    s.name = id;
    return s;
}

} // namespace

class TestDimensionStyles : public QObject
{
    Q_OBJECT

private slots:
    void newProjectHoldsBuiltInStyles()
    {
        const Project p;
        QCOMPARE(p.cotas_styles.size(), 2);
        QCOMPARE(p.cotas_styles[0].id, QStringLiteral("dim_line_default"));
        QCOMPARE(p.cotas_styles[0].name, QStringLiteral("Cota con lineas"));
        QVERIFY(!p.cotas_styles[0].text_only);
        QCOMPARE(p.cotas_styles[1].id, QStringLiteral("dim_text_only_default"));
        QCOMPARE(p.cotas_styles[1].name, QStringLiteral("Solo texto"));
        QVERIFY(p.cotas_styles[1].text_only && p.cotas_styles[1].suppress_dimension_line_2);
        QCOMPARE(p.cotas_default_style_id, QStringLiteral("dim_line_default"));
        QCOMPARE(p.cotas_styles[0].layer, QStringLiteral("COTAS"));
        QCOMPARE(p.cotas_styles[0].lines_arrows.arrow_1, DimArrowKind::Oblique);
        QCOMPARE(p.cotas_styles[0].lines_arrows.dim_line_linetype, QStringLiteral("BYBLOCK"));

        // The built-in style applied to a new dimension changes nothing but the style id.
        DimensionData d;
        const DimensionData fresh;
        Project::applyDimensionStyleTo(d, p.cotas_styles[0], false);
        QCOMPARE(d.style_id, QStringLiteral("dim_line_default"));
        QVERIFY(Project::dimensionStyleOverrideKeys(fresh, p.cotas_styles[0]).isEmpty());
        QCOMPARE(d.lines_arrows, fresh.lines_arrows);
        QCOMPARE(d.text_units, fresh.text_units);
    }

    void uniqueIds()
    {
        Project p;
        p.cotas_styles = {style("a"), style("A"), style("a")};
        p.ensureDefaultDimensionStyles();
        QCOMPARE(p.cotas_styles[0].id, QStringLiteral("a"));
        QCOMPARE(p.cotas_styles[1].id, QStringLiteral("A_2"));
        QCOMPARE(p.cotas_styles[2].id, QStringLiteral("a_3"));
        QCOMPARE(p.cotas_default_style_id, QStringLiteral("a"));
    }

    void manyEqualIds()
    {
        Project p;
        p.cotas_styles.clear();
        for (int i = 0; i < 2000; ++i)
            p.cotas_styles.append(style(i % 2 ? "x" : "X"));
        // An id that a later counter would produce is already present.
        p.cotas_styles.insert(1, style("x_3"));
        p.ensureDefaultDimensionStyles();
        QSet<QString> ids;
        for (const DimensionStyleData& s : p.cotas_styles)
            ids.insert(s.id.toLower());
        QCOMPARE(ids.size(), p.cotas_styles.size());
        QCOMPARE(p.cotas_styles[0].id, QStringLiteral("X"));
        QCOMPARE(p.cotas_styles[1].id, QStringLiteral("x_3"));
        QCOMPARE(p.cotas_styles[2].id, QStringLiteral("x_2"));
        QCOMPARE(p.cotas_styles[3].id, QStringLiteral("X_4"));
        // 1,999 duplicates take counters 2 and 4..2001 (3 is taken).
        QCOMPARE(p.cotas_styles.last().id, QStringLiteral("x_2001"));
    }

    void emptyIdAndName()
    {
        Project p;
        p.cotas_styles = {style("x"), style("y"), style("  ")};
        p.cotas_styles[2].name.clear();
        p.ensureDefaultDimensionStyles();
        QCOMPARE(p.cotas_styles[2].id, QStringLiteral("dim_style_3"));
        QCOMPARE(p.cotas_styles[2].name, QStringLiteral("Estilo cota 3"));
    }

    void normalisedValues_data()
    {
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<double>("textOffset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expectedHeight");
        QTest::addColumn<double>("expectedOffset");
        QTest::addColumn<double>("expectedScale");
        QTest::newRow("negative") << -5.0 << -1.0 << -2.0 << 0.001 << 0.0 << 1.0;
        QTest::newRow("nan") << kNaN << kNaN << kNaN << 2.5 << 0.625 << 1.0;
        QTest::newRow("valid") << 3.0 << 0.2 << 2.0 << 3.0 << 0.2 << 2.0;
    }
    void normalisedValues()
    {
        QFETCH(double, textHeight);
        QFETCH(double, textOffset);
        QFETCH(double, scale);
        QFETCH(double, expectedHeight);
        QFETCH(double, expectedOffset);
        QFETCH(double, expectedScale);
        Project p;
        DimensionStyleData s = style("s");
        s.text_height = textHeight;
        s.text_offset = textOffset;
        s.overall_scale = scale;
        p.cotas_styles = {s};
        p.ensureDefaultDimensionStyles();
        QCOMPARE(p.cotas_styles[0].text_height, expectedHeight);
        QCOMPARE(p.cotas_styles[0].text_offset, expectedOffset);
        QCOMPARE(p.cotas_styles[0].overall_scale, expectedScale);
    }

    void normalisedTextsAndFlags()
    {
        Project p;
        DimensionStyleData s = style("s");
        s.text_only = true;
        s.color_hex = QStringLiteral(" #ff00aa ");
        s.layer = QString();
        s.lines_arrows.dim_line_color = QStringLiteral("porcapa");
        s.lines_arrows.dim_line_lineweight = 27;
        s.lines_arrows.ext_line_1_linetype = QStringLiteral("dashed");
        s.text_units.decimal_separator = QStringLiteral(" , ");
        s.text_units.unit_decimals = 12;
        DimensionStyleData t = style("t");
        t.color_hex = QStringLiteral("no es color");
        t.layer = QStringLiteral("sin capa");
        p.cotas_styles = {s, t};
        p.ensureDefaultDimensionStyles();
        const DimensionStyleData& a = p.cotas_styles[0];
        QVERIFY(a.suppress_extension_line_1 && a.suppress_extension_line_2 &&
                a.suppress_dimension_line_1 && a.suppress_dimension_line_2);
        QCOMPARE(a.color_hex, QStringLiteral("#FF00AA"));
        QCOMPARE(a.layer, QStringLiteral("COTAS"));
        QCOMPARE(a.lines_arrows.dim_line_color, QStringLiteral("BYLAYER"));
        QCOMPARE(a.lines_arrows.dim_line_lineweight, 25);
        QCOMPARE(a.lines_arrows.ext_line_1_linetype, QStringLiteral("DASHED"));
        QCOMPARE(a.text_units.decimal_separator, QStringLiteral(","));
        QCOMPARE(a.text_units.unit_decimals, 8);
        QCOMPARE(p.cotas_styles[1].color_hex, QStringLiteral("#000000"));
        QCOMPARE(p.cotas_styles[1].layer, QStringLiteral("0"));
    }

    void colorSpec_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("expected");
        QTest::newRow("porcapa") << " PorCapa "
                                 << "BYLAYER";
        QTest::newRow("empty") << ""
                               << "BYBLOCK";
        QTest::newRow("porbloque") << "porbloque"
                                   << "BYBLOCK";
        QTest::newRow("named") << "red"
                               << "#FF0000";
        QTest::newRow("garbage") << "zzz"
                                 << "BYBLOCK";
    }
    void colorSpec()
    {
        QFETCH(QString, spec);
        QFETCH(QString, expected);
        QCOMPARE(normalizedDimColorSpec(spec), expected);
    }

    void lineweight_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expected");
        QTest::newRow("byLayer") << -1 << -1;
        QTest::newRow("default") << -3 << -3;
        QTest::newRow("otherNegative") << -7 << -2;
        QTest::newRow("tieTakesLighter") << 7 << 5;
        QTest::newRow("exact") << 211 << 211;
        QTest::newRow("huge") << 5000 << 211;
    }
    void lineweight()
    {
        QFETCH(int, given);
        QFETCH(int, expected);
        QCOMPARE(normalizedDimLineweight(given), expected);
    }

    void defaultIdRepairs()
    {
        Project p;
        p.cotas_default_style_id = QStringLiteral("missing");
        p.ensureDefaultDimensionStyles();
        QCOMPARE(p.cotas_default_style_id, QStringLiteral("dim_line_default"));
        p.setDefaultDimensionStyleId(QStringLiteral("  dim_text_only_default "));
        QCOMPARE(p.cotas_default_style_id, QStringLiteral("dim_text_only_default"));
        QVERIFY(p.defaultDimensionStyle().text_only);
        QVERIFY(!p.modified);
    }

    void defaultStyleFallsBackToBuiltIn()
    {
        Project p;
        p.cotas_styles = {style("x")};
        p.cotas_default_style_id = QStringLiteral("nada");
        const DimensionStyleData d = p.defaultDimensionStyle();
        QCOMPARE(d.id, QStringLiteral("dim_line_default"));
    }

    void lookupsAndUsage()
    {
        Project p;
        QVERIFY(p.dimensionStyleById(QStringLiteral("dim_line_default")));
        QVERIFY(!p.dimensionStyleById(QStringLiteral("DIM_LINE_DEFAULT")));
        QVERIFY(!p.dimensionStyleById(QStringLiteral("  ")));
        DimensionData d;
        d.style_id = QStringLiteral("dim_line_default");
        p.cotas_data = {d, d, DimensionData()};
        QCOMPARE(p.dimensionStyleUsageCount(QStringLiteral("dim_line_default")), 2);
        QCOMPARE(p.dimensionStyleUsageCount(QStringLiteral(" ")), 0);
    }

    void applyScalesAndOverrides()
    {
        DimensionStyleData s = style("big");
        s.overall_scale = 2.0;
        s.text_height = 2.5;
        s.lines_arrows.arrow_size = 1.0;
        s.layer = QStringLiteral("Cotas2");
        DimensionData d;
        d.start = Vec3{1, 2, 0};
        d.text_override = QStringLiteral("x");
        Project::applyDimensionStyleTo(d, s, false);
        QCOMPARE(d.text_height, 5.0);
        QCOMPARE(d.text_offset, 1.25);
        QCOMPARE(d.lines_arrows.arrow_size, 2.0);
        QCOMPARE(d.layer, QStringLiteral("Cotas2"));
        QCOMPARE(d.style_id, QStringLiteral("big"));
        QCOMPARE(d.start, (Vec3{1, 2, 0}));
        QCOMPARE(d.text_override, QStringLiteral("x"));
        QVERIFY(Project::dimensionStyleOverrideKeys(d, s).isEmpty());

        d.color_hex = QStringLiteral("#000000").toLower();
        d.text_height = 6.0;
        d.text_units.suffix = QStringLiteral(" m");
        d.lines_arrows.dim_line_lineweight = 50;
        QCOMPARE(Project::dimensionStyleOverrideKeys(d, s),
                 (QStringList{"text_height", "dim_line_weight", "suffix"}));
        d.text_height = 5.0 * (1 + 1e-12);
        d.color_hex = QStringLiteral("#00FF00");
        QCOMPARE(Project::dimensionStyleOverrideKeys(d, s),
                 (QStringList{"color", "dim_line_weight", "suffix"}));
    }

    void clearOverridesKeepsOwnLayer_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ownLayer") << "Mis cotas"
                                  << "Mis cotas";
        QTest::newRow("zero") << "0"
                              << "COTAS";
        QTest::newRow("blank") << "  "
                               << "COTAS";
    }
    void clearOverridesKeepsOwnLayer()
    {
        QFETCH(QString, layer);
        QFETCH(QString, expected);
        Project p;
        DimensionData d;
        d.layer = layer;
        d.text_height = 9.0;
        d.style_id = QStringLiteral("dim_line_default");
        QVERIFY(p.clearDimensionStyleOverrides(d));
        QCOMPARE(d.layer, expected);
        QCOMPARE(d.text_height, 2.5);
        QVERIFY(!p.modified);

        DimensionData orphan;
        orphan.style_id = QStringLiteral("nada");
        orphan.text_height = 9.0;
        QVERIFY(!p.clearDimensionStyleOverrides(orphan));
        QCOMPARE(orphan.text_height, 9.0);
    }

    void propagate_data()
    {
        QTest::addColumn<double>("dimensionHeight");
        QTest::addColumn<double>("afterScale");
        QTest::addColumn<double>("expectedHeight");
        QTest::addColumn<int>("changed");
        QTest::newRow("followsStyle") << 2.5 << 1.0 << 3.0 << 1;
        QTest::newRow("overrideStays") << 4.0 << 1.0 << 4.0 << 0;
        QTest::newRow("overrideScaledWithRatio") << 4.0 << 2.0 << 8.0 << 1;
    }
    void propagate()
    {
        QFETCH(double, dimensionHeight);
        QFETCH(double, afterScale);
        QFETCH(double, expectedHeight);
        QFETCH(int, changed);
        Project p;
        const DimensionStyleData before = p.cotas_styles[0];
        DimensionStyleData after = before;
        after.text_height = 3.0 / afterScale; // reference height 3.0 after scaling
        after.overall_scale = afterScale;
        DimensionData d;
        Project::applyDimensionStyleTo(d, before, false);
        d.text_height = dimensionHeight;
        DimensionData other = d;
        other.style_id = QStringLiteral("otro");
        p.cotas_data = {d, other};
        p.modified = false;
        QCOMPARE(p.propagateDimensionStyleChange(before, after), changed);
        QCOMPARE(p.cotas_data[0].text_height, expectedHeight);
        QCOMPARE(p.cotas_data[1].text_height, dimensionHeight);
        QCOMPARE(p.modified, changed > 0);
    }

    void propagateTextsFlagsAndLayer()
    {
        Project p;
        const DimensionStyleData before = p.cotas_styles[0];
        DimensionStyleData after = before;
        after.color_hex = QStringLiteral("#112233");
        after.text_units.prefix = QStringLiteral("L=");
        after.lines_arrows.arrow_1 = DimArrowKind::Dot;
        after.layer = QStringLiteral("Otra");
        DimensionData follows;
        Project::applyDimensionStyleTo(follows, before, false);
        follows.color_hex = QStringLiteral("#000000");
        follows.layer = QStringLiteral("Propia");
        DimensionData overridden = follows;
        overridden.text_units.prefix = QStringLiteral("D=");
        overridden.lines_arrows.arrow_1 = DimArrowKind::Box;
        p.cotas_data = {follows, overridden};
        QCOMPARE(p.propagateDimensionStyleChange(before, after), 2);
        QCOMPARE(p.cotas_data[0].color_hex, QStringLiteral("#112233"));
        QCOMPARE(p.cotas_data[0].text_units.prefix, QStringLiteral("L="));
        QCOMPARE(p.cotas_data[0].lines_arrows.arrow_1, DimArrowKind::Dot);
        QCOMPARE(p.cotas_data[0].layer, QStringLiteral("Propia"));
        QCOMPARE(p.cotas_data[1].text_units.prefix, QStringLiteral("D="));
        QCOMPARE(p.cotas_data[1].lines_arrows.arrow_1, DimArrowKind::Box);
        QCOMPARE(p.cotas_data[1].color_hex, QStringLiteral("#112233"));
    }

    void propagateUnchangedStyleChangesNothing()
    {
        Project p;
        DimensionData d;
        Project::applyDimensionStyleTo(d, p.cotas_styles[0], false);
        p.cotas_data = {d};
        QCOMPARE(p.propagateDimensionStyleChange(p.cotas_styles[0], p.cotas_styles[0]), 0);
        QVERIFY(!p.modified);
    }

    void prototype_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0"
                              << "COTAS";
        QTest::newRow("blank") << "  "
                               << "COTAS";
        QTest::newRow("label") << "Sin capa"
                               << "COTAS";
        QTest::newRow("active") << " Vias "
                                << "Vias";
    }
    void prototype()
    {
        QFETCH(QString, layer);
        QFETCH(QString, expected);
        const Project p;
        const DimensionData d = p.dimensionPrototypeFromDefaultStyle(layer);
        QCOMPARE(d.layer, expected);
        QCOMPARE(d.style_id, QStringLiteral("dim_line_default"));
    }
    void builtInStyleFactory_data()
    {
        QTest::addColumn<bool>("textOnly");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("lines") << false << "dim_line_default"
                               << "Cota con lineas";
        QTest::newRow("textOnly") << true << "dim_text_only_default"
                                  << "Solo texto";
    }
    void builtInStyleFactory()
    {
        QFETCH(bool, textOnly);
        QFETCH(QString, id);
        QFETCH(QString, name);
        const DimensionStyleData s = makeDefaultDimensionStyle(textOnly);
        QCOMPARE(s.id, id);
        QCOMPARE(s.name, name);
        QCOMPARE(s.text_only, textOnly);
        QCOMPARE(s.suppress_extension_line_1, textOnly);
        QCOMPARE(s.suppress_dimension_line_2, textOnly);
        QCOMPARE(s.layer, QStringLiteral("COTAS"));
        QCOMPARE(s.overall_scale, 1.0);
        // The built-in styles carry the defaults of a new dimension.
        const DimensionData d;
        QCOMPARE(s.lines_arrows, d.lines_arrows);
        QCOMPARE(s.text_units, d.text_units);
        QCOMPARE(s.text_height, d.text_height);
        QCOMPARE(s.extension_extend, d.extension_extend);
    }

    void normaliseOnItsOwn_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedLayer");
        QTest::addColumn<QString>("expectedColor");
        QTest::newRow("first") << 0 << ""
                               << " #a1b2c3 "
                               << "dim_style_1"
                               << "Estilo cota 1"
                               << "COTAS"
                               << "#A1B2C3";
        QTest::newRow("defaultLayerLabel") << 4 << "sin capa"
                                           << "rojo"
                                           << "dim_style_5"
                                           << "Estilo cota 5"
                                           << "0"
                                           << "#000000";
        QTest::newRow("namedColourTrimmedLayer") << 9 << " Cotas Norte "
                                                 << "red"
                                                 << "dim_style_10"
                                                 << "Estilo cota 10"
                                                 << "Cotas Norte"
                                                 << "#FF0000";
    }
    void normaliseOnItsOwn()
    {
        QFETCH(int, position);
        QFETCH(QString, layer);
        QFETCH(QString, color);
        QFETCH(QString, expectedId);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedLayer);
        QFETCH(QString, expectedColor);
        DimensionStyleData s;
        s.id = QStringLiteral("  ");
        s.layer = layer;
        s.color_hex = color;
        normalizeDimensionStyle(s, position);
        QCOMPARE(s.id, expectedId);
        QCOMPARE(s.name, expectedName);
        QCOMPARE(s.layer, expectedLayer);
        QCOMPARE(s.color_hex, expectedColor);
    }
};

QTEST_GUILESS_MAIN(TestDimensionStyles)
#include "tst_dimensionstyles.moc"
