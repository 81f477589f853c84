#include "dxf/write/export/lotlabelvisibility.h"

#include "cad/text/lotlabeltextmetrics.h"

#include <QJsonArray>
#include <QTest>

using Corva::LotLabelVisibility;

namespace {

Corva::Vertex vx(double x, double y, double bulge = 0)
{
    Corva::Vertex v;
    v.pos = {x, y, 0};
    v.bulge = bulge;
    return v;
}

} // namespace

class TestLotLabelVisibility : public QObject
{
    Q_OBJECT

private slots:
    void filter()
    {
        const LotLabelVisibility none(QJsonObject{});
        QVERIFY(none.visible("Lotes", "area_labels"));
        QVERIFY(none.skippedLotUuids().isEmpty());

        const LotLabelVisibility v(QJsonObject{
            {"hidden_lot_labels_by_layer", QJsonObject{{" Lotes ", QJsonArray{"area_labels"}}, {"Vias", QJsonArray{}}}},
            {"labels_skipped_lot_uuids", QJsonArray{"", 5, "u-1"}}});
        QVERIFY(!v.visible("Lotes", "area_labels"));
        QVERIFY(!v.visible("  Lotes", "area_labels"));
        QVERIFY(v.visible("LOTES", "area_labels"));
        QVERIFY(v.visible("Lotes", "owner_labels"));
        QVERIFY(v.visible("Vias", "area_labels"));
        QCOMPARE(v.skippedLotUuids(), QSet<QString>{"u-1"});
    }

    void halfExtent()
    {
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "P", 0), 0.0);
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "   ", 1), 0.0);
        // one character of height 1: the box is as wide as it is high (1.2) when 0.65 x ratio
        // does not exceed it
        const double ratio = Corva::lotLabelWidthRatio("P");
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "P", 1), std::max(1.2, 0.65 * ratio) / 2);
        QCOMPARE(vertexLabelVisualHalfExtentModel({0, 1}, "P12345", 2), 1.2);
    }

    void sideMidpoints()
    {
        bool arc = false;
        const QPointF m = midpointForViewportSegment(vx(0, 0, 1), vx(2, 0), &arc);
        QVERIFY(arc);
        QVERIFY(std::abs(m.x() - 1) < 1e-12 && std::abs(m.y() + 1) < 1e-12);
        QCOMPARE(midpointForViewportSegment(vx(0, 0), vx(2, 0), &arc), QPointF(1, 0));
        QVERIFY(!arc);
        const QPointF up = midpointForViewportSegment(vx(0, 0, -1), vx(2, 0), &arc);
        QVERIFY(std::abs(up.x() - 1) < 1e-12 && std::abs(up.y() - 1) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestLotLabelVisibility)
#include "tst_lotlabelvisibility.moc"
