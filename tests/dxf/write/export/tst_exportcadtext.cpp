#include "dxf/write/export/exportcadtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QList<ExportCadText> texts(const char* singleQuoted)
{
    const QJsonObject t = QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"')).object();
    return parseCadTexts({{"cad_texts", QJsonArray{t}}});
}

ExportCadText text(const char* singleQuoted) { return texts(singleQuoted).value(0); }

} // namespace

class TestExportCadText : public QObject
{
    Q_OBJECT

private slots:
    void contentRules()
    {
        QVERIFY(texts("{'text': '   '}").isEmpty());
        QVERIFY(parseCadTexts({}).isEmpty());
        QCOMPARE(text("{'text': '  a  '}").text, QStringLiteral("a"));
        QCOMPARE(text("{'text': '  a  ', 'cad_text_data': {'cad_text_metrics': true}}").text, QStringLiteral("  a  "));
    }

    void defaults()
    {
        const ExportCadText t = text("{'text': 'a'}");
        QCOMPARE(t.layerName, QStringLiteral("Textos"));
        QCOMPARE(t.fontFamily, QStringLiteral("Arial"));
        QCOMPARE(t.height, 2.5);
        QCOMPARE(t.attachmentPoint, 7);
        QCOMPARE(t.alignment, QStringLiteral("left"));
        QVERIFY(!t.color.isValid());
        QCOMPARE(t.colorAci, -1);
    }

    void values()
    {
        const ExportCadText t = text("{'text': 'a', 'layer_name': 'a/b', 'pos': [3], 'width': -2, 'width_factor': 0.05,"
                                     " 'alignment': ' CENTER ', 'attachmentPoint': 12, 'line_spacing': 1.5,"
                                     " 'color_hex': 'nada', 'color_r': 300, 'color_g': 1, 'color_b': 2, 'bold': true}");
        QCOMPARE(t.layerName, QStringLiteral("a b"));
        QCOMPARE(t.position, QPointF(3, 0));
        QCOMPARE(t.width, 0.0);
        QCOMPARE(t.widthFactor, 1.0);
        QCOMPARE(t.alignment, QStringLiteral("center"));
        QCOMPARE(t.attachmentPoint, 9);
        QCOMPARE(t.lineSpacingFactor, 1.5);
        QCOMPARE(t.color, QColor(255, 1, 2));
        QVERIFY(t.bold);
        QCOMPARE(text("{'text': 'a', 'alignment': 'justify', 'attachment_point': 0, 'attachmentPoint': 5}").attachmentPoint, 1);
        QCOMPARE(text("{'text': 'a', 'alignment': 'justify'}").alignment, QStringLiteral("left"));
        QCOMPARE(text("{'text': 'a', 'color_hex': ' #00ff00 '}").color, QColor(0, 255, 0));
    }
};

QTEST_GUILESS_MAIN(TestExportCadText)
#include "tst_exportcadtext.moc"
