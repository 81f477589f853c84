#include "model/lot/annotation/lotannotationeditjson.h"
#include "model/lot/annotation/lotannotationeditstate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

Vertex vx(double x, double y, const QString& label, double bulge = 0.0, double z = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    v.id = label;
    v.bulge = bulge;
    return v;
}

QList<Vertex> square()
{
    return {vx(0, 0, "P1"), vx(10, 0, "P2"), vx(10, 10, "P3"), vx(0, 10, "P4")};
}

const QString kLot = QStringLiteral("lot-1");

LotAnnotationEditState fresh(const QList<Vertex>& ring = square())
{
    return *LotAnnotationEditState::create(kLot, ring);
}

AnnotationManualPlacement moved(const AnnotationEditTarget& t, QPointF p, int mode = 1,
                                AnnotationEditScope scope = {})
{
    AnnotationManualPlacement m;
    m.target = t;
    m.scope = std::move(scope);
    m.mode = mode;
    m.position = p;
    return m;
}

AnnotationEditTarget T(const LotAnnotationEditState& s, int kind, int index)
{
    return *s.target(kind, index);
}

} // namespace

class TestLotAnnotationEditState : public QObject
{
    Q_OBJECT

private slots:
    void createRefuses_data();
    void createRefuses();
    void createGivesDistinctUuids();
    void fingerprintMatchesHashlib();
    void fingerprintIgnoresNegativeZero();
    void targets();
    void containment();
    void placementValidity_data();
    void placementValidity();
    void revisionFollowsContent();
    void scopeFallback();
    void setHiddenCarriesInheritedAdjustments();
    void resetAndResetScope();
    void remapRefuses_data();
    void remapRefuses();
    void remapIdentityKeepsRevision();
    void remapInsertionDropsSplitSide();
    void remapReorderKeepsSides();
    void transformTranslationAndRotation();
    void transformMirror();
    void transformRefuses_data();
    void transformRefuses();
    void importDirectrices();
    void importDirectricesRefuses_data();
    void importDirectricesRefuses();
    void jsonSchemaAndRoundTrip();
    void jsonRefuses_data();
    void jsonRefuses();
    void extendedPlacements();
};

void TestLotAnnotationEditState::createRefuses_data()
{
    QTest::addColumn<QString>("lotId");
    QTest::addColumn<int>("vertices");
    QTest::newRow("emptyId") << QString() << 4;
    QTest::newRow("id129") << QString(129, QLatin1Char('a')) << 4;
    QTest::newRow("tab") << QStringLiteral("a\tb") << 4;
    QTest::newRow("nul") << QString(QStringLiteral("ab")).insert(1, QChar(0)) << 4;
    QTest::newRow("twoVertices") << kLot << 2;
}

void TestLotAnnotationEditState::createRefuses()
{
    QFETCH(QString, lotId);
    QFETCH(int, vertices);
    QVERIFY(!LotAnnotationEditState::create(lotId, square().mid(0, vertices)));
}

void TestLotAnnotationEditState::createGivesDistinctUuids()
{
    const auto s = LotAnnotationEditState::create(QString(128, QLatin1Char('a')), square().mid(0, 3));
    QVERIFY(s);
    QCOMPARE(s->vertexIds().size(), 3);
    for (const QString& id : s->vertexIds()) {
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toLower());
    }
    QVERIFY(s->vertexIds().at(0) != s->vertexIds().at(1));
    QVERIFY(s->matches(QString(128, QLatin1Char('a')), square().mid(0, 3)));
    QVERIFY(!s->matches(QString(128, QLatin1Char('a')), square()));
    QVERIFY(!LotAnnotationEditState().matches(QString(), {}));
}

