#include "common/recordingedithost.h"
#include "mainwindow/handlers/callouthandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

SupportPointCallout placed()
{
    SupportPointCallout c;
    c.name = QStringLiteral("PA");
    c.point = Vec3{100, 200, 30};
    c.label_pos = Vec3{110, 210, 30};
    return c;
}

} // namespace

class TestCalloutHandlers : public QObject
{
    Q_OBJECT
private slots:
    void newCalloutNames_data();
    void newCalloutNames();
    void newCalloutDefaultsAndSelection();
    void cancelledDialogCreatesNothing();
    void lockedLayerCreatesNothing();
    void anchorMoveCarriesLabelElevation();
    void labelMoveAndLockedLayer();
};

void TestCalloutHandlers::newCalloutNames_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << 0 << "" << "PA-001";
    QTest::newRow("after41") << 41 << "PA" << "PA-042";
    QTest::newRow("ownName") << 3 << "PA-7" << "PA-7";
}

void TestCalloutHandlers::newCalloutNames()
{
    QFETCH(int, existing);
    QFETCH(QString, name);
    EditFixture f;
    f.project().support_point_callouts_data.resize(existing);
    SupportPointCalloutHandlers handlers(f.session, [](SupportPointCallout&, bool) { return true; });
    SupportPointCallout c = placed();
    c.name = name;
    QVERIFY(handlers.handleCalloutRequested(c));
    QTEST(f.project().support_point_callouts_data.last().name, "expected");
}

void TestCalloutHandlers::newCalloutDefaultsAndSelection()
{
    EditFixture f;
    bool offered = false;
    SupportPointCalloutHandlers handlers(f.session, [&](SupportPointCallout&, bool offer) {
        offered = offer;
        return true;
    });
    SupportPointCallout c = placed();
    c.id = QStringLiteral("KEEP");
    QVERIFY(handlers.handleCalloutRequested(c));
    QVERIFY(offered);
    const SupportPointCallout& made = f.project().support_point_callouts_data.last();
    QCOMPARE(made.id, QStringLiteral("KEEP"));
    QCOMPARE(made.text_height, 0.7);
    QVERIFY(std::abs(made.symbol_size - 1.015) < 1e-12);
    QCOMPARE(made.layer, QStringLiteral("Puntos de apoyo"));
    QCOMPARE(f.session.canvas.supportPointCallouts, QSet<int>{0});
    QCOMPARE(f.host.toolModes.last(), HandlerToolMode::Select);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Punto de apoyo PA-001 creado en E=100.000 N=200.000 Z=30.000"));
    QCOMPARE(f.undoCount(), 1);

    SupportPointCallout unnamed = placed();
    QVERIFY(handlers.handleCalloutRequested(unnamed));
    QVERIFY(f.project().support_point_callouts_data.last().id.startsWith(QStringLiteral("SP_")));
    QVERIFY(!f.project().support_point_callouts_data.last().id.contains(QLatin1Char('{')));
}

void TestCalloutHandlers::cancelledDialogCreatesNothing()
{
    EditFixture f;
    SupportPointCalloutHandlers handlers(f.session, [](SupportPointCallout&, bool) { return false; });
    QVERIFY(!handlers.handleCalloutRequested(placed()));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Punto de apoyo cancelado"));
    QCOMPARE(f.undoCount(), 0);
}

void TestCalloutHandlers::lockedLayerCreatesNothing()
{
    EditFixture f;
    f.project().addLayer(QStringLiteral("Puntos de apoyo"))->locked = true;
    SupportPointCalloutHandlers handlers(f.session, [](SupportPointCallout&, bool) { return true; });
    QVERIFY(!handlers.handleCalloutRequested(placed()));
    QVERIFY(f.project().support_point_callouts_data.isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

void TestCalloutHandlers::anchorMoveCarriesLabelElevation()
{
    EditFixture f;
    f.project().support_point_callouts_data.append(placed());
    SupportPointCalloutHandlers handlers(f.session, {});
    handlers.handleAnchorMoved(0, Vec3{100, 200, 30});
    QCOMPARE(f.undoCount(), 0);
    handlers.handleAnchorMoved(0, Vec3{101, 202, 35});
    const SupportPointCallout& c = f.project().support_point_callouts_data[0];
    QCOMPARE(c.point.z, 35.0);
    QCOMPARE(c.label_pos.z, 35.0);
    QCOMPARE(c.label_pos.x, 110.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Punto de apoyo reanclado en E=101.0000 N=202.0000 Z=35.000"));
}

void TestCalloutHandlers::labelMoveAndLockedLayer()
{
    EditFixture f;
    f.project().support_point_callouts_data.append(placed());
    SupportPointCalloutHandlers handlers(f.session, {});
    handlers.handleLabelMoved(0, Vec3{120, 220, 30});
    QCOMPARE(f.project().support_point_callouts_data[0].label_pos.x, 120.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Etiqueta del punto de apoyo movida a E=120.0000 N=220.0000"));
    f.project().addLayer(QStringLiteral("Puntos de apoyo"))->locked = true;
    handlers.handleLabelMoved(0, Vec3{1, 1, 1});
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("La capa Puntos de apoyo está bloqueada. No se movió la etiqueta."));
    QCOMPARE(f.undoCount(), 1);
}

QTEST_MAIN(TestCalloutHandlers)
#include "tst_callouthandlers.moc"
