#include "geo/localcalibrationcsvreader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;
using Side = Corva::LocalCalibrationCsvSide;

Q_DECLARE_METATYPE(Corva::LocalCalibrationCsvSide)

class TestLocalCalibrationCsv : public QObject
{
    Q_OBJECT

private slots:
    void semicolonGnssFile();
    void headerAliases_data();
    void headerAliases();
    void leftmostColumnWins();
    void numbers_data();
    void numbers();
    void failures_data();
    void failures();
    void blankLinesAndEmptyRows();
    void quotedCells();
    void shortRowHasNoHeight();
    void fileWithBom();
    void fileEncodingsAndLineEnds_data();
    void fileEncodingsAndLineEnds();
    void oversizedFileRefused();
    void missingFile();
};

void TestLocalCalibrationCsv::semicolonGnssFile()
{
    const auto r = LocalCalibrationCsvReader::readLines(
        {"Punto;Este UTM;Norte UTM;Altura GNSS", "B1;300000,125;8600000,5;101,25"}, Side::Utm);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.delimiter, QChar(u';'));
    QCOMPARE(r.records.size(), 1);
    QCOMPARE(r.records[0].id, QStringLiteral("B1"));
    QCOMPARE(r.records[0].x, 300000.125);
    QCOMPARE(r.records[0].y, 8600000.5);
    QCOMPARE(r.records[0].z, 101.25);
    QVERIFY(r.records[0].hasZ);
    QCOMPARE(r.records[0].row, 2);
}

void TestLocalCalibrationCsv::headerAliases_data()
{
    QTest::addColumn<QString>("idHeader");
    QTest::newRow("Número") << "Número";
    QTest::newRow("Código") << "Código";
    QTest::newRow("POINT ID") << "POINT ID";
    QTest::newRow("point_name") << "Point Name";
}

void TestLocalCalibrationCsv::headerAliases()
{
    QFETCH(QString, idHeader);
    const auto r = LocalCalibrationCsvReader::readLines(
        {idHeader + "\tX local\tY local\tCota", "A\t1\t2\t3"}, Side::Local);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.delimiter, QChar(u'\t'));
    QCOMPARE(r.records[0].id, QStringLiteral("A"));
    QCOMPARE(r.records[0].z, 3.0);
}

void TestLocalCalibrationCsv::leftmostColumnWins()
{
    const auto r =
        LocalCalibrationCsvReader::readLines({"id,Este,Este UTM,Norte", "P1,11,22,33"}, Side::Utm);
    QVERIFY(r.ok);
    QCOMPARE(r.records[0].x, 11.0);
    const auto r2 =
        LocalCalibrationCsvReader::readLines({"id,Este UTM,Este,Norte", "P1,11,22,33"}, Side::Utm);
    QCOMPARE(r2.records[0].x, 11.0);
}

void TestLocalCalibrationCsv::numbers_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("space-thousands-decimal-comma") << "1 234,56" << true << 1234.56;
    QTest::newRow("decimal-comma") << "1234,56" << true << 1234.56;
    QTest::newRow("comma-thousands") << "1,234,567" << true << 1234567.0;
    QTest::newRow("point") << " -12.5 " << true << -12.5;
    QTest::newRow("empty") << "  " << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
}

void TestLocalCalibrationCsv::numbers()
{
    QFETCH(QString, cell);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double v = -7.0;
    QCOMPARE(LocalCalibrationCsvReader::parseNumber(cell, v), ok);
    if (ok)
        QCOMPARE(v, value);
}

