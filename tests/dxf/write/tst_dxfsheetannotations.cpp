#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfsheetannotations.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject squareHatch()
{
    const QJsonObject path{{"flags", 1},
                           {"closed", true},
                           {"vertices", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{4, 0, 0},
                                                   QJsonArray{4, 4, 0}, QJsonArray{0, 4, 0}}}};
    return QJsonObject{{"pattern", "SOLID"}, {"solid", true}, {"paths", QJsonArray{path}},
                       {"line_weight", 25}};
}

QJsonObject textLeader(const QString& text)
{
    const QJsonObject branch{{"points", QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}}}};
    return QJsonObject{{"branches", QJsonArray{branch}}, {"text", text}, {"text_pos", QJsonArray{6, 5}}};
}

} // namespace

class TestDxfSheetAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void hatchHeader()
    {
        layoutDxfWriterState().trueColorOverride = QColor(1, 2, 3);
        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfSheetHatch(s, squareHatch(), "RELLENOS", 5, QColor(255, 0, 0, 128));
        });
        QCOMPARE(dxfValues(t, 420), QStringList{"16711680"});
        QCOMPARE(dxfValues(t, 440), QStringList{QString::number(0x2000000 + 128)});
        QCOMPARE(dxfValues(t, 370), QStringList{"25"});
        QCOMPARE(dxfValues(t, 70), QStringList{"1"});
        QCOMPARE(layoutDxfWriterState().trueColorOverride, QColor(1, 2, 3));
        QCOMPARE(layoutDxfWriterState().transparency, -1);
        const QString plain = writtenDxf([](QTextStream& s) {
            writeDxfSheetHatch(s, squareHatch(), "RELLENOS", 5, QColor());
        });
        QCOMPARE(dxfValues(plain, 62), QStringList{"5"});
        QVERIFY(dxfValues(plain, 440).isEmpty());
    }

    void leaderHeaderAndText()
    {
        QString error;
        const QString t = writtenDxf([&](QTextStream& s) {
            QVERIFY(writeDxfSheetLeader(s, textLeader("Lote 1\r\n{\\P}"), "DIRECTRICES", 3, "DASHED", 2.0,
                                        {"2F", "11", "14"}, &error));
        });
        QCOMPARE(dxfValues(t, 6), QStringList{"DASHED"});
        QCOMPARE(dxfValues(t, 48), QStringList{"2"});
        QCOMPARE(dxfValues(t, 304).first(), QStringLiteral("{\\fArial|b0|i0;Lote 1\\P\\{\\\\P\\}}"));
        QVERIFY(!t.contains(u'\r'));
        QCOMPARE(dxfValues(t, 340), (QStringList{"11", "2F"}));
        QVERIFY(layoutDxfWriterState().linetypesUsed.contains("dashed"));
        QVERIFY(error.isEmpty());
    }

    void leaderRejected()
    {
        QJsonObject l = textLeader("x");
        l.insert("transform", QJsonArray{2, 0, 0, 1, 0, 0});
        QString error;
        const QString t = writtenDxf([&](QTextStream& s) {
            QVERIFY(!writeDxfSheetLeader(s, l, "DIRECTRICES", 3, {}, 1, {}, &error));
        });
        QVERIFY(t.isEmpty());
        QVERIFY(error.startsWith(QLatin1StringView("La directriz tiene una escala no uniforme")));
        QCOMPARE(layoutDxfWriterState().nextHandle, quint64(256));
    }

    void segmentLabelRotation_data()
    {
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("expected");
        QTest::newRow("pointing left") << true << 180.0 << 0.0 << 0.0;
        QTest::newRow("steep left") << true << 100.0 << 0.0 << -80.0;
        QTest::newRow("upright already") << true << 30.0 << 0.0 << 30.0;
        QTest::newRow("twisted sheet") << true << 80.0 << 30.0 << -100.0;
        QTest::newRow("level") << false << 45.0 << 30.0 << -30.0;
    }
    void segmentLabelRotation()
    {
        QFETCH(bool, aligned);
        QFETCH(double, direction);
        QFETCH(double, offset);
        QFETCH(double, expected);
        QCOMPARE(segmentLabelDxfRotation(aligned, direction, offset), expected);
    }

    void contourLineweights()
    {
        DxfLayerStyleMaps maps;
        QCOMPARE(contourDxfLineweight(maps, QJsonObject{{"major_width", 0.35}}, true), 35);
        QCOMPARE(contourDxfLineweight(maps, QJsonObject{}, true), 40);
        QCOMPARE(contourDxfLineweight(maps, QJsonObject{}, false), 15);
        QCOMPARE(contourDxfLineweight(maps, QJsonObject{{"minor_width", 99.0}}, false), 211);
        maps.physicalLineweightsMm.insert(QStringLiteral("CURVAS_INDICE"), 0.5);
        QCOMPARE(contourDxfLineweight(maps, QJsonObject{{"major_width", 0.35}}, true), 50);
    }

    void hatchDrawingReadsBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        writeDxfSheetHatch(d.entities(), squareHatch(), "RELLENOS", 5, QColor(0, 128, 0, 200));
        const DxfOutsideCheck check = checkDxfBytes(d.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("HATCH")), 1);
    }
};

QTEST_GUILESS_MAIN(TestDxfSheetAnnotations)
#include "tst_dxfsheetannotations.moc"
