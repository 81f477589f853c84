#include "cad/commandui/matchproperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QTest>

#include <limits>

using namespace Corva;
using namespace Corva::MatchProperties;

namespace {

const QString kAllWords = QStringLiteral("Color Capa Tlínea Escalatl Grosor Transparencia Texto Acota Sombreado Directriz");

LotCentralCallout::Plan planWithRows(const QList<LotCentralCallout::Row>& rows)
{
    LotCentralCallout::Plan plan;
    plan.rows = rows;
    plan.frame = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 5), QPointF(0, 5)};
    return plan;
}

LotCentralCallout::Row row(const QString& text, double y, double height = 1.0)
{
    LotCentralCallout::Row r;
    r.text = text;
    r.position = QPointF(5, y);
    r.height = height;
    return r;
}

} // namespace

class TestMatchProperties : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storedSettings();
    void texts();
    void appliedMessages_data();
    void appliedMessages();
    void angles_data();
    void angles();
    void pointAndPolylineSources();
    void calloutSource();
    void summaries();
    void dialogSavesOnlyWhenAccepted();
};

void TestMatchProperties::init()
{
    QSettings().clear();
}

void TestMatchProperties::storedSettings()
{
    Settings none = MatchPropertiesUi::loadSettings();
    QVERIFY(none.color && none.leader && none.linetypeScale);

    QSettings().setValue(QStringLiteral("match_properties/settings"), QByteArray("not json"));
    QVERIFY(MatchPropertiesUi::loadSettings().hatch);

    QSettings().setValue(QStringLiteral("match_properties/settings"), QByteArray(R"({"color": false, "layer": 3})"));
    const Settings read = MatchPropertiesUi::loadSettings();
    QVERIFY(!read.color);
    QVERIFY(read.layer);  // not a boolean: true
    QVERIFY(read.dimension);

    Settings some;
    some.text = false;
    some.linetypeScale = false;
    MatchPropertiesUi::saveSettings(some);
    const QByteArray stored = QSettings().value(QStringLiteral("match_properties/settings")).toByteArray();
    QVERIFY(!stored.contains('\n'));
    QVERIFY(stored.contains("\"linetype_scale\":false"));
    const Settings back = MatchPropertiesUi::loadSettings();
    QVERIFY(!back.text && !back.linetypeScale && back.color);
}

void TestMatchProperties::texts()
{
    QCOMPARE(activeSettingsText(Settings{}), QStringLiteral("Parámetros activos actuales: ") + kAllWords);
    const Settings off = Settings::fromJson(QJsonObject{{"color", false}, {"layer", false}, {"linetype", false},
                                                        {"linetype_scale", false}, {"lineweight", false},
                                                        {"transparency", false}, {"text", false}, {"dimension", false},
                                                        {"hatch", false}, {"leader", false}});
    QCOMPARE(activeSettingsText(off), QStringLiteral("Parámetros activos actuales: ninguno"));
    QCOMPARE(destinationStatus(off),
             QStringLiteral("Parámetros activos actuales: ninguno  \u00B7  IGUALARPROP  Designe objeto(s) de destino o [Parámetros]:"));
}

void TestMatchProperties::appliedMessages_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("locked");
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << 0 << 0 << 0 << "Los objetos designados ya tenían esas propiedades.";
    QTest::newRow("all three") << 1 << 2 << 3
                               << QStringLiteral("Propiedades igualadas en 1 objeto(s). 2 en capa bloqueada no se modificaron. "
                                                 "3 de sección vial no se modificaron.");
    QTest::newRow("negative") << -1 << 0 << 1
                              << QStringLiteral("Los objetos designados ya tenían esas propiedades. 1 de sección vial no se modificaron.");
}

void TestMatchProperties::appliedMessages()
{
    QFETCH(int, changed);
    QFETCH(int, locked);
    QFETCH(int, road);
    QFETCH(QString, message);
    QCOMPARE(appliedMessage(changed, locked, road), message);
}

void TestMatchProperties::angles_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("negative") << -90.0 << 270.0;
    QTest::newRow("almost a turn") << 359.9999999999 << 0.0;
    QTest::newRow("two turns") << 720.0 << 0.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("plain") << 45.0 << 45.0;
}

void TestMatchProperties::angles()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(normalizedAngle(in), out);
}

void TestMatchProperties::pointAndPolylineSources()
{
    LabelSource p = labelSourceFromPointLabel(1.5, QColor(10, 20, 30, 100), QStringLiteral("  "));
    QVERIFY(p.valid);
    QCOMPARE(p.fontFamily, QStringLiteral("Arial"));
    QCOMPARE(p.color, QColor(10, 20, 30));
    QVERIFY(!labelSourceFromPointLabel(0.0, QColor(), QString()).valid);
    QVERIFY(!labelSourceFromPointLabel(qInf(), QColor(), QString()).valid);
    QVERIFY(!labelSourceFromPointLabel(1.0, QColor(), QString()).color.isValid());

    // A label pointing left on the screen reads upright: 180° off its own direction.
    PolylineAnnotations::Label label;
    label.text = QStringLiteral("12.50");
    label.height = 2.0;
    label.aligned = true;
    label.direction = QPointF(-1, 0);
    const QPointF xAxis(3, 0);
    const QPointF yAxis(0, -3);
    LabelSource s = labelSourceFromPolylineLabel(label, QStringLiteral("DejaVu Sans"), Qt::red, xAxis, yAxis);
    QVERIFY(s.valid);
    QCOMPARE(s.rotation, 0.0);
    QCOMPARE(s.fontFamily, QStringLiteral("DejaVu Sans"));
    // Without its own direction the text is horizontal on the screen.
    label.aligned = false;
    s = labelSourceFromPolylineLabel(label, QString(), QColor(), xAxis, yAxis);
    QCOMPARE(s.rotation, 0.0);
    label.text = QStringLiteral("  ");
    QVERIFY(!labelSourceFromPolylineLabel(label, QString(), QColor(), xAxis, yAxis).valid);
}

