#include "model/file/layoutviewportshift.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestLayoutViewportShift : public QObject
{
    Q_OBJECT

private slots:
    void carriers_data();
    void carriers();
    void nestedCarrierInsideOtherElement();
    void arraysKeepOrderAndInputUnchanged();
    void shiftFiniteNumber_data();
    void shiftFiniteNumber();
};

void TestLayoutViewportShift::carriers_data()
{
    QTest::addColumn<QJsonObject>("element");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("viewportLowerCase")
        << parse(R"({"type":"viewport","center_x":500})") << "center_x" << QJsonValue(510.0);
    QTest::newRow("viewportCombinado") << parse(R"({"type":" VIEWPORT_COMBINADO ","center_y":100})")
                                       << "center_y" << QJsonValue(80.0);
    QTest::newRow("otherTypeAutoCentreUnset")
        << parse(R"({"type":"TEXT","center_x":500})") << "center_x" << QJsonValue(500.0);
    QTest::newRow("otherTypeAutoCentreFalse")
        << parse(R"({"type":"TEXT","center_x":500,"auto_center":false})") << "center_x"
        << QJsonValue(510.0);
    QTest::newRow("otherTypeCustomCentre")
        << parse(R"({"type":"TEXT","center_y":5,"has_custom_center":true})") << "center_y"
        << QJsonValue(-15.0);
    QTest::newRow("customCentreAsTextIsNotTrue")
        << parse(R"({"center_x":5,"has_custom_center":"true"})") << "center_x" << QJsonValue(5.0);
    QTest::newRow("viewCentreAlone")
        << parse(R"({"view_center_x":1})") << "view_center_x" << QJsonValue(11.0);
    QTest::newRow("centreAsTextUntouched")
        << parse(R"({"type":"VIEWPORT","center_y":"7"})") << "center_y" << QJsonValue("7");
    QTest::newRow("missingKeyNotCreated")
        << parse(R"({"view_center_x":1})") << "view_center_y" << QJsonValue(QJsonValue::Undefined);
}

void TestLayoutViewportShift::carriers()
{
    QFETCH(QJsonObject, element);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    const QJsonObject out = layoutValueWithShiftedViewportWorldCenters(element, 10, -20).toObject();
    QCOMPARE(out.value(key), expected);
}

void TestLayoutViewportShift::nestedCarrierInsideOtherElement()
{
    const QJsonObject design = parse(
        R"({"pages":[{"elements":[{"type":"TABLE","props":{"view_center_x":3,"view_center_y":4}}]}]})");
    const QJsonObject out = layoutValueWithShiftedViewportWorldCenters(design, 1, 2).toObject();
    const QJsonObject props = out["pages"][0]["elements"][0]["props"].toObject();
    QCOMPARE(props.value("view_center_x").toDouble(), 4.0);
    QCOMPARE(props.value("view_center_y").toDouble(), 6.0);
}

void TestLayoutViewportShift::arraysKeepOrderAndInputUnchanged()
{
    const QJsonObject design = parse(
        R"({"pages":[{"elements":[{"type":"VIEWPORT","center_x":1},7,"x",{"type":"VIEWPORT","center_x":2}]},{"elements":[]}]})");
    const QJsonObject copy = design;
    const QJsonObject out = layoutValueWithShiftedViewportWorldCenters(design, 100, 0).toObject();
    QCOMPARE(design, copy);
    const QJsonArray pages = out.value("pages").toArray();
    QCOMPARE(pages.size(), 2);
    const QJsonArray elements = pages.at(0)["elements"].toArray();
    QCOMPARE(elements.size(), 4);
    QCOMPARE(elements.at(0)["center_x"].toDouble(), 101.0);
    QCOMPARE(elements.at(1).toInt(), 7);
    QCOMPARE(elements.at(2).toString(), QStringLiteral("x"));
    QCOMPARE(elements.at(3)["center_x"].toDouble(), 102.0);
}

void TestLayoutViewportShift::shiftFiniteNumber_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("number") << QJsonObject{{"k", 1.5}} << QJsonObject{{"k", 4.0}};
    QTest::newRow("text") << QJsonObject{{"k", "1"}} << QJsonObject{{"k", "1"}};
    QTest::newRow("missing") << QJsonObject{{"j", 1}} << QJsonObject{{"j", 1}};
    QTest::newRow("bool") << QJsonObject{{"k", true}} << QJsonObject{{"k", true}};
}

void TestLayoutViewportShift::shiftFiniteNumber()
{
    QFETCH(QJsonObject, object);
    QFETCH(QJsonObject, expected);
    shiftFiniteJsonNumber(&object, QStringLiteral("k"), 2.5);
    QCOMPARE(object, expected);
}

QTEST_GUILESS_MAIN(TestLayoutViewportShift)
#include "tst_layoutviewportshift.moc"