void TestLotAnnotationEditState::fingerprintMatchesHashlib()
{
    // The reference digest is Python's hashlib.sha256 over the little-endian stream: per
    // vertex a UTF-16 string (32-bit byte count, then the code units) then x, y, z, bulge.
    const QList<Vertex> ring{vx(0, 0, "P1", 0.0, 1.5), vx(10, -0.0, "P2", 0.25, 2.0),
                             vx(10.5, 7.25, QStringLiteral(""), -0.5), vx(-3, 4, QStringLiteral("Ñ"))};
    const QByteArray expected("c4e0e15a16ed7d89f6b6c8d2205ab5a65eea8b820dcb603a2ceb42be03241bac");
    QCOMPARE(editGeometryFingerprint(ring), expected);
    // A null label hashes as the empty one, which is how the project file stores it.
    QList<Vertex> nullLabel = ring;
    nullLabel[2].id = QString();
    QVERIFY(nullLabel[2].id.isNull());
    QCOMPARE(editGeometryFingerprint(nullLabel), expected);
}

void TestLotAnnotationEditState::fingerprintIgnoresNegativeZero()
{
    QList<Vertex> negative = square();
    negative[0].pos = Vec3{-0.0, -0.0, -0.0};
    QCOMPARE(editGeometryFingerprint(negative), editGeometryFingerprint(square()));
    QList<Vertex> relabelled = square();
    relabelled[2].id = QStringLiteral("X");
    QVERIFY(editGeometryFingerprint(relabelled) != editGeometryFingerprint(square()));
    QList<Vertex> nan = square();
    nan[1].bulge = qQNaN();
    QVERIFY(editGeometryFingerprint(nan).isEmpty());
}

void TestLotAnnotationEditState::targets()
{
    const LotAnnotationEditState s = fresh();
    const QStringList ids = s.vertexIds();
    const auto last = s.target(1, 3);
    QVERIFY(last);
    QCOMPARE(QStringList({last->start, last->end}),
             ids.at(3) < ids.at(0) ? QStringList({ids.at(3), ids.at(0)})
                                   : QStringList({ids.at(0), ids.at(3)}));
    QCOMPARE(s.target(2, 0)->start, QStringLiteral("central:2"));
    QCOMPARE(s.target(6, 0)->start, QStringLiteral("central:6"));
    QVERIFY(!s.target(2, 1));
    QVERIFY(!s.target(9, 0));
    QVERIFY(!s.target(0, 4));
    QVERIFY(!s.target(8, -1));
}

void TestLotAnnotationEditState::containment()
{
    LotAnnotationEditState s = fresh();
    const AnnotationEditTarget side = T(s, 1, 0);
    QVERIFY(s.contains(side));
    const AnnotationEditTarget swapped{side.kind, side.end, side.start};
    QVERIFY(!s.contains(swapped));
    QVERIFY(!s.setPlacement(moved(swapped, QPointF(1, 1))));
    QString a = s.vertexIds().at(0), b = s.vertexIds().at(2);
    if (b < a)
        std::swap(a, b);
    QVERIFY(!s.contains({AnnotationEditKind::SideDistance, a, b}));
    QVERIFY(!s.contains({AnnotationEditKind::CentralName, "central:4", ""}));
}

void TestLotAnnotationEditState::placementValidity_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("nothingSet") << "empty";
    QTest::newRow("hiddenOnCentralBlock") << "hidden2";
    QTest::newRow("zeroArcRadius") << "arc0";
    QTest::newRow("arcRadiusOnVertexLabel") << "arcKind0";
    QTest::newRow("leaderOnSide") << "leaderKind1";
    QTest::newRow("calloutLeaderWithoutDirectrix") << "kind7";
    QTest::newRow("directrixWithPosition") << "dirPos";
    QTest::newRow("directrixElbowEqualsText") << "dirSame";
    QTest::newRow("modeTwo") << "mode2";
    QTest::newRow("infinitePosition") << "inf";
    QTest::newRow("viewportWithoutProfile") << "scope";
}

