#include "dxf/read/gisvectorreading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;

namespace {

// A stand-in helper: a shell script that answers as the test asks.
bool writeHelper(const QString& dir, const QByteArray& body)
{
    QFile f(dir + QStringLiteral("/Rastiva"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\n" + body);
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestGisVectorReading : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_input;
    QByteArray m_path;

private slots:
    void initTestCase()
    {
        m_input = m_dir.filePath("lotes.gpkg");
        QFile f(m_input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        m_path = qgetenv("PATH");
        qputenv("PATH", (m_dir.path() + ":/usr/bin:/bin").toUtf8());
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void helperAnswers_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("success despite exit code")
            << QByteArray("[ \"$1\" = read-vector ] || exit 3\n"
                          "echo '{\"ok\":true,\"features\":[1]}' > \"$3\"\n"
                          "echo '{\"ok\":true,\"featureCount\":1}'\nexit 2\n")
            << true << QString();
        QTest::newRow("extra output, stderr")
            << QByteArray("echo hola\necho '{\"ok\":true}'\necho ' falla gdal ' >&2\n") << false
            << QStringLiteral("falla gdal");
        QTest::newRow("no text at all") << QByteArray("exit 0\n") << false
                                        << QStringLiteral("Respuesta inválida de Rastiva leyendo GeoPackage.");
        QTest::newRow("reply error") << QByteArray("echo '{\"ok\":false,\"error\":\" capa rota \"}'\n")
                                     << false << QStringLiteral("capa rota");
        QTest::newRow("answer says no")
            << QByteArray("echo '{\"ok\":false}' > \"$3\"\necho '{\"ok\":true}'\n") << false
            << QStringLiteral("No se pudo leer el GeoPackage.");
        QTest::newRow("answer not json")
            << QByteArray("echo 'nada' > \"$3\"\necho '{\"ok\":true}'\n") << false
            << QString();
        QTest::newRow("crash") << QByteArray("kill -SEGV $$\n") << false
                               << QStringLiteral("Rastiva se detuvo inesperadamente leyendo el GeoPackage.");
    }
    void helperAnswers()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QVERIFY(writeHelper(m_dir.path(), script));
        QJsonObject answer{{"sin", "tocar"}};
        QString message;
        QCOMPARE(runRastivaReadVector(m_input, answer, message), ok);
        if (ok) {
            QVERIFY(message.isEmpty());
            QCOMPARE(answer.value("features").toArray().size(), 1);
        } else {
            QCOMPARE(answer.value("sin").toString(), QStringLiteral("tocar"));
            if (error.isEmpty())
                QVERIFY(message.startsWith(QStringLiteral("GeoPackage produjo JSON inválido: ")));
            else
                QCOMPARE(message, error);
        }
    }

    void refusesWhatIsNotALocalFile()
    {
        QVERIFY(writeHelper(m_dir.path(), "echo '{\"ok\":true}'\n"));
        QJsonObject answer;
        QString message;
        QVERIFY(!runRastivaReadVector("/vsicurl/http://example.com/a.gpkg", answer, message));
        QVERIFY(!runRastivaReadVector(m_dir.filePath("missing.gpkg"), answer, message));
        QVERIFY(message.startsWith(QStringLiteral("El GeoPackage no es un archivo local existente")));
    }

    void helperMissing()
    {
        QFile::remove(m_dir.filePath("Rastiva"));
        QJsonObject answer;
        QString message;
        QVERIFY(!runRastivaReadVector(m_input, answer, message));
        QCOMPARE(message, QStringLiteral("No se encontró Rastiva junto a Corvantis. Recompile el "
                                         "proyecto con GDAL habilitado."));
    }

    void conversions()
    {
        const auto crs = crsInfoFromGdalVectorJson(
            {{"hasPrj", true}, {"isUtm", true}, {"utmZone", 18}, {"utmHemisphere", "n"}});
        QVERIFY(crs.hasPrj && crs.isUtm && !crs.isGeographic);
        QCOMPARE(crs.utmZone, 18);
        QCOMPARE(crs.utmHemisphere, 'N');
        QCOMPARE(crsInfoFromGdalVectorJson({{"utmHemisphere", "North"}, {"utmZone", "18"}}).utmHemisphere, 'S');
        QCOMPARE(crsInfoFromGdalVectorJson({{"utmZone", "18"}}).utmZone, 0);
        QCOMPARE(stringListFromJsonArray({"a", 1, QJsonValue()}), (QStringList{"a", "", ""}));

        ShapefileAttributeStep step{{"NOMBRE"}, {{"Lote 1"}, {"Lote 2"}}, 2};
        DxfBridge::DxfPolygon g;
        step(g);
        QCOMPARE(g.attributeValues, QStringList{"Lote 2"});
        for (int record : {0, -1, 3}) {
            DxfBridge::DxfPolygon h;
            ShapefileAttributeStep{{"NOMBRE"}, {{"x"}, {"y"}}, record}(h);
            QVERIFY(h.attributeNames.isEmpty());
        }
        DxfBridge::DxfPolygon none;
        ShapefileAttributeStep{{}, {{"x"}}, 1}(none);
        QVERIFY(none.attributeNames.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGisVectorReading)
#include "tst_gisvectorreading.moc"
