// The modified mark and the questions: before unsaved edits are dropped, and before a file
// another program changed is overwritten.
#include "editor/document/kindfields.h"
#include "tablefixture.h"

#include "tests/support/texts.h"

#include <unistd.h>

#include <functional>
#include <vector>

using fixture::editorwindow;
using fixture::lines;
using fixture::readback;
using fixture::vehicle;

namespace {

const std::string threecars = lines({
    "; three cars",
    vehicle("STALLION", {{2, "1500.0"}, {13, "0"}}), // a digit typed after its gears keeps them at 5 or less
    vehicle("ADMIRAL", {{2, "1650.0"}}),
    vehicle("KESTREL", {{2, "1400.0"}}),
});

const QString savequestion =
    QStringLiteral("Sollen die Änderungen an handling.cfg gespeichert werden? Nicht gespeichert: 1 Feld.");

} // namespace

class tst_closing : public QObject {
    Q_OBJECT

private slots:
    void modifiedmark();
    void askbeforeclosing_data();
    void askbeforeclosing();
    void askbeforeopening();
    void countsunsaved();
    void outsidechange();
    void inplacesave();
};

// The mark follows the user's edits only, and a save clears it.
void tst_closing::modifiedmark() {
    editorwindow w;
    w.openbytes(threecars);
    QVERIFY(!w.window->isWindowModified());
    w.choose(QStringLiteral("KESTREL"));
    w.window->showcar(1);
    QVERIFY(!w.window->isWindowModified());
    const auto edits = std::vector<std::function<void()>>{
        [&] { QTest::keyClicks(w.text(3), QStringLiteral("1")); },
        [&] { w.typeatend(w.combo(13), QStringLiteral("4")); },
        [&] { QTest::mouseClick(w.abs(), Qt::LeftButton); },
        [&] { w.clickflag(4); },
        [&] { w.typeflags(QStringLiteral("1")); },
    };
    for (const auto& edit : edits) {
        edit();
        QVERIFY(w.window->isWindowModified());
        w.trigger("menusave");
        QCOMPARE(w.messages.take(), QStringList());
        QVERIFY(!w.window->isWindowModified());
    }
}

void tst_closing::askbeforeclosing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("mass"); // what the file holds afterwards
    QTest::newRow("save") << 0 << true << QByteArray("1777.0");
    QTest::newRow("discard") << 1 << true << QByteArray("1650.0");
    QTest::newRow("cancel") << 2 << false << QByteArray("1650.0");
}

void tst_closing::askbeforeclosing() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, mass);
    editorwindow w;
    const QString path = w.openbytes(threecars);
    QVERIFY(w.window->close()); // nothing to ask
    QCOMPARE(w.questions.asked(), QStringList());
    w.show();
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1777.0"));
    w.questions.answer(answer);
    QCOMPARE(w.window->close(), closed);
    QCOMPARE(w.questions.asked(), QStringList{savequestion});
    const readback saved(path);
    QCOMPARE(QByteArray(saved.cell(2, 2).data(), qsizetype(saved.cell(2, 2).size())), mass);
}

void tst_closing::askbeforeopening() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QString other = w.write(QStringLiteral("other.cfg"), lines({vehicle("ADMIRAL", {{2, "1.0"}})}));
    w.text(3)->end(false); // a value set by the program shows, and so is typed into, from its start
    QTest::keyClicks(w.text(3), QStringLiteral("9"));
    // Cancelled: no dialog, nothing read, the edit still shown.
    w.trigger("menuopen");
    QCOMPARE(w.questions.asked(), QStringList{savequestion});
    QCOMPARE(w.dialogs.asked().size(), 1);
    QCOMPARE(w.text(3)->text(), QStringLiteral("2.29"));
    // Saved, then the other file is read.
    w.questions.answer(0);
    w.open(other);
    QCOMPARE(readback(path).cell(2, 3), "2.29");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1.0"));
    QVERIFY(!w.window->isWindowModified());
}

