#include "common/dxfoutsidechecks.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/export/exportdimensions.h"
#include "model/format/formatconfig.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject payload(const QJsonArray& dims)
{
    return QJsonObject{{"cad_dimensions", dims}};
}

QJsonObject dim(QJsonObject extra = {})
{
    QJsonObject o{{"start", QJsonArray{0, 0}}, {"end", QJsonArray{10, 0}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

DxfAlignedDimension one(const QJsonObject& o, const FormatConfig& f = {})
{
    const QList<DxfAlignedDimension> list = parseCadDimensions(payload({o}), f);
    return list.value(0);
}

} // namespace

class TestExportDimensions : public QObject
{
    Q_OBJECT

private slots:
    void listShape()
    {
        QVERIFY(parseCadDimensions(QJsonObject{}, {}).isEmpty());
        QVERIFY(parseCadDimensions(QJsonObject{{"cad_dimensions", "x"}}, {}).isEmpty());
        const QJsonArray dims{dim({{"visible", false}, {"is_visible", true}}),
                              dim({{"is_visible", false}}),
                              dim({{"text", "keep"}}),
                              QJsonObject{{"start", QJsonArray{0, 0}}, {"end", QJsonArray{0, 0}}},
                              QJsonObject{},
                              5};
        const QList<DxfAlignedDimension> list = parseCadDimensions(payload(dims), {});
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].textOverride, QStringLiteral("keep"));
    }

    void points()
    {
        QCOMPARE(jsonDimensionPoint(QJsonObject{{"start", QJsonArray{1}}, {"x1", 3}, {"y1", 4}},
                                    "start", "x1", "y1"), QPointF(3, 4));
        QCOMPARE(jsonDimensionPoint(QJsonObject{{"x1", "a"}}, "start", "x1", "y1"), QPointF(0, 0));
    }

    void layersAndSizes()
    {
        QCOMPARE(one(dim({{"layer", "Cotas:Lote"}})).layerName, QStringLiteral("Cotas Lote"));
        QCOMPARE(one(dim()).layerName, QStringLiteral("COTAS"));
        const DxfAlignedDimension small = one(dim({{"text_height", 0.1}}));
        QCOMPARE(small.textHeight, 0.2);
        QCOMPARE(small.textGap, 0.05);
        QCOMPARE(small.extensionOffset, 0.05);
        QCOMPARE(small.extensionExtend, 0.1);
        QCOMPARE(one(dim({{"color_hex", "#ff0000"}})).trueColor, QColor(255, 0, 0));
        QCOMPARE(one(dim({{"color_r", 0}, {"color_g", 300}, {"color_b", 1}})).trueColor, QColor(0, 255, 1));
    }

    void decimalsAndText_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<int>("formatDecimals");
        QTest::addColumn<int>("expectedDecimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("project decimals capped") << QJsonObject{} << 9 << 6 << "10.000000";
        QTest::newRow("project decimals raised") << QJsonObject{} << -1 << 0 << "10";
        QTest::newRow("own decimals") << QJsonObject{{"format_decimals", 3}} << 9 << 3 << "10.000";
        QTest::newRow("blank text") << QJsonObject{{"text", "   "}} << 2 << 2 << "10.00";
        QTest::newRow("units") << QJsonObject{{"unit_decimals", 1}, {"decimal_separator", ","}, {"suffix", " m"}}
                               << 2 << 2 << "10,0 m";
    }
    void decimalsAndText()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(int, formatDecimals);
        QFETCH(int, expectedDecimals);
        QFETCH(QString, text);
        FormatConfig f;
        f.decimales_distancia = formatDecimals;
        const DxfAlignedDimension d = one(dim(extra), f);
        QCOMPARE(d.defaultDecimals, expectedDecimals);
        QCOMPARE(d.textOverride, text);
        QVERIFY(!d.hasTextOverride);
        QCOMPARE(d.measurement, 10.0);
    }

    void offsets_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QPointF>("dimensionPoint");
        QTest::newRow("from the point") << QJsonObject{{"dimension_point", QJsonArray{5, 5}}} << 5.0 << QPointF(10, 5);
        QTest::newRow("given offset wins") << QJsonObject{{"dimension_point", QJsonArray{5, 5}}, {"offset", -2}}
                                           << -2.0 << QPointF(10, -2);
        QTest::newRow("zero offset") << QJsonObject{{"offset", 0}} << 5.0 << QPointF(10, 5);
        QTest::newRow("offset not a number") << QJsonObject{{"offset", "x"}} << 5.0 << QPointF(10, 5);
        QTest::newRow("point on the line") << QJsonObject{{"dimension_point", QJsonArray{3, 0}}} << 5.0 << QPointF(10, 5);
        QTest::newRow("small text") << QJsonObject{{"offset", 0}, {"text_height", 0.3}} << 1.0 << QPointF(10, 1);
    }
    void offsets()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(double, offset);
        QFETCH(QPointF, dimensionPoint);
        const DxfAlignedDimension d = one(dim(extra));
        QCOMPARE(d.offset, offset);
        QCOMPARE(d.dimensionPoint, dimensionPoint);
        QCOMPARE(d.definitionPoint, dimensionPoint);
        QCOMPARE(d.extensionOrigin2, QPointF(10, 0));
        QCOMPARE(d.textMidpoint, QPointF(5, dimensionPoint.y()));
    }

    void suppression()
    {
        DxfAlignedDimension d = one(dim({{"text_only", true}, {"suppress_extension_line_1", false}}));
        QVERIFY(d.suppressExtensionLine1 && d.suppressExtensionLine2 && d.suppressDimensionLine1
                && d.suppressDimensionLine2);
        d = one(dim({{"suppress_extension_line_1", false}, {"suppress_extension_1", true},
                     {"suppress_dimension_2", true}}));
        QVERIFY(!d.suppressExtensionLine1);
        QVERIFY(d.suppressDimensionLine2);
        QVERIFY(one(dim({{"solo_texto", true}})).suppressDimensionLine1);
    }

    void styleAndText()
    {
        const DxfAlignedDimension d =
            one(dim({{"text", " A "}, {"dimension_style", QJsonObject{{"name", "Planos"}}}, {"format_decimals", 3}}));
        QVERIFY(d.hasTextOverride);
        QCOMPARE(d.textOverride, QStringLiteral("A"));
        QVERIFY(d.style.valid);
        QCOMPARE(d.style.name, QStringLiteral("Planos"));
        QCOMPARE(d.style.vars.precision, 3);
        QVERIFY(!one(dim()).style.valid);
    }

    // Parsed dimensions written into a drawing read back cleanly.
    void parsedDimensionsReadBack()
    {
        QTemporaryDir dir;
        DxfDrawing drawing;
        drawing.defineDimStyle(QStringLiteral("EstiloCotaCorvantis"), dimStyleExportItems(DimStyleExportVars{}, 1, {}));
        QList<DxfAlignedDimension> dims = parseCadDimensions(
            payload({dim({{"dimension_point", QJsonArray{5, 5}}}), dim({{"end", QJsonArray{0, 20}}, {"text", "Frente"}})}),
            FormatConfig{});
        QCOMPARE(dims.size(), 2);
        for (int i = 0; i < dims.size(); ++i) {
            dims[i].blockName = QStringLiteral("*D%1").arg(i + 1);
            drawing.addBlock(dims[i].blockName, {});
            writeDxfAlignedDimensionEntity(drawing.entities(), dims[i], dims[i].layerName, dims[i].colorAci);
        }
        const DxfOutsideCheck check = checkDxfBytes(drawing.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("DIMENSION")), 2);
    }
};

QTEST_GUILESS_MAIN(TestExportDimensions)
#include "tst_exportdimensions.moc"
