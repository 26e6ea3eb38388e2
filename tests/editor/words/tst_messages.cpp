// The wording of what the core reports as data: each cause of a failed read or write, the
// questions with their buttons and the command line's errors, spelled out as the user reads them.
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "handling/load.h"

#include <QtTest>

using handling::filecause;

namespace {
// Takes the reader's view calls and does nothing with them. loadbytes wants a view beside the
// data; the tests here look at the loaded data alone, so one shared instance serves them.
struct : handling::readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
} nullview;
} // namespace

// Qt Test runs each slot that has a partner ending in _data once per row of that partner. QFETCH
// finds a value by the column's name and type, so a column renamed or retyped in one must change
// in the other too. noidentifier, questions and commandline have no rows and run once.
class tst_messages : public QObject {
    Q_OBJECT

private slots:
    void filefailures_data();
    void filefailures();
    void writestates_data();
    void writestates();
    void limits_data();
    void limits();
    void noidentifier();
    void questions();
    void commandline();
};

// Each row is one cause in one direction: writing picks writemessage or readmessage in
// filefailures. The expected text is the complete message, so a stray space or a missing full stop
// fails the row.
void tst_messages::filefailures_data() {
    QTest::addColumn<bool>("writing");
    QTest::addColumn<filecause>("cause");
    QTest::addColumn<QString>("errorstring");
    QTest::addColumn<QString>("expected");
    // Both openings end in a space, ready for the sentence of the cause. The two rows without a
    // cause spell the opening out instead, because there the message must end at the full stop.
    const QString read = QStringLiteral("Fehler beim Lesen von /daten/handling.cfg. ");
    const QString write = QStringLiteral("Fehler beim Schreiben von /daten/handling.cfg. ");
    QTest::newRow("read, no cause") << false << filecause::none << QString()
                                    << QStringLiteral("Fehler beim Lesen von /daten/handling.cfg.");
    QTest::newRow("write, no cause") << true << filecause::none << QString()
                                     << QStringLiteral("Fehler beim Schreiben von /daten/handling.cfg.");
    // One cause, two wordings: denied reads "lesegeschützt" for a read and "schreibgeschützt" for
    // a write. Out of memory, further down, has the same sentence in both directions.
    QTest::newRow("read, denied") << false << filecause::denied << QString()
                                  << read + QStringLiteral("Die Datei ist anscheinend lesegeschützt.");
    QTest::newRow("write, denied") << true << filecause::denied << QString()
                                   << write + QStringLiteral("Die Datei ist anscheinend schreibgeschützt.");
    QTest::newRow("disk full") << true << filecause::diskfull << QString()
                               << write + QStringLiteral("Der Datenträger ist voll.");
    QTest::newRow("a folder") << false << filecause::isfolder << QString()
                              << read + QStringLiteral("Der Pfad ist ein Ordner.");
    QTest::newRow("no folder") << true << filecause::nofolder << QString()
                               << write + QStringLiteral("Der Ordner existiert nicht.");
    QTest::newRow("no file") << false << filecause::nofile << QString()
                             << read + QStringLiteral("Die Datei existiert nicht.");
    QTest::newRow("no name") << false << filecause::noname << QString()
                             << read + QStringLiteral("Es ist kein Dateiname angegeben.");
    QTest::newRow("not regular") << true << filecause::notregular << QString()
                                 << write + QStringLiteral("Der Pfad ist keine gewöhnliche Datei.");
    QTest::newRow("too large") << false << filecause::toolarge << QString()
                               << read + QStringLiteral("Die Datei ist zu groß.");
    QTest::newRow("read, out of memory") << false << filecause::outofmemory << QString()
                                         << read + QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    QTest::newRow("write, out of memory") << true << filecause::outofmemory << QString()
                                          << write + QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    // Any other error in the system's own words, ended as a sentence.
    QTest::newRow("system error") << true << filecause::system << QStringLiteral("Input/output error")
                                  << write + QStringLiteral("Input/output error.");
    // The system's text already ends in a full stop and must not get a second one. The row before
    // has none, so "Input/output error" becomes "Input/output error." there.
    QTest::newRow("system error with a full stop")
        << false << filecause::system << QStringLiteral("Eingabe-/Ausgabefehler.")
        << read + QStringLiteral("Eingabe-/Ausgabefehler.");
    // The encoding causes bring no system text: errorstring is null, and the sentence comes from
    // the cause alone.
    QTest::newRow("UTF-16") << false << filecause::utf16 << QString()
                            << read + QStringLiteral(
                                          "Die Datei ist UTF-16-kodiert; Quorvel liest Windows-1252.");
    QTest::newRow("UTF-32") << false << filecause::utf32 << QString()
                            << read + QStringLiteral(
                                          "Die Datei ist UTF-32-kodiert; Quorvel liest Windows-1252.");
    // Here the system's words stand in brackets inside the sentence, so they get no full stop of
    // their own. The message must also say that the file is unchanged.
    QTest::newRow("no recovery copy")
        << true << filecause::norecovery << QStringLiteral("No space left on device")
        << write +
               QStringLiteral("Die Sicherungskopie, die vor dem Überschreiben an Ort und Stelle nötig ist, "
                              "konnte nicht angelegt werden (No space left on device). Die Datei ist "
                              "unverändert.");
}