// Another program changed the file since its own save: Save and Save As ask first.
// The question counts the boat values edited in the table apart from the vehicle's fields, and
// follows an undo.
void tst_closing::countsunsaved() {
    fixture::tableeditor w;
    const std::string boat = " 0.6 2.0 0.3 1.5 6.0 0.7 0.5 0.05 0.6 2.0 0.9 0.8 0.9 5.0";
    w.openbytes(lines({vehicle("ADMIRAL"), vehicle("RIO"), "%\tRIO" + boat, "% REEFER" + boat, ";the end"}));
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.opentable();
    w.table->showkind(handling::linekind::boat);
    w.edit(1, editor::kindcolumn(handling::linekind::boat, 1), QStringLiteral("0.7"));
    w.edit(2, editor::kindcolumn(handling::linekind::boat, 14), QStringLiteral("4.0"));
    const QString ask = QStringLiteral("Sollen die Änderungen an handling.cfg gespeichert werden? ");
    // Unanswered, the question is cancelled and the window stays.
    QVERIFY(!w.window->close());
    w.trigger("menuundo");
    QVERIFY(!w.window->close());
    QCOMPARE(w.questions.asked(),
             (QStringList{ask + QStringLiteral("Nicht gespeichert: 1 Feld und 2 Zusatzwerte."),
                          ask + QStringLiteral("Nicht gespeichert: 1 Feld und 1 Zusatzwert.")}));
}

void tst_closing::outsidechange() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    w.text(3)->end(false); // a value set by the program shows, and so is typed into, from its start
    QTest::keyClicks(w.text(3), QStringLiteral("9"));
    w.trigger("menusave");
    QCOMPARE(w.questions.asked(), QStringList()); // its own save is no outside change
    // Another program writes the file: Save asks, and Abbrechen keeps that program's bytes.
    const QByteArray theirs = QByteArray::fromStdString(lines({vehicle("ADMIRAL", {{2, "5.0"}})}));
    QVERIFY(QFile::remove(path));
    w.write(QStringLiteral("handling.cfg"), theirs.toStdString());
    QTest::keyClicks(w.text(3), QStringLiteral("8"));
    w.questions.answer(1);
    w.trigger("menusave");
    const QString question = QStringLiteral(
        "Die Datei handling.cfg wurde außerhalb von Quorvel geändert. Trotzdem überschreiben?");
    QCOMPARE(w.questions.asked(), QStringList{question});
    QCOMPARE(w.read(path), theirs);
    QVERIFY(w.window->isWindowModified());
    // Überschreiben writes; Save As over the same file asks the same.
    w.questions.answer(0);
    w.dialogs.answer(path);
    w.trigger("menusaveas");
    QCOMPARE(w.questions.asked().size(), 2);
    QCOMPARE(readback(path).cell(2, 3), "2.298");
    QVERIFY(!w.window->isWindowModified());
}

// A file with a second hard link is written in place: the window says so and why, both names
// hold the new bytes, and the next Save asks nothing.
void tst_closing::inplacesave() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QString link = w.dir.filePath(QStringLiteral("link.cfg"));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.trigger("menusave");
    QCOMPARE(
        w.messages.take(),
        QStringList{path + QStringLiteral(" wurde an Ort und Stelle überschrieben statt ersetzt, weil die "
                                          "Datei weitere harte Verknüpfungen hat.")});
    QCOMPARE(readback(path).cell(2, 2), "1700.0");
    QCOMPARE(w.read(link), w.read(path));
    w.retype(w.text(2), QStringLiteral("1701.0"));
    w.trigger("menusave");
    QCOMPARE(w.questions.asked(), QStringList());
    QCOMPARE(readback(link).cell(2, 2), "1701.0");
    QVERIFY(!w.window->isWindowModified());
}

QTEST_MAIN(tst_closing)
#include "tst_closing.moc"
