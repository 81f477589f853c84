#include "cad/kit/callout/basegeometrycalloutedit.h"
#include "cad/kit/callout/basegeometrycalloutplan.h"
#include "cad/kit/leader/dxfleadergeometry.h"

#include <QGuiApplication>
#include <QTest>

using namespace Corva;
using namespace Corva::BaseGeometryCallout;

namespace {

QList<Vertex> square()
{
    QList<Vertex> out;
    for (const QPointF& p : {QPointF(0, 0), QPointF(20, 0), QPointF(20, 20), QPointF(0, 20)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        out.append(v);
    }
    return out;
}

LotCentralCallout::Plan leaderPlan(const QList<QPointF>& leader)
{
    LotCentralCallout::Plan p;
    p.rows.append(LotCentralCallout::Row());
    p.frame = {QPointF(50, 50), QPointF(60, 50), QPointF(60, 60), QPointF(50, 60)};
    p.leader = DxfLeader::fromPoints(leader, 1);
    return p;
}

} // namespace

class TstBaseGeometryCalloutEdit : public QObject
{
    Q_OBJECT

private slots:
    void nodePicking();
    void elbowDragWithoutLeaderChangesNothing();
    void targetDragStoresSegment();
    void elbowDragStoresRelative();
    void labels();
};

void TstBaseGeometryCalloutEdit::nodePicking()
{
    const LotCentralCallout::Plan p = leaderPlan({QPointF(0, 0), QPointF(2, 0), QPointF(5, 0)});
    QCOMPARE(nodeAt(p, QPointF(1, 0), 1.0), Node::Elbow); // equal distances: the elbow
    QCOMPARE(nodeAt(p, QPointF(0.2, 0), 1.0), Node::Target);
    QCOMPARE(nodeAt(p, QPointF(2.9, 0.9), 1.0), Node::Elbow); // square, not circle
    QCOMPARE(nodeAt(p, QPointF(10, 10), 1.0), Node::None);
    LotCentralCallout::Plan noFrame = p;
    noFrame.frame.clear();
    QCOMPARE(nodeAt(noFrame, QPointF(2, 0), 1.0), Node::None);
}

void TstBaseGeometryCalloutEdit::elbowDragWithoutLeaderChangesNothing()
{
    Settings s;
    s.show = true;
    QCOMPARE(withNodeMovedTo(s, square(), "polygon", Node::Elbow, QPointF(40, 40), 0), s);
    s.leader = true;
    QCOMPARE(withNodeMovedTo(s, square(), "polygon", Node::Elbow, QPointF(qInf(), 40), 0), s);
}

void TstBaseGeometryCalloutEdit::targetDragStoresSegment()
{
    Settings s;
    s.show = true;
    s.leader = true;
    s.frame = true;
    s = withNodeMovedTo(s, square(), "polygon", Node::Target, QPointF(15, 21), 0);
    QCOMPARE(s.segment, 2);
    QVERIFY(s.segment_t && std::abs(*s.segment_t - 0.25) < 1e-12);
    const LotCentralCallout::Plan p = plan("A", "", square(), "polygon", s, Style(), Qt::black, "", 256, 0);
    QVERIFY(QLineF(DxfLeader::vertices(p.leader).first(), QPointF(15, 20)).length() < 1e-9);
}

void TstBaseGeometryCalloutEdit::elbowDragStoresRelative()
{
    Settings s;
    s.show = true;
    s.leader = true;
    s = withNodeMovedTo(s, square(), "polygon", Node::Elbow, QPointF(30, 12), 0);
    QVERIFY(s.elbow);
    QVERIFY(QLineF(*s.elbow, QPointF(20, 2)).length() < 1e-9);
    QList<Vertex> circle;
    Vertex c;
    c.pos = Vec3{5, 5, 0};
    circle.append(c);
    s = withNodeMovedTo(s, circle, "circle", Node::Elbow, QPointF(8, 9), 2);
    QVERIFY(QLineF(*s.elbow, QPointF(3, 4)).length() < 1e-9);
}

void TstBaseGeometryCalloutEdit::labels()
{
    QCOMPARE(kindLabels(), (QStringList{"Solo etiqueta", "Etiqueta con recuadro", "Con recuadro y flecha",
                                        "Sin recuadro, con flecha"}));
    QCOMPARE(textLabels(), (QStringList{"Nombre", "Nombre de la capa"}));
}

QTEST_MAIN(TstBaseGeometryCalloutEdit)
#include "tst_basegeometrycalloutedit.moc"
