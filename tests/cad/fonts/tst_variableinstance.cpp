// Variable-font instances for DXF text: which instance a painted face shows, the tables the
// DXF writers read, and the answer cache (accepted and failed answers, byte budget, builds
// outside the lock).

#include "cad/fonts/sfnttables.h"
#include "cad/fonts/staticinstance.h"
#include "cad/fonts/variableinstance.h"
#include "common/fontbytes.h"

#include <QFontDatabase>
#include <QFutureWatcher>
#include <QSemaphore>
#include <QRawFont>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

using namespace FontBytes;

namespace {

QString dataFont()
{
    return QStringLiteral(CORVA_TEST_DATA_DIR "/fonts/CorvaPruebaVar.ttf");
}

} // namespace

class TestVariableInstance : public QObject
{
    Q_OBJECT
private slots:
    void init() { Corva::detail::clearVariableInstanceCache(); }
    void staticFaceGetsDefaultRecord();
    void defaultFaceIsInstancedAndVerified();
    void samePixelSizesShareOneRecord();
    void facesOfOtherWeightsGetRecordsOfTheirOwn();
    void faceTablesComeFromTheInstance();
    void unreadableFvarIsReported();
    void symbolFontIsSampledByGlyphId();
    void fontWithoutOutlinesCannotBeVerified();
    void cacheStaysWithinItsBudget();
    void concurrentCallersGetOneAnswer();
    void slowResolutionDoesNotBlockCachedAnswers();
};

void TestVariableInstance::staticFaceGetsDefaultRecord()
{
    QVERIFY(Corva::dxfVariableInstancingAvailable());
    const QRawFont face(QString::fromLatin1(dejavuDir()) + QStringLiteral("DejaVuSans.ttf"), 20);
    QVERIFY(face.isValid());
    const auto record = Corva::dxfVariableInstance(face);
    QVERIFY(record);
    QVERIFY(!record->variable);
    QVERIFY(!record->instanced);
    QCOMPARE(record, Corva::dxfVariableInstance(QRawFont()));
    QCOMPARE(Corva::dxfFaceTable(face, "head"), face.fontTable("head"));
    QCOMPARE(Corva::detail::variableInstanceCacheEntries(), 0);
}

void TestVariableInstance::defaultFaceIsInstancedAndVerified()
{
    const QRawFont face(dataFont(), 40, QFont::PreferNoHinting);
    QVERIFY(face.isValid());
    const auto record = Corva::dxfVariableInstance(face);
    QVERIFY(record->variable);
    QVERIFY2(record->instanced, qPrintable(record->error));
    QCOMPARE(record->instanceName, QStringLiteral("Thin"));
    QCOMPARE(record->family, QStringLiteral("Corva Prueba Var Thin CV"));
    QVERIFY(record->error.isEmpty());
    QVERIFY(record->tables.contains("glyf"));
    QVERIFY(!record->tables.contains("fvar"));
}

void TestVariableInstance::samePixelSizesShareOneRecord()
{
    const auto first = Corva::dxfVariableInstance(QRawFont(dataFont(), 40, QFont::PreferNoHinting));
    const auto second = Corva::dxfVariableInstance(QRawFont(dataFont(), 13, QFont::PreferNoHinting));
    QCOMPARE(first, second);
    QCOMPARE(Corva::detail::variableInstanceCacheEntries(), 1);
}

// Qt registers the default instance only and reports the weight asked for; each weight is a
// face of its own, verified against the outlines Qt paints for it.
void TestVariableInstance::facesOfOtherWeightsGetRecordsOfTheirOwn()
{
    const int id = QFontDatabase::addApplicationFont(dataFont());
    QVERIFY(id >= 0);
    QList<QSharedPointer<const Corva::DxfVariableInstance>> records;
    for (QFont::Weight weight : {QFont::Thin, QFont::Bold}) {
        QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
        font.setWeight(weight);
        font.setPixelSize(40);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QRawFont face = QRawFont::fromFont(font);
        QVERIFY(face.isValid());
        records.append(Corva::dxfVariableInstance(face));
        QVERIFY2(records.last()->instanced, qPrintable(records.last()->error));
    }
    QVERIFY(records.first() != records.last());
    QCOMPARE(Corva::detail::variableInstanceCacheEntries(), 2);
    QFontDatabase::removeApplicationFont(id);
}

