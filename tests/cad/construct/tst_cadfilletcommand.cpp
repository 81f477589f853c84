#include "cad/construct/cadfilletcommand.h"

#include "common/cadgeometryfixtures.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

using namespace Corva;
using namespace Corva::CadFillet;

using CadFixtures::vertex;

namespace {

// Types the text key by key and presses Enter, as the canvas forwards a user's typing.
Command::Action typeAndEnter(Command& command, const QString& text)
{
    for (const QChar c : text)
        command.key(0, QString(c));
    return command.key(Qt::Key_Return, QStringLiteral("\r"));
}

LineData segmentLine(const QString& id, QPointF a, QPointF b)
{
    LineData line;
    line.id = id;
    line.entity_type = QStringLiteral("LINE");
    line.vertices = {vertex(a.x(), a.y()), vertex(b.x(), b.y())};
    return line;
}

} // namespace

class TestCadFilletCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keywords_data();
    void keywords();
    void emptyEnterEndsOrReturns_data();
    void emptyEnterEndsOrReturns();
    void chamferDistancesArePersisted();
    void valueChecks_data();
    void valueChecks();
    void valueTypingFiltersCharacters();
    void valuesByPointing();
    void optionQuestion();
    void appliedEndsOrContinues();
    void promptAndMenu();
    void loadSettingsRepairsStoredValues();
    void pickModel();
};

void TestCadFilletCommand::init()
{
    QSettings().clear();
}

void TestCadFilletCommand::keywords_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("second");  // with a first object picked
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("valueKind");
    QTest::addColumn<int>("questionKind");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");

    const QString noUndo = QStringLiteral("No hay nada que deshacer.");
    const QString needPoint = QStringLiteral("Se requiere un punto o una opción de palabra clave.");
    QTest::newRow("fillet ra asks the radius") << int(Fillet) << false << "ra" << int(Command::ValueEntry)
                                               << int(Command::FilletRadius) << 0 << int(Command::Refresh) << QString();
    QTest::newRow("fillet r asks the trim mode") << int(Fillet) << false << "r" << int(Command::OptionQuestion) << 0
                                                 << int(Command::TrimQuestion) << int(Command::Refresh) << QString();
    QTest::newRow("fillet r after the first pick is the radius") << int(Fillet) << true << "R" << int(Command::ValueEntry)
                                                                 << int(Command::FilletRadius) << 0 << int(Command::Refresh) << QString();
    QTest::newRow("fillet d is undo") << int(Fillet) << false << "d" << int(Command::FirstPick) << 0 << 0
                                      << int(Command::Refresh) << noUndo;
    QTest::newRow("chamfer h is undo") << int(Chamfer) << false << "h" << int(Command::FirstPick) << 0 << 0
                                       << int(Command::Refresh) << noUndo;
    QTest::newRow("chamfer d is the distance") << int(Chamfer) << false << "d" << int(Command::ValueEntry)
                                               << int(Command::FirstDistance) << 0 << int(Command::Refresh) << QString();
    QTest::newRow("chamfer accented angle") << int(Chamfer) << true << QStringLiteral("Ángulo") << int(Command::ValueEntry)
                                            << int(Command::ChamferLength) << 0 << int(Command::Refresh) << QString();
    QTest::newRow("chamfer method") << int(Chamfer) << true << "m" << int(Command::OptionQuestion) << 0
                                    << int(Command::MethodQuestion) << int(Command::Refresh) << QString();
    QTest::newRow("polyline") << int(Fillet) << false << "polilinea" << int(Command::PolylinePick) << 0 << 0
                              << int(Command::Refresh) << QString();
    QTest::newRow("trim is not offered after the first pick") << int(Fillet) << true << "recortar" << int(Command::SecondPick)
                                                              << 0 << 0 << int(Command::Refresh) << needPoint;
    QTest::newRow("internal key in any stage") << int(Fillet) << true << "_radius" << int(Command::ValueEntry)
                                               << int(Command::FilletRadius) << 0 << int(Command::Refresh) << QString();
    QTest::newRow("unknown word") << int(Fillet) << false << "xyz" << int(Command::FirstPick) << 0 << 0
                                  << int(Command::Refresh) << needPoint;
    QTest::newRow("multiple") << int(Fillet) << false << "l" << int(Command::FirstPick) << 0 << 0
                              << int(Command::Refresh) << QString();
}