// A write that failed after its bytes were in place, went in place, or left something: the
// message says what the file holds and what is left, never "failed" for bytes that are there.
void tst_messages::writestates_data() {
    // Chooses the function under test: false asks writemessage, true asks inplacemessage. A row
    // with true gets neither a cause nor a system text in writestates.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<handling::fileafter>("after");
    // Why the file was overwritten in place; none stands for a write that did not go in place, and
    // then the message gives no such reason.
    QTest::addColumn<handling::inplacereason>("reason");
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<QString>("written"); // writemessage, or inplacemessage for a write that succeeded
    using handling::fileafter;
    using handling::inplacereason;
    // writestates repeats these two paths as literals of its own, since they are not columns.
    // Change one here and the other there together, or the rows fail on the path and not on the
    // wording.
    const QString path = QStringLiteral("/daten/handling.cfg");
    const QString copy = QStringLiteral("/home/u/.local/state/quorvel/ab12.recovery");
    // The bytes are there and only the confirmation failed, so the message opens with the path and
    // "wurde geschrieben", not with "Fehler beim Schreiben".
    QTest::newRow("replaced, last sync failed")
        << false << fileafter::unconfirmed << inplacereason::none << QString()
        << path + QStringLiteral(" wurde geschrieben, aber nicht bestätigt: Input/output error.");
    // Same state as the row before, but written in place: the reason follows the system's error as
    // a sentence of its own.
    QTest::newRow("in place, last sync failed")
        << false << fileafter::unconfirmed << inplacereason::hardlinks << QString()
        << path +
               QStringLiteral(" wurde geschrieben, aber nicht bestätigt: Input/output error. Die Datei wurde "
                              "an Ort und Stelle überschrieben, weil die Datei weitere harte Verknüpfungen "
                              "hat.");
    // The one row in which the file itself is left incomplete. Its message has to lead the user to
    // the recovery copy, whose path writestates fills in for damaged.
    QTest::newRow("in place, damaged")
        << false << fileafter::damaged << inplacereason::folder << QString()
        << QStringLiteral("Fehler beim Schreiben von ") + path +
               QStringLiteral(
                   ". Input/output error. Die Datei wurde an Ort und Stelle überschrieben, weil der "
                   "Ordner keine neuen Dateien zulässt. Sie ist jetzt unvollständig; ihr neuer "
                   "Inhalt ist vollständig in ") +
               copy + QStringLiteral(" gesichert.");
    // The leftover path adds a last sentence naming the temporary file; the other rows leave it
    // null and expect no such sentence.
    QTest::newRow("temporary file left")
        << false << fileafter::old << inplacereason::none << QStringLiteral("/daten/.quorvel-x1y2")
        << QStringLiteral("Fehler beim Schreiben von ") + path +
               QStringLiteral(". Input/output error. Die temporäre Datei /daten/.quorvel-x1y2 konnte nicht "
                              "entfernt werden.");
    // The rows from here on are writes that succeeded. Their text says "überschrieben statt
    // ersetzt" and gives the reason, with no error in it.
    QTest::newRow("saved in place: hard links")
        << true << fileafter::old << inplacereason::hardlinks << QString()
        << path +
               QStringLiteral(" wurde an Ort und Stelle überschrieben statt ersetzt, weil die Datei weitere "
                              "harte Verknüpfungen hat.");
    QTest::newRow("saved in place: owner")
        << true << fileafter::old << inplacereason::owner << QString()
        << path +
               QStringLiteral(" wurde an Ort und Stelle überschrieben statt ersetzt, weil ihr Besitzer oder "
                              "ihre Gruppe einer neuen Datei nicht gegeben werden kann.");
    QTest::newRow("saved in place: attributes")
        << true << fileafter::old << inplacereason::attribute << QString()
        << path +
               QStringLiteral(" wurde an Ort und Stelle überschrieben statt ersetzt, weil ihre erweiterten "
                              "Attribute oder ACLs einer neuen Datei nicht gegeben werden können.");
    // A write that replaced the file in the normal way has nothing to report: the expected message
    // is empty.
    QTest::newRow("saved, replaced") << true << fileafter::old << inplacereason::none << QString()
                                     << QString();
}