void TestLotAnnotationEditState::placementValidity()
{
    QFETCH(QString, fault);
    LotAnnotationEditState s = fresh();
    AnnotationManualPlacement p;
    p.target = T(s, 0, 0);
    if (fault == "hidden2") {
        p.target = T(s, 2, 0);
        p.hidden = true;
    } else if (fault == "arc0") {
        p.target = T(s, 8, 1);
        p.arcRadius = 0.0;
    } else if (fault == "arcKind0") {
        p.arcRadius = 2.0;
    } else if (fault == "leaderKind1") {
        p.target = T(s, 1, 1);
        p.leader = true;
    } else if (fault == "kind7") {
        p.target = T(s, 7, 0);
        p.position = QPointF(1, 1);
    } else if (fault == "dirPos" || fault == "dirSame") {
        p.target = T(s, 1, 1);
        p.directrix = AnnotationManualDirectrix{"P2", QPointF(1, 1),
                                                fault == "dirSame" ? QPointF(1, 1) : QPointF(2, 2),
                                                true};
        if (fault == "dirPos")
            p.position = QPointF(3, 3);
    } else if (fault == "mode2") {
        p.mode = 2;
        p.position = QPointF(1, 1);
    } else if (fault == "inf") {
        p.position = QPointF(qInf(), 1);
    } else if (fault == "scope") {
        p.position = QPointF(1, 1);
        p.scope.viewport = "vp";
    }
    QVERIFY(!editPlacementValid(p));
    QVERIFY(!s.setPlacement(p));
    QVERIFY(s.placements().isEmpty());
}

void TestLotAnnotationEditState::revisionFollowsContent()
{
    LotAnnotationEditState s = fresh();
    const LotAnnotationEditState start = s;
    QVERIFY(s.sameRevision(start));
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(3, 4))));
    QVERIFY(!s.sameRevision(start));
    const LotAnnotationEditState once = s;
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(3, 4))));
    QVERIFY(s.sameRevision(once));
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(3, 5))));
    QVERIFY(!s.sameRevision(once));
    QCOMPARE(s.placements().size(), 1);
    QCOMPARE(*s.placements().at(0).position, QPointF(3, 5));
}

void TestLotAnnotationEditState::scopeFallback()
{
    LotAnnotationEditState s = fresh();
    const AnnotationEditTarget label = T(s, 0, 2);
    const AnnotationEditScope viewport{"perfil", "vp1"};
    QVERIFY(s.setHidden(label, {}, true));
    QVERIFY(s.setPlacement(moved(label, QPointF(1, 0), 0, viewport)));
    QVERIFY(s.isHidden(label, viewport));
    const auto effective = s.effectivePlacement(label, viewport);
    QVERIFY(effective);
    QCOMPARE(effective->scope, viewport);
    QVERIFY(!effective->hidden);
    // The profile level has nothing: the lot level answers.
    QVERIFY(s.effectivePlacement(label, {"perfil", ""})->hidden);
    const AnnotationEditScope invalid{"", "vp1"};
    QVERIFY(!s.effectivePlacement(label, invalid));
    QVERIFY(!s.isHidden(label, invalid));
}

void TestLotAnnotationEditState::setHiddenCarriesInheritedAdjustments()
{
    LotAnnotationEditState s = fresh();
    const AnnotationEditTarget side = T(s, 1, 0);
    QVERIFY(s.setPlacement(moved(side, QPointF(2, 0), 0)));
    const AnnotationEditScope profile{"perfil", ""};
    QVERIFY(s.setHidden(side, profile, true));
    QCOMPARE(s.placements().size(), 2);
    const auto p = s.effectivePlacement(side, profile);
    QCOMPARE(p->scope, profile);
    QCOMPARE(*p->position, QPointF(2, 0));
    QVERIFY(*p->hidden);
    QVERIFY(!s.setHidden(T(s, 3, 0), profile, true));
}