void TestCadFilletCommand::keywords()
{
    QFETCH(int, operation);
    QFETCH(bool, second);
    QFETCH(QString, typed);
    QFETCH(int, stage);
    QFETCH(int, valueKind);
    QFETCH(int, questionKind);
    QFETCH(int, action);
    QFETCH(QString, message);

    Command command;
    command.begin(Operation(operation));
    if (second)
        command.setFirst(Pick{});
    QCOMPARE(int(typeAndEnter(command, typed)), action);
    QCOMPARE(int(command.state), stage);
    QCOMPARE(command.valueKind, valueKind);
    QCOMPARE(command.questionKind, questionKind);
    QCOMPARE(command.message, message);
    QVERIFY(command.input.isEmpty());
}

void TestCadFilletCommand::emptyEnterEndsOrReturns_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("after");

    QTest::newRow("first question") << int(Command::FirstPick) << int(Command::Finish) << int(Command::FirstPick);
    QTest::newRow("second question") << int(Command::SecondPick) << int(Command::Finish) << int(Command::SecondPick);
    QTest::newRow("polyline question") << int(Command::PolylinePick) << int(Command::Refresh) << int(Command::FirstPick);
}

void TestCadFilletCommand::emptyEnterEndsOrReturns()
{
    QFETCH(int, stage);
    QFETCH(int, action);
    QFETCH(int, after);

    Command command;
    command.begin(Fillet);
    if (stage == Command::SecondPick)
        command.setFirst(Pick{});
    else if (stage == Command::PolylinePick)
        typeAndEnter(command, QStringLiteral("p"));
    QCOMPARE(int(command.state), stage);
    QCOMPARE(int(command.key(Qt::Key_Enter, QStringLiteral("\r"))), action);
    QCOMPARE(int(command.state), after);
}

void TestCadFilletCommand::chamferDistancesArePersisted()
{
    Command command;
    command.begin(Chamfer);
    typeAndEnter(command, QStringLiteral("d"));
    QCOMPARE(command.question(), QStringLiteral("Precise primera distancia de chaflán <0.0000>:"));
    typeAndEnter(command, QStringLiteral("2"));
    QCOMPARE(command.valueKind, int(Command::SecondDistance));
    QCOMPARE(command.question(), QStringLiteral("Precise segunda distancia de chaflán <2.0000>:"));
    typeAndEnter(command, QString());
    QCOMPARE(int(command.state), int(Command::FirstPick));
    QCOMPARE(command.settings.distance1, 2.0);
    QCOMPARE(command.settings.distance2, 2.0);
    QCOMPARE(command.settings.method, ByDistance);

    // Saved at once: a new command starts with them.
    Command next;
    next.begin(Chamfer);
    QCOMPARE(next.settings.distance1, 2.0);
    QCOMPARE(next.settings.distance2, 2.0);

    // Length and angle: the angle may be negative.
    typeAndEnter(next, QStringLiteral("a"));
    typeAndEnter(next, QStringLiteral("1.5"));
    QCOMPARE(next.valueKind, int(Command::ChamferAngle));
    typeAndEnter(next, QStringLiteral("-30"));
    QCOMPARE(int(next.state), int(Command::FirstPick));
    QCOMPARE(loadSettings().angle, -30.0);
    QCOMPARE(loadSettings().length, 1.5);
    QCOMPARE(loadSettings().method, ByAngle);
}

void TestCadFilletCommand::valueChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("radius");

    QTest::newRow("negative") << "-1" << "El valor debe ser cero o positivo." << 0.0;
    QTest::newRow("two points") << "1.2.3" << "Requiere un valor numérico." << 0.0;
    QTest::newRow("sign only") << "+" << "Requiere un valor numérico." << 0.0;
    QTest::newRow("overflow") << "1e999" << "Requiere un valor numérico." << 0.0;
    QTest::newRow("zero") << "0" << "" << 0.0;
    QTest::newRow("good") << "+4.25" << "" << 4.25;
}

void TestCadFilletCommand::valueChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, radius);

    Command command;
    command.begin(Fillet);
    typeAndEnter(command, QStringLiteral("ra"));
    // Typed directly: the key filter would already drop the letter "e".
    command.input = typed;
    command.enter();
    QCOMPARE(command.message, message);
    QCOMPARE(int(command.state), message.isEmpty() ? int(Command::FirstPick) : int(Command::ValueEntry));
    QCOMPARE(command.settings.radius, radius);
}

