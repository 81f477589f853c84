#include "dxfoutsidechecks.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

QString dxfTextFormProblem(const QByteArray& bytes)
{
    if (bytes.contains('\r'))
        return QStringLiteral("CR in the file");
    const QList<QByteArray> lines = bytes.split('\n');
    if (!bytes.endsWith('\n'))
        return QStringLiteral("last line not ended by LF");
    static const QRegularExpression codeRx(QStringLiteral("^( {2}\\d| \\d\\d|\\d{3,4}|-\\d+)$"));
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString code = QString::fromLatin1(lines[i]);
        if (!codeRx.match(code).hasMatch())
            return QStringLiteral("line %1: code \"%2\" not right-justified to three").arg(i + 1).arg(code);
        const QString value = QString::fromUtf8(lines[i + 1]);
        if (value.size() > 2049)
            return QStringLiteral("line %1: value of %2 characters").arg(i + 2).arg(value.size());
        const int c = code.trimmed().toInt();
        const bool numeric = (c >= 10 && c <= 59) || (c >= 110 && c <= 149)
                             || (c >= 210 && c <= 239) || (c >= 1010 && c <= 1059);
        const QString low = value.trimmed().toLower();
        if (numeric && (low.contains(QLatin1StringView("nan")) || low.contains(QLatin1StringView("inf"))
                        || low.contains(u'e')))
            return QStringLiteral("line %1: number \"%2\"").arg(i + 2).arg(value);
    }
    if (lines.size() % 2 != 1)
        return QStringLiteral("odd number of lines");

    // Handles: valid hexadecimal, unique, and every one below $HANDSEED.
    quint64 seed = 0;
    QSet<quint64> handles;
    for (qsizetype i = 0; i + 3 < lines.size(); i += 2) {
        if (lines[i] == "  9" && lines[i + 1] == "$HANDSEED") {
            bool ok = false;
            seed = lines[i + 3].toULongLong(&ok, 16);
            if (!ok || lines[i + 2] != "  5")
                return QStringLiteral("bad $HANDSEED");
            i += 2;
            continue;
        }
        if (lines[i] == "  5" || lines[i] == "105") {
            bool ok = false;
            const quint64 h = lines[i + 1].toULongLong(&ok, 16);
            if (!ok || h == 0)
                return QStringLiteral("line %1: bad handle \"%2\"").arg(i + 2).arg(QString::fromLatin1(lines[i + 1]));
            if (handles.contains(h))
                return QStringLiteral("line %1: handle %2 used twice").arg(i + 2).arg(QString::fromLatin1(lines[i + 1]));
            handles.insert(h);
        }
    }
    if (!handles.isEmpty()) {
        if (seed == 0)
            return QStringLiteral("no $HANDSEED");
        for (quint64 h : handles)
            if (h >= seed)
                return QStringLiteral("handle %1 not below $HANDSEED %2").arg(h, 0, 16).arg(seed, 0, 16);
    }
    return {};
}

namespace {

const char* kEzdxfScript = R"PY(
import sys, json, collections
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
a = doc.audit()
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
msgs = [str(e.message) for e in list(a.errors) + list(a.fixes)][:6]
print(json.dumps({"errors": len(a.errors), "fixes": len(a.fixes), "messages": msgs,
                  "counts": counts}))
)PY";

} // namespace

DxfOutsideCheck checkDxfFile(const QString& path)
{
    DxfOutsideCheck r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.message = QStringLiteral("cannot read %1").arg(path);
        return r;
    }
    const QString textProblem = dxfTextFormProblem(f.readAll());
    if (!textProblem.isEmpty()) {
        r.message = QStringLiteral("text form: ") + textProblem;
        return r;
    }

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kEzdxfScript), path});
    if (!py.waitForFinished(120000) || py.exitCode() != 0) {
        r.message = QStringLiteral("ezdxf failed: ") + QString::fromUtf8(py.readAllStandardError().right(800));
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    if (o.value(QLatin1StringView("errors")).toInt(-1) != 0 || o.value(QLatin1StringView("fixes")).toInt(-1) != 0) {
        r.message = QStringLiteral("ezdxf audit: ") + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        return r;
    }
    const QJsonObject counts = o.value(QLatin1StringView("counts")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        r.entityCounts.insert(it.key(), it.value().toInt());

    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), path});
    if (!ogr.waitForFinished(120000) || ogr.exitCode() != 0) {
        r.message = QStringLiteral("ogrinfo failed: ") + QString::fromUtf8(ogr.readAllStandardError().right(800));
        return r;
    }
    static const QRegularExpression countRx(QStringLiteral("Feature Count: (\\d+)"));
    const auto m = countRx.match(QString::fromUtf8(ogr.readAllStandardOutput()));
    if (!m.hasMatch()) {
        r.message = QStringLiteral("ogrinfo gave no feature count");
        return r;
    }
    r.ogrFeatureCount = m.captured(1).toInt();
    r.ok = true;
    return r;
}

DxfOutsideCheck checkDxfBytes(const QByteArray& bytes, const QString& dir, const QString& fileName)
{
    const QString path = dir + u'/' + fileName;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        DxfOutsideCheck r;
        r.message = QStringLiteral("cannot write %1").arg(path);
        return r;
    }
    f.close();
    return checkDxfFile(path);
}