void TestLocalCalibrationCsv::failures_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("error");
    QTest::newRow("no-rows") << QStringList{"", "   "} << Side::Local
                             << "El archivo no contiene filas.";
    QTest::newRow("latlon-gnss")
        << QStringList{"Punto,Latitud,Longitud", "A,-12,-77"} << Side::Utm
        << "No se encontraron las columnas de Punto, Este UTM y Norte UTM. "
           "El archivo GNSS debe estar proyectado; Latitud/Longitud no se "
           "toma como UTM.";
    QTest::newRow("local-missing-y")
        << QStringList{"Punto,X", "A,1"} << Side::Local
        << "No se encontraron las columnas de Punto, X local y Y local.";
    QTest::newRow("row-without-id") << QStringList{"Punto,X,Y", "A,1,2", ",3,4"} << Side::Local
                                    << "La fila 3 no tiene identificador de punto.";
    QTest::newRow("repeated-case") << QStringList{"Punto,X,Y", "P-1,1,2", "p-1,3,4"} << Side::Local
                                   << "El punto p-1 está repetido en el archivo; el emparejamiento "
                                      "sería ambiguo.";
    QTest::newRow("repeated-accent")
        << QStringList{"Punto,X,Y", "Pé,1,2", " Pe ,3,4"} << Side::Local
        << "El punto Pe está repetido en el archivo; el emparejamiento "
           "sería ambiguo.";
    QTest::newRow("bad-x") << QStringList{"Punto,X,Y", "A,uno,2"} << Side::Local
                           << "Revise las dos coordenadas horizontales de la fila 2 (A).";
    QTest::newRow("bad-z") << QStringList{"Punto,X,Y,Z", "A,1,2,alto"} << Side::Local
                           << "Revise la cota de la fila 2 (A).";
    QTest::newRow("header-only") << QStringList{"Punto,X,Y"} << Side::Local
                                 << "No se encontró ninguna fila de punto válida.";
}

void TestLocalCalibrationCsv::failures()
{
    QFETCH(QStringList, lines);
    QFETCH(Side, side);
    QFETCH(QString, error);
    const auto r = LocalCalibrationCsvReader::readLines(lines, side);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
}

void TestLocalCalibrationCsv::blankLinesAndEmptyRows()
{
    const auto r = LocalCalibrationCsvReader::readLines(
        {"Punto,X,Y,Z,Nota", "", "A,1,2,3,x", "  ", ",,,,comentario", "B,4,5,,", "", "C,x,1"},
        Side::Local);
    QVERIFY(!r.ok);
    // Blank lines do not count: C is the fifth non-blank line.
    QCOMPARE(r.error, QStringLiteral("Revise las dos coordenadas horizontales de la fila 5 (C)."));
    const auto ok = LocalCalibrationCsvReader::readLines(
        {"Punto,X,Y,Z,Nota", "", "A,1,2,3,x", ",,,,comentario", "B,4,5,,"}, Side::Local);
    QVERIFY(ok.ok);
    QCOMPARE(ok.records.size(), 2);
    QCOMPARE(ok.records[1].row, 4);
    QVERIFY(!ok.records[1].hasZ);
}

void TestLocalCalibrationCsv::quotedCells()
{
    const auto r = LocalCalibrationCsvReader::readLines(
        {"Punto,X,Y", R"("Hito ""A"", norte",1,2)", R"("B",3,"4")"}, Side::Local);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.records[0].id, QStringLiteral("Hito \"A\", norte"));
    QCOMPARE(r.records[1].y, 4.0);
}

void TestLocalCalibrationCsv::shortRowHasNoHeight()
{
    const auto r = LocalCalibrationCsvReader::readLines({"Punto,X,Y,Z", "A,1,2"}, Side::Local);
    QVERIFY(r.ok);
    QVERIFY(!r.records[0].hasZ);
    QCOMPARE(r.records[0].z, 0.0);
}

void TestLocalCalibrationCsv::fileWithBom()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("gnss.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBFPunto,Este,Norte\r\nV\xC3\xA9rtice 1,300000,8600000\r\n");
    f.close();
    const auto r = LocalCalibrationCsvReader::readFile(path, Side::Utm);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.records[0].id, QStringLiteral("Vértice 1"));
    QCOMPARE(r.records[0].y, 8600000.0);
}

