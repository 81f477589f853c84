#include "model/project/gnsssession.h"
#include "model/project/lotizacionsession.h"
#include "model/lot/lotlabelfonts.h"
#include "model/lot/vertexsequence.h"

#include <QtTest>

using namespace Corva;

class TestHeldSessions : public QObject
{
    Q_OBJECT

private slots:
    void lotizacionEmptiness_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << QJsonObject() << true;
        QTest::newRow("onlyOtherKeys") << QJsonObject{{"params", QJsonObject{{"w", 8}}}} << true;
        QTest::newRow("roadAxis") << QJsonObject{{"road_axes",
                                                  QJsonArray{QJsonObject{{"id", "e1"}}}}}
                                  << false;
        // A damaged entry still counts: it reads as a record of defaults.
        QTest::newRow("remainders") << QJsonObject{{"remainders", QJsonArray{1}}} << false;
    }
    void lotizacionEmptiness()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, empty);
        QCOMPARE(LotizacionSession::fromJson(json).isEmpty(), empty);
    }

    void gnssRoundTrip()
    {
        const QJsonObject json{{"id", "s1"}, {"name", "Base"}, {"epochs", 120}};
        const GnssSession s = GnssSession::fromJson(json);
        QCOMPARE(s.id, QStringLiteral("s1"));
        QCOMPARE(s.name, QStringLiteral("Base"));
        QCOMPARE(s.toJson(), json);
    }

    void labelFonts()
    {
        LotLabelFonts f;
        QVERIFY(f.isDefault());
        f = LotLabelFonts::fromJson(QJsonObject{{"vertex", "  DejaVu Sans "}});
        QVERIFY(!f.isDefault());
        QCOMPARE(f.vertex, QStringLiteral("DejaVu Sans"));
        QCOMPARE(LotLabelFonts::fromJson(f.toJson()), f);
    }

    void rotatedVertices_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<double>>("xs");
        QTest::newRow("fromTwo") << 2 << QList<double>{2, 3, 0, 1};
        QTest::newRow("outOfRange") << 7 << QList<double>{0, 1, 2, 3};
        QTest::newRow("negative") << -1 << QList<double>{0, 1, 2, 3};
    }
    void rotatedVertices()
    {
        QFETCH(int, start);
        QFETCH(QList<double>, xs);
        QList<Vertex> ring;
        for (int i = 0; i < 4; ++i) {
            Vertex v;
            v.pos = Vec3{double(i), 0, 0};
            v.bulge = i * 0.1;
            v.id = QStringLiteral("V%1").arg(i);
            ring.append(v);
        }
        const QList<Vertex> r = rotatedVerticesToStartIndex(ring, start);
        QCOMPARE(r.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.at(i).pos.x, xs.at(i));
            QCOMPARE(r.at(i).bulge, xs.at(i) * 0.1);
            QCOMPARE(r.at(i).id, QStringLiteral("P%1").arg(i + 1));
            QCOMPARE(r.at(i).qa_vertex_id, ring.at(int(xs.at(i))).qa_vertex_id);
        }
        QVERIFY(rotatedVerticesToStartIndex({}, 3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHeldSessions)
#include "tst_heldsessions.moc"
