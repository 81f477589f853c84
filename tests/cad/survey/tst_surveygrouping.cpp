#include "cad/kit/survey/surveygrouping.h"
#include "model/maps/preparedbaserendercache.h"
#include "model/project/project.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;
using namespace Corva::SurveyPointGrouping;

namespace {

SurveyPoint point(double x, double y, const QString& description, const QString& name = QStringLiteral("P"))
{
    SurveyPoint p;
    p.pos = Vec3{x, y, 0.0};
    p.descripcion = description;
    p.nombre = name;
    return p;
}

QList<QList<int>> groupIndices(const QList<SurveyPoint>& points)
{
    QList<QList<int>> out;
    for (const Group& g : group(itemsOf(points)))
        out.append(g.indices);
    return out;
}

} // namespace

class TstSurveyGrouping : public QObject
{
    Q_OBJECT

private slots:
    void nearPointsGroup();
    void distanceFromSeedNotCentre();
    void keysTrimmedAndFolded();
    void styleSeparates();
    void emptyDescriptionUsesName();
    void invisiblePointsStayAlone();
    void gridBucketMatchesScan();
    void absurdCoordinateIsolated_data();
    void absurdCoordinateIsolated();
    void isolatedPointDoesNotWidenSearch();
    void descriptionColours();
    void preparedGroupsCache();
    void inputSignature();
};

void TstSurveyGrouping::nearPointsGroup()
{
    const QList<SurveyPoint> pts{point(10, 10, "BM"), point(10.05, 10, "BM")};
    const QList<Item> items = itemsOf(pts);
    const QList<Group> groups = group(items);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0].indices, (QList<int>{0, 1}));
    QCOMPARE(groups[0].centre, QPointF(10.025, 10));
    const Roles r = rolesOf(items, groups);
    QCOMPARE(r.count, (QList<int>{2, 0}));
    QCOMPARE(r.anchor[0], QPointF(10.025, 10));
    QVERIFY(r.hasMultiPointGroups);
}

void TstSurveyGrouping::distanceFromSeedNotCentre()
{
    QCOMPARE(groupIndices({point(0, 0, "A"), point(0.08, 0, "A"), point(0.16, 0, "A")}),
             (QList<QList<int>>{{0, 1}, {2}}));
}

void TstSurveyGrouping::keysTrimmedAndFolded()
{
    QCOMPARE(groupIndices({point(0, 0, "bm"), point(0, 0, "BM ")}), (QList<QList<int>>{{0, 1}}));
}

void TstSurveyGrouping::styleSeparates()
{
    SurveyPoint a = point(0, 0, "BM");
    SurveyPoint b = point(0, 0, "BM");
    b.point_radius = 1.5;
    QCOMPARE(groupIndices({a, b}), (QList<QList<int>>{{0}, {1}}));
    b.point_radius = 0;
    b.extra.insert(QStringLiteral("color"), QStringLiteral("#ff0000"));
    QCOMPARE(groupIndices({a, b}), (QList<QList<int>>{{0}, {1}}));
    QVERIFY(itemsOf({b}).first().styleKey.contains(QLatin1String("#ff0000")));
}

void TstSurveyGrouping::emptyDescriptionUsesName()
{
    QCOMPARE(groupIndices({point(0, 0, "", "E1"), point(0.01, 0, " ", "E1")}), (QList<QList<int>>{{0, 1}}));
}

void TstSurveyGrouping::invisiblePointsStayAlone()
{
    QList<SurveyPoint> pts{point(0, 0, "A"), point(0, 0, "A")};
    pts[1].is_visible = false;
    const QList<Item> items = itemsOf(pts);
    const QList<Group> groups = group(items);
    QCOMPARE(groups.size(), 1);
    const Roles r = rolesOf(items, groups);
    QCOMPARE(r.count, (QList<int>{1, 1}));
    QCOMPARE(r.anchor[1], QPointF(0, 0));
    QVERIFY(!r.hasMultiPointGroups);
}

void TstSurveyGrouping::gridBucketMatchesScan()
{
    // 33 points of one key (bucket past 32: searched through its grid) against the same
    // points split into small buckets by alternating layers.
    QList<SurveyPoint> pts;
    for (int i = 0; i < 33; ++i)
        pts.append(point((i % 11) * 0.07, (i / 11) * 0.3, "A"));
    const QList<QList<int>> viaGrid = groupIndices(pts);
    // Reference: pairwise comparison in the order the grouping defines.
    QList<QList<int>> expected;
    QList<bool> used(pts.size(), false);
    for (int i = 0; i < pts.size(); ++i) {
        if (used[i])
            continue;
        QList<int> g{i};
        used[i] = true;
        for (int j = i + 1; j < pts.size(); ++j) {
            if (!used[j] && std::hypot(pts[j].pos.x - pts[i].pos.x, pts[j].pos.y - pts[i].pos.y) <= 0.1) {
                g.append(j);
                used[j] = true;
            }
        }
        expected.append(g);
    }
    QCOMPARE(viaGrid, expected);
}

void TstSurveyGrouping::absurdCoordinateIsolated_data()
{
    QTest::addColumn<double>("x");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("1e101") << 1e101;
    QTest::newRow("1e16") << 1e16;
}

void TstSurveyGrouping::absurdCoordinateIsolated()
{
    QFETCH(double, x);
    // The odd point sits between the others in the list; it is its own group and the others
    // still group as usual.
    const QList<SurveyPoint> pts{point(0, 0, "A"), point(x, 0, "A"), point(x, 0, "A"), point(0.05, 0, "A")};
    const QList<Group> groups = group(itemsOf(pts));
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].indices, (QList<int>{0, 3}));
    QCOMPARE(groups[1].indices, (QList<int>{1}));
    QCOMPARE(groups[2].indices, (QList<int>{2}));
}

