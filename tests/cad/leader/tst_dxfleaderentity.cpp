#include "cad/kit/leader/dxfleaderentity.h"

#include <QProcess>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

struct Pair
{
    int code = 0;
    QString value;
};

struct Recorder
{
    QList<Pair> pairs;
    void operator()(int code, const QString& v) { pairs.append({code, v}); }
    void operator()(int code, int v) { pairs.append({code, QString::number(v)}); }
    void operator()(int code, double v) { pairs.append({code, QString::number(v, 'g', 17)}); }
};

QList<Pair> written(const QJsonObject& leader)
{
    Recorder r;
    DxfLeader::write(leader, r, QStringLiteral("{MLS}"), QStringLiteral("{TS}"), QStringLiteral("{LT}"));
    return r.pairs;
}

// The values of `code` between the markers `from` and `to` (whole entity when empty).
QStringList values(const QList<Pair>& pairs, int code)
{
    QStringList out;
    for (const Pair& p : pairs)
        if (p.code == code)
            out.append(p.value);
    return out;
}

QList<Pair> section(const QList<Pair>& pairs, const QString& open, const QString& close)
{
    QList<Pair> out;
    bool inside = false;
    for (const Pair& p : pairs) {
        if (!inside && p.value == open) {
            inside = true;
            continue;
        }
        if (inside && p.value == close)
            break;
        if (inside)
            out.append(p);
    }
    return out;
}

QJsonObject leader(const QJsonArray& points, bool dogleg = false)
{
    QJsonObject l{{"version", 1},
                    {"source_type", "MULTILEADER"},
                    {"arrow_size", 1.0},
                    {"arrow", true},
                    {"text_height", 2.5},
                    {"text_pos", points.last()},
                    {"text", ""},
                    {"font_family", "Arial"},
                    {"branches", QJsonArray{QJsonObject{{"points", points}, {"dogleg", dogleg}}}}};
    return l;
}

} // namespace

class TstDxfLeaderEntity : public QObject
{
    Q_OBJECT

private slots:
    void twoPointBranch();
    void doglegBranch();
    void arrowOff();
    void transformScales();
    void textBlock();
    void textIsEscaped_data();
    void textIsEscaped();
    void textColours_data();
    void textColours();
    void exportErrors();
    void ezdxfAudit();
};

void TstDxfLeaderEntity::twoPointBranch()
{
    const QList<Pair> out = written(leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}}));
    const QList<Pair> branch = section(out, "LEADER{", "}");
    const QList<Pair> line = section(out, "LEADER_LINE{", "}");
    QCOMPARE(values(line, 10), (QStringList{"0"}));
    QCOMPARE(values(branch, 10).first(), QStringLiteral("5"));
    QCOMPARE(values(branch, 40).first(), QStringLiteral("0"));
    QCOMPARE(values(branch, 11).first(), QStringLiteral("1"));
    // Without text the text block is absent.
    QVERIFY(values(out, 304).contains("LEADER_LINE{"));
    QCOMPARE(values(out, 304).size(), 1);
    // A two-point branch marked dogleg writes no dogleg.
    QCOMPARE(values(section(written(leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}}, true)), "LEADER{", "}"), 291).first(),
             QStringLiteral("0"));
}

void TstDxfLeaderEntity::doglegBranch()
{
    const QList<Pair> out = written(leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}, QJsonArray{9, 5}}, true));
    const QList<Pair> branch = section(out, "LEADER{", "}");
    QCOMPARE(values(section(out, "LEADER_LINE{", "}"), 10), (QStringList{"0"}));
    QCOMPARE(values(branch, 10).first(), QStringLiteral("5"));
    QCOMPARE(values(branch, 40).first(), QStringLiteral("4"));
    QCOMPARE(values(branch, 291).first(), QStringLiteral("1"));
}

void TstDxfLeaderEntity::arrowOff()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    l.insert("arrow", false);
    const QList<Pair> out = written(l);
    QCOMPARE(values(out, 140).first(), QStringLiteral("0"));
    QCOMPARE(values(out, 42).last(), QStringLiteral("0"));
}

void TstDxfLeaderEntity::transformScales()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    l.insert("landing_gap", 0.5);
    l.insert("text", "A");
    l.insert("transform", QJsonArray{2, 0, 0, 2, 0, 0});
    QList<Pair> out = written(l);
    QCOMPARE(values(out, 41).first(), QStringLiteral("5"));
    QCOMPARE(values(out, 140).first(), QStringLiteral("2"));
    QCOMPARE(values(out, 145).first(), QStringLiteral("1"));
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    l.insert("transform", QJsonArray{c, s, -s, c, 0, 0});
    out = written(l);
    QVERIFY(std::abs(values(out, 41).first().toDouble() - 2.5) < 1e-12);
    QVERIFY(std::abs(values(out, 42).first().toDouble() - M_PI / 6) < 1e-12);
}

void TstDxfLeaderEntity::textBlock()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    l.insert("text", "Lote 1\nMz A");
    l.insert("bold", true);
    const QList<Pair> out = written(l);
    QCOMPARE(values(out, 304).first(), QStringLiteral("{\\fArial|b1|i0;Lote 1\\PMz A}"));
    QCOMPARE(values(out, 172).last(), QStringLiteral("2"));
    QJsonObject empty = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    empty.insert("content_type", 2);
    const QList<Pair> e = written(empty);
    QCOMPARE(values(e, 304).first(), QString());
}

