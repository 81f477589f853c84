#include "dxf/write/dims/dxfdimstyle.h"

#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject withStyle(const QJsonObject& style)
{
    return QJsonObject{{QStringLiteral("dimension_style"), style}};
}

const DimXdataItem* item(const QList<DimXdataItem>& items, int code)
{
    for (const DimXdataItem& i : items) {
        if (i.code == code)
            return &i;
    }
    return nullptr;
}

QList<int> codes(const QList<DimXdataItem>& items)
{
    QList<int> out;
    for (const DimXdataItem& i : items)
        out.append(i.code);
    return out;
}

} // namespace

class TestDxfDimStyle : public QObject
{
    Q_OBJECT

private slots:
    void missingOrBlankStyleIsNotValid_data()
    {
        QTest::addColumn<QJsonObject>("dimension");
        QTest::newRow("no style") << QJsonObject{};
        QTest::newRow("blank name") << withStyle({{"name", "   "}, {"text_height", 9.0}});
        QTest::newRow("not an object") << QJsonObject{{"dimension_style", "Cotas"}};
    }
    void missingOrBlankStyleIsNotValid()
    {
        QFETCH(QJsonObject, dimension);
        const DimStyleExport two = readDimStyleExportJson(dimension, 2);
        QVERIFY(!two.valid);
        QCOMPARE(two.overallScale, 1.0);
        QCOMPARE(two.vars.textHeight, 2.5);
        QCOMPARE(two.vars.precision, 2);
        QCOMPARE(readDimStyleExportJson(dimension, 3).vars.precision, 3);
    }

    void readingClamps()
    {
        DimStyleExport st = readDimStyleExportJson(
            withStyle({{"name", "Cotas"}, {"overall_scale", 0}, {"text_height", 0.05},
                       {"text_offset", -1}, {"extension_offset", 2.0}, {"unit_decimals", 4},
                       {"suppress_dimension_line_2", true}}),
            2);
        QVERIFY(st.valid);
        QCOMPARE(st.name, QStringLiteral("Cotas"));
        QCOMPARE(st.overallScale, 1.0);
        QCOMPARE(st.vars.textHeight, 0.2);
        QCOMPARE(st.vars.textGap, 0.0);
        QCOMPARE(st.vars.extensionOffset, 2.0);
        QCOMPARE(st.vars.precision, 4);
        QVERIFY(st.vars.suppressDimensionLine2 && !st.vars.suppressDimensionLine1);
        QVERIFY(st.vars.textStyleHandle.isEmpty());
        QCOMPARE(readDimStyleExportJson(withStyle({{"name", "a"}, {"overall_scale", -3}}), 2).overallScale, 1.0);
    }