void TestLotAnnotationEditState::resetAndResetScope()
{
    LotAnnotationEditState s = fresh();
    QVERIFY(s.setPlacement(moved(T(s, 0, 0), QPointF(1, 1), 1, {"a", ""})));
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(1, 1), 1, {"a", ""})));
    QVERIFY(s.setPlacement(moved(T(s, 0, 2), QPointF(1, 1))));
    const LotAnnotationEditState before = s;
    QVERIFY(!s.reset(T(s, 0, 3), {}));
    QVERIFY(s.sameRevision(before));
    QVERIFY(s.reset(T(s, 0, 0), {"a", ""}));
    QVERIFY(!s.sameRevision(before));
    QVERIFY(!s.effectivePlacement(T(s, 0, 0), {"a", ""}));
    // The index was rebuilt: the remaining placements are still found.
    QVERIFY(s.effectivePlacement(T(s, 0, 1), {"a", ""}));
    s.resetScope({"a", ""});
    QCOMPARE(s.placements().size(), 1);
    QVERIFY(s.effectivePlacement(T(s, 0, 2), {}));
}

void TestLotAnnotationEditState::remapRefuses_data()
{
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<QStringList>("newIds");
    QTest::newRow("duplicateSource") << QList<int>{0, 1, 1, 3} << QStringList();
    QTest::newRow("minusTwo") << QList<int>{0, 1, -2, 3} << QStringList();
    QTest::newRow("oldCount") << QList<int>{0, 1, 4, 3} << QStringList();
    QTest::newRow("shortList") << QList<int>{0, 1, 2} << QStringList();
    QTest::newRow("idOfSurvivor") << QList<int>{0, 1, -1, 3} << QStringList{"", "", "SURVIVOR", ""};
    QTest::newRow("emptyNewId") << QList<int>{0, 1, -1, 3} << QStringList{"", "", "", ""};
}

void TestLotAnnotationEditState::remapRefuses()
{
    QFETCH(QList<int>, sources);
    QFETCH(QStringList, newIds);
    LotAnnotationEditState s = fresh();
    for (QString& id : newIds) {
        if (id == "SURVIVOR")
            id = s.vertexIds().at(0);
    }
    QList<Vertex> ring = square();
    ring[2].pos.x = 11;
    const LotAnnotationEditState before = s;
    QVERIFY(!s.remap(square(), ring, sources, newIds));
    QVERIFY(s.sameRevision(before));
    QCOMPARE(s.vertexIds(), before.vertexIds());
}

void TestLotAnnotationEditState::remapIdentityKeepsRevision()
{
    LotAnnotationEditState s = fresh();
    const LotAnnotationEditState before = s;
    QVERIFY(s.remap(square(), square(), {0, 1, 2, 3}, {}));
    QVERIFY(s.sameRevision(before));
    QVERIFY(!s.remap(square().mid(0, 3), square(), {0, 1, 2, 3}, {}));
}

void TestLotAnnotationEditState::remapInsertionDropsSplitSide()
{
    LotAnnotationEditState s = fresh();
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(1, 1))));
    QVERIFY(s.setPlacement(moved(T(s, 0, 2), QPointF(2, 2))));
    QVERIFY(s.setPlacement(moved(T(s, 1, 1), QPointF(3, 3))));
    QVERIFY(s.setPlacement(moved(T(s, 1, 0), QPointF(4, 4))));
    QVERIFY(s.setPlacement(moved(T(s, 3, 0), QPointF(5, 5))));
    QList<Vertex> ring = square();
    ring.insert(2, vx(10, 5, "P5"));
    LotAnnotationEditState next = s;
    QVERIFY(next.remap(square(), ring, {0, 1, -1, 2, 3}, {"", "", "new-vertex", "", ""}));
    QCOMPARE(next.vertexIds().at(2), QStringLiteral("new-vertex"));
    QCOMPARE(next.placements().size(), 4);
    QCOMPARE(*next.effectivePlacement(*next.target(0, 3), {})->position, QPointF(2, 2));
    QVERIFY(!next.effectivePlacement(*next.target(1, 1), {}));
    QVERIFY(!next.effectivePlacement(*next.target(1, 2), {}));
    QCOMPARE(*next.effectivePlacement(*next.target(1, 0), {})->position, QPointF(4, 4));
    QVERIFY(next.effectivePlacement(*next.target(3, 0), {}));
    QVERIFY(next.matches(kLot, ring));
    // Without an id list the new vertex gets a fresh UUID.
    LotAnnotationEditState other = s;
    QVERIFY(other.remap(square(), ring, {0, 1, -1, 2, 3}, {}));
    QCOMPARE(other.vertexIds().at(2).size(), 36);
}

