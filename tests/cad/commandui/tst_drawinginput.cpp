#include "cad/commandui/drawinginput.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Corva;
using namespace Corva::CadCommandUi;

namespace {

struct Canvas
{
    QImage image{400, 300, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
    Canvas()
    {
        image.fill(Qt::transparent);
        painter.begin(&image);
    }
    bool painted()
    {
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
            }
        }
        return false;
    }
};

const QSizeF kView(400, 300);

} // namespace

class TestDrawingInput : public QObject
{
    Q_OBJECT

private slots:
    void trimmedNumbers_data();
    void trimmedNumbers();
    void nothingBeforeTheFirstPoint();
    void fieldsOfATool_data();
    void fieldsOfATool();
    void editingFormRecordsTheValueBox();
    void unknownFieldPaintsNothing();
    void scalarInput();
    void panelOrigin_data();
    void panelOrigin();
};

void TestDrawingInput::trimmedNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("half") << "12.5000" << "12.5";
    QTest::newRow("whole") << "3.0000" << "3";
    QTest::newRow("no point") << "300" << "300";
    QTest::newRow("negative") << "-0.2500" << "-0.25";
}

void TestDrawingInput::trimmedNumbers()
{
    QFETCH(QString, value);
    QFETCH(QString, trimmed);
    QCOMPARE(trimmedNumber(value), trimmed);
}

void TestDrawingInput::nothingBeforeTheFirstPoint()
{
    Canvas c;
    DrawingState state;
    state.currentX = 5;
    const DrawingInputLayout layout = drawDrawingInput(c.painter, QPointF(50, 50), state, kView, {});
    QVERIFY(layout.panel.isEmpty());
    QVERIFY(layout.fieldValues.isEmpty());
    QVERIFY(!c.painted());

    // Tab before the first point types X.
    Canvas typed;
    state.activeField = 0;
    state.typedText = QStringLiteral("12");
    const DrawingInputLayout x = drawDrawingInput(typed.painter, QPointF(50, 50), state, kView, {});
    QCOMPARE(x.activeLabel, QStringLiteral("X (m)"));
    QCOMPARE(x.fieldValues.value(0), QStringLiteral("12"));
    QCOMPARE(x.fieldValues.value(1), QStringLiteral("0.0000"));
    QVERIFY(x.fieldRects.contains(0));
    QVERIFY(typed.painted());
}

void TestDrawingInput::fieldsOfATool_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<bool>("showAngle");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("distance and angle") << 0 << 3.0 << 4.0 << 0.0 << true << "5.0000" << "53.13";
    QTest::newRow("rectangle") << 4 << 3.0 << -4.5 << 0.0 << false << "3.0000" << "4.5000";
    QTest::newRow("rectangle turned 90") << 4 << 0.0 << 2.0 << 90.0 << false << "2.0000" << "0.0000";
    QTest::newRow("square side") << 3 << 1.0 << -2.5 << 0.0 << false << "2.5000" << "";
    QTest::newRow("radius") << 1 << 0.0 << 2.0 << 0.0 << false << "2.0000" << "";
}

void TestDrawingInput::fieldsOfATool()
{
    QFETCH(int, kind);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, rotation);
    QFETCH(bool, showAngle);
    QFETCH(QString, first);
    QFETCH(QString, second);

    Canvas c;
    DrawingState state;
    state.kind = kind;
    state.step = 1;
    state.baseX = 10;
    state.baseY = 20;
    state.currentX = 10 + dx;
    state.currentY = 20 + dy;
    state.rotation = rotation;
    state.showAngle = showAngle;
    const DrawingInputLayout layout = drawDrawingInput(c.painter, QPointF(100, 100), state, kView, {});
    QCOMPARE(layout.fieldValues.value(0), first);
    QCOMPARE(layout.fieldValues.value(1), second);
    QCOMPARE(layout.fieldValues.value(2), QString::number(10 + dx, 'f', 4));
    QCOMPARE(layout.fieldValues.value(3), QString::number(20 + dy, 'f', 4));
    QCOMPARE(layout.panel.height(), 22.0);
    QVERIFY(layout.fieldRects.isEmpty());
    QVERIFY(c.painted());
}

void TestDrawingInput::editingFormRecordsTheValueBox()
{
    Canvas c;
    DrawingState state;
    state.step = 1;
    state.currentX = 3;
    state.activeField = 1;  // the angle row is produced although showAngle is off
    state.typedText = QStringLiteral("45");
    const DrawingInputLayout layout = drawDrawingInput(c.painter, QPointF(100, 100), state, kView, {});
    QCOMPARE(layout.fieldValues.value(1), QStringLiteral("45"));
    QCOMPARE(layout.activeLabel, QStringLiteral("Ángulo (\u00B0)"));
    QCOMPARE(layout.activeRect.size(), QSizeF(96, 22));
    QCOMPARE(layout.fieldRects.value(1), layout.activeRect);
    QVERIFY(layout.panel.contains(layout.activeRect));
    QCOMPARE(layout.panel.topLeft(), QPointF(124, 124));
}

void TestDrawingInput::unknownFieldPaintsNothing()
{
    Canvas c;
    DrawingState state;
    state.step = 1;
    state.activeField = 100;
    const DrawingInputLayout layout = drawDrawingInput(c.painter, QPointF(100, 100), state, kView, {});
    QVERIFY(layout.panel.isEmpty());
    QVERIFY(layout.activeRect.isEmpty());
    QVERIFY(!layout.fieldValues.isEmpty());
    QVERIFY(!c.painted());
}

void TestDrawingInput::scalarInput()
{
    Canvas c;
    CadNumericInputAnchor anchor{QPointF(300, 200), QPointF(-1, -1), true};
    const DrawingInputLayout layout =
        drawScalarInput(c.painter, kView, QPointF(10, 10), 100, QStringLiteral("Distancia"), QStringLiteral("2.5"),
                        QStringLiteral("m"), anchor, QString());
    QCOMPARE(layout.activeLabel, QStringLiteral("Distancia (m)"));
    QCOMPARE(layout.fieldValues.value(100), QStringLiteral("2.5"));
    // Up and to the left of the anchor.
    QCOMPARE(layout.panel.right(), 300.0 - 24);
    QCOMPARE(layout.panel.bottom(), 200.0 - 24);
}

void TestDrawingInput::panelOrigin_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("panel");
    QTest::addColumn<QPointF>("origin");

    QTest::newRow("room below right") << QPointF(100, 100) << QSizeF(80, 30) << QPointF(124, 124);
    QTest::newRow("bottom right corner flips both") << QPointF(390, 290) << QSizeF(80, 30) << QPointF(286, 236);
    QTest::newRow("bottom edge flips up") << QPointF(100, 290) << QSizeF(80, 30) << QPointF(124, 236);
    QTest::newRow("larger than the view") << QPointF(100, 100) << QSizeF(500, 400) << QPointF(6, 6);
}

void TestDrawingInput::panelOrigin()
{
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, panel);
    QFETCH(QPointF, origin);
    QCOMPARE(inputPanelOrigin(panel, kView, CadNumericInputAnchor{anchor, QPointF(1, 1), true}), origin);
}

QTEST_MAIN(TestDrawingInput)
#include "tst_drawinginput.moc"