void tst_messages::writestates() {
    QFETCH(bool, ok);
    QFETCH(handling::fileafter, after);
    QFETCH(handling::inplacereason, reason);
    QFETCH(QString, leftover);
    QFETCH(QString, written);
    handling::fileresult result;
    result.ok = ok;
    // Each failed row gets the same cause and system text, so the rows differ only in what became
    // of the file, the reason for writing in place and the leftover.
    if (!ok) {
        result.cause = filecause::system;
        result.errorstring = QStringLiteral("Input/output error");
    }
    result.after = after;
    result.inplace = reason;
    result.leftover = leftover;
    // Of the rows, only the damaged one expects a recovery copy in its message, so the path is set
    // for that state alone.
    if (after == handling::fileafter::damaged)
        result.recoverycopy = QStringLiteral("/home/u/.local/state/quorvel/ab12.recovery");
    const QString path = QStringLiteral("/daten/handling.cfg");
    QCOMPARE(ok ? editor::inplacemessage(path, result) : editor::writemessage(path, result), written);
}

void tst_messages::limits_data() {
    // The reason travels as an int and is cast back to refusal::kind in limits.
    QTest::addColumn<int>("reason");
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<QString>("expected");
    // Starts with a space because it is appended to a finished sentence. Each refusal in this
    // table has to end by saying that nothing was saved.
    const QString nothing = QStringLiteral(" Es wurde nichts gespeichert.");
    // Numbers are expected with German grouping: 275000000 reads "275.000.000". The message gives
    // both the size the file would have and the limit it passes.
    QTest::newRow("file size") << int(handling::refusal::filesize) << 275000000ULL
                               << QStringLiteral(
                                      "Die Datei kann nicht gespeichert werden: Sie wäre 275.000.000 "
                                      "Bytes groß; Quorvel öffnet Dateien bis 268.435.456 Bytes.") +
                                      nothing;
    // One byte over the limit of 16.777.216 named in the text. This is the row that blames a
    // vehicle and not the file, so limits gives it a row number.
    QTest::newRow("line size") << int(handling::refusal::linesize) << 16777217ULL
                               << QStringLiteral(
                                      "Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Seine Zeile "
                                      "wäre 16.777.217 Bytes lang; Quorvel öffnet Zeilen bis "
                                      "16.777.216 Bytes.") +
                                      nothing;
    QTest::newRow("lines") << int(handling::refusal::lines) << 10000001ULL
                           << QStringLiteral("Die Datei kann nicht gespeichert werden: Sie hätte 10.000.001 "
                                             "Zeilen; Quorvel öffnet Dateien bis 10.000.000 Zeilen.") +
                                  nothing;
    QTest::newRow("vehicle lines") << int(handling::refusal::vehicles) << 1000001ULL
                                   << QStringLiteral("Die Datei kann nicht gespeichert werden: Sie hätte "
                                                     "1.000.001 Fahrzeugzeilen; Quorvel öffnet Dateien bis "
                                                     "1.000.000 Fahrzeugzeilen.") +
                                          nothing;
    // No size against a limit here: the message tells how the saved file would be taken on
    // opening, and names no maximum.
    QTest::newRow("read as UTF-16") << int(handling::refusal::encoding) << 16ULL
                                    << QStringLiteral(
                                           "Die Datei kann nicht gespeichert werden: Quorvel hielte "
                                           "sie beim Öffnen für UTF-16-Text.") +
                                           nothing;
}