void TestLotAnnotationEditState::remapReorderKeepsSides()
{
    LotAnnotationEditState s = fresh();
    QVERIFY(s.setPlacement(moved(T(s, 1, 3), QPointF(1, 1))));
    QVERIFY(s.setPlacement(moved(T(s, 0, 0), QPointF(2, 2))));
    const QList<Vertex> ring{square()[2], square()[3], square()[0], square()[1]};
    QVERIFY(s.remap(square(), ring, {2, 3, 0, 1}, {}));
    QCOMPARE(s.placements().size(), 2);
    QCOMPARE(*s.effectivePlacement(*s.target(1, 1), {})->position, QPointF(1, 1));
    QCOMPARE(*s.effectivePlacement(*s.target(0, 2), {})->position, QPointF(2, 2));
}

void TestLotAnnotationEditState::transformTranslationAndRotation()
{
    QList<Vertex> arcRing = square();
    arcRing[0].bulge = 0.3;
    LotAnnotationEditState s = fresh(arcRing);
    AnnotationManualPlacement absolute = moved(T(s, 0, 0), QPointF(1, 2));
    absolute.rotation = 370.0;
    QVERIFY(s.setPlacement(absolute));
    QVERIFY(s.setPlacement(moved(T(s, 0, 1), QPointF(1, 2), 0)));
    AnnotationManualPlacement arc;
    arc.target = T(s, 8, 2);
    arc.arcRadius = 3.0;
    QVERIFY(s.setPlacement(arc));
    AnnotationManualPlacement leader;
    leader.target = T(s, 1, 1);
    leader.directrix = AnnotationManualDirectrix{"P2", QPointF(5, 5), QPointF(6, 5), false};
    QVERIFY(s.setPlacement(leader));

    const QTransform t = QTransform::fromTranslate(100, -50);
    QList<Vertex> ring = arcRing;
    for (Vertex& v : ring) {
        v.pos.x += 100;
        v.pos.y -= 50;
    }
    QVERIFY(s.transform(arcRing, ring, t));
    QVERIFY(s.matches(kLot, ring));
    QCOMPARE(*s.effectivePlacement(T(s, 0, 0), {})->position, QPointF(101, -48));
    QCOMPARE(*s.effectivePlacement(T(s, 0, 0), {})->rotation, 10.0);
    QCOMPARE(*s.effectivePlacement(T(s, 0, 1), {})->position, QPointF(1, 2));
    QCOMPARE(*s.effectivePlacement(T(s, 8, 2), {})->arcRadius, 3.0);
    QCOMPARE(s.effectivePlacement(T(s, 1, 1), {})->directrix->text, QPointF(106, -45));

    // The identity changes nothing and keeps the token.
    const LotAnnotationEditState before = s;
    QVERIFY(s.transform(ring, ring, QTransform()));
    QVERIFY(s.sameRevision(before));
}

void TestLotAnnotationEditState::transformMirror()
{
    QList<Vertex> ring = square();
    ring[1].bulge = 0.2;
    LotAnnotationEditState s = fresh(ring);
    AnnotationManualPlacement p = moved(T(s, 0, 0), QPointF(1, 2));
    p.rotation = 30.0;
    QVERIFY(s.setPlacement(p));
    const QTransform mirror(1, 0, 0, -1, 0, 0);
    QList<Vertex> mirrored = ring;
    for (Vertex& v : mirrored)
        v.pos.y = -v.pos.y;
    // The bulges must come negated.
    LotAnnotationEditState refused = s;
    QVERIFY(!refused.transform(ring, mirrored, mirror));
    mirrored[1].bulge = -0.2;
    QVERIFY(s.transform(ring, mirrored, mirror));
    QCOMPARE(*s.effectivePlacement(T(s, 0, 0), {})->rotation, -30.0);
    QCOMPARE(*s.effectivePlacement(T(s, 0, 0), {})->position, QPointF(1, -2));
}