void TestLocalCalibrationCsv::fileEncodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstId");
    QTest::addColumn<QString>("lastId");
    // Two points in each file, the header naming the id column "Número".
    const QByteArray utf8Header = "N\xC3\xBAmero;Este;Norte";
    const QByteArray cp1252Header = "N\xFAmero;Este;Norte";
    QTest::newRow("utf8-lf") << utf8Header + "\nP1;300000;8600000\nP2;300010;8600020\n"
                             << "P1"
                             << "P2";
    QTest::newRow("utf8-crlf") << utf8Header + "\r\nP1;300000;8600000\r\nP2;300010;8600020\r\n"
                               << "P1"
                               << "P2";
    QTest::newRow("utf8-cr-only") << utf8Header + "\rP1;300000;8600000\rP2;300010;8600020\r"
                                  << "P1"
                                  << "P2";
    QTest::newRow("utf8-cr-no-final-break") << utf8Header + "\rP1;300000;8600000\rP2;300010;8600020"
                                            << "P1"
                                            << "P2";
    QTest::newRow("mixed-line-ends") << utf8Header + "\r\nP1;300000;8600000\rP2;300010;8600020\n"
                                     << "P1"
                                     << "P2";
    QTest::newRow("utf8-bom-cr") << "\xEF\xBB\xBF" + utf8Header +
                                        "\rV\xC3\xA9rtice 1;300000;8600000\rP2;300010;8600020"
                                 << QStringLiteral("Vértice 1") << "P2";
    QTest::newRow("windows1252-crlf")
        << cp1252Header + "\r\nV\xE9rtice \x80 1;300000;8600000\r\nP2;300010;8600020\r\n"
        << QStringLiteral("Vértice € 1") << "P2";
    QTest::newRow("windows1252-cr") << cp1252Header + "\rCa\xF1"
                                                      "ada;300000;8600000\rP2;300010;8600020\r"
                                    << QStringLiteral("Cañada") << "P2";
    // The last byte of the file starts a multi-byte UTF-8 sequence: as UTF-8 the file is cut
    // short, so it is Windows-1252 and the id keeps its last letter.
    QTest::newRow("windows1252-high-last-byte")
        << QByteArray("Este;Norte;Punto\n300000;8600000;P1\n300010;8600020;Ca\xF1") << "P1"
        << QStringLiteral("Cañ");
    QByteArray utf16("\xFF\xFE", 2);
    const QString text =
        QStringLiteral("Número\tEste\tNorte\r\nÑ1\t300000\t8600000\r\nP2\t300010\t8600020\r\n");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("utf16le-bom") << utf16 << QStringLiteral("Ñ1") << "P2";
}

void TestLocalCalibrationCsv::fileEncodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstId);
    QFETCH(QString, lastId);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("gnss.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    const auto r = LocalCalibrationCsvReader::readFile(path, Side::Utm);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.records.size(), 2);
    QCOMPARE(r.records[0].id, firstId);
    QCOMPARE(r.records[0].x, 300000.0);
    QCOMPARE(r.records[1].id, lastId);
    QCOMPARE(r.records[1].y, 8600020.0);
    QCOMPARE(r.records[1].row, 3);
}

void TestLocalCalibrationCsv::oversizedFileRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("nube.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A valid header and rows, padded one byte past the limit with blank lines.
    QByteArray bytes = "Punto,Este,Norte\nP1,300000,8600000\n";
    bytes.append(QByteArray(kMaxLocalCalibrationCsvBytes + 1 - bytes.size(), '\n'));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    const auto r = LocalCalibrationCsvReader::readFile(path, Side::Utm);
    QVERIFY(!r.ok);
    QVERIFY(r.records.isEmpty());
    QCOMPARE(r.error, QStringLiteral("El archivo es demasiado grande para una lista de puntos de "
                                     "control (más de 16 MB)."));
    // One byte less is read.
    bytes.chop(1);
    const auto atLimit = LocalCalibrationCsvReader::readBytes(bytes, Side::Utm);
    QVERIFY2(atLimit.ok, qPrintable(atLimit.error));
    QCOMPARE(atLimit.records.size(), 1);
}

void TestLocalCalibrationCsv::missingFile()
{
    QTemporaryDir dir;
    const auto r = LocalCalibrationCsvReader::readFile(dir.filePath("nada.csv"), Side::Local);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("No se pudo abrir el archivo seleccionado."));
}

QTEST_GUILESS_MAIN(TestLocalCalibrationCsv)
#include "tst_localcalibrationcsv.moc"