    void naming_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("reserved lower case") << "standard" << "standard (CV)";
        QTest::newRow("exporter's own") << " EstiloCotaCorvantis " << "EstiloCotaCorvantis (CV)";
        QTest::newRow("colon") << "Cota:1" << "Cota_1";
        QTest::newRow("control") << "a\nb" << "a_b";
        QTest::newRow("blank") << "  " << "Estilo";
        QTest::newRow("long") << QString(300, u'x') << QString(255, u'x');
    }
    void naming()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(dimStyleDxfName(name), expected);
    }

    void itemsAreScaled()
    {
        DimStyleExportVars v;
        v.textHeight = 250;
        v.linesArrows.arrow_size = 75;
        const QList<DimXdataItem> items = dimStyleExportItems(v, 100, {});
        QCOMPARE(item(items, 40)->real, 100.0);
        QCOMPARE(item(items, 140)->real, 2.5);
        QCOMPARE(item(items, 41)->real, 0.75);
        QCOMPARE(item(items, 140)->type, 1040);
        const QList<DimXdataItem> unscaled = dimStyleExportItems(v, 0, {});
        QCOMPARE(item(unscaled, 40)->real, 1.0);
        QCOMPARE(item(unscaled, 140)->real, 250.0);
        // the order the record writers rely on
        QCOMPARE(codes(unscaled), (QList<int>{40, 41, 142, 173, 46, 176, 177, 371, 372, 290, 49, 42, 44,
                                              140, 147, 75, 76, 281, 282, 77, 178, 271, 278, 45, 144,
                                              78, 3}));
    }

    void dimpostAndTextStyle()
    {
        DimStyleExportVars v;
        QList<DimXdataItem> items = dimStyleExportItems(v, 1, {});
        QCOMPARE(item(items, 3)->text, QString());
        QVERIFY(!item(items, 340));
        v.textUnits.prefix = QStringLiteral("L=");
        v.textUnits.suffix = QStringLiteral(" m");
        v.textStyleHandle = QStringLiteral("1F0");
        items = dimStyleExportItems(v, 1, {});
        QCOMPARE(codes(items).count(3), 1);
        QCOMPARE(item(items, 3)->text, QStringLiteral("L=<> m"));
        QCOMPARE(item(items, 340)->text, QStringLiteral("1F0"));
        QCOMPARE(item(items, 340)->type, 1005);
    }

    void linesArrowsValues()
    {
        DimensionLinesArrows la;
        la.dim_line_color = QStringLiteral("porcapa");
        la.ext_line_color = QStringLiteral("#FF0000");
        la.arrow_2 = DimArrowKind::Dot;
        const auto blocks = [](DimArrowKind k) {
            return k == DimArrowKind::Dot ? QStringLiteral("2A") : QString();
        };
        QList<DimXdataItem> items = dimensionLinesArrowsXdata(la, blocks);
        QCOMPARE(item(items, 176)->integer, 256);
        QCOMPARE(item(items, 177)->integer, 1);
        QCOMPARE(item(items, 173)->integer, 1);
        QVERIFY(!item(items, 343)); // the oblique kind has no block here
        QCOMPARE(item(items, 344)->text, QStringLiteral("2A"));
        QCOMPARE(item(items, 371)->integer, -2);
        la.arrow_1 = DimArrowKind::Dot;
        items = dimensionLinesArrowsXdata(la, blocks);
        QCOMPARE(item(items, 173)->integer, 0);
        QCOMPARE(item(items, 342)->text, QStringLiteral("2A"));
        QVERIFY(!item(dimensionLinesArrowsXdata(la, {}), 342));

        DimensionTextUnits tu;
        tu.decimal_separator = QStringLiteral(",");
        tu.suppress_trailing_zeros = true;
        QList<DimXdataItem> t = dimensionTextUnitsXdata(tu, 12);
        QCOMPARE(item(t, 271)->integer, 8);
        QCOMPARE(item(t, 278)->integer, 44);
        QCOMPARE(item(t, 78)->integer, 8);
        QCOMPARE(item(t, 178)->integer, 0);
        QCOMPARE(item(dimensionTextUnitsXdata(tu, -2), 271)->integer, 0);
    }

    void overrides()
    {
        DimStyleExportVars style;
        const QList<DimXdataItem> styleItems = dimStyleExportItems(style, 1, {});
        QVERIFY(dimStyleOverrideItems(styleItems, styleItems, QStringLiteral("30")).isEmpty());

        DimStyleExportVars own = style;
        own.textHeight = 3.0;
        QList<DimXdataItem> o = dimStyleOverrideItems(styleItems, dimStyleExportItems(own, 1, {}), {});
        QCOMPARE(codes(o), QList<int>{140});
        QCOMPARE(o[0].real, 3.0);

        // The style draws a dot, the dimension the closed filled arrow (no block of its own):
        // the group is written and names the explicit closed filled block.
        style.linesArrows.arrow_1 = style.linesArrows.arrow_2 = DimArrowKind::Dot;
        own = style;
        own.linesArrows.arrow_1 = own.linesArrows.arrow_2 = DimArrowKind::ClosedFilled;
        const auto blocks = [](DimArrowKind k) {
            return k == DimArrowKind::Dot ? QStringLiteral("2A") : QString();
        };
        o = dimStyleOverrideItems(dimStyleExportItems(style, 1, blocks),
                                  dimStyleExportItems(own, 1, blocks), QStringLiteral("30"));
        QCOMPARE(codes(o), (QList<int>{173, 342}));
        QCOMPARE(o[1].text, QStringLiteral("30"));
        // Same arrows: the group stays out.
        QVERIFY(dimStyleOverrideItems(dimStyleExportItems(style, 1, blocks),
                                      dimStyleExportItems(style, 1, blocks), QStringLiteral("30"))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDxfDimStyle)
#include "tst_dxfdimstyle.moc"
