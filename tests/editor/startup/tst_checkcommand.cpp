// quorvel --check as a mod's build runs it: the findings in words, the exit codes, no display;
// and the check's captions and ranges as the window shows them.
#include "editor/check/checkwords.h"
#include "editor/document/fields.h"
#include "editor/document/layout.h"
#include "handling/check.h"
#include "tests/support/program.h"
#include "tests/support/texts.h"
#include "tests/support/vehiclelines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of the program left behind, with its text already decoded so that it compares
// directly with QString. The -1 stands until a run fills it in; no test here expects that exit
// code.
struct run {
    QString out, err;
    int code = -1;
};

// The program in folder, without a display and in the C locale, as a build machine runs it.
run quorvel(const QString& folder, const QStringList& arguments) {
    // The third argument is the folder the program runs in, so the tests can pass bare names such
    // as handling.cfg and expect the same bare name in the output.
    const programrun r = runprogram(arguments, nodisplay(), folder);
    // The values go in by the struct's field order. out and err have the same type, so swapping
    // them would still compile.
    return {QString::fromUtf8(r.out), QString::fromUtf8(r.err), r.code};
}

// Joins the lines and ends the last one too: "a" and "b" give "a\nb\n". An empty list would give a
// lone newline, so a row that expects no output uses QString() instead.
QString lines(std::initializer_list<const char*> utf8) {
    return texts(utf8).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds a test from the slot of the
// same name with _data. check, usage and help start the real program; the other three call the
// editor's and the check's functions in this process.
class tst_checkcommand : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void usage_data();
    void usage();
    void help();
    void captions();
    void savequestion();
    void rangesastooltips();
};