void TestLotAnnotationEditState::transformRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("nonUniformScaleWithArc") << "scaleArc";
    QTest::newRow("singular") << "singular";
    QTest::newRow("projective") << "projective";
    QTest::newRow("ringNotMapped") << "offRing";
    QTest::newRow("labelChanged") << "label";
    QTest::newRow("elevationChanged") << "elevation";
}

void TestLotAnnotationEditState::transformRefuses()
{
    QFETCH(QString, fault);
    QList<Vertex> ring = square();
    if (fault == "scaleArc")
        ring[0].bulge = 0.1;
    LotAnnotationEditState s = fresh(ring);
    QVERIFY(s.setPlacement(moved(T(s, 0, 0), QPointF(1, 2))));
    QTransform t = QTransform::fromTranslate(1, 1);
    if (fault == "scaleArc")
        t = QTransform::fromScale(2, 1);
    else if (fault == "singular")
        t = QTransform(0, 0, 0, 0, 1, 1);
    else if (fault == "projective")
        t = QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    QList<Vertex> next = ring;
    for (Vertex& v : next) {
        const QPointF q = t.map(QPointF(v.pos.x, v.pos.y));
        v.pos.x = q.x();
        v.pos.y = q.y();
    }
    if (fault == "offRing")
        next[3].pos.x += 1e-3;
    else if (fault == "label")
        next[2].id = "Q";
    else if (fault == "elevation")
        next[2].pos.z = 1;
    const LotAnnotationEditState before = s;
    QVERIFY(!s.transform(ring, next, t));
    QVERIFY(s.sameRevision(before));

    if (fault == "scaleArc") {
        // Without arcs the same scale is accepted and scales arc radii by sqrt(|det|).
        LotAnnotationEditState plain = fresh();
        AnnotationManualPlacement arc;
        arc.target = *plain.target(8, 1);
        arc.arcRadius = 2.0;
        QVERIFY(plain.setPlacement(arc));
        QList<Vertex> scaled = square();
        for (Vertex& v : scaled)
            v.pos.x *= 2;
        QVERIFY(plain.transform(square(), scaled, t));
        QCOMPARE(*plain.placements().at(0).arcRadius, 2.0 * std::sqrt(2.0));
    }
}

void TestLotAnnotationEditState::importDirectrices()
{
    LotAnnotationEditState s = fresh();
    AnnotationManualPlacement hidden;
    hidden.target = T(s, 1, 1);
    hidden.scope = {"perfil", ""};
    hidden.hidden = true;
    hidden.rotation = 15.0;
    QVERIFY(s.setPlacement(hidden));
    QHash<QString, DirectrixOverride> overrides;
    overrides.insert("P2", DirectrixOverride{"P2", QPointF(12, 5), QPointF(15, 5), true});
    overrides.insert("P4", DirectrixOverride{"P4", QPointF(-2, 5), QPointF(-5, 5), false});
    QVERIFY(s.importDirectrices(square(), overrides, {"perfil", ""}));
    QCOMPARE(s.placements().size(), 2);
    const auto side = s.effectivePlacement(T(s, 1, 1), {"perfil", ""});
    QVERIFY(!side->hidden);
    QVERIFY(!side->rotation);
    QCOMPARE(side->mode, 1);
    QCOMPARE(side->directrix->anchor, QStringLiteral("P2"));
    QCOMPARE(side->directrix->elbow, QPointF(12, 5));
    QVERIFY(!s.effectivePlacement(T(s, 1, 3), {"perfil", ""})->directrix->pinned);
    QVERIFY(s.importDirectrices(square(), {}, {}));
}

