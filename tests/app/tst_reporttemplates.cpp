#include "app/appconfig.h"
#include "app/exportnamingconfig.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using Corva::AppConfig;

class TestReportTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reference_data();
    void reference();
    void fileName_data();
    void fileName();
    void resolve_data();
    void resolve();
    void setAndClearTemplate();
    void exportNaming_data();
    void exportNaming();

private:
    QTemporaryDir m_dir;
    QString m_shipped;
    QString m_user;
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void TestReportTemplates::initTestCase()
{
    m_shipped = m_dir.filePath("plantillas");
    m_user = m_dir.filePath("usuario");
    QVERIFY(QDir().mkpath(m_shipped));
    QVERIFY(QDir().mkpath(m_user));
    write(m_shipped + "/a.docx", "PLANTILLA-A");
    write(m_shipped + "/b.docx", "PLANTILLA-B");
    write(m_shipped + "/leeme.txt", "PLANTILLA-A");
    write(m_user + "/copia.docx", "PLANTILLA-B");
    write(m_user + "/propia.docx", "PLANTILLA-X");
    write(m_user + "/a.docx", "PLANTILLA-Z");
}

void TestReportTemplates::reference_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upperSuffix") << "/x/Memoria.DOCX"
                                 << "__BUNDLED_MEMORIA__:Memoria.DOCX";
    QTest::newRow("doc") << "/x/memoria.doc"
                         << "";
    QTest::newRow("folder") << "/x/plantillas/"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestReportTemplates::reference()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(AppConfig::bundledMemoriaTemplateReference(path), expected);
}

void TestReportTemplates::fileName_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "__BUNDLED_MEMORIA__:m.docx"
                           << "m.docx";
    QTest::newRow("slash") << "__BUNDLED_MEMORIA__:../m.docx"
                           << "";
    QTest::newRow("backslash") << "__BUNDLED_MEMORIA__:..\\m.docx"
                               << "";
    QTest::newRow("lowerPrefix") << "__bundled_memoria__:m.docx"
                                 << "";
    QTest::newRow("notDocx") << "__BUNDLED_MEMORIA__:m.pdf"
                             << "";
    QTest::newRow("nothingAfter") << "__BUNDLED_MEMORIA__:"
                                  << "";
}

void TestReportTemplates::fileName()
{
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(AppConfig::bundledMemoriaTemplateFileName(reference), expected);
}

void TestReportTemplates::resolve_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bundledMissingFile") << "__BUNDLED_MEMORIA__:nueva.docx"
                                        << "<shipped>/nueva.docx";
    QTest::newRow("sameBytesAsShipped") << "<user>/copia.docx"
                                        << "<shipped>/b.docx";
    QTest::newRow("ownTemplate") << "<user>/propia.docx"
                                 << "<user>/propia.docx";
    QTest::newRow("sameNameOtherBytes") << "<user>/a.docx"
                                        << "<user>/a.docx";
    QTest::newRow("shippedItself") << "<shipped>/a.docx"
                                   << "<shipped>/a.docx";
    QTest::newRow("missingAbsoluteWithShipped") << "/no/existe/b.docx"
                                                << "<shipped>/b.docx";
    QTest::newRow("missingAbsoluteUnknown") << "/no/existe/z.docx"
                                            << "/no/existe/z.docx";
    QTest::newRow("missingRelative") << "rel/b.docx"
                                     << "rel/b.docx";
}

void TestReportTemplates::resolve()
{
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    reference.replace("<user>", m_user).replace("<shipped>", m_shipped);
    expected.replace("<user>", m_user).replace("<shipped>", m_shipped);
    QCOMPARE(AppConfig::resolveMemoriaTemplatePath(reference, m_shipped), expected);
}

void TestReportTemplates::setAndClearTemplate()
{
    AppConfig config;
    const QString mode = QString::fromUtf8("Perimétrico");
    config.setMemoriaCustomTemplate(mode, " /t.docx");
    QCOMPARE(config.memoriaCustomTemplate(mode), QStringLiteral(" /t.docx"));
    config.setMemoriaCustomTemplate(mode, QString());
    QCOMPARE(config.memoriaCustomTemplate(mode), QString());
    QVERIFY(config.memoriaTemplatesByMode.isEmpty());
    config.setMemoriaCustomTemplate(mode, "/t.docx");
    config.clearMemoriaCustomTemplate(mode);
    QVERIFY(config.memoriaTemplatesByMode.isEmpty());
}

void TestReportTemplates::exportNaming_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("plans");
    QTest::addColumn<int>("memories");
    QTest::addColumn<QString>("writtenPlans");
    QTest::addColumn<QString>("writtenMemories");
    QTest::newRow("capitalsAreUnknown")
        << R"({"plans":"Code_Lot","memories":"lot_only"})" << 0 << 3 << "code_type_lot"
        << "lot_only";
    QTest::newRow("codeAndType") << R"({"plans":"code_lot","memories":"type_lot"})" << 1 << 2
                                 << "code_lot"
                                 << "type_lot";
    QTest::newRow("missing") << "{}" << 0 << 0 << "code_type_lot"
                             << "code_type_lot";
    QTest::newRow("wrongType") << R"({"plans":2})" << 0 << 0 << "code_type_lot"
                               << "code_type_lot";
}

void TestReportTemplates::exportNaming()
{
    QFETCH(QString, json);
    QFETCH(int, plans);
    QFETCH(int, memories);
    QFETCH(QString, writtenPlans);
    QFETCH(QString, writtenMemories);
    const Corva::ExportNamingConfig c =
        Corva::ExportNamingConfig::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(int(c.plans), plans);
    QCOMPARE(int(c.memories), memories);
    const QJsonObject written = c.toJson();
    QCOMPARE(written.value("plans").toString(), writtenPlans);
    QCOMPARE(written.value("memories").toString(), writtenMemories);
}

QTEST_GUILESS_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
