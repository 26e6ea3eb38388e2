// The flag panel: the flags text box, the 28 flag boxes and column 31 of the vehicle shown kept
// in step at once, each click or key on a box one edit of the flags text.
#include "fixture.h"

#include "handling/fieldcodes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUndoStack>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

const QString hexerror = QStringLiteral("Hier darf nur Hexadezimal geschrieben werden");

// The message for a flags text the game reads, though not in the program's own form.
QString readsas(const char* text, const char* flags) {
    return QStringLiteral("„%1“ ist nicht in der Form, die Quorvel schreibt. Das Spiel liest daraus %2.")
        .arg(QLatin1String(text), QLatin1String(flags));
}

const std::string flagsfile = lines({
    "; flags of every kind",
    vehicle("ADMIRAL", {{31, "0"}}),
    vehicle("C0VAN", {{31, "C0"}}),
    vehicle("ZEROS", {{31, "0000000"}}),
    vehicle("F400", {{31, "0000400"}}),
    vehicle("LONG", {{31, "12345678"}}),
});

} // namespace

class tst_flagpanel : public QObject {
    Q_OBJECT

private slots:
    void clicks();
    void clicksinarow();
    void typed_data();
    void typed();
    void gamereading_data();
    void gamereading();
    void shownleadingzeros();
    void shownlongtext();
    void saveboxes();
    void keyonbox();
    void afteropen();
    void eighthdigit();
    void realmessagebox();
};

// A click gives the boxes' canonical text at once, one step per click.
void tst_flagpanel::clicks() {
    editorwindow w;
    w.openbytes(flagsfile);
    QCOMPARE(w.text(31)->text(), QStringLiteral("0"));
    w.clickflag(5);
    QCOMPARE(w.text(31)->text(), QStringLiteral("10"));
    QCOMPARE(w.flagscell(), QStringLiteral("10"));
    QCOMPARE(w.checkedflags(), QList<int>{5});
    w.clickflag(6);
    w.clickflag(7);
    QCOMPARE(w.flagscell(), QStringLiteral("70"));
    QCOMPARE(w.window->undostack()->count(), 3);
    QCOMPARE(w.window->undostack()->undoText(), QStringLiteral("IS_BUS von ADMIRAL"));
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_flagpanel::clicksinarow() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.clickflag(28);
    QCOMPARE(w.flagscell(), QStringLiteral("8000000"));
    w.clickflag(26);
    QCOMPARE(w.flagscell(), QStringLiteral("A000000"));
    w.clickflag(28);
    QCOMPARE(w.flagscell(), QStringLiteral("2000000"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("2000000"));
    QCOMPARE(w.checkedflags(), QList<int>{26});
}

// A typed text goes into column 31 as typed, and the boxes show at once what the game reads
// from it; a text not in the program's form says what that is, one the game reads no number
// from unchecks them all and says so, and the text stays as the user typed it.
void tst_flagpanel::typed_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("leading zero") << 2 << "0" << 0 << "0C0" << QList<int>{7, 8} << QStringList();
    QTest::newRow("emptied") << 2 << QString(QChar(Qt::Key_Backspace)) << -2 << "" << QList<int>{}
                             << QStringList();
    QTest::newRow("lower case") << 1 << "c" << -1 << "0c" << QList<int>{3, 4}
                                << QStringList{readsas("0c", "C")};
    QTest::newRow("no digit after flags")
        << 2 << "G" << -1 << "C0G" << QList<int>{7, 8} << QStringList{readsas("C0G", "C0")};
    QTest::newRow("no number") << 1 << "G" << 0 << "G0" << QList<int>{} << QStringList{hexerror};
    QTest::newRow("two keys, each told")
        << 1 << "xy" << -1 << "0xy" << QList<int>{} << QStringList{readsas("0x", "0"), readsas("0xy", "0")};
}

void tst_flagpanel::typed() {
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(int, at);
    QFETCH(QString, text);
    QFETCH(QList<int>, checked);
    QFETCH(QStringList, messages);
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->showcar(row);
    if (at == -2) {
        w.text(31)->selectAll();
        QTest::keyClick(w.text(31), Qt::Key_Delete);
    } else {
        w.typeflags(keys, at);
    }
    QCOMPARE(w.text(31)->text(), text);
    QCOMPARE(w.flagscell(), text);
    QCOMPARE(w.checkedflags(), checked);
    QCOMPARE(w.messages.take(), messages);
    // Nothing comes later to rewrite what the user typed.
    QTest::qWait(5);
    QCOMPARE(w.flagscell(), text);
    QCOMPARE(w.window->undostack()->count(), 1);
}

// Flags texts as a file holds them: the boxes show what sscanf("%x") reads, the text stays.
void tst_flagpanel::gamereading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("message");
    QTest::newRow("0x8002") << "0x8002" << QList<int>{2, 16} << readsas("0x8002", "8002");
    QTest::newRow("c00b") << "c00b" << QList<int>{1, 2, 4, 15, 16} << readsas("c00b", "C00B");
    QTest::newRow("00008002") << "00008002" << QList<int>{2, 16} << readsas("00008002", "8002");
    QTest::newRow("8002x") << "8002x" << QList<int>{2, 16} << readsas("8002x", "8002");
    QTest::newRow("+8002") << "+8002" << QList<int>{2, 16} << readsas("+8002", "8002");
    QTest::newRow("G1") << "G1" << QList<int>{} << hexerror;
    QTest::newRow("8002") << "8002" << QList<int>{2, 16} << QString();
}

