#include "model/project/project.h"
#include "model/layers/semanticlayercatalog.h"

#include <QtTest>

using namespace Corva;

namespace {

Lot lotOn(const QString& layer)
{
    Lot lot;
    lot.nombre_capa = layer;
    return lot;
}

} // namespace

class TestSemanticLayers : public QObject
{
    Q_OBJECT

private slots:
    void catalogue()
    {
        const QStringList keys = semanticLayerKeys();
        QCOMPARE(keys.size(), 11);
        QCOMPARE(keys.first(), QStringLiteral("vertex_markers"));
        QCOMPARE(keys.at(7), QStringLiteral("area_labels"));
        QCOMPARE(keys.last(), QStringLiteral("centroid_text"));
        QCOMPARE(semanticLayerCatalogData().at(4).label, QString::fromUtf8("Ángulos internos"));
        QCOMPARE(semanticLayerCatalogData().at(10).token, QStringLiteral("centroide_etiqueta"));
    }

    void normalizedKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upperPadded") << "  AREA_LABELS "
                                     << "area_labels";
        QTest::newRow("token") << "area"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalizedKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizedSemanticLayerKey(text), expected);
    }

    void defaultHostSpellings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("zero") << "0";
        QTest::newRow("label") << "Sin capa";
        QTest::newRow("labelLower") << "sin capa";
        QTest::newRow("empty") << "";
    }
    void defaultHostSpellings()
    {
        QFETCH(QString, host);
        Project p;
        p.setSemanticLayerVisible(QStringLiteral("0"), QStringLiteral("vertex_labels"), false);
        QCOMPARE(p.capas_semanticas.size(), 1);
        QCOMPARE(p.capas_semanticas[0].host_layer, QStringLiteral("Sin capa"));
        const SemanticLayerState* s = p.semanticLayer(host, QStringLiteral("vertex_labels"));
        QVERIFY(s);
        QVERIFY(!s->visible);
        QCOMPARE(p.ensureSemanticLayer(host, QStringLiteral("VERTEX_LABELS")),
                 &p.capas_semanticas[0]);
    }

    void lookupByKey()
    {
        Project p;
        p.ensureSemanticLayer(QStringLiteral("Lotes"), QStringLiteral("area_labels"));
        QVERIFY(p.semanticLayer(QStringLiteral("lotes"), QStringLiteral(" AREA_LABELS ")));
        QVERIFY(!p.semanticLayer(QStringLiteral("Lotes"), QStringLiteral("area")));
    }

    void unknownKeyAddsNothing()
    {
        Project p;
        QVERIFY(!p.ensureSemanticLayer(QStringLiteral("Lotes"), QStringLiteral("area")));
        p.setSemanticLayerVisible(QStringLiteral("Lotes"), QStringLiteral("area"), false);
        p.setSemanticLayerLocked(QStringLiteral("Lotes"), QStringLiteral("bogus"), true);
        p.setSemanticLayerColor(QStringLiteral("Lotes"), QStringLiteral(""), Qt::red);
        QVERIFY(p.capas_semanticas.isEmpty());
        QVERIFY(!p.modified);
    }

    void visibilityMarksOnlyOnChange()
    {
        Project p;
        p.setSemanticLayerVisible(QStringLiteral("L"), QStringLiteral("owner_labels"), true);
        QCOMPARE(p.capas_semanticas.size(), 1); // ensured, kept
        QVERIFY(!p.modified);
        p.setSemanticLayerVisible(QStringLiteral("L"), QStringLiteral("owner_labels"), false);
        QVERIFY(p.modified);
        p.modified = false;
        p.setSemanticLayerVisible(QStringLiteral("L"), QStringLiteral("owner_labels"), false);
        QVERIFY(!p.modified);
        p.setSemanticLayerLocked(QStringLiteral("L"), QStringLiteral("owner_labels"), true);
        QVERIFY(p.modified);
        QVERIFY(p.semanticLayer(QStringLiteral("L"), QStringLiteral("owner_labels"))->locked);
    }

    void colourMarks()
    {
        Project p;
        p.setSemanticLayerColor(QStringLiteral("L"), QStringLiteral("area_labels"), Qt::red);
        QVERIFY(p.modified);
        QCOMPARE(p.runtime_state.kind_revisions[1], std::uint64_t(1)); // changed: all counters

        const auto before = p.runtime_state.kind_revisions;
        p.setSemanticLayerColor(QStringLiteral("L"), QStringLiteral("area_labels"), Qt::blue);
        QCOMPARE(p.runtime_state.kind_revisions[1], before[1]); // restyled only
        QCOMPARE(p.runtime_state.kind_revisions[2], before[2] + 1);

        const auto revision = p.runtime_state.revision;
        p.setSemanticLayerColor(QStringLiteral("L"), QStringLiteral("area_labels"), Qt::blue);
        QCOMPARE(p.runtime_state.revision, revision);
        QCOMPARE(p.semanticLayer(QStringLiteral("L"), QStringLiteral("area_labels"))->color,
                 QColor(Qt::blue));
    }

    void removeAndRenameHost()
    {
        Project p;
        p.ensureSemanticLayer(QStringLiteral("Lotes"), QStringLiteral("area_labels"));
        p.ensureSemanticLayer(QStringLiteral("Otra"), QStringLiteral("area_labels"));
        p.ensureSemanticLayer(QStringLiteral("LOTES"), QStringLiteral("owner_labels"));
        p.renameSemanticLayerHost(QStringLiteral("Lotes"), QStringLiteral("lotes"));
        QCOMPARE(p.capas_semanticas[0].host_layer, QStringLiteral("Lotes"));
        p.renameSemanticLayerHost(QStringLiteral("lotes"), QStringLiteral("Parcelas"));
        QCOMPARE(p.capas_semanticas[0].host_layer, QStringLiteral("Parcelas"));
        p.removeSemanticLayersForHost(QStringLiteral("PARCELAS"));
        QCOMPARE(p.capas_semanticas.size(), 1);
        QCOMPARE(p.capas_semanticas[0].host_layer, QStringLiteral("Otra"));
        QVERIFY(!p.modified);
    }

    void rebuildOrdersHostsAndKeys()
    {
        Project p;
        p.poligonos_data = {lotOn(QStringLiteral("Lotes")), lotOn(QStringLiteral("Manzanas")),
                            lotOn(QStringLiteral("lotes"))};
        p.ensureSemanticLayer(QStringLiteral("Vacia"), QStringLiteral("area_labels"));
        SemanticLayerState junk;
        junk.host_layer = QStringLiteral("Lotes");
        junk.key = QStringLiteral("bogus");
        p.capas_semanticas.append(junk);
        p.setSemanticLayerColor(QStringLiteral("lotes"), QStringLiteral("area_labels"), Qt::red);
        p.modified = false;

        p.rebuildSemanticLayerRegistry();
        QCOMPARE(p.capas_semanticas.size(), 22);
        for (int i = 0; i < 22; ++i) {
            const SemanticLayerState& s = p.capas_semanticas.at(i);
            // An existing entry keeps its own spelling of the host ("lotes" for area_labels).
            const QString host = i < 11 ? QStringLiteral("Lotes") : QStringLiteral("Manzanas");
            QCOMPARE(s.host_layer, (i == 7 ? QStringLiteral("lotes") : host));
            QCOMPARE(s.key, semanticLayerKeys().at(i % 11));
            QCOMPARE(s.draw_order, i % 11);
        }
        QCOMPARE(p.capas_semanticas.at(7).color, QColor(Qt::red));
        QVERIFY(!p.modified);
    }

    void rebuildDefaultVisibility_data()
    {
        QTest::addColumn<QList<bool>>("existing");
        QTest::addColumn<bool>("newKindVisible");
        QTest::newRow("allHidden") << QList<bool>{false, false} << false;
        QTest::newRow("oneVisible") << QList<bool>{false, true} << true;
        QTest::newRow("noEntries") << QList<bool>{} << true;
    }
    void rebuildDefaultVisibility()
    {
        QFETCH(QList<bool>, existing);
        QFETCH(bool, newKindVisible);
        Project p;
        p.poligonos_data = {lotOn(QStringLiteral("Lotes"))};
        const QStringList keys = semanticLayerKeys();
        for (int i = 0; i < existing.size(); ++i)
            p.setSemanticLayerVisible(QStringLiteral("Lotes"), keys.at(i), existing.at(i));
        p.rebuildSemanticLayerRegistry();
        QCOMPARE(p.capas_semanticas.size(), 11);
        QCOMPARE(p.capas_semanticas.last().visible, newKindVisible);
        for (int i = 0; i < existing.size(); ++i)
            QCOMPARE(p.capas_semanticas.at(i).visible, existing.at(i));
    }

    void rebuildDropsHostWithoutLots()
    {
        Project p;
        p.poligonos_data = {lotOn(QStringLiteral("A")), lotOn(QStringLiteral("B"))};
        p.rebuildSemanticLayerRegistry();
        QCOMPARE(p.capas_semanticas.size(), 22);
        p.poligonos_data[1].nombre_capa = QStringLiteral("A");
        p.rebuildSemanticLayerRegistry();
        QCOMPARE(p.capas_semanticas.size(), 11);
        QCOMPARE(p.collectSemanticHostLayerNames(), QStringList{QStringLiteral("A")});
    }

    void hostOfDefaultLayerLots()
    {
        Project p;
        p.poligonos_data = {lotOn(QString()), lotOn(QStringLiteral("0"))};
        QCOMPARE(p.collectSemanticHostLayerNames(), QStringList{QStringLiteral("Sin capa")});
    }
};

QTEST_GUILESS_MAIN(TestSemanticLayers)
#include "tst_semanticlayers.moc"
