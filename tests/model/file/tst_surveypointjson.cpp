#include "model/file/surveypointjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

using namespace Corva;

namespace {

QList<SurveyPoint> readAll(const QByteArray& json)
{
    QList<SurveyPoint> points;
    readSurveyPointList(QJsonDocument::fromJson(json).array(), points);
    return points;
}

SurveyPoint readOne(const QByteArray& object)
{
    return readAll("[" + object + "]").value(0);
}

bool isCanonicalUuid(const QString& s)
{
    return s.size() == 36 && s == s.toLower() && !QUuid::fromString(s).isNull();
}

} // namespace

class TestSurveyPointJson : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void defaultsNotWritten();
    void uuidWrittenCanonical();
    void identity_data();
    void identity();
    void layer_data();
    void layer();
    void colour_data();
    void colour();
    void geographic();
    void labelPlacement_data();
    void labelPlacement();
    void shape_data();
    void shape();
    void malformedElements();
};

void TestSurveyPointJson::roundTrip()
{
    SurveyPoint p;
    p.nombre = "BM-1";
    p.descripcion = "hito";
    p.pos = Vec3{500000.125, 8650000.5, 12.75};
    p.layer = "GNSS";
    p.is_visible = false;
    p.has_geographic = true;
    p.lat = -12.5;
    p.lon = -77.25;
    p.geoLatHeader = "Lat";
    p.color_r = 255;
    p.color_g = 128;
    p.color_b = 0;
    p.point_shape = "circulo";
    p.point_radius = 0.5;
    p.label_text_height = 1.2;
    p.label_color_r = 0;
    p.label_color_g = 0;
    p.label_color_b = 255;
    p.label_slot = 3;
    p.label_group_slot = 7;
    p.has_label_offset = true;
    p.label_offset = QPointF(1.5, -2.5);
    p.extra.insert("gnss_point_kind", "rtk");
    p.origin_type = "gnss";
    p.session_id = "s1";
    const QByteArray bytes = QJsonDocument(surveyPointListToJson({p})).toJson();
    const SurveyPoint b = readAll(bytes).value(0);
    QCOMPARE(b.uuid, p.uuid);
    QCOMPARE(b.nombre, p.nombre);
    QCOMPARE(b.descripcion, p.descripcion);
    QCOMPARE(b.pos, p.pos);
    QCOMPARE(b.layer, p.layer);
    QCOMPARE(b.is_visible, false);
    QVERIFY(b.has_geographic);
    QCOMPARE(b.lat, -12.5);
    QCOMPARE(b.lon, -77.25);
    QCOMPARE(b.geoLatHeader, QStringLiteral("Lat"));
    QCOMPARE(b.geoLonHeader, QString());
    QCOMPARE((QList<int>{b.color_r, b.color_g, b.color_b}), (QList<int>{255, 128, 0}));
    QCOMPARE((QList<int>{b.label_color_r, b.label_color_g, b.label_color_b}),
             (QList<int>{0, 0, 255}));
    QCOMPARE(b.point_shape, p.point_shape);
    QCOMPARE(b.point_radius, 0.5);
    QCOMPARE(b.label_text_height, 1.2);
    QCOMPARE(b.label_slot, 3);
    QCOMPARE(b.label_group_slot, 7);
    QVERIFY(b.has_label_offset);
    QCOMPARE(b.label_offset, p.label_offset);
    QCOMPARE(b.extra, p.extra);
    QCOMPARE(b.origin_type, p.origin_type);
    QCOMPARE(b.session_id, p.session_id);
    QCOMPARE(b.point_id, QString());
}

void TestSurveyPointJson::defaultsNotWritten()
{
    SurveyPoint p;
    const QJsonObject o = surveyPointToJson(p);
    for (const char* key :
         {"layer", "is_visible", "color_hex", "color_r", "point_shape", "point_radius",
          "label_text_height", "label_slot", "label_offset", "label_group_slot", "label_color_hex",
          "lat", "lon", "_origin", "extra", "geoLatHeader"})
        QVERIFY2(!o.contains(key), key);
    for (const char* key : {"uuid", "nombre", "descripcion", "pos"})
        QVERIFY2(o.contains(key), key);
}

