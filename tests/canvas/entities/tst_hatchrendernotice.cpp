#include "canvas/entities/hatchrendernotice.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace Corva;

namespace {

DxfHatch::RenderFailure failure(quint64 key, bool invalid)
{
    DxfHatch::RenderFailure f;
    f.serial = 1;
    f.sourceHash = key;
    f.unrepresentable = invalid;
    return f;
}

int banners(QWidget& w)
{
    return static_cast<int>(w.findChildren<QLabel*>(QStringLiteral("hatchRenderLimitNotice")).size());
}

} // namespace

class TestHatchRenderNotice : public QObject
{
    Q_OBJECT
private slots:
    void oneBannerPerFailure()
    {
        QWidget w;
        w.resize(400, 300);
        Ui::scheduleHatchRenderNotice(&w, failure(0xab, false));
        Ui::scheduleHatchRenderNotice(&w, failure(0xab, false)); // same failure, same frame
        QCOMPARE(banners(w), 0);                                 // never inside the paint
        QTRY_COMPARE(banners(w), 1);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("hatchRenderLimitNotice"))->text(),
                 Ui::hatchRenderNoticeText(false));
        // Painted again on the next frame: nothing new.
        Ui::scheduleHatchRenderNotice(&w, failure(0xab, false));
        QCoreApplication::processEvents();
        QCOMPARE(banners(w), 1);
        // The same hatch, now invalid: a second banner with the other text.
        Ui::scheduleHatchRenderNotice(&w, failure(0xab, true));
        QTRY_COMPARE(banners(w), 2);
        QCOMPARE(Ui::hatchRenderNoticeKey(failure(0xab, true)), QStringLiteral("ab/invalid"));
    }

    void twoFailuresInOnePaintScheduleOneBanner()
    {
        QWidget w;
        Ui::scheduleHatchRenderNotice(&w, failure(1, true));
        Ui::scheduleHatchRenderNotice(&w, failure(2, false));
        QTRY_COMPARE(banners(w), 1);
        QCoreApplication::processEvents();
        QCOMPARE(banners(w), 1);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("hatchRenderLimitNotice"))->text(), Ui::hatchRenderNoticeText(true));
        QCOMPARE(w.property("_cvq_hatch_render_notice_history").toStringList().size(), 2);
    }

    void historyIsBounded()
    {
        QWidget w;
        for (quint64 k = 0; k < 129; ++k)
            Ui::scheduleHatchRenderNotice(&w, failure(k + 1, false));
        const QStringList history = w.property("_cvq_hatch_render_notice_history").toStringList();
        QCOMPARE(history.size(), 128);
        QVERIFY(!history.contains(QStringLiteral("1/dense")));
    }

    void closedWidgetShowsNothing()
    {
        auto countAll = [] {
            int n = 0;
            for (QWidget* x : QApplication::allWidgets())
                n += x->objectName() == QLatin1String("hatchRenderLimitNotice");
            return n;
        };
        const int before = countAll();
        auto* w = new QWidget;
        Ui::scheduleHatchRenderNotice(w, failure(5, false));
        delete w;
        QCoreApplication::processEvents(); // the posted call finds no widget
        Ui::scheduleHatchRenderNotice(nullptr, failure(5, false));
        QCoreApplication::processEvents();
        QCOMPARE(countAll(), before);
    }

    void scopeReportsNewFailuresOnly()
    {
        QWidget w;
        {
            Ui::ScopedHatchRenderDiagnostics scope(&w);
        }
        QCoreApplication::processEvents();
        QCOMPARE(banners(w), 0);
        {
            Ui::ScopedHatchRenderDiagnostics scope(&w);
            // A hatch so dense that the painter refuses it records a failure on this thread.
            QJsonObject hatch{{QStringLiteral("pattern"), QStringLiteral("ANSI31")},
                              {QStringLiteral("solid"), false},
                              {QStringLiteral("scale"), 1e-9},
                              {QStringLiteral("paths"),
                               QJsonArray{QJsonObject{{QStringLiteral("points"),
                                                       QJsonArray{QJsonArray{0, 0}, QJsonArray{1000, 0},
                                                                  QJsonArray{1000, 1000}, QJsonArray{0, 1000}}}}}}};
            if (auto source = DxfHatch::renderDetail::prepareSource(hatch))
                DxfHatch::renderDetail::reportFailure(*source, DxfHatch::renderDetail::Status::TooComplex);
        }
        QTRY_COMPARE(banners(w), 1);
    }
};

QTEST_MAIN(TestHatchRenderNotice)
#include "tst_hatchrendernotice.moc"
