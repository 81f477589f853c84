#include "dxf/dwg/dwgbasegeometryimporter.h"
#include "dxf/dwg/dwgdxfparser.h"
#include "dxf/dwg/dwgreader.h"
#include "dxf/read/dxfdocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;

namespace {

const QString kSamples = QStringLiteral("/work/shared/testdata/cad/");

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

const QByteArray kDxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nCOTAS\n62\n5\n70\n1\n0\nENDTAB\n"
                        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                        "0\nLINE\n5\n2A\n8\nCOTAS\n10\n0\n20\n0\n30\n0\n11\n10\n21\n5\n31\n0\n"
                        "0\nLINE\n8\nCOTAS\n67\n1\n10\n0\n20\n0\n11\n3\n21\n3\n"
                        "0\nLWPOLYLINE\n5\n1F\n8\nLOTES\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
                        "0\nENDSEC\n0\nEOF\n";

} // namespace

class TestDwgFrontEnd : public QObject
{
    Q_OBJECT

private slots:
    void missingFileCannotBeOpened()
    {
        const DxfBridge::ReadResult r = DwgReader::readDwg(QStringLiteral("/nonexistent/plano.dwg"));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("No se pudo abrir el archivo DWG")), qPrintable(r.error));
        QVERIFY(!r.error.contains(QStringLiteral("Versión")));
        const DwgReader::BaseGeometrySummary s = DwgReader::scanForBaseGeometry(QStringLiteral("/nonexistent/x.dwg"));
        QVERIFY(!s.ok);
        QVERIFY(s.error.startsWith(QStringLiteral("No se pudo abrir el archivo DWG")));
    }

    void unsupportedVersions_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("message");
        QTest::newRow("R12") << QByteArray("AC1009") << QStringLiteral("Versión DWG no soportada: AC1009");
        QTest::newRow("between") << QByteArray("AC1016") << QStringLiteral("Versión DWG no soportada: AC1016");
        QTest::newRow("dxf text") << QByteArray("  0\nSE") << QStringLiteral("Versión DWG no soportada:   0\nSE");
        QTest::newRow("short") << QByteArray("AC") << QStringLiteral("Versión DWG no soportada: AC");
    }
    void unsupportedVersions()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("viejo.dwg"), head + QByteArray(200, '\0'));
        const DxfBridge::ReadResult r = DwgReader::readDwg(path);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
    }

    void laterVersionsGoToThePageParser()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("futuro.dwg"), QByteArray("AC1040") + QByteArray(300, '\0'));
        const DxfBridge::ReadResult r = DwgReader::readDwg(path);
        QVERIFY2(r.ok, qPrintable(r.error)); // nothing decodable, but not a failure
        QVERIFY(r.openGeometries.isEmpty());
    }

    void dxfExtensionUsesTheTextParser()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("plano.DXF"), kDxf);
        const DxfBridge::ReadResult r = DwgReader::readDwgForBaseGeometry(path, {true, true, true, false});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.openGeometries.size(), 1); // the paper-space line is left out
        QCOMPARE(r.openGeometries[0].handle, QStringLiteral("2a"));
        QCOMPARE(r.openGeometries[0].colorAci, -5); // ByLayer from a frozen layer of colour 5
        QCOMPARE(r.polygonsByLayer.value(QStringLiteral("LOTES")).size(), 1);
        QVERIFY(r.layers.value(QStringLiteral("COTAS")).frozen);
    }

    void baseGeometryImporterKeepsWhatWasAskedFor_data()
    {
        QTest::addColumn<bool>("geometry");
        QTest::addColumn<bool>("texts");
        QTest::addColumn<bool>("hatches");
        QTest::newRow("all") << true << true << true;
        QTest::newRow("no hatches") << true << true << false;
        QTest::newRow("hatches only") << false << false << true;
        QTest::newRow("nothing") << false << false << false;
    }
    void baseGeometryImporterKeepsWhatWasAskedFor()
    {
        QFETCH(bool, geometry);
        QFETCH(bool, texts);
        QFETCH(bool, hatches);
        const DxfBridge::ReadResult r = DwgBaseGeometryImporter::read(kSamples + QStringLiteral("sample_AC1018.dwg"),
                                                                      {geometry, texts, hatches});
        QVERIFY2(r.ok, qPrintable(r.error));
        int hatchCount = 0, otherCount = 0;
        for (const DxfBridge::DxfPolygon& p : r.orderedGeometries(true, true))
            (p.entityType == QLatin1String("HATCH") ? hatchCount : otherCount)++;
        QCOMPARE(hatchCount > 0, hatches);
        QCOMPARE(otherCount > 0, geometry);
        QCOMPARE(!r.texts.isEmpty(), texts);
        for (auto it = r.polygonsByLayer.cbegin(); it != r.polygonsByLayer.cend(); ++it)
            QVERIFY(!it.value().isEmpty());
    }

    void summaryOfAMissingFile()
    {
        const DwgBaseGeometryImporter::Summary s = DwgBaseGeometryImporter::scanSummary(QStringLiteral("/no/hay.dwg"));
        QVERIFY(!s.ok);
        QCOMPARE(s.error, QStringLiteral("No existe el archivo: /no/hay.dwg"));
    }

    void cancelEndsTheRead()
    {
        std::atomic<bool> cancel{true};
        const DxfBridge::ReadResult r = DwgReader::readDwg(kSamples + QStringLiteral("sample_AC1018.dwg"), &cancel);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Lectura cancelada."));
        QTemporaryDir dir;
        const QString dxf = writeFile(dir, QStringLiteral("plano.dxf"), kDxf);
        const DxfBridge::ReadResult d = DwgReader::readDwg(dxf, &cancel);
        QVERIFY(!d.ok);
        QCOMPARE(d.error, QStringLiteral("Lectura cancelada."));
    }

    void threadReadControlCancelsAndReportsProgress()
    {
        NativeDxfReader::ReadControl control;
        {
            NativeDxfReader::ReadScope scope(&control);
            const DxfBridge::ReadResult r = DwgReader::readDwg(kSamples + QStringLiteral("sample_AC1015.dwg"));
            QVERIFY(r.ok);
            QVERIFY(control.progress.load() > 0);
            control.cancelled = true;
            const DxfBridge::ReadResult c = DwgReader::readDwg(kSamples + QStringLiteral("sample_AC1015.dwg"));
            QVERIFY(!c.ok);
        }
    }

    void truncatedCopiesReadWithoutFailing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("2000") << QStringLiteral("sample_AC1015.dwg");
        QTest::newRow("2004") << QStringLiteral("sample_AC1018.dwg");
        QTest::newRow("2010") << QStringLiteral("sample_AC1024.dwg");
    }
    void truncatedCopiesReadWithoutFailing()
    {
        QFETCH(QString, file);
        QFile f(kSamples + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        const qsizetype n = all.size();
        for (qsizetype cut : {qsizetype(7), qsizetype(40), qsizetype(300), qsizetype(2000), n / 3, n / 2, n - 100}) {
            std::vector<uint8_t> bytes(all.begin(), all.begin() + cut);
            DwgCollectedEntities entities;
            DwgEntityCounts counts;
            QString error;
            QVERIFY(collectDwgEntitiesFromBytes(bytes, DwgReadOptions{}, entities, counts, &error));
        }
    }
};

QTEST_GUILESS_MAIN(TestDwgFrontEnd)
#include "tst_dwgfrontend.moc"
