#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxflotcallout.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;
using namespace Corva::LotCentralCallout;

namespace {

Plan plan(bool withLeader)
{
    Plan p;
    Row a;
    a.text = QStringLiteral("LOTE 1");
    a.layer = QStringLiteral("ROTULOS");
    a.color = QColor(255, 0, 0);
    a.position = {5, 6};
    a.height = 1.5;
    a.fontFamily = QStringLiteral("Liberation Serif");
    Row b;
    b.text = QStringLiteral("Área: 120.00 m²");
    b.layer = QStringLiteral("ROTULOS");
    b.aci = 3;
    b.position = {5, 4};
    p.rows = {a, b};
    p.frame = {{0, 3}, {10, 3}, {10, 7}, {0, 7}};
    p.angle = 15;
    if (withLeader)
        p.leader = QJsonObject{{"branches", QJsonArray{QJsonObject{{"points", QJsonArray{QJsonArray{20, 20}, QJsonArray{10, 5}}}}}}};
    return p;
}

} // namespace

class TestDxfLotCallout : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void entitiesInOrder()
    {
        DxfWriterState& st = layoutDxfWriterState();
        st.textStyleName = QStringLiteral("ArialCorvantis");
        st.textFace = {QStringLiteral("Arial"), true, false};
        st.trueColorOverride = QColor(0, 0, 255);
        const QString t = writtenDxf([](QTextStream& s) { writeDxfLotCallout(s, plan(true), {"2F", "11", "15"}); });
        QCOMPARE(dxfValues(t, 0), (QStringList{"LWPOLYLINE", "MULTILEADER", "TEXT", "TEXT"}));
        // frame and leader in the first row's colour, lineweight 0
        QCOMPARE(dxfValues(t, 420).mid(0, 2), (QStringList{"16711680", "16711680"}));
        QCOMPARE(dxfValues(t, 370), (QStringList{"0", "0"}));
        // the first row in its own font's style, the second in the style that was current
        const QStringList styles = dxfValues(t, 7);
        QCOMPARE(styles.size(), 2);
        QVERIFY(styles[0] != QStringLiteral("ArialCorvantis"));
        QCOMPARE(styles[1], QStringLiteral("ArialCorvantis"));
        QCOMPARE(dxfValues(t, 50), (QStringList{"15", "15"}));
        // nothing of the callout stays in the writer state
        QCOMPARE(st.textStyleName, QStringLiteral("ArialCorvantis"));
        QCOMPARE(st.textFace.family, QStringLiteral("Arial"));
        QVERIFY(st.textFace.bold);
        QCOMPARE(st.trueColorOverride, QColor(0, 0, 255));
    }

    void shelfLineHasNoFrame()
    {
        Plan p = plan(true);
        p.style = Style::Leader;
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfLotCallout(s, p, {}); });
        QCOMPARE(dxfValues(t, 0), (QStringList{"MULTILEADER", "TEXT", "TEXT"}));
    }

    void invalidPlansWriteNothing()
    {
        Plan p = plan(true);
        p.frame.removeLast();
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfLotCallout(s, p, {}); }).isEmpty());
        p = plan(true);
        p.frame.append({1, 1});
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfLotCallout(s, p, {}); }).isEmpty());
        p = plan(true);
        p.rows.clear();
        QVERIFY(writtenDxf([&](QTextStream& s) { writeDxfLotCallout(s, p, {}); }).isEmpty());
        QCOMPARE(layoutDxfWriterState().nextHandle, quint64(256));
    }

    void headerColour()
    {
        Row r;
        r.layer = QStringLiteral("L");
        r.aci = 5;
        QString t = writtenDxf([&](QTextStream& s) { writeCalloutEntityHeader(s, "LWPOLYLINE", r); });
        QCOMPARE(dxfValues(t, 62), QStringList{"5"});
        QVERIFY(dxfValues(t, 420).isEmpty());
        r.color = QColor(0, 128, 0);
        t = writtenDxf([&](QTextStream& s) { writeCalloutEntityHeader(s, "LWPOLYLINE", r); });
        QCOMPARE(dxfValues(t, 420), QStringList{QString::number(128 * 256)});
        QVERIFY(!layoutDxfWriterState().trueColorOverride.isValid());
    }

    void calloutReadsBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        d.state().textStyleName = QStringLiteral("ArialCorvantis");
        d.defineTextStyle(QStringLiteral("ArialCorvantis"), QStringLiteral("arial.ttf"));
        writeDxfLotCallout(d.entities(), plan(false), {});
        for (const QString& style : d.state().textStylesUsed)
            d.defineTextStyle(style, QStringLiteral("arial.ttf"));
        const DxfOutsideCheck check = checkDxfBytes(d.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("TEXT")), 2);
        QCOMPARE(check.entityCounts.value(QStringLiteral("LWPOLYLINE")), 1);
    }
};

QTEST_MAIN(TestDxfLotCallout)
#include "tst_dxflotcallout.moc"