void TestVariableInstance::faceTablesComeFromTheInstance()
{
    const QRawFont face(dataFont(), 40, QFont::PreferNoHinting);
    const QByteArray name = Corva::dxfFaceTable(face, "name");
    QCOMPARE(Corva::detail::nameRecord(name, 1), QStringLiteral("Corva Prueba Var Thin CV"));
    QVERIFY(Corva::dxfFaceTable(face, "fvar").isEmpty());
    QVERIFY(!Corva::dxfFaceTable(face, "glyf").isEmpty());
}

void TestVariableInstance::unreadableFvarIsReported()
{
    // The test font with an fvar table whose axis records are too short to read.
    Corva::detail::SfntTables tables = Corva::detail::parseSfnt(readFile(dataFont()));
    QByteArray fvar = tables.value("fvar");
    fvar[10] = 0;
    fvar[11] = 16; // axisSize 16
    tables.insert("fvar", fvar);
    QByteArray font;
    {
        QList<QPair<QByteArray, QByteArray>> list;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
            list.append({it.key(), it.value()});
        }
        font = sfnt(list);
    }
    const QRawFont face(font, 30, QFont::PreferNoHinting);
    QVERIFY(face.isValid());
    const auto record = Corva::dxfVariableInstance(face);
    QVERIFY(record->variable);
    QVERIFY(!record->instanced);
    QCOMPARE(record->error,
             QStringLiteral("La tabla de variaciones de %1 no es legible.").arg(face.familyName()));
    QCOMPARE(Corva::dxfFaceTable(face, "fvar"), face.fontTable("fvar"));
}

void TestVariableInstance::symbolFontIsSampledByGlyphId()
{
    const QRawFont face(QStringLiteral(CORVA_TEST_DATA_DIR "/fonts/CorvaPruebaSimbolos.ttf"), 40,
                        QFont::PreferNoHinting);
    QVERIFY(face.isValid());
    QVERIFY(face.glyphIndexesForString(QStringLiteral("A")).value(0) == 0);
    const auto record = Corva::dxfVariableInstance(face);
    QVERIFY2(record->instanced, qPrintable(record->error));
    QCOMPARE(record->instanceName, QStringLiteral("Thin"));
}

void TestVariableInstance::fontWithoutOutlinesCannotBeVerified()
{
    const QRawFont face(QStringLiteral(CORVA_TEST_DATA_DIR "/fonts/CorvaPruebaVacia.ttf"), 40,
                        QFont::PreferNoHinting);
    QVERIFY(face.isValid());
    const auto record = Corva::dxfVariableInstance(face);
    QVERIFY(record->variable);
    QVERIFY(!record->instanced);
    QCOMPARE(record->error, QStringLiteral("No se pudo identificar qué instancia de la fuente "
                                           "variable %1 pinta Designer.")
                                .arg(face.familyName()));
    QVERIFY(record->tables.isEmpty());
    // Failures are answered from the cache too.
    QCOMPARE(Corva::dxfVariableInstance(face), record);
}

// The test font under another family name: a face of its own for the cache.
static QByteArray renamedFont(const QString& family)
{
    Corva::detail::SfntTables tables = Corva::detail::parseSfnt(readFile(dataFont()));
    tables.insert("name", Corva::detail::renamedNameTable(tables.value("name"), family, false));
    QList<QPair<QByteArray, QByteArray>> list;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        list.append({it.key(), it.value()});
    }
    return sfnt(list);
}