void tst_flagpanel::gamereading() {
    QFETCH(QString, text);
    QFETCH(QList<int>, checked);
    QFETCH(QString, message);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL"), vehicle("IDAHO", {{31, text.toStdString()}})}));
    w.choose(QStringLiteral("IDAHO"));
    QCOMPARE(w.text(31)->text(), text);
    QCOMPARE(w.checkedflags(), checked);
    QCOMPARE(w.messages.take(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.cell(2, 31), text);
    QVERIFY(!w.window->isWindowModified());
}

// Showing a vehicle never rewrites its flags text.
void tst_flagpanel::shownleadingzeros() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->showcar(4); // F400
    QCOMPARE(w.text(31)->text(), QStringLiteral("0000400"));
    QCOMPARE(w.checkedflags(), QList<int>{11});
    w.window->showcar(3); // ZEROS
    QCOMPARE(w.checkedflags(), QList<int>{});
    w.window->showcar(4);
    QTest::qWait(5);
    QCOMPARE(w.data.cell(3, 31), "0000000");
    QCOMPARE(w.data.cell(4, 31), "0000400");
    QVERIFY(!w.window->isWindowModified());
}

// A shown text longer than the program writes tells once what the game reads, and stays.
void tst_flagpanel::shownlongtext() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->showcar(2);
    w.choose(QStringLiteral("LONG"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("12345678"));
    QCOMPARE(w.messages.take(), QStringList{readsas("12345678", "12345678")});
    QCOMPARE(w.checkedflags(), (QList<int>{4, 5, 6, 7, 10, 11, 13, 15, 19, 21, 22, 26}));
    QTest::qWait(5);
    QCOMPARE(w.cell(5, 31), QStringLiteral("12345678"));
    QVERIFY(!w.window->isWindowModified());
}

// Save writes the flags text as the document holds it: typed, as read, or from the boxes.
void tst_flagpanel::saveboxes() {
    editorwindow w;
    const QString path = w.openbytes(flagsfile);
    w.text(31)->selectAll();
    QTest::keyClicks(w.text(31), QStringLiteral("c0"));
    QCOMPARE(w.messages.take(), (QStringList{readsas("c", "C"), readsas("c0", "C0")}));
    w.trigger("menusave");
    QCOMPARE(w.data.cell(1, 31), "c0");
    w.choose(QStringLiteral("LONG"));
    w.messages.take();
    w.trigger("menusave");
    QCOMPARE(w.data.cell(5, 31), "12345678");
    // The click adds its flag to those the game reads: the boxes' 28 flags in the program's form.
    w.clickflag(3);
    w.trigger("menusave");
    QCOMPARE(w.data.cell(5, 31), "234567C");
    QVERIFY(w.read(path).contains(QByteArray(" 0.0 234567C 1 1\r\n")));
    QVERIFY(w.read(path).contains(QByteArray(" 0.0 c0 1 1\r\n")));
}

// A key on a box that does not toggle it gives the text the boxes' form; Space is one click.
void tst_flagpanel::keyonbox() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.typeflags(QStringLiteral("c"));
    QCOMPARE(w.messages.take(), QStringList{readsas("0c", "C")});
    QTest::keyClick(w.flag(3), Qt::Key_X);
    QVERIFY(w.flag(3)->isChecked());
    QCOMPARE(w.text(31)->text(), QStringLiteral("C"));
    QCOMPARE(w.flagscell(), QStringLiteral("C"));
    const int steps = w.window->undostack()->count();
    QTest::keyClick(w.flag(3), Qt::Key_Space);
    QVERIFY(!w.flag(3)->isChecked());
    QCOMPARE(w.flagscell(), QStringLiteral("8"));
    QCOMPARE(w.window->undostack()->count(), steps + 1);
}

// After an Open the boxes show the vehicle shown, or none; what was clicked before is gone.
void tst_flagpanel::afteropen() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.clickflag(1);
    w.questions.answer(1); // discard
    w.openbytes(lines({vehicle("ADMIRAL", {{31, "C0"}})}));
    QCOMPARE(w.text(31)->text(), QStringLiteral("C0"));
    QCOMPARE(w.checkedflags(), (QList<int>{7, 8}));
    w.questions.answer(1);
    w.openbytes(lines({vehicle("KESTREL", {{31, "C0"}})}));
    QCOMPARE(w.text(31)->text(), QString());
    QCOMPARE(w.checkedflags(), QList<int>{});
    QCOMPARE(w.cell(1, 31), QStringLiteral("C0"));
}

// The eighth typed digit is refused, with no message.
void tst_flagpanel::eighthdigit() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.text(31)->selectAll();
    QTest::keyClicks(w.text(31), QStringLiteral("12345678"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("1234567"));
    QCOMPARE(w.cell(1, 31), QStringLiteral("1234567"));
    QVERIFY(w.messages.texts().isEmpty());
}

// With the real message box, shown while the typed key is still being handled.
void tst_flagpanel::realmessagebox() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(lines({vehicle("ADMIRAL", {{31, "C0"}})})));
    file.close();
    editor::gui window;
    toolkit::dialogscript dialogs;
    dialogs.answer(path);
    window.load();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    closer.start(0);
    auto* flags = window.findChild<toolkit::textbox*>(QStringLiteral("Text(31)"));
    flags->setCursorPosition(2);
    QTest::keyClicks(flags, QStringLiteral("G"));
    closer.stop();
    QCOMPARE(shown, QStringList{readsas("C0G", "C0")});
    QCOMPARE(flags->text(), QStringLiteral("C0G"));
    QCOMPARE(window.table().cell(1, 31), "C0G");
}

QTEST_MAIN(tst_flagpanel)
#include "tst_flagpanel.moc"
