#include "model/project/projectdatastore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class TstProjectDataStore : public QObject
{
    Q_OBJECT

private slots:
    void attachmentEmptiness_data();
    void attachmentEmptiness();
    void attachmentSourceType_data();
    void attachmentSourceType();
    void attachmentWrittenUntrimmed();
    void storeEmptiness_data();
    void storeEmptiness();
    void onlyEmptyAttachmentsWriteEmptyArray();
    void readerSkipsNonObjects();
    void roundTripKeepsOrder();
};

void TstProjectDataStore::attachmentEmptiness_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("empty");
    QTest::newRow("onlyId") << R"({"id":"a1"})" << true;
    QTest::newRow("onlyOtherSourceType") << R"({"source_type":"gnss"})" << true;
    QTest::newRow("blankTitle") << R"({"title":"   ","path":" "})" << true;
    QTest::newRow("title") << R"({"title":"Plano"})" << false;
    QTest::newRow("mediaType") << R"({"media_type":"pdf"})" << false;
    QTest::newRow("metadataKey") << R"({"metadata":{"k":1}})" << false;
    QTest::newRow("emptyMetadata") << R"({"metadata":{}})" << true;
}

void TstProjectDataStore::attachmentEmptiness()
{
    QFETCH(QString, json);
    QFETCH(bool, empty);
    QCOMPARE(ProjectDataAttachment::fromJson(object(json.toUtf8().constData())).isEmpty(), empty);
}

void TstProjectDataStore::attachmentSourceType_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("sourceType");
    QTest::newRow("missing") << R"({"title":"x"})"
                             << "manual";
    QTest::newRow("emptyStringStays") << R"({"source_type":""})"
                                      << "";
    QTest::newRow("number") << R"({"source_type":3})"
                            << "manual";
    QTest::newRow("given") << R"({"source_type":"gnss_import"})"
                           << "gnss_import";
}

void TstProjectDataStore::attachmentSourceType()
{
    QFETCH(QString, json);
    QFETCH(QString, sourceType);
    QCOMPARE(ProjectDataAttachment::fromJson(object(json.toUtf8().constData())).source_type,
             sourceType);
}

void TstProjectDataStore::attachmentWrittenUntrimmed()
{
    ProjectDataAttachment attachment;
    attachment.title = QStringLiteral(" Plano ");
    const QJsonObject json = attachment.toJson();
    QCOMPARE(json.value(QLatin1String("title")).toString(), QStringLiteral(" Plano "));
    QCOMPARE(json.value(QLatin1String("id")).toString(QStringLiteral("missing")), QString());
    QCOMPARE(json.value(QLatin1String("source_type")).toString(), QStringLiteral("manual"));
    QVERIFY(!json.contains(QLatin1String("metadata")));
}

void TstProjectDataStore::storeEmptiness_data()
{
    QTest::addColumn<QString>("templatePath");
    QTest::addColumn<bool>("withField");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("pathWritten");
    QTest::newRow("spacesOnlyPath") << "   " << false << true << false;
    QTest::newRow("pathWithSpaces") << " C:/x.docx " << false << false << true;
    QTest::newRow("oneField") << "" << true << false << false;
}

void TstProjectDataStore::storeEmptiness()
{
    QFETCH(QString, templatePath);
    QFETCH(bool, withField);
    QFETCH(bool, empty);
    QFETCH(bool, pathWritten);
    ProjectDataStore store;
    store.expediente_template_path = templatePath;
    if (withField) {
        store.general_fields.insert(QStringLiteral("distrito"), QStringLiteral("Miraflores"));
    }
    QCOMPARE(store.isEmpty(), empty);
    const QJsonObject json = store.toJson();
    QCOMPARE(json.contains(QLatin1String("expediente_template_path")), pathWritten);
    if (pathWritten) {
        QCOMPARE(json.value(QLatin1String("expediente_template_path")).toString(), templatePath);
    }
    QCOMPARE(json.contains(QLatin1String("general_fields")), withField);
    QVERIFY(!json.contains(QLatin1String("geodetic_support_points")));
    QVERIFY(!json.contains(QLatin1String("attachments")));
}

void TstProjectDataStore::onlyEmptyAttachmentsWriteEmptyArray()
{
    ProjectDataStore store;
    ProjectDataAttachment onlyId;
    onlyId.id = QStringLiteral("a1");
    store.attachments.append(onlyId);
    QVERIFY(!store.isEmpty());
    const QJsonObject json = store.toJson();
    QVERIFY(json.value(QLatin1String("attachments")).isArray());
    QVERIFY(json.value(QLatin1String("attachments")).toArray().isEmpty());
    QVERIFY(ProjectDataStore::fromJson(json).isEmpty());
}

void TstProjectDataStore::readerSkipsNonObjects()
{
    const ProjectDataStore store = ProjectDataStore::fromJson(object(
        R"({"general_fields":[1],"expediente_template_path":7,
            "geodetic_support_points":[1,"x",null,{"code":"BM1"},{"code":"BM2"}],
            "attachments":{"title":"not an array"}})"));
    QVERIFY(store.general_fields.isEmpty());
    QVERIFY(store.expediente_template_path.isEmpty());
    QCOMPARE(store.geodetic_support_points.size(), 2);
    QCOMPARE(store.geodetic_support_points.at(1).code, QStringLiteral("BM2"));
    QVERIFY(store.attachments.isEmpty());
}

void TstProjectDataStore::roundTripKeepsOrder()
{
    ProjectDataStore store;
    for (const char* code : {"C", "A", "B"}) {
        GeodeticSupportPointData point;
        point.code = QLatin1String(code);
        store.geodetic_support_points.append(point);
    }
    for (const char* title : {"z", "", "y"}) {
        ProjectDataAttachment attachment;
        attachment.title = QLatin1String(title);
        store.attachments.append(attachment);
    }
    const ProjectDataStore back = ProjectDataStore::fromJson(store.toJson());
    QCOMPARE(back.geodetic_support_points.size(), 3);
    QCOMPARE(back.geodetic_support_points.at(0).code, QStringLiteral("C"));
    QCOMPARE(back.geodetic_support_points.at(2).code, QStringLiteral("B"));
    QCOMPARE(back.attachments.size(), 2);
    QCOMPARE(back.attachments.at(0).title, QStringLiteral("z"));
    QCOMPARE(back.attachments.at(1).title, QStringLiteral("y"));
}

QTEST_APPLESS_MAIN(TstProjectDataStore)
#include "tst_projectdatastore.moc"
