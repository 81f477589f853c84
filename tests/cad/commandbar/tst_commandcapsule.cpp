#include "cad/commandbar/commandcapsule.h"

#include "cad/command/syntaxprogress.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Corva;

namespace {

struct Fixture
{
    QWidget host;
    CommandCapsule* capsule = nullptr;
    QLineEdit* input = nullptr;
    qint64 clock = 1'000'000;

    explicit Fixture(int width = 800)
    {
        host.resize(width, 600);
        capsule = new CommandCapsule(&host);
        capsule->nowProvider = [this] { return clock; };
        input = new QLineEdit;
        capsule->setInput(input);
        host.show();
        capsule->show();
    }
};

CommandHistoryEntry entry(const QString& text, qint64 at, bool ok = true)
{
    return CommandHistoryEntry{text, ok, QString(), false, at};
}

} // namespace

class TestCommandCapsule : public QObject
{
    Q_OBJECT

private slots:
    void placementFollowsTheArea_data();
    void placementFollowsTheArea();
    void stepRowAndHints();
    void ghostCompletion();
    void historyFlashes();
    void emptyFieldIsOneRow();
    void transientCapsuleHidesWithItsProposal();
    void backdropNeedsAGrabber();
    void renderingIncludesToasts();
};

void TestCommandCapsule::placementFollowsTheArea_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("capsule");
    QTest::addColumn<int>("toasts");
    QTest::newRow("narrow") << 250 << 250 << 250;
    QTest::newRow("wide") << 2000 << 560 << 672;
    QTest::newRow("middling") << 500 << 450 << 500;
}

void TestCommandCapsule::placementFollowsTheArea()
{
    QFETCH(int, area);
    QFETCH(int, capsule);
    QFETCH(int, toasts);
    Fixture f(area);
    QCOMPARE(f.capsule->width(), capsule);
    QCOMPARE(f.capsule->toastLayer()->width(), toasts);
    QCOMPARE(f.capsule->geometry().bottom(), 599 - 16);
    QCOMPARE(f.capsule->geometry().left(), (area - capsule) / 2);
    QCOMPARE(f.capsule->toastLayer()->geometry().bottom(), f.capsule->geometry().top() - 1);
    QCOMPARE(f.capsule->shadowWidget()->geometry(), f.capsule->geometry().adjusted(-36, -36, 36, 36));
    QCOMPARE(f.input->geometry(), QRect(50, 10, std::max(capsule, 188) - 128, 26));
}

void TestCommandCapsule::stepRowAndHints()
{
    Fixture f;
    f.input->setText(QStringLiteral("linea"));
    QVERIFY(!f.capsule->stepsVisible());
    f.input->setText(QStringLiteral("linea "));
    QVERIFY(f.capsule->stepsVisible());
    QCOMPARE(f.capsule->height(), 46 + 28 + 28);
    const CommandScript::SyntaxProgress progress = CommandScript::syntaxProgress(f.input->text());
    QVERIFY(!progress.steps.isEmpty());
    QCOMPARE(progress.steps.first().state, CommandScript::SyntaxStep::Current);
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Escribe %1  \u00B7  ej.: %2").arg(progress.steps.first().label, progress.example));
    QCOMPARE(f.capsule->stepCount(), progress.steps.size());

    f.input->setText(QStringLiteral("? cómo dibujo una línea"));
    QVERIFY(!f.capsule->stepsVisible());
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Enter envía la pregunta al asistente de IA"));

    f.input->setText(QStringLiteral("xyz"));
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Sin coincidencias  \u00B7  ayuda muestra las órdenes"));
    f.capsule->setHint(QStringLiteral("Pista"));
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Pista"));
    f.capsule->setHint(QString());

    f.input->clear();
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Escribe una orden o un comando  \u00B7  ayuda  \u00B7  ? pregunta a la IA"));
    f.capsule->setProposal(QStringLiteral("  linea 0,0 10,0  "), QStringLiteral(" una línea "));
    QCOMPARE(f.capsule->proposal(), QStringLiteral("linea 0,0 10,0"));
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Enter ejecuta la propuesta de la IA  \u00B7  Esc la descarta"));
}

void TestCommandCapsule::ghostCompletion()
{
    Fixture f;
    f.capsule->setCompletion(QStringLiteral("linea"), QStringLiteral("Línea por puntos."), {QStringLiteral("lineas")});
    f.input->setText(QStringLiteral("LIN"));
    QCOMPARE(f.capsule->ghostText(), QStringLiteral("ea"));
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Línea por puntos.  \u00B7  Tab completa  \u00B7  también: lineas"));
    f.input->setText(QStringLiteral("lin "));
    QVERIFY(f.capsule->ghostText().isEmpty());
    f.input->setText(QStringLiteral("linea"));
    QVERIFY(f.capsule->ghostText().isEmpty());
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Línea por puntos.  \u00B7  Enter ejecuta"));
    f.capsule->setCompletion(QStringLiteral("linea"), QString(), {});
    f.input->setText(QStringLiteral("li"));
    QCOMPARE(f.capsule->hintText(), QStringLiteral("Tab completa \u00ABlinea\u00BB"));
}

