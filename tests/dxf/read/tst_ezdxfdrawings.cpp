// Reads drawings that ezdxf writes in every DXF version and code page, and the sample
// drawings, and compares what the native reader finds with what ezdxf finds.
#include "dxf/read/nativedxfreader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScript = QStringLiteral(CORVA_TEST_DATA_DIR "/ezdxf_drawings.py");

bool runScript(const QStringList& args, QString* error)
{
    QProcess p;
    p.start(kPython, QStringList{QStringLiteral("-P"), kScript} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

const QStringList kImportedKinds{"LINE",   "CIRCLE",  "ARC",    "POINT",    "LWPOLYLINE",
                                 "POLYLINE", "ELLIPSE", "SPLINE", "TEXT",     "MTEXT",
                                 "HATCH",  "LEADER",  "VIEWPORT", "MULTILEADER"};

// "TYPE|layer|handle" of every model-space entity the reader imports (gradient fills are
// not imported).
QStringList ezdxfKeys(const QJsonObject& summary)
{
    QStringList keys;
    for (const QJsonValue& v : summary.value("entities").toArray()) {
        const QJsonObject e = v.toObject();
        if (kImportedKinds.contains(e.value("type").toString()) && !e.value("gradient").toBool())
            keys.append(e.value("type").toString() + '|' + e.value("layer").toString() + '|'
                        + e.value("handle").toString().toUpper());
    }
    keys.sort();
    return keys;
}

QStringList readerKeys(const ReadResult& r)
{
    QStringList keys;
    for (const auto& g : r.orderedGeometries(true, true))
        keys.append(g.entityType + '|' + g.layer + '|' + g.handle.toUpper());
    for (const auto& t : r.texts)
        keys.append(t.entityType + '|' + t.layer + '|' + t.handle.toUpper());
    keys.sort();
    return keys;
}

const DxfBridge::DxfPolygon* byHandle(const QList<DxfBridge::DxfPolygon>& all, const QString& h)
{
    for (const auto& g : all)
        if (g.handle.compare(h, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

} // namespace

class TestEzdxfDrawings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_names;

private slots:
    void initTestCase()
    {
        if (!QFile::exists(kPython))
            QSKIP("python3 is missing");
        QString error;
        QVERIFY2(runScript({m_dir.path()}, &error), qPrintable(error));
        const QJsonArray names =
            QJsonDocument::fromJson([&] {
                QFile f(m_dir.filePath("index.json"));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }()).array();
        for (const QJsonValue& v : names)
            m_names.append(v.toString());
        QVERIFY(m_names.size() >= 13);
    }

    void everyVersionAndCodePage_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"R12_ANSI_1252", "R12_ANSI_1251", "R12_ANSI_932", "R2000_ANSI_1252",
                              "R2000_ANSI_1251", "R2000_ANSI_932", "R2004_ANSI_1252",
                              "R2004_ANSI_1251", "R2004_ANSI_932", "R2007_ANSI_1252",
                              "R2010_ANSI_1252", "R2013_ANSI_1252", "R2018_ANSI_1252"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void everyVersionAndCodePage()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name + ".dxf");
        const QJsonObject ez = readJson(m_dir.filePath(name + ".json"));
        QVERIFY(!ez.isEmpty());

        ReadOptions noSanitize;
        noSanitize.sanitize = false;
        const ReadResult r = readDxf(path, noSanitize);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readerKeys(r), ezdxfKeys(ez));

        // The document path reads the same.
        const Document doc = readDocument(path);
        QVERIFY(doc.ok);
        QCOMPARE(readerKeys(readDxf(doc, noSanitize)), readerKeys(r));

        const QList<DxfBridge::DxfPolygon> all = r.orderedGeometries(true, true);
        for (const QJsonValue& v : ez.value("entities").toArray()) {
            const QJsonObject e = v.toObject();
            const QString type = e.value("type").toString();
            const QString handle = e.value("handle").toString();
            if (type == "LWPOLYLINE" || type == "POLYLINE") {
                const auto* g = byHandle(all, handle);
                QVERIFY(g);
                const QJsonArray pts = e.value("points").toArray();
                QCOMPARE(g->vertices.size(), pts.size());
                for (qsizetype i = 0; i < pts.size(); ++i) {
                    const QJsonArray p = pts.at(i).toArray();
                    QCOMPARE(g->vertices[i].pos.x, p.at(0).toDouble());
                    QCOMPARE(g->vertices[i].pos.y, p.at(1).toDouble());
                    QCOMPARE(g->vertices[i].bulge, p.at(2).toDouble());
                }
                QCOMPARE(g->closed, e.value("closed").toBool());
            } else if (type == "CIRCLE" || type == "ARC") {
                const auto* g = byHandle(all, handle);
                QVERIFY(g);
                QCOMPARE(g->radius, e.value("radius").toDouble());
                QCOMPARE(g->vertices.first().pos.x, e.value("center").toArray().at(0).toDouble());
            } else if (type == "TEXT" || type == "MTEXT") {
                bool found = false;
                for (const auto& t : r.texts)
                    if (t.handle.compare(handle, Qt::CaseInsensitive) == 0) {
                        QCOMPARE(t.text, e.value("text").toString());
                        found = true;
                    }
                QVERIFY(found);
            }
        }
        const QJsonObject layers = ez.value("layers").toObject();
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            QVERIFY2(r.layers.contains(it.key()), qPrintable(it.key()));
            const auto info = r.layers.value(it.key());
            const QJsonObject l = it.value().toObject();
            QCOMPARE(std::abs(info.color), l.value("color").toInt());
            QCOMPARE(info.frozen, l.value("frozen").toBool());
            QCOMPARE(info.off, l.value("off").toBool());
            QCOMPARE(info.color < 0, l.value("off").toBool() || l.value("frozen").toBool());
        }
    }

    void sampleDrawings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("R12") << QStringLiteral("sample_AC1009_ascii.dxf");
        QTest::newRow("2004") << QStringLiteral("sample_AC1018_ascii.dxf");
    }
    void sampleDrawings()
    {
        QFETCH(QString, file);
        const QString path = QStringLiteral("/work/shared/testdata/cad/") + file;
        if (!QFile::exists(path))
            QSKIP("sample drawings are not present");
        const QString json = m_dir.filePath(file + ".json");
        QString error;
        QVERIFY2(runScript({"--summary", path, json}, &error), qPrintable(error));
        ReadOptions noSanitize;
        noSanitize.sanitize = false;
        const ReadResult r = readDxf(path, noSanitize);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QStringList expected = ezdxfKeys(readJson(json));
        QVERIFY(expected.size() > 50);
        QCOMPARE(readerKeys(r), expected);
        const DxfSummary s = scanDxfSummary(path);
        QVERIFY(s.ok);
        QCOMPARE(s.geometryCount + s.textCount + s.hatchCount, qsizetype(expected.size()));
    }
};

QTEST_GUILESS_MAIN(TestEzdxfDrawings)
#include "tst_ezdxfdrawings.moc"