void TestSurveyPointJson::uuidWrittenCanonical()
{
    SurveyPoint p;
    const QUuid u = QUuid::createUuid();
    p.uuid = "UUID:" + u.toString(QUuid::WithBraces).toUpper();
    QCOMPARE(surveyPointToJson(p).value("uuid").toString(),
             u.toString(QUuid::WithoutBraces).toLower());
    p.uuid = "not-a-uuid";
    QVERIFY(!surveyPointToJson(p).contains("uuid"));
}

void TestSurveyPointJson::identity_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // empty: a fresh random identity
    const QString u1 = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const QString u2 = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    QTest::newRow("uuidKept") << ("[{\"uuid\":\"" + u1.toUpper().toUtf8() + "\"}]") << 0 << u1;
    QTest::newRow("idFallback") << ("[{\"id\":\"{" + u2.toUtf8() + "}\"}]") << 0 << u2;
    QTest::newRow("neither") << QByteArray("[{}]") << 0 << QString();
    QTest::newRow("invalidUuid") << QByteArray(R"([{"uuid":"xyz"}])") << 0 << QString();
    QTest::newRow("duplicate") << ("[{\"uuid\":\"" + u1.toUtf8() +
                                   "\"},{\"uuid\":\"UUID:" + u1.toUtf8() + "\"}]")
                               << 1 << QString();
}

void TestSurveyPointJson::identity()
{
    QFETCH(QByteArray, json);
    QFETCH(int, index);
    QFETCH(QString, expected);
    const QList<SurveyPoint> points = readAll(json);
    const QString got = points.value(index).uuid;
    QVERIFY(isCanonicalUuid(got));
    if (!expected.isEmpty()) {
        QCOMPARE(got, expected);
    } else {
        for (int i = 0; i < points.size(); ++i) {
            if (i != index)
                QVERIFY(points[i].uuid != got);
        }
        QVERIFY(!json.contains(got.toUtf8()));
    }
}

void TestSurveyPointJson::layer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("defaultLayer") << "Puntos CSV" << false << "Puntos CSV";
    QTest::newRow("emptyLayer") << "" << false << "Puntos CSV";
    QTest::newRow("blankLayer") << "  " << false << "Puntos CSV";
    QTest::newRow("ownLayer") << " Relleno " << true << " Relleno ";
}

void TestSurveyPointJson::layer()
{
    QFETCH(QString, stored);
    QFETCH(bool, written);
    QFETCH(QString, readBack);
    SurveyPoint p;
    p.layer = stored;
    const QJsonObject o = surveyPointToJson(p);
    QCOMPARE(o.contains("layer"), written);
    QSet<QString> used;
    QCOMPARE(surveyPointFromJson(o, used).layer, readBack);
    // An empty string in the file is kept empty: no repair beyond the default.
    QCOMPARE(readOne(R"({"layer":""})").layer, QString());
}

void TestSurveyPointJson::colour_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("hex") << QByteArray(R"({"color_hex":"#FF8000"})") << QList<int>{255, 128, 0};
    QTest::newRow("svgName") << QByteArray(R"({"color_hex":" red "})") << QList<int>{255, 0, 0};
    QTest::newRow("badHexIgnoresComponents")
        << QByteArray(R"({"color_hex":"nocolour","color_r":1,"color_g":2,"color_b":3})")
        << QList<int>{-1, -1, -1};
    QTest::newRow("componentsClamped")
        << QByteArray(R"({"color_r":300,"color_g":20,"color_b":20})") << QList<int>{255, 20, 20};
    QTest::newRow("negativeComponent")
        << QByteArray(R"({"color_r":10,"color_g":-1,"color_b":10})") << QList<int>{-1, -1, -1};
    QTest::newRow("blankHexUsesComponents")
        << QByteArray(R"({"color_hex":" ","color_r":1,"color_g":2,"color_b":3})")
        << QList<int>{1, 2, 3};
    QTest::newRow("fractionComponent")
        << QByteArray(R"({"color_r":1.5,"color_g":2,"color_b":3})") << QList<int>{-1, -1, -1};
}