// A line of blanks given values is named by its line: it has no identifier.
void tst_messages::noidentifier() {
    handling::handlingdata data;
    // Three lines, of which two count as vehicle lines: ADMIRAL is row 1, the comment has no row,
    // and the line of blanks is row 2.
    handling::loadbytes(data, "ADMIRAL 1650.0\r\n; x\r\n \t\r\n", nullview);
    handling::refusal refused;
    refused.reason = handling::refusal::gap;
    // Rows count vehicle lines from 1, while the message names the line in the file. Row 2 is
    // therefore expected as "Zeile 3", the comment line between them being counted there.
    refused.row = 2;
    refused.column = handling::col::identifier;
    QCOMPARE(editor::refusalmessage(data, refused),
             QStringLiteral("Zeile 3 kann nicht gespeichert werden: Sie hat Werte, aber keine Kennung – das "
                            "Spiel nähme ihren ersten Wert als Kennung. Es wurde nichts gespeichert."));
}

void tst_messages::limits() {
    QFETCH(int, reason);
    QFETCH(qulonglong, size);
    QFETCH(QString, expected);
    handling::handlingdata data;
    handling::loadbytes(data, "ADMIRAL 1650.0\r\n", nullview);
    handling::refusal refused;
    refused.reason = handling::refusal::kind(reason);
    // Row 1 is ADMIRAL, the only vehicle loaded, and its name must appear in the line size
    // message. The other reasons concern the whole file and carry row 0.
    refused.row = reason == handling::refusal::linesize ? 1 : 0;
    refused.size = std::size_t(size);
    QCOMPARE(editor::refusalmessage(data, refused), expected);
}

void tst_messages::filefailures() {
    QFETCH(bool, writing);
    QFETCH(filecause, cause);
    QFETCH(QString, errorstring);
    QFETCH(QString, expected);
    handling::fileresult result;
    // Success follows from the cause, so a row cannot combine ok with an error. The rows without a
    // cause thus ask for a message about a result that is ok.
    result.ok = cause == filecause::none;
    result.cause = cause;
    result.errorstring = errorstring;
    const QString path = QStringLiteral("/daten/handling.cfg");
    QCOMPARE(writing ? editor::writemessage(path, result) : editor::readmessage(path, result), expected);
}