void TestLotAnnotationEditState::importDirectricesRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("sharedLabel") << "shared";
    QTest::newRow("unknownLabel") << "unknown";
    QTest::newRow("anchorNotKey") << "anchor";
}

void TestLotAnnotationEditState::importDirectricesRefuses()
{
    QFETCH(QString, fault);
    QList<Vertex> ring = square();
    if (fault == "shared")
        ring[3].id = "P2";
    LotAnnotationEditState s = fresh(ring);
    QHash<QString, DirectrixOverride> overrides;
    overrides.insert("P1", DirectrixOverride{"P1", QPointF(1, -2), QPointF(3, -2), true});
    const QString key = fault == "unknown" ? "P9" : "P2";
    overrides.insert(key, DirectrixOverride{fault == "anchor" ? "P3" : key, QPointF(12, 5),
                                            QPointF(15, 5), true});
    const LotAnnotationEditState before = s;
    QVERIFY(!s.importDirectrices(ring, overrides, {}));
    QVERIFY(s.sameRevision(before));
    QVERIFY(s.placements().isEmpty());
}

void TestLotAnnotationEditState::jsonSchemaAndRoundTrip()
{
    LotAnnotationEditState s = fresh();
    QVERIFY(s.setPlacement(moved(T(s, 0, 0), QPointF(1, 2))));
    AnnotationManualPlacement angle;
    angle.target = T(s, 8, 1);
    angle.hidden = true;
    angle.arcRadius = 2.5;
    QVERIFY(s.setPlacement(angle));
    QCOMPARE(s.toJson().value("schema").toInt(), 1);
    AnnotationManualPlacement leader;
    leader.target = T(s, 7, 0);
    leader.directrix = AnnotationManualDirectrix{"P1", QPointF(-3, -3), QPointF(0, 1), true};
    QVERIFY(s.setPlacement(leader));
    QVERIFY(s.setHidden(T(s, 0, 2), {"p", "v"}, true));
    const QJsonObject json = s.toJson();
    QCOMPARE(json.value("schema").toInt(), 2);
    QCOMPARE(json.value("placements").toArray().size(), 3);

    const auto back = LotAnnotationEditState::fromJson(json, kLot, square());
    QVERIFY(back);
    QVERIFY(!back->sameRevision(s));
    QCOMPARE(back->vertexIds(), s.vertexIds());
    QCOMPARE(back->placements().size(), 3);
    QVERIFY(editPlacementEqual(back->placements().at(1), leader));
    QCOMPARE(back->toJson(), json);
    // Kind 8 comes back only through the extended placements.
    LotAnnotationEditState withAngles = *back;
    QVERIFY(withAngles.importExtendedPlacements(s.extendedPlacementsJson()));
    QVERIFY(editPlacementEqual(withAngles.placements().last(), angle));
}

void TestLotAnnotationEditState::jsonRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("schema3") << "schema3";
    QTest::newRow("schemaHalf") << "schema1.5";
    QTest::newRow("schemaText") << "schemaText";
    QTest::newRow("extraStateKey") << "extraState";
    QTest::newRow("extraPlacementKey") << "extraPlacement";
    QTest::newRow("extraDirectrixKey") << "extraDirectrix";
    QTest::newRow("kindHalf") << "kind1.5";
    QTest::newRow("kindNegative") << "kind-1";
    QTest::newRow("kindEightInState") << "kind8";
    QTest::newRow("modeTwo") << "mode2";
    QTest::newRow("modeHalf") << "mode0.5";
    QTest::newRow("positionThree") << "pos3";
    QTest::newRow("positionText") << "posText";
    QTest::newRow("verticesShort") << "vertShort";
    QTest::newRow("verticesDuplicate") << "vertDup";
    QTest::newRow("verticesEmptyId") << "vertEmpty";
    QTest::newRow("geometryUppercase") << "upper";
    QTest::newRow("hiddenWithSchemaOne") << "hidden1";
    QTest::newRow("otherLot") << "lot";
    QTest::newRow("duplicatePlacement") << "dupPlacement";
}