// The exit code follows the worst finding: 0 for none, 1 for hints alone, 2 as soon as there is
// one error.
void tst_checkcommand::check_data() {
    // The file stays a QByteArray because rows hold bytes that are not valid UTF-8, and a NUL. The
    // values streamed into a row must follow the order and types of these columns, and check()
    // fetches them by the same names and types.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("code");
    QFile sample(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QTest::newRow("sample file") << sample.readAll() << QString() << 0;
    // A value in Windows-1252, as the game's files are.
    QTest::newRow("hints only")
        << cfglines(
               {goodcar("ADMIRAL", {{2, "1,5"}, {19, "2.5"}}), goodcar("STINGER", {{31, "G\xC4"}}), endline})
        << lines({"handling.cfg:1: ADMIRAL, Gewicht: „1,5“ – das Spiel liest 1",
                  "handling.cfg:1: ADMIRAL, Neigung (Bremsen): „2.5“ – außerhalb von "
                  "0.0 bis 1.0",
                  "handling.cfg:2: STINGER, Eigenschaften: „GÄ“ – das Spiel liest keine Zahl"})
        << 1;
    // Line by line: 1 is a blank, 2 and 3 are both ADMIRAL, 4 is empty and swallows IDAHO on 5,
    // and 6 is ";" plus 201 characters, so 202. No end line follows, which is reported at the last
    // line, 6.
    QTest::newRow("errors")
        << cfglines({" ", goodcar("ADMIRAL"), goodcar("ADMIRAL", {{2, "1700.0"}}), "", goodcar("IDAHO"),
                     ";" + QByteArray(201, 'x')})
        << lines({"handling.cfg:1: Zeile nur aus Leerzeichen vor dem ersten Fahrzeug – das Spiel stürzt beim "
                  "Start ab",
                  "handling.cfg:2: ADMIRAL: steht später noch einmal – das Spiel nimmt die Werte aus Zeile 3",
                  "handling.cfg:4: leere Zeile – das Spiel liest sie mit Zeile 5 als eine Zeile: IDAHO geht "
                  "verloren, seine Werte landen hinter der Tabelle des Spiels, über den Motorrad-Werten von "
                  "BIKE "
                  "bis ANGEL",
                  "handling.cfg:6: Zeile mit 202 Zeichen – das Spiel verträgt höchstens 200",
                  "handling.cfg:6: die Zeile „;the end“ fehlt – das Spiel liest über das Ende der Datei "
                  "hinaus"})
        << 2;
    // The replacement runs over the joined file and changes each 1650.0 in it. The bad number
    // alone would be a hint with exit code 1; STINGER after the end line is an error and raises it
    // to 2.
    QTest::newRow("an error and a hint")
        << cfglines({goodcar("ADMIRAL"), endline, goodcar("STINGER")}).replace("1650.0", "1650.0x")
        << lines({"handling.cfg:1: ADMIRAL, Gewicht: „1650.0x“ – das Spiel liest 1650",
                  "handling.cfg:3: STINGER: steht hinter „;the end“ – das Spiel liest die Zeile nicht"})
        << 2;
    // The game takes a byte order mark for part of the first line: a comment becomes data.
    QTest::newRow("byte order mark")
        << "\xEF\xBB\xBF" + cfglines({"; Quorvel", goodcar("ADMIRAL"), endline})
        << lines(
               {"handling.cfg:1: die Datei beginnt mit einer Byte-Reihenfolge-Markierung (BOM), die das "
                "Spiel "
                "zum Namen „;“ zählt – es kennt ihn nicht, die Werte der Zeile landen hinter der Tabelle des "
                "Spiels, über den Motorrad-Werten von BIKE bis ANGEL",
                "handling.cfg:1: ;, Gewicht: „Quorvel“ – das Spiel liest 0"})
        << 2;
    // Every finding is printed whole, its control characters written out.
    QTest::newRow("a NUL and a CR in findings")
        << cfglines(
               {goodcar("ADMIRAL") + "\r; x", endline, goodcar(QByteArray("ST\0NGER", 7)), goodcar("IDAHO")})
        << lines({"handling.cfg:1: ADMIRAL: Zeilenende nur aus CR – das Spiel liest Zeile 1 und Zeile 2 als "
                  "eine "
                  "Zeile",
                  "handling.cfg:1: ADMIRAL, Hinten: „1\\r;“ – das Spiel liest 1",
                  "handling.cfg:4: ST\\0NGER: steht hinter „;the end“ – das Spiel liest die Zeile nicht",
                  "handling.cfg:5: IDAHO: steht hinter „;the end“ – das Spiel liest die Zeile nicht"})
        << 2;
}

void tst_checkcommand::check() {
    QFETCH(QByteArray, file);
    QFETCH(QString, out);
    QFETCH(int, code);
    QTemporaryDir dir;
    QFile written(dir.filePath(QStringLiteral("handling.cfg")));
    // A short write fails here instead of showing up later as odd findings.
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
    // Closing flushes the buffered bytes before the other process reads the file, and lets the
    // same QFile be opened again for reading below.
    written.close();
    const run r = quorvel(dir.path(), {QStringLiteral("--check"), QStringLiteral("handling.cfg")});
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, code);
    // The check reads and changes nothing.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), file);
}

// There is no column for the exit code, since usage() expects 2 for all rows.
void tst_checkcommand::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("no such file") << texts({"--check", "fehlt.cfg"})
                                  << lines({"Fehler beim Lesen von fehlt.cfg. Die Datei existiert nicht."});
    // The name must match the folder that usage() creates; otherwise this row would get the
    // message for a missing file.
    QTest::newRow("a folder") << texts({"--check", "ordner"})
                              << lines({"Fehler beim Lesen von ordner. Der Pfad ist ein Ordner."});
    // None of the files named in these rows exists, yet the answer is the usage text: the
    // arguments are judged before a file is opened.
    const QString usage = lines({"--check prüft genau eine Datei.", "Aufruf: quorvel --check Datei"});
    QTest::newRow("no file") << texts({"--check"}) << usage;
    QTest::newRow("two files") << texts({"--check", "a.cfg", "b.cfg"}) << usage;
    // Both spellings, with a space and with =, count towards the one file allowed.
    QTest::newRow("two checks") << texts({"--check", "a.cfg", "--check=b.cfg"}) << usage;
    QTest::newRow("an unknown option") << texts({"--fast", "--check", "a.cfg"})
                                       << lines({"Unbekannte Option: fast", "Aufruf: quorvel --check Datei"});
}

