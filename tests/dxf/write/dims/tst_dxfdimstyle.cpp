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
        if (i.varCode == code)
            return &i;
    }
    return nullptr;
}

QList<int> codes(const QList<DimXdataItem>& items)
{
    QList<int> out;
    for (const DimXdataItem& i : items)
        out.append(i.varCode);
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
        QCOMPARE(item(items, 40)->realValue, 100.0);
        QCOMPARE(item(items, 140)->realValue, 2.5);
        QCOMPARE(item(items, 41)->realValue, 0.75);
        QCOMPARE(item(items, 140)->valueCode, 1040);
        const QList<DimXdataItem> unscaled = dimStyleExportItems(v, 0, {});
        QCOMPARE(item(unscaled, 40)->realValue, 1.0);
        QCOMPARE(item(unscaled, 140)->realValue, 250.0);
        // the order the record writers rely on
        QCOMPARE(codes(unscaled), (QList<int>{40, 41, 142, 173, 342, 46, 176, 177, 371, 372, 290, 49, 42, 44,
                                              140, 147, 75, 76, 281, 282, 77, 178, 271, 278, 45, 144,
                                              78, 3}));
        // with no arrow blocks at all the style still names its arrow: "0", the closed filled one
        QCOMPARE(item(unscaled, 342)->textValue, QStringLiteral("0"));
    }

    void dimpostAndTextStyle()
    {
        DimStyleExportVars v;
        QList<DimXdataItem> items = dimStyleExportItems(v, 1, {});
        QCOMPARE(item(items, 3)->textValue, QString());
        QVERIFY(!item(items, 340));
        v.textUnits.prefix = QStringLiteral("L=");
        v.textUnits.suffix = QStringLiteral(" m");
        v.textStyleHandle = QStringLiteral("1F0");
        items = dimStyleExportItems(v, 1, {});
        QCOMPARE(codes(items).count(3), 1);
        QCOMPARE(item(items, 3)->textValue, QStringLiteral("L=<> m"));
        QCOMPARE(item(items, 340)->textValue, QStringLiteral("1F0"));
        QCOMPARE(item(items, 340)->valueCode, 1005);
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
        QCOMPARE(item(items, 176)->intValue, 256);
        QCOMPARE(item(items, 177)->intValue, 1);
        QCOMPARE(item(items, 173)->intValue, 1);
        QVERIFY(!item(items, 343)); // the oblique kind has no block here
        QCOMPARE(item(items, 344)->textValue, QStringLiteral("2A"));
        QCOMPARE(item(items, 371)->intValue, -2);
        la.arrow_1 = DimArrowKind::Dot;
        items = dimensionLinesArrowsXdata(la, blocks);
        QCOMPARE(item(items, 173)->intValue, 0);
        QCOMPARE(item(items, 342)->textValue, QStringLiteral("2A"));
        QVERIFY(!item(dimensionLinesArrowsXdata(la, {}), 342));

        DimensionTextUnits tu;
        tu.decimal_separator = QStringLiteral(",");
        tu.suppress_trailing_zeros = true;
        QList<DimXdataItem> t = dimensionTextUnitsXdata(tu, 12);
        QCOMPARE(item(t, 271)->intValue, 8);
        QCOMPARE(item(t, 278)->intValue, 44);
        QCOMPARE(item(t, 78)->intValue, 8);
        QCOMPARE(item(t, 178)->intValue, 0);
        QCOMPARE(item(dimensionTextUnitsXdata(tu, -2), 271)->intValue, 0);
    }

    void itemEquality()
    {
        QVERIFY(DimXdataItem::realItem(41, 1.0).sameValue(DimXdataItem::realItem(41, 1.0 + 5e-10)));
        QVERIFY(!DimXdataItem::realItem(41, 1.0).sameValue(DimXdataItem::realItem(41, 1.0 + 5e-9)));
        QVERIFY(DimXdataItem::realItem(41, 1e-12).sameValue(DimXdataItem::realItem(41, 5e-10)));
        QVERIFY(DimXdataItem::handleItem(342, "1a").sameValue(DimXdataItem::handleItem(342, "1A")));
        QVERIFY(!DimXdataItem::textItem(3, "m").sameValue(DimXdataItem::textItem(3, "M")));
        QVERIFY(!DimXdataItem::intItem(77, 1).sameValue(DimXdataItem::realItem(77, 1)));
    }

    void overrides()
    {
        DimStyleExportVars style;
        const QList<DimXdataItem> styleItems = dimStyleExportItems(style, 1, {});
        QVERIFY(dimStyleOverrideItems(styleItems, styleItems, QStringLiteral("30")).isEmpty());

        DimStyleExportVars own = style;
        own.textHeight = 3.0;
        own.linesArrows.arrow_size = 2.0;
        QList<DimXdataItem> o = dimStyleOverrideItems(dimStyleExportItems(own, 1, {}), styleItems, {});
        QCOMPARE(codes(o), (QList<int>{41, 140}));
        QCOMPARE(o[1].realValue, 3.0);

        const auto blocks = [](DimArrowKind k) {
            return k == DimArrowKind::Dot ? QStringLiteral("2A") : QString();
        };
        // The style draws a dot, the dimension the closed filled arrow ("0", no block): all the
        // arrow items travel, and "0" names the explicit closed filled block.
        style.linesArrows.arrow_1 = style.linesArrows.arrow_2 = DimArrowKind::Dot;
        own = style;
        own.linesArrows.arrow_1 = own.linesArrows.arrow_2 = DimArrowKind::ClosedFilled;
        o = dimStyleOverrideItems(dimStyleExportItems(own, 1, blocks),
                                  dimStyleExportItems(style, 1, blocks), QStringLiteral("30"));
        QCOMPARE(codes(o), (QList<int>{173, 342}));
        QCOMPARE(o[1].textValue, QStringLiteral("30"));
        // without the explicit block the "0" stays
        o = dimStyleOverrideItems(dimStyleExportItems(own, 1, blocks), dimStyleExportItems(style, 1, blocks), {});
        QCOMPARE(o[1].textValue, QStringLiteral("0"));
        // a style whose arrows are all "0" keeps the "0"
        DimStyleExportVars plain;
        DimStyleExportVars mixed = plain;
        mixed.linesArrows.arrow_2 = DimArrowKind::ClosedFilled;
        o = dimStyleOverrideItems(dimStyleExportItems(mixed, 1, {}), dimStyleExportItems(plain, 1, {}),
                                  QStringLiteral("30"));
        QCOMPARE(codes(o), (QList<int>{173, 343, 344}));
        QCOMPARE(o[1].textValue, QStringLiteral("0"));
        // Same arrows: the group stays out.
        QVERIFY(dimStyleOverrideItems(dimStyleExportItems(style, 1, blocks),
                                      dimStyleExportItems(style, 1, blocks), QStringLiteral("30"))
                    .isEmpty());
    }

    void partStyles()
    {
        DimensionLinesArrows la;
        la.dim_line_color = QStringLiteral("#00FF00");
        la.ext_line_color = QStringLiteral("bylayer");
        la.dim_line_lineweight = 35;
        la.ext_line_lineweight = -2;
        la.dim_line_linetype = QStringLiteral("DASHED");
        DimPartDxfStyle arrow = dimPartDxfStyle(la, DimPart::Arrow2, 0, QColor(1, 2, 3));
        QCOMPARE(arrow.aciColor, -1);
        QCOMPARE(arrow.trueColor, QColor(0, 255, 0));
        QCOMPARE(arrow.lineweightCode, 35);
        QVERIFY(arrow.linetypeName.isEmpty());
        const DimPartDxfStyle line = dimPartDxfStyle(la, DimPart::DimLine1, 0, {});
        QVERIFY(!line.linetypeName.isEmpty());
        const DimPartDxfStyle ext = dimPartDxfStyle(la, DimPart::ExtLine1, 0, {});
        QCOMPARE(ext.aciColor, 256);
        QCOMPARE(ext.lineweightCode, -1);
        QVERIFY(ext.linetypeName.isEmpty()); // BYBLOCK
        DimensionTextUnits tu;
        const DimPartDxfStyle text = dimTextDxfStyle(tu, 5, QColor(9, 9, 9));
        QCOMPARE(text.aciColor, 5);
        QCOMPARE(text.trueColor, QColor(9, 9, 9));
        QCOMPARE(text.lineweightCode, -1);
    }
};

QTEST_GUILESS_MAIN(TestDxfDimStyle)
#include "tst_dxfdimstyle.moc"
