#include "model/format/formatconfig.h"
#include "model/layout/layoutentry.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Corva;

class TestFormatLayout : public QObject
{
    Q_OBJECT

private slots:
    void formatDefaults()
    {
        const FormatConfig f;
        QCOMPARE(f.decimales_distancia, 2);
        QCOMPARE(f.decimales_area, 2);
        QCOMPARE(f.decimales_hectarea, 4);
        QCOMPARE(f.decimales_coordenada, 4);
        QCOMPARE(f.decimales_angulo, 0);
        QCOMPARE(f.decimales_cota_curva, 2);
        QCOMPARE(f.orden_coordenadas, QStringLiteral("EN"));
        QCOMPARE(f.idioma_rumbo, QStringLiteral("es"));
        QVERIFY(!f.rumbo_en_cd);
        QCOMPARE(f.formato_hectarea, QStringLiteral("decimal"));
        QCOMPARE(f.area_units_mode, QStringLiteral("m2"));
        QCOMPARE(f.contour_output_mode, QStringLiteral("2d"));
    }

    void formatRoundTrip()
    {
        FormatConfig f;
        f.decimales_distancia = 3;
        f.decimales_angulo = 2;
        f.orden_coordenadas = QStringLiteral("NE");
        f.formato_hectarea = QStringLiteral("mixto");
        f.rumbo_en_cd = true;
        const QJsonObject json = formatConfigToJson(f);
        QCOMPARE(json.size(), 12);
        QCOMPARE(json.value("decimales_distancia").toInt(), 3);
        QCOMPARE(formatConfigFromJson(json), f);
    }

    void formatReaderKeepsDefaults_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("empty") << QJsonObject();
        QTest::newRow("wrongTypes") << QJsonObject{
            {"decimales_distancia", "tres"}, {"rumbo_en_cd", "si"}, {"orden_coordenadas", 5}};
        QTest::newRow("notWholeInts")
            << QJsonObject{{"decimales_area", 1e12}, {"decimales_hectarea", 2.5}};
    }
    void formatReaderKeepsDefaults()
    {
        QFETCH(QJsonObject, json);
        QCOMPARE(formatConfigFromJson(json), FormatConfig());
    }

    // Whole counts outside their range are brought into it rather than dropped.
    void formatReaderClampsCounts()
    {
        const FormatConfig f = formatConfigFromJson(QJsonObject{
            {"decimales_distancia", -1}, {"decimales_area", 1e9}, {"decimales_angulo", 3}});
        QCOMPARE(f.decimales_distancia, 0);
        QCOMPARE(f.decimales_area, 6);
        QCOMPARE(f.decimales_angulo, 2);
    }

    void layoutIds()
    {
        const LayoutEntry a;
        const LayoutEntry b;
        QVERIFY(a.layout_id != b.layout_id);
        const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                     "[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY(form.match(a.layout_id).hasMatch());
        QVERIFY(a.name.isEmpty() && a.data.isEmpty() && a.auto_role.isEmpty());
        LayoutEntry copy = a;
        QCOMPARE(copy.layout_id, a.layout_id);
    }
};

QTEST_GUILESS_MAIN(TestFormatLayout)
#include "tst_formatlayout.moc"