void TestSurveyPointJson::colour()
{
    QFETCH(QByteArray, object);
    QFETCH(QList<int>, expected);
    const SurveyPoint p = readOne(object);
    QCOMPARE((QList<int>{p.color_r, p.color_g, p.color_b}), expected);
    // The label colour follows the same rules under its own keys.
    QByteArray labelObject = object;
    labelObject.replace("\"color_", "\"label_color_");
    const SurveyPoint q = readOne(labelObject);
    QCOMPARE((QList<int>{q.label_color_r, q.label_color_g, q.label_color_b}), expected);
}

void TestSurveyPointJson::geographic()
{
    const SurveyPoint latOnly = readOne(R"({"lat":-12,"geoLatHeader":"LAT"})");
    QVERIFY(!latOnly.has_geographic);
    QCOMPARE(latOnly.geoLatHeader, QString());
    const SurveyPoint both = readOne(R"({"lat":"x","lon":-77,"geoLonHeader":"LON"})");
    QVERIFY(both.has_geographic);
    QCOMPARE(both.lat, 0.0);
    QCOMPARE(both.lon, -77.0);
    QCOMPARE(both.geoLonHeader, QStringLiteral("LON"));
}

void TestSurveyPointJson::labelPlacement_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("groupSlot");
    QTest::addColumn<bool>("hasOffset");
    QTest::newRow("slotNine") << QByteArray(R"({"label_slot":9})") << -1 << -1 << false;
    QTest::newRow("slotSeven") << QByteArray(R"({"label_slot":7,"label_group_slot":0})") << 7 << 0
                               << false;
    QTest::newRow("offsetWithText")
        << QByteArray(R"({"label_offset":[1,"x"]})") << -1 << -1 << false;
    QTest::newRow("offsetThree") << QByteArray(R"({"label_offset":[1,2,3]})") << -1 << -1 << false;
    QTest::newRow("offsetTwo") << QByteArray(R"({"label_offset":[1,2]})") << -1 << -1 << true;
}

void TestSurveyPointJson::labelPlacement()
{
    QFETCH(QByteArray, object);
    QFETCH(int, slot);
    QFETCH(int, groupSlot);
    QFETCH(bool, hasOffset);
    const SurveyPoint p = readOne(object);
    QCOMPARE(p.label_slot, slot);
    QCOMPARE(p.label_group_slot, groupSlot);
    QCOMPARE(p.has_label_offset, hasOffset);
}

void TestSurveyPointJson::shape_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capital") << "Circulo"
                             << "circulo";
    QTest::newRow("unknown") << "hexagono_raro"
                             << "x";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestSurveyPointJson::shape()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QSet<QString> used;
    QCOMPARE(surveyPointFromJson(QJsonObject{{"point_shape", stored}}, used).point_shape, expected);
}

void TestSurveyPointJson::malformedElements()
{
    const QList<SurveyPoint> points =
        readAll(R"([3, "x", {"pos":[1]}, {"pos":"a","extra":{"k":5,"j":"v"},"_origin":"gnss"}])");
    QCOMPARE(points.size(), 4);
    QCOMPARE(points[0].layer, QStringLiteral("Puntos CSV"));
    QVERIFY(points[0].is_visible);
    QCOMPARE(points[2].pos, Vec3{});
    QCOMPARE(points[3].extra.value("k"), QString());
    QCOMPARE(points[3].extra.value("j"), QStringLiteral("v"));
    QCOMPARE(points[3].origin_type, QString());
    QSet<QString> uuids;
    for (const SurveyPoint& p : points)
        uuids.insert(p.uuid);
    QCOMPARE(uuids.size(), 4);
}

QTEST_GUILESS_MAIN(TestSurveyPointJson)
#include "tst_surveypointjson.moc"
