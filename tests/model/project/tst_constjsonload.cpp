#include "model/project/project.h"

#include <QTest>

using namespace Corva;

// The switch is read once per process, so this test owns its own executable: the variable is
// set (to an empty value, which still counts as set) before the first question.
class TestConstJsonLoad : public QObject
{
    Q_OBJECT

private slots:
    void emptyValueCountsAsSetAndIsRemembered();
};

void TestConstJsonLoad::emptyValueCountsAsSetAndIsRemembered()
{
    QVERIFY(qputenv("CORVANTIS_DISABLE_CONST_JSON_LOAD", QByteArray("")));
    QVERIFY(!Project::constJsonLoadEnabled());
    QVERIFY(qunsetenv("CORVANTIS_DISABLE_CONST_JSON_LOAD"));
    QVERIFY(!Project::constJsonLoadEnabled());
}

QTEST_GUILESS_MAIN(TestConstJsonLoad)
#include "tst_constjsonload.moc"