void tst_messages::questions() {
    const editor::question overwrite = editor::overwritequestion(QStringLiteral("handling.cfg"));
    QCOMPARE(overwrite.text, QStringLiteral("Die Datei handling.cfg wurde außerhalb von Quorvel geändert. "
                                            "Trotzdem überschreiben?"));
    // The brackets around the list are needed: the preprocessor does not see braces as grouping,
    // and the comma between the buttons would split the macro's arguments. The order of the
    // buttons is compared too.
    QCOMPARE(overwrite.buttons, (QStringList{QStringLiteral("&Überschreiben"), QStringLiteral("Abbrechen")}));
    const editor::question keep = editor::savequestion(QStringLiteral("handling.cfg"));
    QCOMPARE(keep.text, QStringLiteral("Sollen die Änderungen an handling.cfg gespeichert werden?"));
    QCOMPARE(keep.buttons, (QStringList{QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"),
                                        QStringLiteral("Abbrechen")}));
    // What is unsaved, where there is something to count, with "und" before the last.
    const QString ask = QStringLiteral("Sollen die Änderungen an handling.cfg gespeichert werden? ");
    // The counts are fields, extra values and new lines, in that order. A count of zero is left
    // out, and 1 takes the singular: 0, 1, 0 gives "1 Zusatzwert".
    QCOMPARE(editor::savequestion(QStringLiteral("handling.cfg"), 0, 1, 0).text,
             ask + QStringLiteral("Nicht gespeichert: 1 Zusatzwert."));
    QCOMPARE(editor::savequestion(QStringLiteral("handling.cfg"), 2, 0, 1).text,
             ask + QStringLiteral("Nicht gespeichert: 2 Felder und 1 neue Zeile."));
    // With three parts a comma stands between the first two and "und" before the last. 1200 is
    // grouped as "1.200".
    QCOMPARE(editor::savequestion(QStringLiteral("handling.cfg"), 1, 1200, 2).text,
             ask + QStringLiteral("Nicht gespeichert: 1 Feld, 1.200 Zusatzwerte und 2 neue Zeilen."));
    // A QDateTime built from date and time alone is in local time, so the text expects
    // "04.05.2026, 10:30" whatever the time zone of the machine.
    const QDateTime written(QDate(2026, 5, 4), QTime(10, 30));
    const QString older = QStringLiteral("Für handling.cfg gibt es nicht gespeicherte Änderungen vom "
                                         "%1. Die Sicherung ist älter als die zuletzt gespeicherte Datei "
                                         "und unterscheidet sich von ihr in ")
                              .arg(written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
    // The counts follow "in" here and take the dative: "3 Feldern", where the save question says
    // "2 Felder".
    QCOMPARE(editor::olderrecoveryquestion(QStringLiteral("handling.cfg"), written, 3).text,
             older + QStringLiteral("3 Feldern."));
    QCOMPARE(editor::olderrecoveryquestion(QStringLiteral("handling.cfg"), written, 0, 1).text,
             older + QStringLiteral("1 Zusatzwert."));
    // Both counts at once: the singular "1 Feld" and the dative plural "2 Zusatzwerten", joined by
    // "und".
    QCOMPARE(editor::olderrecoveryquestion(QStringLiteral("handling.cfg"), written, 1, 2).text,
             older + QStringLiteral("1 Feld und 2 Zusatzwerten."));
}

void tst_messages::commandline() {
    const QString usage = QStringLiteral("\nAufruf: quorvel [Datei]; quorvel --help zeigt die Optionen.\n");
    // Unknown options are listed as passed in, joined by a comma and a space. The usage text
    // starts on a new line and ends with one.
    QCOMPARE(editor::commandlinemessage({QStringLiteral("fast"), QStringLiteral("x")}),
             QStringLiteral("Unbekannte Option: fast, x") + usage);
    // An empty list means that no option was unknown; the message is then the one about more than
    // one file.
    QCOMPARE(editor::commandlinemessage({}),
             QStringLiteral("Es kann nur eine Datei geöffnet werden.") + usage);
}

// Starts a QCoreApplication without a GUI, which is enough for comparing strings and lets the test
// run without a display. A test that creates a widget cannot go in here.
QTEST_GUILESS_MAIN(tst_messages)
#include "tst_messages.moc"
