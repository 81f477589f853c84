#include "common/dxfpairtext.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/labels/paperglyphchannel.h"

#include <QTest>

#include <limits>

using namespace Corva;

class TestPaperGlyphChannel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    // A dry run inside a capture: nothing of it reaches the capture, and the text written for
    // real afterwards is recorded with its own face under the handle it really got.
    void dryRunLeavesCaptureAndStateAlone()
    {
        LayoutExplodeTextFaceMap faces;
        DxfTextFaceCaptureScope capture(&faces);
        DxfWriterState& st = layoutDxfWriterState();
        st.textFace = {QStringLiteral("DejaVu Sans"), true, false};

        QString note;
        double worst = -1;
        const bool ok = dxfGlyphDryRun(1.0, [&](QTextStream& s) {
            dxfWriterState().textFace = {QStringLiteral("Liberation Serif"), false, true};
            writeDxfTextEntity(s, 0, 0, 2, QStringLiteral("prueba"), QStringLiteral("0"));
            writeDxfTextEntity(s, 0, 0, std::numeric_limits<double>::quiet_NaN(), QStringLiteral("x"),
                               QStringLiteral("OTRA"));
            dxfWriterState().notices.append(QStringLiteral("aviso"));
            paperGlyphChannel().worstMm = 0.4;
            return true;
        }, &note, &worst);
        QVERIFY(ok);
        QVERIFY(note.isEmpty());
        QCOMPARE(worst, 0.4);
        QVERIFY(faces.isEmpty());
        QCOMPARE(st.nextHandle, quint64(256));
        QCOMPARE(st.skippedNonFiniteEntities, 0);
        QVERIFY(st.notices.isEmpty());
        QVERIFY(!st.layersUsed.contains(QStringLiteral("otra")));
        QCOMPARE(st.textFace.family, QStringLiteral("DejaVu Sans"));
        QCOMPARE(dxfTextFaceCapture(), &faces);

        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfTextEntity(s, 0, 0, 2, QStringLiteral("real"), QStringLiteral("0"));
        });
        QCOMPARE(dxfValues(t, 5), QStringList{"100"});
        QCOMPARE(faces.size(), 1);
        QCOMPARE(faces.value(QStringLiteral("100")).family, QStringLiteral("DejaVu Sans"));
        QVERIFY(faces.value(QStringLiteral("100")).bold);
    }

    void firstProblemWins()
    {
        QString outer;
        PaperGlyphChannelScope scope({&outer, 3.0, 0.0});
        QString note;
        double limitSeen = 0;
        QVERIFY(!dxfGlyphDryRun(1.0, [&](QTextStream&) {
            limitSeen = paperGlyphChannel().limitMm;
            paperGlyphChannel().report(QStringLiteral("primero"));
            paperGlyphChannel().report(QStringLiteral("segundo"));
            return true;
        }, &note));
        QCOMPARE(note, QStringLiteral("primero"));
        QCOMPARE(limitSeen, 1.0);
        QVERIFY(outer.isEmpty());
        QCOMPARE(paperGlyphChannel().limitMm, 3.0);
        QCOMPARE(paperGlyphChannel().exportError, &outer);
        QVERIFY(!dxfGlyphDryRun(1.0, [](QTextStream&) { return false; }));
        QVERIFY(!dxfGlyphDryRun(1.0, {}));
    }
};

QTEST_GUILESS_MAIN(TestPaperGlyphChannel)
#include "tst_paperglyphchannel.moc"