// The user's text and family can never open MTEXT codes of their own or break the line.
void TstDxfLeaderEntity::textIsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::newRow("backslash") << "C:\\planos\\P1" << "Arial" << "{\\fArial|b0|i0;C:\\\\planos\\\\P1}";
    QTest::newRow("braces") << "{\\fCourier;x}" << "Arial" << "{\\fArial|b0|i0;\\{\\\\fCourier;x\\}}";
    QTest::newRow("CR LF and CR") << "A\r\nB\rC\nD" << "Arial" << "{\\fArial|b0|i0;A\\PB\\PC\\PD}";
    QTest::newRow("family codes") << "x" << "Ari;al|b1}{\\\n" << "{\\fArialb1|b0|i0;x}";
    QTest::newRow("placeholders") << "%2 %4" << "%3" << "{\\f%3|b0|i0;%2 %4}";
}

void TstDxfLeaderEntity::textIsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    l.insert("text", text);
    l.insert("font_family", family);
    const QString content = values(written(l), 304).first();
    QCOMPARE(content, expected);
    QVERIFY(!content.contains(u'\r') && !content.contains(u'\n'));
}

void TstDxfLeaderEntity::textColours_data()
{
    QTest::addColumn<QJsonObject>("keys");
    QTest::addColumn<int>("expected");
    QTest::newRow("aci") << QJsonObject{{"text_color_aci", 1}, {"text_color", "#ff0000"}} << int(0xC3000001u);
    QTest::newRow("rgb") << QJsonObject{{"text_color", "#000000"}} << int(0xC2000000u);
    QTest::newRow("none") << QJsonObject{} << int(0xC1000000u);
}

void TstDxfLeaderEntity::textColours()
{
    QFETCH(QJsonObject, keys);
    QFETCH(int, expected);
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    l.insert("text", "A");
    for (auto it = keys.begin(); it != keys.end(); ++it)
        l.insert(it.key(), it.value());
    const QList<Pair> out = written(l);
    QCOMPARE(values(out, 90).first().toInt(), expected);
    QVERIFY(expected < 0);
}

void TstDxfLeaderEntity::exportErrors()
{
    QCOMPARE(DxfLeader::nativeExportError(QJsonObject()), QString());
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}});
    QCOMPARE(DxfLeader::nativeExportError(l), QString());
    l.insert("transform", QJsonArray{2, 0, 0, 1, 0, 0});
    QVERIFY(DxfLeader::nativeExportError(l).startsWith(QLatin1String("La directriz tiene una escala no uniforme")));
    l.insert("unsupported", "Directriz spline");
    QCOMPARE(DxfLeader::nativeExportError(l), QStringLiteral("Directriz DXF pendiente de compatibilidad: Directriz spline"));
}

// The written MULTILEADER entities read back in an independent DXF library whose audit finds
// neither errors nor fixes.
void TstDxfLeaderEntity::ezdxfAudit()
{
    QJsonObject withText = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}, QJsonArray{9, 5}}, true);
    withText.insert("text", "Lote 1\nMz A");
    withText.insert("text_color_aci", 3);
    const QList<QJsonObject> leaders{leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}}), withText};
    QString bodies;
    for (const QJsonObject& l : leaders) {
        for (const Pair& p : written(l))
            bodies += QStringLiteral("%1\n%2\n").arg(p.code).arg(p.value);
        bodies += QStringLiteral("===\n");
    }
    const QString script = QStringLiteral(R"PY(
import sys, os, tempfile, ezdxf
from ezdxf.lldxf.tags import Tags
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.entities import factory
doc = ezdxf.new('R2010')
msp = doc.modelspace()
mls = doc.mleader_styles.get('Standard').dxf.handle
ts = doc.styles.get('Standard').dxf.handle
lt = doc.linetypes.get('ByBlock').dxf.handle
for body in sys.stdin.read().split('===\n'):
    if not body.strip():
        continue
    body = body.replace('{MLS}', mls).replace('{TS}', ts).replace('{LT}', lt)
    handle = doc.entitydb.next_handle()
    head = '0\nMULTILEADER\n5\n%s\n330\n%s\n100\nAcDbEntity\n8\n0\n' % (handle, msp.block_record_handle)
    entity = factory.load(ExtendedTags(Tags.from_text(head + body)), doc)
    doc.entitydb.add(entity)
    msp.add_entity(entity)
path = os.path.join(tempfile.mkdtemp(), 'm.dxf')
doc.saveas(path)
doc2 = ezdxf.readfile(path)
auditor = doc2.audit()
leaders = doc2.modelspace().query('MULTILEADER')
texts = [m.context.mtext.default_content for m in leaders if m.context.mtext]
print(len(leaders), len(auditor.errors), len(auditor.fixes), len(texts))
)PY");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!py.waitForStarted(10000))
        QSKIP("python3 is not available");
    py.write(bodies.toUtf8());
    py.closeWriteChannel();
    QVERIFY(py.waitForFinished(60000));
    const QByteArray err = py.readAllStandardError();
    if (py.exitCode() != 0 && err.contains("No module named 'ezdxf'"))
        QSKIP("ezdxf is not available");
    const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    QVERIFY2(py.exitCode() == 0, qPrintable(out + QString::fromUtf8(err)));
    QCOMPARE(out, QStringLiteral("2 0 0 1"));
}

QTEST_GUILESS_MAIN(TstDxfLeaderEntity)
#include "tst_dxfleaderentity.moc"
