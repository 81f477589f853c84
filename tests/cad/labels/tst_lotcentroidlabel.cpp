#include "cad/kit/labels/lotcentroidlabel.h"
#include "model/format/formatconfig.h"

#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

using Placement = SharedVertexLabelClaims::Placement;

std::function<std::optional<Placement>(int)> edits(const QHash<int, Placement>& byIndex)
{
    return [byIndex](int i) -> std::optional<Placement> {
        if (byIndex.contains(i))
            return byIndex.value(i);
        return std::nullopt;
    };
}

} // namespace

class TstLotCentroidLabel : public QObject
{
    Q_OBJECT

private slots:
    void crossArms();
    void lines();
    void noEditsNoClaims();
    void uuidThenIndexDecide();
    void hiddenBeatsScope();
    void scopePriority();
};

void TstLotCentroidLabel::crossArms()
{
    const QList<QLineF> plus = LotCentroidLabel::crossArms(QStringLiteral("plus"), 2);
    QCOMPARE(plus, (QList<QLineF>{QLineF(-2, 0, 2, 0), QLineF(0, -2, 0, 2)}));
    for (const QString& shape : {QStringLiteral("x"), QString(), QStringLiteral("Plus")}) {
        const QList<QLineF> diag = LotCentroidLabel::crossArms(shape, 2);
        QCOMPARE(diag.size(), 2);
        QVERIFY(std::abs(diag[0].length() - 4) < 1e-12);
        QVERIFY(std::abs(diag[0].dx() - diag[0].dy()) < 1e-12);
    }
}

void TstLotCentroidLabel::lines()
{
    FormatConfig f;
    f.decimales_coordenada = 3;
    f.orden_coordenadas = QStringLiteral("EN");
    QCOMPARE(LotCentroidLabel::lines(QPointF(500000.12345, 8500000.5), f),
             (QStringList{"Centroide:", "E: 500000.123", "N: 8500000.500"}));
    f.orden_coordenadas = QStringLiteral("NE");
    QCOMPARE(LotCentroidLabel::lines(QPointF(1, 2), f), (QStringList{"Centroide:", "N: 2.000", "E: 1.000"}));
}

void TstLotCentroidLabel::noEditsNoClaims()
{
    SharedVertexLabelClaims claims;
    claims.offer(QStringLiteral("b"), {0, 7, 8}, edits({}));
    QVERIFY(claims.owners.isEmpty());
    QVERIFY(claims.allows(7, QStringLiteral("a"), 3));
}

void TstLotCentroidLabel::uuidThenIndexDecide()
{
    SharedVertexLabelClaims claims;
    claims.offer(QStringLiteral("lot-b"), {7}, edits({{0, Placement{}}}));
    claims.offer(QStringLiteral("lot-a"), {0, 0, 7, 7}, edits({{2, Placement{}}, {3, Placement{}}}));
    QVERIFY(claims.allows(7, QStringLiteral("lot-a"), 2));
    QVERIFY(!claims.allows(7, QStringLiteral("lot-a"), 3));
    QVERIFY(!claims.allows(7, QStringLiteral("lot-b"), 0));
    // Uuids compare case-sensitively: "Lot-z" sorts before "lot-a".
    claims.offer(QStringLiteral("Lot-z"), {7}, edits({{0, Placement{}}}));
    QVERIFY(claims.allows(7, QStringLiteral("Lot-z"), 0));
    // An unclaimed number is free for all.
    QVERIFY(claims.allows(9, QStringLiteral("lot-b"), 5));
}

void TstLotCentroidLabel::hiddenBeatsScope()
{
    SharedVertexLabelClaims claims;
    claims.offer(QStringLiteral("a"), {4}, edits({{0, Placement{true, false, false}}}));
    claims.offer(QStringLiteral("b"), {4}, edits({{0, Placement{false, false, true}}}));
    QCOMPARE(claims.owners.value(4).lotUuid, QStringLiteral("b"));
    QVERIFY(claims.owners.value(4).hidden);
    QVERIFY(!claims.allows(4, QStringLiteral("a"), 0));
}

void TstLotCentroidLabel::scopePriority()
{
    SharedVertexLabelClaims claims;
    claims.offer(QStringLiteral("a"), {4}, edits({{0, Placement{false, false, false}}}));
    claims.offer(QStringLiteral("c"), {4}, edits({{0, Placement{false, true, false}}}));
    QCOMPARE(claims.owners.value(4).scopePriority, 1);
    claims.offer(QStringLiteral("d"), {4}, edits({{0, Placement{true, false, false}}}));
    QCOMPARE(claims.owners.value(4).lotUuid, QStringLiteral("d"));
    QCOMPARE(claims.owners.value(4).scopePriority, 2);
}

QTEST_GUILESS_MAIN(TstLotCentroidLabel)
#include "tst_lotcentroidlabel.moc"
