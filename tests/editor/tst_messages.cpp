// The wording of what the core reports as data: each cause of a failed read or write, the
// questions with their buttons and the command line's errors, spelled out as the user reads them.
#include "editor/messages.h"

#include <QtTest>

using handling::filecause;

// Compares whole sentences, so a changed word, space or full stop fails a test. For file failures,
// a table of rows supplies direction, cause, system text and expected sentence, and one test body
// turns each row into a fileresult and passes it to the read or the write function. The questions
// and the command line errors are built directly from literal arguments. The tests share no state,
// and the path is only text to be quoted.
class tst_messages : public QObject {
    Q_OBJECT

private slots:
    void filefailures_data();
    void filefailures();
    void questions();
    void commandline();
};

// Column names and types must match the QFETCH calls in filefailures(), because Qt checks them
// only at run time.
void tst_messages::filefailures_data() {
    QTest::addColumn<bool>("writing");
    QTest::addColumn<filecause>("cause");
    QTest::addColumn<QString>("errorstring");
    QTest::addColumn<QString>("expected");
    // Both prefixes end in a space, ready for the reason. The two rows without a cause spell out
    // their sentence instead, since it must end at the full stop.
    const QString read = QStringLiteral("Fehler beim lesen von /daten/handling.cfg. ");
    const QString write = QStringLiteral("Fehler beim schreiben von /daten/handling.cfg. ");
    QTest::newRow("read, no cause") << false << filecause::none << QString()
                                    << QStringLiteral("Fehler beim lesen von /daten/handling.cfg.");
    QTest::newRow("write, no cause") << true << filecause::none << QString()
                                     << QStringLiteral("Fehler beim schreiben von /daten/handling.cfg.");
    // Denied access is worded by direction, lesegeschützt for a read and schreibgeschützt for a
    // write, while running out of memory reads the same both ways.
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
    // The full stop is added only where the system's text lacks one: "Input/output error" gains
    // it, this text must not end in two.
    QTest::newRow("system error with a full stop")
        << false << filecause::system << QStringLiteral("Eingabe-/Ausgabefehler.")
        << read + QStringLiteral("Eingabe-/Ausgabefehler.");
}

void tst_messages::filefailures() {
    QFETCH(bool, writing);
    QFETCH(filecause, cause);
    QFETCH(QString, errorstring);
    QFETCH(QString, expected);
    handling::fileresult result;
    // Rows with cause none therefore carry ok as true and still expect the bare failure sentence.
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
    // Order matters as much as wording: tst_access gets a button's position back as the answer,
    // here 0 for overwriting and 1 for Abbrechen. The ampersand marks the access key.
    QCOMPARE(overwrite.buttons, (QStringList{QStringLiteral("&Überschreiben"), QStringLiteral("Abbrechen")}));
    const editor::question keep = editor::savequestion(QStringLiteral("handling.cfg"));
    QCOMPARE(keep.text, QStringLiteral("Sollen die Änderungen an handling.cfg gespeichert werden?"));
    // Positions again serve as answers: 0 saves, 1 discards, 2 cancels.
    QCOMPARE(keep.buttons, (QStringList{QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"),
                                        QStringLiteral("Abbrechen")}));
}

void tst_messages::commandline() {
    const QString usage = QStringLiteral("\nAufruf: quorvel [Datei]; quorvel --help zeigt die Optionen.\n");
    // Several unknown options share one message, joined by a comma and a space; the usage text
    // brings its own line break.
    QCOMPARE(editor::commandlinemessage({QStringLiteral("fast"), QStringLiteral("x")}),
             QStringLiteral("Unbekannte Option: fast, x") + usage);
    // An empty list of options stands for the other error, more than one file.
    QCOMPARE(editor::commandlinemessage({}),
             QStringLiteral("Es kann nur eine Datei geöffnet werden.") + usage);
}

// Runs with a QCoreApplication only, so the message functions must not need widgets or a display.
QTEST_GUILESS_MAIN(tst_messages)
#include "tst_messages.moc"