void TstSurveyGrouping::isolatedPointDoesNotWidenSearch()
{
    // 200 points of one key, 0.15 apart, and one non-finite point: the candidates of a point are
    // still only its neighbours, not every later point.
    QList<QPointF> positions;
    for (int i = 0; i < 200; ++i)
        positions.append(QPointF(i * 0.15, 0));
    positions.insert(100, QPointF(std::numeric_limits<double>::quiet_NaN(), 0));
    const OrderedPointNeighborhood hood(positions, QList<std::uint64_t>(positions.size(), 7));
    QVERIFY(hood.isolated(100));
    for (int k : {0, 99, 101, 150}) {
        const QList<int> found = hood.after(k, positions[k], 0.1);
        QVERIFY(found.size() <= 3);
        for (int c : found) {
            QVERIFY(c > k && c != 100);
            QVERIFY(std::abs(positions[c].x() - positions[k].x()) < 0.5);
        }
    }
    QVERIFY(hood.after(100, positions[100], 0.1).isEmpty());
    QCOMPARE(hood.after(0, positions[0], 0.15), (QList<int>{1}));
    // Mismatched keys are dropped: every point shares key 0 and the search still works.
    const OrderedPointNeighborhood noKeys(positions, {});
    QCOMPARE(noKeys.after(0, positions[0], 0.15), (QList<int>{1}));
    // Small buckets answer their later members without a grid.
    const OrderedPointNeighborhood small({QPointF(0, 0), QPointF(50, 0), QPointF(1, 1)}, {1, 2, 1});
    QCOMPARE(small.after(0, QPointF(0, 0), 0.1), (QList<int>{2}));
}

void TstSurveyGrouping::descriptionColours()
{
    const QList<SurveyPoint> pts{point(0, 0, "bm"), point(0, 0, "PC"), point(0, 0, "BM"),
                                 point(0, 0, "r1"), point(0, 0, "", "")};
    const QHash<QString, QColor> c = surveyDescriptionColors(pts);
    QCOMPARE(c.size(), 3);
    QCOMPARE(c.value("bm"), QColor(220, 20, 60));
    QCOMPARE(c.value("pc"), QColor(0, 100, 255));
    QCOMPARE(c.value("r1"), QColor(34, 139, 34));
    QList<SurveyPoint> many;
    for (int i = 0; i < 11; ++i)
        many.append(point(0, 0, QStringLiteral("k%1").arg(i)));
    QCOMPARE(surveyDescriptionColors(many).value("k10"), QColor(220, 20, 60));
}

void TstSurveyGrouping::preparedGroupsCache()
{
    Project project;
    QList<SurveyPoint> pts{point(0, 0, "A"), point(0.01, 0, "A")};
    pts[0].uuid = QStringLiteral("u1");
    pts[0].extra.insert(QStringLiteral("Cota"), QStringLiteral("12"));
    const QByteArray sig("abc");
    const auto first = prepareSurveyGroups(pts, &project, sig);
    QCOMPARE(first->groups.size(), 1);
    QCOMPARE(prepareSurveyGroups(pts, &project, sig).get(), first.get());
    QCOMPARE(project.preparedGeometry()->survey_groups.get(), first.get());
    QCOMPARE(first->points.size(), 2);
    QVERIFY(first->points[0].uuid.isEmpty());
    QCOMPARE(first->points[0].extra.value("Cota"), QStringLiteral("12"));
    // A different signature replaces the record.
    const auto second = prepareSurveyGroups(pts, &project, QByteArray("abd"));
    QVERIFY(second.get() != first.get());
    QCOMPARE(project.preparedGeometry()->survey_groups.get(), second.get());
    // No signature, no project, or a signature too large: nothing is stored.
    QVERIFY(prepareSurveyGroups(pts, &project, QByteArray()).get() != second.get());
    QCOMPARE(project.preparedGeometry()->survey_groups.get(), second.get());
    QVERIFY(prepareSurveyGroups(pts, nullptr, sig)->signature.isEmpty());
    const QByteArray big(6000000, 'x');
    prepareSurveyGroups(pts, &project, big);
    QCOMPARE(project.preparedGeometry()->survey_groups.get(), second.get());
}

void TstSurveyGrouping::inputSignature()
{
    QVERIFY(CanvasSurveyPreparation::inputs(nullptr).isEmpty());
    QList<SurveyPoint> pts{point(0, 0, "A"), point(1, 1, "B")};
    const QByteArray sig = CanvasSurveyPreparation::inputs(&pts);
    QVERIFY(!sig.isEmpty());
    QCOMPARE(CanvasSurveyPreparation::inputs(&pts), sig);
    // What grouping reads changes the signature; what it does not read leaves it alone.
    QList<SurveyPoint> moved = pts;
    moved[1].pos.x = 1.0000001;
    QVERIFY(CanvasSurveyPreparation::inputs(&moved) != sig);
    QList<SurveyPoint> column = pts;
    column[0].extra.insert("Cota", "3");
    QVERIFY(CanvasSurveyPreparation::inputs(&column) != sig);
    QList<SurveyPoint> renamedId = pts;
    renamedId[0].uuid = QStringLiteral("other");
    QCOMPARE(CanvasSurveyPreparation::inputs(&renamedId), sig);
    // Past 8 MiB: no signature, so nothing is cached.
    QList<SurveyPoint> huge{point(0, 0, QString(5 * 1024 * 1024, QLatin1Char('x')))};
    QVERIFY(CanvasSurveyPreparation::inputs(&huge).isEmpty());
}

QTEST_GUILESS_MAIN(TstSurveyGrouping)
#include "tst_surveygrouping.moc"
