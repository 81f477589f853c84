#include "dxf/write/fonts/lotlabeldxffontguard.h"

#include <QTest>

using namespace Corva;

class TestLotLabelDxfFontGuard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DxfWriterState fresh;
        layoutDxfWriterState() = fresh;
        lotLabelFontFamilySlot().clear();
    }

    void familyPerKind()
    {
        LotLabelFonts f;
        QCOMPARE(f.family(LotLabelFontKind::Angle), QStringLiteral("Arial"));
        f.global = QStringLiteral(" Liberation Serif ");
        QCOMPARE(f.family(LotLabelFontKind::Angle), QStringLiteral("Liberation Serif"));
        f.angle = QStringLiteral("DejaVu Sans ");
        QCOMPARE(f.family(LotLabelFontKind::Angle), QStringLiteral("DejaVu Sans"));
        QCOMPARE(f.family(LotLabelFontKind::Manzana), QStringLiteral("Liberation Serif"));
    }

    // At the defaults only the lot label family changes; the text style and its handle stay.
    void defaultsKeepTheTextStyle()
    {
        DxfWriterState& st = dxfWriterState();
        st.textStyleName = QStringLiteral("Previo");
        st.textStyleHandle = QStringLiteral("1F");
        st.textStyleHandles.insert(QStringLiteral("ArialCorvantis"), QStringLiteral("40"));
        {
            LotLabelDxfFontGuard guard(LotLabelFontKind::Vertex);
            QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("Arial"));
            QCOMPARE(st.textStyleName, QStringLiteral("Previo"));
            QCOMPARE(st.textStyleHandle, QStringLiteral("1F"));
        }
        QVERIFY(lotLabelFontFamilySlot().isEmpty());
    }

    void labelFontBecomesTheTextStyle()
    {
        DxfWriterState& st = dxfWriterState();
        st.lotLabelFonts.vertex = QStringLiteral("DejaVu Sans");
        st.lotLabelFonts.distance = QStringLiteral("Liberation Serif");
        st.textStyleName = QStringLiteral("Previo");
        st.textFace = {QStringLiteral("Arial"), true, true};
        st.textStyleHandle = QStringLiteral("1F");
        const QString vertexStyle = DxfTextStyleExport::styleName(modelSpaceEffectiveFamilies().resolve("DejaVu Sans"), false, false);
        const QString distanceStyle =
            DxfTextStyleExport::styleName(modelSpaceEffectiveFamilies().resolve("Liberation Serif"), false, false);
        QVERIFY(vertexStyle != distanceStyle);
        st.textStyleHandles.insert(vertexStyle, QStringLiteral("2A"));
        {
            LotLabelDxfFontGuard outer(LotLabelFontKind::Vertex);
            QCOMPARE(st.textStyleName, vertexStyle);
            QCOMPARE(st.textStyleHandle, QStringLiteral("2A"));
            QCOMPARE(st.textFace.family, QStringLiteral("DejaVu Sans"));
            QVERIFY(!st.textFace.bold && !st.textFace.italic);
            QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("DejaVu Sans"));
            {
                // no STYLE record for this one: the handle stays the outer one
                LotLabelDxfFontGuard inner(LotLabelFontKind::Distance);
                QCOMPARE(st.textStyleName, distanceStyle);
                QCOMPARE(st.textStyleHandle, QStringLiteral("2A"));
                QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("Liberation Serif"));
            }
            QCOMPARE(st.textStyleName, vertexStyle);
            QCOMPARE(st.textFace.family, QStringLiteral("DejaVu Sans"));
            QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("DejaVu Sans"));
        }
        QCOMPARE(st.textStyleName, QStringLiteral("Previo"));
        QCOMPARE(st.textStyleHandle, QStringLiteral("1F"));
        QCOMPARE(st.textFace.family, QStringLiteral("Arial"));
        QVERIFY(st.textFace.bold && st.textFace.italic);
        QVERIFY(lotLabelFontFamilySlot().isEmpty());
    }
};

QTEST_MAIN(TestLotLabelDxfFontGuard)
#include "tst_lotlabeldxffontguard.moc"