void TestCommandCapsule::historyFlashes()
{
    Fixture f;
    QList<CommandHistoryEntry> history{entry(QStringLiteral("linea 0,0 1,1"), 10)};
    f.capsule->setHistory(history);
    QCOMPARE(f.capsule->flashDeadline(), f.clock + 5000);
    QCOMPARE(f.capsule->visibleToastCount(), 1);
    QVERIFY(f.capsule->toastLayer()->isVisible());

    // The same history again does not flash again.
    f.clock += 3000;
    f.capsule->setHistory(history);
    QCOMPARE(f.capsule->flashDeadline(), f.clock - 3000 + 5000);

    history.append(entry(QStringLiteral("circulo 0,0 2"), 20, false));
    history.append(entry(QStringLiteral("texto 0,0 Hola"), 30));
    f.capsule->setHistory(history);
    QCOMPARE(f.capsule->flashDeadline(), f.clock + 5000);
    const QList<CommandHistoryEntry> toasts = f.capsule->activeToasts();
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(toasts.first().text, QStringLiteral("circulo 0,0 2"));  // oldest first
    f.clock += 5001;
    QVERIFY(f.capsule->activeToasts().isEmpty());
    f.capsule->relayout();
    QVERIFY(!f.capsule->toastLayer()->isVisible());
}

void TestCommandCapsule::emptyFieldIsOneRow()
{
    Fixture f;
    f.input->clearFocus();
    f.capsule->relayout();
    // The hint row belongs to a focused field only.
    QCOMPARE(f.capsule->height(), f.input->hasFocus() ? 74 : 46);
    QWidget host;
    host.resize(800, 600);
    CommandCapsule bare(&host);
    bare.relayout();
    QCOMPARE(bare.height(), 46);
    bare.setHint(QStringLiteral("Pista"));
    QCOMPARE(bare.height(), 74);
    f.input->setText(QStringLiteral("l"));
    QCOMPARE(f.capsule->height(), 74);
}

void TestCommandCapsule::transientCapsuleHidesWithItsProposal()
{
    Fixture f;
    f.capsule->setProperty("transient", true);
    f.capsule->setProposal(QStringLiteral("zoom extension"), QString());
    QVERIFY(f.capsule->toastLayer()->isVisible());
    f.capsule->clearProposal();
    QVERIFY(f.capsule->isHidden());
    QVERIFY(!f.capsule->property("transient").isValid());
    QVERIFY(f.capsule->toastLayer()->isHidden());
}

void TestCommandCapsule::backdropNeedsAGrabber()
{
    Fixture f;
    QVERIFY(f.capsule->backdrop().isNull());
    int grabs = 0;
    f.capsule->backdropGrabber = [&grabs](const QRect& r) {
        ++grabs;
        QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(20, 20, 30));
        return image;
    };
    f.capsule->relayout();
    QCOMPARE(grabs, 1);
    QVERIFY(!f.capsule->backdrop().isNull());
    QVERIFY(f.capsule->darkBackdrop());
    QVERIFY(f.capsule->backdropRect().contains(f.capsule->geometry()));
    // The same rectangle within 120 ms is not captured again.
    f.capsule->relayout();
    QCOMPARE(grabs, 1);
    f.clock += 121;
    f.capsule->relayout();
    QCOMPARE(grabs, 2);
}

void TestCommandCapsule::renderingIncludesToasts()
{
    Fixture f;
    const QImage alone = f.capsule->renderToImage(1.0);
    // The shadow reaches 36 px around the capsule, cut at the host's bottom edge.
    QCOMPARE(alone.height(), 600 - (f.capsule->geometry().top() - 36));
    QCOMPARE(alone.width(), f.capsule->width() + 2 * 36);
    f.capsule->setHistory({entry(QStringLiteral("linea 0,0 1,1"), 10)});
    const QImage withToasts = f.capsule->renderToImage(2.0);
    QCOMPARE(withToasts.devicePixelRatio(), 2.0);
    QCOMPARE(withToasts.height(), 2 * (600 - f.capsule->toastLayer()->geometry().top()));
}

QTEST_MAIN(TestCommandCapsule)
#include "tst_commandcapsule.moc"
