#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/export/exportangulardimension.h"

#include <QTest>

using namespace Corva;

namespace {

QList<Vertex> square()
{
    QList<Vertex> ring;
    for (const QPointF& p : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)}) {
        Vertex v;
        v.pos = {p.x(), p.y(), 0};
        ring.append(v);
    }
    return ring;
}

LotAnglePresentation presentationAt(const QList<Vertex>& ring, int index)
{
    LotAngleGeometryInput input;
    input.vertices = &ring;
    input.counterClockwise = true;
    input.arcRadius = 1.5;
    input.labelTextHeight = 0.5;
    input.textHeight = 0.5;
    input.decimals = 0;
    return lotAnglePresentation(index, input, LotAngleManualEdits());
}

} // namespace

class TestExportAngularDimension : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DxfWriterState fresh;
        layoutDxfWriterState() = fresh;
    }

    void textHeights_data()
    {
        QTest::addColumn<bool>("hasLot");
        QTest::addColumn<double>("lot");
        QTest::addColumn<double>("exportHeight");
        QTest::addColumn<double>("expected");
        QTest::newRow("export height raised") << false << 0.0 << 0.1 << 0.2;
        QTest::newRow("export height kept") << false << 0.0 << 0.35 << 0.35;
        QTest::newRow("lot height kept small") << true << 0.1 << 3.0 << 0.1;
    }
    void textHeights()
    {
        QFETCH(bool, hasLot);
        QFETCH(double, lot);
        QFETCH(double, exportHeight);
        QFETCH(double, expected);
        QCOMPARE(angularDimensionTextHeight(hasLot ? std::optional<double>(lot) : std::nullopt, exportHeight),
                 expected);
    }

    // The first two angles are *D1 and *D2 with six consecutive handles; the first vertex's
    // arms reach the last and the second vertex.
    void modelSpaceRecords()
    {
        const QList<Vertex> ring = square();
        const LotAnglePresentation p0 = presentationAt(ring, 0);
        QVERIFY(p0.valid);
        int blocks = 1;
        const quint64 first = dxfWriterState().nextHandle;
        const auto a = modelSpaceAngularDimension(p0, ring, 3, 0, 0.2, blocks);
        const auto b = modelSpaceAngularDimension(presentationAt(ring, 1), ring, 3, 1, 0.2, blocks);
        QCOMPARE(a.blockName, QStringLiteral("*D1"));
        QCOMPARE(b.blockName, QStringLiteral("*D2"));
        QCOMPARE(blocks, 3);
        const QStringList handles{a.blockRecordHandle, a.blockHandle, a.endBlockHandle,
                                  b.blockRecordHandle, b.blockHandle, b.endBlockHandle};
        for (int i = 0; i < handles.size(); ++i)
            QCOMPARE(handles[i], QString::number(first + i, 16).toUpper());
        QCOMPARE(a.lotIndex, 3);
        QCOMPARE(a.vertexIndex, 0);
        QCOMPARE(a.center, QPointF(0, 0));
        QCOMPARE(a.firstArmPoint, QPointF(0, 10));
        QCOMPARE(a.secondArmPoint, QPointF(10, 0));
        QCOMPARE(b.firstArmPoint, QPointF(0, 0));
        QCOMPARE(b.secondArmPoint, QPointF(10, 10));
        QCOMPARE(a.text, p0.label.text);
        QVERIFY(!a.text.isEmpty());
        QCOMPARE(a.radius, p0.label.radius);
        QCOMPARE(a.arcPoint, p0.label.arcMidpoint);
        QCOMPARE(a.textPosition, p0.textPosition);
        QCOMPARE(a.textHeight, 0.2);
        QCOMPARE(a.leaderDrawn, p0.leader.valid);
    }

    void layoutRecordAndArrowBlocks()
    {
        const QList<Vertex> ring = square();
        int blocks = 7;
        const auto r = layoutAngularDimension(presentationAt(ring, 2), ring, 2, 0.3, blocks, QStringLiteral("Angulos"), 3,
                                              QColor(1, 2, 3));
        QCOMPARE(r.blockName, QStringLiteral("*D7"));
        QCOMPARE(r.layerName, QStringLiteral("Angulos"));
        QCOMPARE(r.colorAci, 3);
        QCOMPARE(r.color, QColor(1, 2, 3));
        QCOMPARE(r.center, QPointF(10, 10));
        const quint64 next = dxfWriterState().nextHandle;
        const DimArrowBlockRecord arrow = dimArrowBlockRecord(DimArrowKind::ClosedFilled, QStringLiteral("CV_CERRADA_RELLENA"));
        QCOMPARE(arrow.blockName, QStringLiteral("CV_CERRADA_RELLENA"));
        QCOMPARE(arrow.blockRecordHandle, QString::number(next, 16).toUpper());
        QCOMPARE(arrow.endBlockHandle, QString::number(next + 2, 16).toUpper());
    }
};

QTEST_MAIN(TestExportAngularDimension)
#include "tst_exportangulardimension.moc"