void TestMatchProperties::calloutSource()
{
    // Two rows at the same distance: the earlier wins.
    LotCentralCallout::Row first = row(QStringLiteral("Lote 1"), 3.0, 1.2);
    first.color = QColor(250, 251, 252, 30);
    const LotCentralCallout::Plan plan = planWithRows({first, row(QStringLiteral("Área"), 1.0)});
    LabelSource s = labelSourceFromCalloutPlan(plan, QPointF(5, 2), QStringLiteral("Liberation Sans"));
    QVERIFY(s.valid);
    QCOMPARE(s.height, 1.2);
    QCOMPARE(s.fontFamily, QStringLiteral("Liberation Sans"));
    QCOMPARE(s.color, QColor(250, 251, 252));
    s = labelSourceFromCalloutPlan(plan, QPointF(5, 1.2), QString());
    QCOMPARE(s.height, 1.0);
    QCOMPARE(s.fontFamily, QStringLiteral("Arial"));

    LotCentralCallout::Plan broken = plan;
    broken.frame.removeLast();
    QVERIFY(!labelSourceFromCalloutPlan(broken, QPointF(5, 2), QString()).valid);
    QVERIFY(!labelSourceFromCalloutPlan(planWithRows({row(QStringLiteral(" "), 1.0)}), QPointF(5, 1), QString()).valid);
}

void TestMatchProperties::summaries()
{
    using MatchPropertiesUi::summaryFor;
    QVERIFY(summaryFor(ModelProperties{}).color.isNull());
    QVERIFY(summaryFor(ModelProperties{}).layer.isNull());

    ModelProperties p;
    p.valid = true;
    p.layer = QString("");
    p.hasColor = true;
    p.colorMode = 1;
    p.color = QColor(31, 138, 67);
    p.hasLineStyle = true;
    p.linetypeScale = 1.5;
    p.lineweight = 0.01;
    p.hasFill = true;
    p.fillEnabled = true;
    p.fillAlpha = 128;
    MatchPropertiesUi::SourceSummary s = summaryFor(p);
    QCOMPARE(s.color, QStringLiteral("#1F8A43"));
    QVERIFY(!s.layer.isNull() && s.layer.isEmpty());
    QCOMPARE(s.linetype, QStringLiteral("ByLayer"));
    QCOMPARE(s.linetypeScale, QStringLiteral("1.5"));
    QCOMPARE(s.lineweight, QStringLiteral("ByLayer"));
    QCOMPARE(s.transparency, QStringLiteral("50 %"));

    p.colorMode = 2;
    p.aci = 7;
    p.lineweight = 0.25;
    p.linetypeScale = 0.0;
    p.fillAlpha = 0;
    s = summaryFor(p);
    QCOMPARE(s.color, QStringLiteral("ACI 7"));
    QCOMPARE(s.lineweight, QStringLiteral("0.25 mm"));
    QCOMPARE(s.linetypeScale, QStringLiteral("ByLayer"));
    QCOMPARE(s.transparency, QStringLiteral("90 %"));
    p.fillAlpha = 255;
    QCOMPARE(summaryFor(p).transparency, QStringLiteral("0 %"));
}

void TestMatchProperties::dialogSavesOnlyWhenAccepted()
{
    const auto press = [](const char* button, bool accept) {
        QTimer::singleShot(0, [button, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("matchPropertiesSettingsDialog"));
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    Settings caller;
    caller.color = false;  // the dialog starts from the stored settings, not from this record
    press("match_none", false);
    QVERIFY(!MatchPropertiesUi::execSettingsDialog(nullptr, {}, &caller));
    QVERIFY(!caller.color && caller.layer);
    QVERIFY(MatchPropertiesUi::loadSettings().leader);

    press("match_none", true);
    QVERIFY(MatchPropertiesUi::execSettingsDialog(nullptr, {}, &caller));
    QCOMPARE(activeSettingsText(caller), QStringLiteral("Parámetros activos actuales: ninguno"));
    QVERIFY(!MatchPropertiesUi::loadSettings().color);

    // Values of the source sit beside the basic properties; a blank one reads "—".
    MatchPropertiesUi::SourceSummary summary;
    summary.color = QStringLiteral("#1F8A43");
    summary.layer = QString("");
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        for (QLabel* label : dialog->findChildren<QLabel*>())
            shown.append(label->text());
        QCOMPARE(dialog->findChildren<QCheckBox*>().size(), 10);
        dialog->reject();
    });
    MatchPropertiesUi::execSettingsDialog(nullptr, summary, nullptr);
    QVERIFY(shown.contains(QStringLiteral("#1F8A43")));
    QVERIFY(shown.contains(QStringLiteral("\u2014")));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantisTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_matchproperties"));
    TestMatchProperties test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_matchproperties.moc"