// Whatever keeps the check from reading is an error, told on standard error, with nothing on
// standard output for a build to take for findings.
void tst_checkcommand::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    const run r = quorvel(dir.path(), arguments);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, err);
    // Errors found in a file give 2 as well; the empty standard output tells the two cases apart.
    QCOMPARE(r.code, 2);
}

// Looks for two passages, so the rest of the help may change freely. A failure prints the whole
// text.
void tst_checkcommand::help() {
    QTemporaryDir dir;
    const run r = quorvel(dir.path(), {QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("--check <Datei>")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Rückgabewert 0")), qPrintable(r.out));
}

// A caption that stands in more than one frame is named with its frame.
void tst_checkcommand::captions() {
    QStringList captions;
    // Columns 3 and 6 share the caption X, and 12, 19 and 29 share Neigung, so these carry their
    // frame; 2, 20 and 31 stand bare. The expected list follows this order.
    for (int column : {2, 3, 6, 12, 19, 20, 29, 31})
        captions << editor::fieldname(column);
    QCOMPARE(captions, texts({"Gewicht", "X (Maße)", "X (Schwerpunkt)", "Neigung (Traktion)",
                              "Neigung (Bremsen)", "ABS", "Neigung (Aufhängung)", "Eigenschaften"}));
}

// Before a Save that adds an error, the window asks with the first one.
void tst_checkcommand::savequestion() {
    handling::finding found;
    found.line = 7;
    found.row = 3;
    found.rule = handling::findingrule::longline;
    found.kind = handling::findingkind::error;
    found.vehicle = "ADMIRAL";
    found.count = 214;
    const editor::question asked = editor::checksavequestion(QStringLiteral("handling.cfg"), found);
    QCOMPARE(asked.text,
             QString::fromUtf8("Das Spiel kann handling.cfg so nicht lesen: Zeile 7, ADMIRAL: Zeile mit "
                               "214 Zeichen – das Spiel verträgt höchstens 200. Trotzdem speichern?"));
    QCOMPARE(asked.buttons, texts({"&Speichern", "Abbrechen"}));
}

// The check's ranges are the tooltips' "[least - most]", column for column.
void tst_checkcommand::rangesastooltips() {
    // Counts the fields whose tooltip shows a range, for the comparison after the loop.
    int ranged = 0;
    for (const editor::layout::fieldrow& row : editor::layout::fieldtable) {
        const handling::rangehint* hint = handling::rangeof(row.column);
        const QString tooltip = row.tooltip ? QString::fromUtf8(row.tooltip) : QString();
        // The " - " is what marks a tooltip as a range, so a tooltip without a range must not
        // contain it. A missing tooltip is empty here and must have no hint either.
        if (!tooltip.contains(QLatin1String(" - "))) {
            QVERIFY2(!hint, qPrintable(tooltip));
            continue;
        }
        // Returns from the test on a null hint, before the lines below use it.
        QVERIFY2(hint, qPrintable(tooltip));
        ++ranged;
        QCOMPARE(
            QStringLiteral("[%1 - %2]").arg(QLatin1String(hint->leasttext), QLatin1String(hint->mosttext)),
            tooltip);
        // A range holds its bounds twice, as text and as number; a change to one without the other
        // fails here.
        QCOMPARE(hint->least, QByteArray(hint->leasttext).toDouble());
        QCOMPARE(hint->most, QByteArray(hint->mosttext).toDouble());
    }
    // Catches a range whose column has no row in the field table, which the loop would never meet.
    QCOMPARE(ranged, handling::rangecount);
}

// Starts a QCoreApplication without a GUI, so these tests run without a display but must not
// create widgets.
QTEST_GUILESS_MAIN(tst_checkcommand)
#include "tst_checkcommand.moc"
