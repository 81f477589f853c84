#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dims/dxfdimensionentities.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Corva;

namespace {

DxfAlignedDimension aligned()
{
    DxfAlignedDimension d;
    d.blockName = QStringLiteral("*D1");
    d.start = {0, 0};
    d.end = {10, 0};
    d.dimensionPoint = {4, 3};
    return d;
}

LayoutDxf::DxfAngularDimension angle()
{
    LayoutDxf::DxfAngularDimension a;
    a.center = {0, 0};
    a.firstArmPoint = {10, 0};
    a.secondArmPoint = {0, 10};
    a.arcPoint = {3, 4};
    a.textPosition = {6, 6};
    a.textHeight = 1;
    a.text = QStringLiteral("90°00'00\"");
    return a;
}

} // namespace

class TestDxfDimensionEntities : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
        dxfDimArrowBlockHandles().clear();
        dxfClosedFilledArrowBlockHandle().clear();
    }

    void alignedNeedsBlockAndGeometry()
    {
        DxfAlignedDimension d = aligned();
        d.blockName.clear();
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); }).isEmpty());
        d = aligned();
        d.end = d.start;
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); }).isEmpty());
        d = aligned();
        d.end.setX(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); }).isEmpty());
        QCOMPARE(layoutDxfWriterState().nextHandle, quint64(256));
    }

    void alignedFlags_data()
    {
        QTest::addColumn<int>("suppressed");
        QTest::addColumn<QString>("flags");
        QTest::newRow("none") << 0 << "33";
        QTest::newRow("three") << 7 << "33";
        QTest::newRow("all four") << 15 << "161";
    }
    void alignedFlags()
    {
        QFETCH(int, suppressed);
        QFETCH(QString, flags);
        DxfAlignedDimension d = aligned();
        d.suppressExtensionLine1 = suppressed & 1;
        d.suppressExtensionLine2 = suppressed & 2;
        d.suppressDimensionLine1 = suppressed & 4;
        d.suppressDimensionLine2 = suppressed & 8;
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); });
        QCOMPARE(dxfValues(t, 70), QStringList{flags});
        QCOMPARE(dxfValues(t, 1070).contains(QStringLiteral("282")), suppressed == 15);
    }

    void alignedWithoutStyleCarriesEverything()
    {
        DxfAlignedDimension d = aligned();
        d.hasTextOverride = true;
        d.textOverride = QStringLiteral("  10.00 m\n");
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); });
        QCOMPARE(dxfValues(t, 3), QStringList{"EstiloCotaCorvantis"});
        QCOMPARE(dxfValues(t, 1), QStringList{"10.00 m"});
        QCOMPARE(dxfValues(t, 1000), QStringList{"DSTYLE"});
        const QStringList varCodes = dxfValues(t, 1070);
        // every variable, defaults included, and no DIMSCALE on this path
        for (const char* code : {"41", "142", "173", "42", "44", "140", "147", "77", "271", "78"})
            QVERIFY2(varCodes.contains(QLatin1StringView(code)), code);
        QVERIFY(!varCodes.contains(QStringLiteral("40")));
        QCOMPARE(dxfValues(t, 100), (QStringList{"AcDbEntity", "AcDbDimension", "AcDbAlignedDimension"}));
    }

    void alignedWithStyle()
    {
        DxfAlignedDimension d = aligned();
        d.style = readDimStyleExportJson(QJsonObject{{"dimension_style", QJsonObject{{"name", "Planos"}}}}, 2);
        QString t = writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", 7); });
        QCOMPARE(dxfValues(t, 3), QStringList{"Planos"});
        QVERIFY(dxfValues(t, 1001).isEmpty()); // no difference, no extended data

        d.textHeight = 3.5;
        d.trueColor = QColor(255, 0, 0);
        layoutDxfWriterState().trueColorOverride = QColor(0, 0, 255);
        t = writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionEntity(s, d, "COTAS", -1); });
        QCOMPARE(dxfValues(t, 1070), QStringList{"140"});
        QCOMPARE(dxfValues(t, 1040), QStringList{"3.5"});
        QCOMPARE(dxfValues(t, 420), QStringList{"16711680"});
        QCOMPARE(layoutDxfWriterState().trueColorOverride, QColor(0, 0, 255));
    }

    void angleArcResolution_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QPointF>("arcPoint");
        QTest::addColumn<double>("expectedStart");
        QTest::addColumn<double>("expectedEnd");
        QTest::newRow("derived") << 0.0 << 0.0 << QPointF(3, 4) << 0.0 << 90.0;
        QTest::newRow("reflex side") << 0.0 << 0.0 << QPointF(-3, -4) << 90.0 << 0.0;
        QTest::newRow("stored reduced") << 370.0 << -10.0 << QPointF(3, 4) << 10.0 << 350.0;
    }
    void angleArcResolution()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QPointF, arcPoint);
        QFETCH(double, expectedStart);
        QFETCH(double, expectedEnd);
        LayoutDxf::DxfAngularDimension a = angle();
        a.startAngle = start;
        a.endAngle = end;
        a.arcPoint = arcPoint;
        resolveAngularDimensionArcGeometry(a);
        QCOMPARE(a.radius, 5.0);
        QCOMPARE(a.startAngle, expectedStart);
        QCOMPARE(a.endAngle, expectedEnd);
    }

    void angleTextRotation_data()
    {
        QTest::addColumn<QPointF>("textPosition");
        QTest::addColumn<QString>("rotation");
        QTest::newRow("on the vertex") << QPointF(0, 0) << "";
        QTest::newRow("due north") << QPointF(0, 6) << "";
        QTest::newRow("north east") << QPointF(6, 6) << "-45";
    }
    void angleTextRotation()
    {
        QFETCH(QPointF, textPosition);
        QFETCH(QString, rotation);
        LayoutDxf::DxfAngularDimension a = angle();
        a.textPosition = textPosition;
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); });
        QCOMPARE(dxfValues(t, 0).count(QStringLiteral("TEXT")), 1);
        // the TEXT writer leaves a zero rotation out
        QCOMPARE(dxfValues(t.mid(t.indexOf(QLatin1StringView("\nTEXT\n"))), 50),
                 rotation.isEmpty() ? QStringList{} : QStringList{rotation});
    }

    void angleWithoutText()
    {
        LayoutDxf::DxfAngularDimension a = angle();
        a.text = QStringLiteral("  ");
        QString t = writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); });
        QStringList types = dxfValues(t, 0);
        QVERIFY(!types.contains(QStringLiteral("TEXT")));
        QVERIFY(types.contains(QStringLiteral("ARC")));
        QCOMPARE(types.count(QStringLiteral("SOLID")), 2);
        QCOMPARE(dxfValues(t, 8).first(), QStringLiteral("DIMENSION_ANGULOS"));

        a = angle();
        a.textHeight = 0;
        a.leaderDrawn = true;
        a.leaderStart = {3, 4};
        a.leaderElbow = {8, 8};
        a.leaderEnd = {12, 8};
        t = writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); });
        types = dxfValues(t, 0);
        QCOMPARE(types.count(QStringLiteral("LINE")), 2);
        QVERIFY(!types.contains(QStringLiteral("TEXT")));

        a = angle();
        a.arcPoint = a.center;
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); }).isEmpty());
    }

    void angleColour()
    {
        LayoutDxf::DxfAngularDimension a = angle();
        a.colorAci = 3;
        a.color = QColor(0, 128, 255);
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); });
        QVERIFY(!dxfValues(t, 420).isEmpty());
        QVERIFY(!layoutDxfWriterState().trueColorOverride.isValid());
        a.color = QColor(0, 0, 0);
        const QString black = writtenDxf([&](QTextStream& s) { writeDxfAngularDimensionBlockGeometry(s, a); });
        QVERIFY(dxfValues(black, 420).isEmpty());
        QVERIFY(dxfValues(black, 62).contains(QStringLiteral("3")));
    }

    // Style record, anonymous blocks and both dimension kinds, read back by ezdxf and GDAL.
    void drawingReadsBack()
    {
        QTemporaryDir dir;
        DxfDrawing drawing;
        const DimStyleExport style =
            readDimStyleExportJson(QJsonObject{{"dimension_style", QJsonObject{{"name", "Planos"}, {"overall_scale", 2.0}}}}, 2);
        drawing.defineDimStyle(QStringLiteral("EstiloCotaCorvantis"), dimStyleExportItems(DimStyleExportVars{}, 1, {}));
        drawing.defineDimStyle(style.name, dimStyleExportItems(style.vars, style.overallScale, {}));
        drawing.addBlock(QStringLiteral("*D1"), [](QTextStream& s) {
            writeDxfLineEntity(s, 0, 3, 10, 3, "0", 0);
        });
        drawing.addBlock(QStringLiteral("*D2"), [](QTextStream& s) {
            writeDxfAngularDimensionBlockGeometry(s, angle());
        });
        drawing.addBlock(QStringLiteral("*D3"), {});
        DxfAlignedDimension d = aligned();
        writeDxfAlignedDimensionEntity(drawing.entities(), d, "COTAS", 7);
        d.blockName = QStringLiteral("*D3");
        d.style = style;
        d.textHeight = 4;
        writeDxfAlignedDimensionEntity(drawing.entities(), d, "COTAS", 7);
        const DxfOutsideCheck check = checkDxfBytes(drawing.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("DIMENSION")), 2);
    }
};

QTEST_MAIN(TestDxfDimensionEntities)
#include "tst_dxfdimensionentities.moc"