void TestCadFilletCommand::valueTypingFiltersCharacters()
{
    Command command;
    command.begin(Fillet);
    typeAndEnter(command, QStringLiteral("ra"));
    for (const QString& key : {QStringLiteral("2"), QStringLiteral(","), QStringLiteral("x"), QStringLiteral("5"),
                               QStringLiteral("\u0663")})
        QCOMPARE(int(command.key(0, key)), int(Command::Refresh));
    QCOMPARE(command.input, QStringLiteral("2.5\u0663"));
    command.key(Qt::Key_Backspace, QString());
    QCOMPARE(command.input, QStringLiteral("2.5"));
    QCOMPARE(int(command.key(Qt::Key_Shift, QString())), int(Command::Ignored));
    command.key(Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(command.settings.radius, 2.5);

    // In a pick stage a symbol is left to the canvas.
    QCOMPARE(int(command.key(0, QStringLiteral("%"))), int(Command::Ignored));
    QCOMPARE(int(command.key(0, QStringLiteral("_"))), int(Command::Refresh));
    QCOMPARE(int(command.key(Qt::Key_Escape, QString())), int(Command::Finish));
    command.end();
    QCOMPARE(int(command.key(0, QStringLiteral("r"))), int(Command::Ignored));
}

void TestCadFilletCommand::valuesByPointing()
{
    Command command;
    command.begin(Fillet);
    QCOMPARE(int(command.point(QPointF(0, 0))), int(Command::Ignored));
    typeAndEnter(command, QStringLiteral("ra"));
    command.point(QPointF(1, 1));
    QCOMPARE(command.question(), QStringLiteral("Precise segundo punto:"));
    // Enter without a second point is refused.
    command.key(Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(command.message, QStringLiteral("Se requiere un punto."));
    QCOMPARE(int(command.state), int(Command::ValueEntry));

    command.point(QPointF(1, 1));
    QCOMPARE(command.message, QStringLiteral("Se requiere una distancia distinta de cero."));
    QVERIFY(!command.pointPending);
    command.point(QPointF(1, 1));
    QCOMPARE(int(command.point(QPointF(4, 1))), int(Command::Refresh));
    QCOMPARE(command.settings.radius, 3.0);
    QCOMPARE(int(command.state), int(Command::FirstPick));

    // The chamfer angle by pointing runs 0 … 360.
    Command chamfer;
    chamfer.begin(Chamfer);
    typeAndEnter(chamfer, QStringLiteral("u"));
    typeAndEnter(chamfer, QStringLiteral("1"));
    chamfer.point(QPointF(0, 0));
    chamfer.point(QPointF(0, -2));
    QCOMPARE(chamfer.settings.angle, 270.0);
}

void TestCadFilletCommand::optionQuestion()
{
    Command command;
    command.begin(Fillet);
    typeAndEnter(command, QStringLiteral("r"));
    QCOMPARE(command.question(),
             QStringLiteral("Indique la opción de modo Recortar [Recortar/Desactivar recortar] <Recortar>:"));
    typeAndEnter(command, QStringLiteral("zz"));
    QCOMPARE(command.message, QStringLiteral("Se requiere una opción de palabra clave."));
    QCOMPARE(int(command.state), int(Command::OptionQuestion));
    typeAndEnter(command, QStringLiteral("No"));
    QCOMPARE(int(command.state), int(Command::FirstPick));
    QVERIFY(!command.settings.trim);
    QVERIFY(!loadSettings().trim);

    // The chamfer's method question through the menu keys; Enter alone keeps the choice.
    Command chamfer;
    chamfer.begin(Chamfer);
    chamfer.setFirst(Pick{});
    typeAndEnter(chamfer, QStringLiteral("_method"));
    QCOMPARE(chamfer.question(), QStringLiteral("Indique el método de recorte [Distancia/ángUlo] <Distancia>:"));
    typeAndEnter(chamfer, QStringLiteral("_angle"));
    QCOMPARE(chamfer.settings.method, ByAngle);
    QCOMPARE(int(chamfer.state), int(Command::SecondPick));

    // Back to the second question only while a first object is held.
    typeAndEnter(chamfer, QStringLiteral("m"));
    chamfer.clearFirst();
    typeAndEnter(chamfer, QString());
    QCOMPARE(int(chamfer.state), int(Command::FirstPick));
    QCOMPARE(chamfer.settings.method, ByAngle);
}

void TestCadFilletCommand::appliedEndsOrContinues()
{
    Command command;
    command.begin(Fillet);
    command.setFirst(Pick{});
    QVERIFY(!command.applied());
    QCOMPARE(int(command.state), int(Command::Inactive));
    QVERIFY(command.prompt().isEmpty());

    command.begin(Fillet);
    typeAndEnter(command, QStringLiteral("multiple"));
    QVERIFY(command.multiple);
    command.setFirst(Pick{});
    QVERIFY(command.applied());
    QCOMPARE(int(command.state), int(Command::FirstPick));
    QVERIFY(!command.hasFirst);
    QCOMPARE(int(typeAndEnter(command, QStringLiteral("u"))), int(Command::Undo));
}

void TestCadFilletCommand::promptAndMenu()
{
    Command command;
    command.begin(Fillet);
    command.key(0, QStringLiteral("r"));
    command.key(0, QStringLiteral("a"));
    QCOMPARE(command.prompt(),
             QStringLiteral("EMPALME  Designe el primer objeto o [Deshacer/Polilínea/RAdio/Recortar/múLtiple]: ra"));
    const QList<Command::MenuOption> first = command.menuOptions();
    QCOMPARE(first.size(), 5);
    QCOMPARE(first.at(2).label, QStringLiteral("Radio"));
    QCOMPARE(first.at(2).key, QStringLiteral("_radius"));

    Command chamfer;
    chamfer.begin(Chamfer);
    QCOMPARE(chamfer.menuOptions().size(), 7);
    chamfer.setFirst(Pick{});
    QCOMPARE(chamfer.menuOptions().size(), 3);
    typeAndEnter(chamfer, QStringLiteral("d"));
    QVERIFY(chamfer.menuOptions().isEmpty());

    // A menu choice is its key typed and entered.
    Command viaMenu;
    viaMenu.begin(Fillet);
    viaMenu.input = viaMenu.menuOptions().at(1).key;
    viaMenu.enter();
    QCOMPARE(int(viaMenu.state), int(Command::PolylinePick));
}

void TestCadFilletCommand::loadSettingsRepairsStoredValues()
{
    {
        QSettings store;
        store.setValue(QStringLiteral("cad/fillet/radius"), -3.0);
        store.setValue(QStringLiteral("cad/chamfer/distance1"), QStringLiteral("abc"));
        store.setValue(QStringLiteral("cad/chamfer/angle"), -45.0);
        store.setValue(QStringLiteral("cad/chamfer/method"), 7);
        store.setValue(QStringLiteral("cad/fillet/trim"), false);
    }
    const Settings s = loadSettings();
    QCOMPARE(s.radius, 0.0);
    QCOMPARE(s.distance1, 0.0);
    QCOMPARE(s.angle, -45.0);
    QCOMPARE(s.method, ByDistance);
    QVERIFY(!s.trim);
}

void TestCadFilletCommand::pickModel()
{
    QList<LineData> lines{segmentLine(QStringLiteral("A"), {0, 0}, {10, 0}),
                          segmentLine(QStringLiteral("B"), {0, 1}, {10, 1}),
                          segmentLine(QStringLiteral("C"), {0, 0.5}, {10, 0.5})};
    lines[2].is_visible = false;

    // Equally near: the later candidate wins.
    ModelPick p = CadFillet::pickModel(lines, QPointF(5, 0.5), 1.0);
    QCOMPARE(p.lineIndex, 1);
    QCOMPARE(p.pick.identity, QStringLiteral("B#1"));
    QCOMPARE(p.pick.point, QPointF(5, 0.5));
    QCOMPARE(p.pick.object.kind, int(Object::Line));

    p = CadFillet::pickModel(lines, QPointF(5, 0.5), 1.0, [](int i) { return i != 1; });
    QCOMPARE(p.lineIndex, 0);
    QCOMPARE(CadFillet::pickModel(lines, QPointF(5, 3), 1.0).lineIndex, -1);

    const QList<int> candidates{7, -1, 0};
    QCOMPARE(CadFillet::pickModel(lines, QPointF(5, 0.5), 1.0, {}, &candidates).lineIndex, 0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantisTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_cadfilletcommand"));
    TestCadFilletCommand test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cadfilletcommand.moc"