// Every answer holds its instance's tables; with a budget of about one and a half answers the
// least recently used answers give way, and a record handed out stays valid after it left.
void TestVariableInstance::cacheStaysWithinItsBudget()
{
    const auto first = Corva::dxfVariableInstance(
        QRawFont(renamedFont(QStringLiteral("Prueba Uno")), 30, QFont::PreferNoHinting));
    QVERIFY(first->instanced);
    const qint64 oneCost = Corva::detail::variableInstanceCacheBytes();
    QVERIFY(oneCost > 1000);
    const qint64 budget = oneCost + oneCost / 2;
    Corva::detail::setVariableInstanceCacheBudget(budget);
    for (const char* family : {"Prueba Dos", "Prueba Tres", "Prueba Cuatro"}) {
        const auto record = Corva::dxfVariableInstance(
            QRawFont(renamedFont(QLatin1String(family)), 30, QFont::PreferNoHinting));
        QVERIFY(record->instanced);
        QVERIFY(Corva::detail::variableInstanceCacheBytes() <= budget);
    }
    QCOMPARE(Corva::detail::variableInstanceCacheEntries(), 1);
    // The renamed table calls the default instance (name ID 2) "Regular".
    QCOMPARE(first->family, QStringLiteral("Prueba Uno CV"));
    Corva::detail::setVariableInstanceCacheBudget(64ll * 1024 * 1024);
}

void TestVariableInstance::concurrentCallersGetOneAnswer()
{
    const QByteArray bytes = readFile(dataFont());
    QList<QFuture<QSharedPointer<const Corva::DxfVariableInstance>>> futures;
    for (int i = 0; i < 4; ++i) {
        futures.append(QtConcurrent::run([bytes] {
            return Corva::dxfVariableInstance(QRawFont(bytes, 24, QFont::PreferNoHinting));
        }));
    }
    QSharedPointer<const Corva::DxfVariableInstance> first;
    for (auto& future : futures) {
        const auto record = future.result();
        QVERIFY(record->instanced);
        if (!first) {
            first = record;
        }
        QCOMPARE(record, first);
    }
    QCOMPARE(Corva::detail::variableInstanceCacheEntries(), 1);
}

// A resolution in progress holds no lock: another thread's cached answer comes back while it
// runs.
void TestVariableInstance::slowResolutionDoesNotBlockCachedAnswers()
{
    const QByteArray cachedFont = renamedFont(QStringLiteral("Prueba Lista"));
    const auto cached =
        Corva::dxfVariableInstance(QRawFont(cachedFont, 30, QFont::PreferNoHinting));
    QVERIFY(cached->instanced);

    QSemaphore entered;
    QSemaphore release;
    Corva::detail::setVariableInstanceResolveHook([&] {
        entered.release();
        release.acquire();
    });
    const QByteArray slowFont = renamedFont(QStringLiteral("Prueba Lenta"));
    QFuture<bool> slow = QtConcurrent::run([slowFont] {
        return Corva::dxfVariableInstance(QRawFont(slowFont, 30, QFont::PreferNoHinting))->instanced;
    });
    QVERIFY(entered.tryAcquire(1, 10000));
    Corva::detail::setVariableInstanceResolveHook({});
    QFuture<QSharedPointer<const Corva::DxfVariableInstance>> quick =
        QtConcurrent::run([cachedFont] {
            return Corva::dxfVariableInstance(QRawFont(cachedFont, 30, QFont::PreferNoHinting));
        });
    QFutureWatcher<QSharedPointer<const Corva::DxfVariableInstance>> watcher;
    watcher.setFuture(quick);
    const bool answered = QTest::qWaitFor([&] { return quick.isFinished(); }, 5000);
    release.release();
    QVERIFY(answered);
    QCOMPARE(quick.result(), cached);
    QVERIFY(slow.result());
}

QTEST_MAIN(TestVariableInstance)
#include "tst_variableinstance.moc"