void TestLotAnnotationEditState::jsonRefuses()
{
    QFETCH(QString, fault);
    LotAnnotationEditState s = fresh();
    QVERIFY(s.setPlacement(moved(T(s, 0, 0), QPointF(1, 2))));
    AnnotationManualPlacement leader;
    leader.target = T(s, 1, 0);
    leader.directrix = AnnotationManualDirectrix{"P1", QPointF(5, -3), QPointF(8, -3), true};
    QVERIFY(s.setPlacement(leader));
    QJsonObject json = s.toJson();
    QJsonArray placements = json.value("placements").toArray();
    QJsonObject p0 = placements.at(0).toObject();
    QJsonObject p1 = placements.at(1).toObject();
    QJsonArray vertices = json.value("vertices").toArray();
    QString lotId = kLot;
    if (fault == "schema3")
        json.insert("schema", 3);
    else if (fault == "schema1.5")
        json.insert("schema", 1.5);
    else if (fault == "schemaText")
        json.insert("schema", "1");
    else if (fault == "extraState")
        json.insert("extra", 1);
    else if (fault == "extraPlacement")
        p0.insert("note", "x");
    else if (fault == "extraDirectrix") {
        QJsonObject d = p1.value("directrix").toObject();
        d.insert("z", 0);
        p1.insert("directrix", d);
    } else if (fault == "kind1.5")
        p0.insert("kind", 1.5);
    else if (fault == "kind-1")
        p0.insert("kind", -1);
    else if (fault == "kind8")
        p0.insert("kind", 8);
    else if (fault == "mode2")
        p0.insert("mode", 2);
    else if (fault == "mode0.5")
        p0.insert("mode", 0.5);
    else if (fault == "pos3")
        p0.insert("position", QJsonArray{1, 2, 3});
    else if (fault == "posText")
        p0.insert("position", QJsonArray{1, "2"});
    else if (fault == "vertShort")
        vertices.removeLast();
    else if (fault == "vertDup")
        vertices[1] = vertices.at(0);
    else if (fault == "vertEmpty")
        vertices[1] = "";
    else if (fault == "upper")
        json.insert("geometry", json.value("geometry").toString().toUpper());
    else if (fault == "hidden1")
        p0.insert("hidden", false);
    else if (fault == "lot")
        lotId = "lot-2";
    else if (fault == "dupPlacement")
        p1 = p0;
    json.insert("placements", QJsonArray{p0, p1});
    json.insert("vertices", vertices);
    QVERIFY(!LotAnnotationEditState::fromJson(json, lotId, square()));
}

void TestLotAnnotationEditState::extendedPlacements()
{
    LotAnnotationEditState s = fresh();
    const QString id = s.vertexIds().at(1);
    const QJsonObject angle{{"kind", 8},        {"start", id},   {"end", ""},
                            {"profile", ""},    {"viewport", ""}, {"mode", 0},
                            {"arc_radius", 2.0}, {"hidden", true}};
    QJsonObject seven = angle;
    seven.insert("kind", 7);
    LotAnnotationEditState refused = s;
    QVERIFY(!refused.importExtendedPlacements({seven}));
    QVERIFY(refused.sameRevision(s));
    QVERIFY(s.importExtendedPlacements({angle}));
    QCOMPARE(s.placements().size(), 1);
    // The hidden flag of a vertex angle does not raise the state's schema.
    QCOMPARE(s.toJson().value("schema").toInt(), 1);
    const LotAnnotationEditState afterFirst = s;
    QVERIFY(!s.importExtendedPlacements({angle}));
    QVERIFY(s.sameRevision(afterFirst));
    QVERIFY(s.importExtendedPlacements({}));
}

QTEST_GUILESS_MAIN(TestLotAnnotationEditState)
#include "tst_lotannotationeditstate.moc"
