// Showing a vehicle and taking the shown values over: every column reaches its control and
// comes back, codes through their tables, and a code or a text the tables do not know leaves
// its target as it was.
#include "fixture.h"

#include <QRandomGenerator>
#include <QUndoStack>

#include <vector>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

class tst_showing : public QObject {
    Q_OBJECT

private slots:
    void everycolumn();
    void caption_data();
    void caption();
    void unknowncode();
    void oddabs();
    void typedgear();
    void typedword_data();
    void typedword();
    void novehicle();
    void everybyte();
    void looking();
    void walking();
    void gameshapedfile();
};

namespace {

// Random files of the shapes real ones have: tabs and blanks behind identifiers, repeated and
// empty identifiers, short lines, unknown and lower-case codes, odd ABS and flags texts.
std::string randomfile(QRandomGenerator& random) {
    const char* ids[] = {"ADMIRAL", "MOPED", "RIO", "HUNTER", "", "kestrel", "<b>X</b>"};
    const char* gaps[] = {" ", "\t", "  \t", "   ", "\t "};
    const std::vector<std::vector<std::string>> choices = {
        {"1650.0", "007.50", "-0.2", "x"},                   // any value column
        {"1", "3", "5", "7", "", "x"},                       // 13, gears
        {"F", "R", "4", "f", "Q", ""},                       // 16
        {"P", "D", "E", "p", "X", ""},                       // 17
        {"0", "1", "2", "1.0", "", "ja"},                    // 20
        {"0", "C0", "0000400", "2a", "123456789", "c0", ""}, // 31
        {"0", "1", "2", "3", "9", ""},                       // 32, 33
    };
    const auto pool = [&](int column) -> const std::vector<std::string>& {
        switch (column) {
        case 13:
            return choices[1];
        case 16:
            return choices[2];
        case 17:
            return choices[3];
        case 20:
            return choices[4];
        case 31:
            return choices[5];
        case 32:
        case 33:
            return choices[6];
        default:
            return choices[0];
        }
    };
    std::string file;
    const int count = random.bounded(2, 12);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(6) == 0) {
            file += "; note\n";
            continue;
        }
        std::string id = ids[random.bounded(int(std::size(ids)))];
        std::string line = id.empty() ? "        " : id + gaps[random.bounded(int(std::size(gaps)))];
        const int last = random.bounded(4) == 0 ? random.bounded(2, 34) : 33;
        for (int c = 2; c <= last; ++c) {
            const std::vector<std::string>& values = pool(c);
            std::string value = values[random.bounded(int(values.size()))];
            if (value.empty())
                value = "0"; // a token is never empty; short lines give the empty cells
            line += value + (c < last ? " " : "");
        }
        file += line + "\n";
    }
    return file;
}

std::vector<std::string> rowof(const handling::handlingdata& data, int row) {
    std::vector<std::string> cells;
    for (int c = 1; c <= 34; ++c)
        cells.emplace_back(data.cell(row, c));
    return cells;
}

} // namespace

// Distinct values in every column, codes given as codes, come back through the controls.
void tst_showing::everycolumn() {
    std::map<int, std::string> values;
    for (int c = 2; c <= 33; ++c)
        values[c] = "v" + std::to_string(c);
    values[16] = "4";
    values[17] = "E";
    values[20] = "1";
    values[31] = "8000001";
    values[32] = "3";
    values[33] = "2";
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", values)}));
    QCOMPARE(w.window->currentcarnr(), 1);
    for (int c : {2, 3, 9, 12, 14, 15, 18, 19, 21, 26, 30})
        QCOMPARE(w.text(c)->text(), QStringLiteral("v%1").arg(c));
    QCOMPARE(w.combo(13)->text(), QStringLiteral("v13"));
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Allrad"));
    // The open list highlights the shown choice.
    QCOMPARE(w.combo(16)->itemText(w.combo(16)->currentIndex()), QStringLiteral("Allrad"));
    QCOMPARE(w.combo(17)->text(), QStringLiteral("Elektro"));
    QVERIFY(w.abs()->isChecked());
    QCOMPARE(w.checkedflags(), (QList<int>{1, 28}));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("schmal/hoch"));
    QCOMPARE(w.combo(33)->text(), QStringLiteral("breit/hoch"));

    // Shown untouched, every cell stays; each control the user changes goes into its cell.
    for (int c = 2; c <= 33; ++c)
        QCOMPARE(w.data.cell(1, c), values[c]);
    QVERIFY(!w.window->isWindowModified());
    for (int c : {2, 3, 9, 12, 14, 15, 18, 19, 21, 26, 30})
        w.retype(w.text(c), QStringLiteral("n%1").arg(c));
    w.retype(w.combo(13), QStringLiteral("n13"));
    w.retype(w.combo(16), QStringLiteral("Vorne"));
    w.retype(w.combo(17), QStringLiteral("Diesel"));
    w.retype(w.combo(32), QStringLiteral("breit/flach"));
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    for (int c : {2, 3, 9, 12, 13, 14, 15, 18, 19, 21, 26, 30})
        QCOMPARE(w.data.cell(1, c), "n" + std::to_string(c));
    QCOMPARE(w.data.cell(1, 16), "F");
    QCOMPARE(w.data.cell(1, 17), "D");
    QCOMPARE(w.data.cell(1, 20), "0");
    QCOMPARE(w.data.cell(1, 32), "0");
    QCOMPARE(w.data.cell(1, 33), "2");
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_showing::caption_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("car") << QString::fromStdString(vehicle("ADMIRAL")) << "ADMIRAL";
    QTest::newRow("aircraft") << QString::fromStdString(vehicle("MAVERICK")) << "MAVERICK (FLY)";
    QTest::newRow("bike") << QString::fromStdString(vehicle("MOPED")) << "MOPED (BIKE)";
    QTest::newRow("no class") << QString::fromStdString(vehicle("rio")) << "rio ()";
    QTest::newRow("boat behind a tab") << QStringLiteral("RIO\t900.0 2.2") << "RIO (BOAT)";
    QTest::newRow("markup stays text") << QString::fromStdString(vehicle("<u>X</u>")) << "<u>X</u> ()";
}

void tst_showing::caption() {
    QFETCH(QString, line);
    QFETCH(QString, caption);
    editorwindow w;
    w.openbytes(lines({line.toStdString()}));
    w.window->showcar(1);
    QCOMPARE(w.titlelabel()->text(), caption);
    QCOMPARE(w.titlelabel()->textFormat(), Qt::PlainText);
}

// An unknown code is shown as it stands and kept as it stands.
void tst_showing::unknowncode() {
    // The game's own file has a lower-case engine code; "Q" and the empty text are no codes either.
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "R"}, {32, "1"}}), vehicle("BOXVAN", {{16, "f"}, {32, "9"}}),
                       vehicle("CABBIE", {{17, "p"}, {33, "Q"}})}));
    w.choose(QStringLiteral("BOXVAN"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.combo(16)->text(), QStringLiteral("f"));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("9"));
    w.choose(QStringLiteral("CABBIE"));
    QCOMPARE(w.data.cell(2, 16), "f");
    QCOMPARE(w.data.cell(2, 32), "9");
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Hinten"));
    QCOMPARE(w.combo(17)->text(), QStringLiteral("p"));
    QCOMPARE(w.data.cell(3, 17), "p");
    QCOMPARE(w.data.cell(3, 33), "Q");
    // A word the user picks replaces the unknown code.
    w.retype(w.combo(17), QStringLiteral("Diesel"));
    QCOMPARE(w.data.cell(3, 17), "D");
}

// The ABS box shows what the game reads, !!atoi, and keeps the text until the user clicks.
void tst_showing::oddabs() {
    const std::pair<const char*, Qt::CheckState> cases[] = {
        {"0", Qt::Unchecked}, {"1", Qt::Checked},   {"2", Qt::Checked},
        {"-1", Qt::Checked},  {"1.5", Qt::Checked}, {"x", Qt::Unchecked},
    };
    std::vector<std::string> vehicles;
    for (const auto& [text, state] : cases)
        vehicles.push_back(vehicle("V" + std::to_string(vehicles.size()), {{20, text}}));
    editorwindow w;
    w.openbytes(lines({vehicles[0], vehicles[1], vehicles[2], vehicles[3], vehicles[4], vehicles[5]}));
    for (int row = 1; row <= 6; ++row) {
        w.window->showcar(row);
        QCOMPARE(w.abs()->checkState(), cases[row - 1].second);
        QCOMPARE(w.data.cell(row, 20), cases[row - 1].first);
    }
    QVERIFY(!w.window->isWindowModified());
    // A click writes the box's own text: "2" shown checked becomes "0", then "1".
    w.window->showcar(3);
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    QCOMPARE(w.abs()->checkState(), Qt::Unchecked);
    QCOMPARE(w.data.cell(3, 20), "0");
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    QCOMPARE(w.abs()->checkState(), Qt::Checked);
    QCOMPARE(w.data.cell(3, 20), "1");
}

// A typed gear count goes into the document as typed.
void tst_showing::typedgear() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    w.retype(w.combo(13), QStringLiteral("7"));
    QCOMPARE(w.combo(13)->text(), QStringLiteral("7"));
    QCOMPARE(w.data.cell(1, 13), "7");
}

// A code box takes a word of its list, case and all, or a code of its table; any other text
// goes back to what the cell holds, on Enter or when the box loses the focus, and makes no step.
void tst_showing::typedword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::newRow("word") << "Allrad" << true << "4"
                          << "Allrad";
    QTest::newRow("code") << "R" << true << "R"
                          << "Hinten";
    QTest::newRow("code, focus leaves") << "4" << false << "4"
                                        << "Allrad";
    QTest::newRow("word in lower case") << "allrad" << true << "F"
                                        << "Vorne";
    QTest::newRow("code in lower case") << "r" << true << "F"
                                        << "Vorne";
    QTest::newRow("no code, focus leaves") << "diesel" << false << "F"
                                           << "Vorne";
}

void tst_showing::typedword() {
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "F"}})}));
    w.retype(w.combo(16), typed);
    if (enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        w.text(2)->setFocus();
    QCOMPARE(w.cell(1, 16), cell);
    QCOMPARE(w.combo(16)->text(), shown);
    QCOMPARE(w.window->isWindowModified(), cell != QStringLiteral("F"));
    QCOMPARE(w.window->undostack()->count(), cell != QStringLiteral("F") ? 1 : 0);
}

// With no vehicle shown, the controls take no input: nothing is marked, no step is made.
void tst_showing::novehicle() {
    editorwindow w;
    w.openbytes(lines({vehicle("KESTREL")})); // no ADMIRAL: nothing shown
    QCOMPARE(w.window->currentcarnr(), 0);
    for (int c = 2; c <= 33; ++c) {
        QWidget* control = w.text(c) ? static_cast<QWidget*>(w.text(c)) : w.combo(c);
        QVERIFY2(!(control ? control : w.abs())->isEnabled(), qPrintable(QString::number(c)));
    }
    for (int k = 1; k <= 28; ++k)
        QVERIFY(!w.flag(k)->isEnabled());
    QTest::keyClicks(w.text(2), QStringLiteral("999.0"));
    w.clickflag(1);
    QCOMPARE(w.text(2)->text(), QString());
    QVERIFY(!w.window->isWindowModified());
    QCOMPARE(w.window->undostack()->count(), 0);
    QCOMPARE(w.data.cell(1, 2), "1650.0");
    w.choose(QStringLiteral("KESTREL"));
    QVERIFY(w.text(2)->isEnabled() && w.flag(1)->isEnabled());
}

// Every byte a value may hold comes back through its text box unchanged.
void tst_showing::everybyte() {
    std::string odd;
    for (int b = 0x21; b < 0x100; ++b)
        odd += static_cast<char>(b);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{26, odd}})}));
    QCOMPARE(w.text(26)->bytes(), odd);
    QCOMPARE(w.data.cell(1, 26), odd);
}

// Showing a vehicle leaves its row as it was.
void tst_showing::looking() {
    QRandomGenerator random(11);
    for (int round = 0; round < 40; ++round) {
        editorwindow w(false);
        w.openbytes(randomfile(random));
        for (int row = 1; row <= w.data.carcount(); ++row) {
            const std::vector<std::string> before = rowof(w.data, row);
            w.window->showcar(row);
            QTest::qWait(2);
            QCOMPARE(rowof(w.data, row), before);
        }
        QVERIFY(!w.window->isWindowModified());
    }
}

// Every vehicle chosen with the arrow keys, then Save: the same bytes as a Save without the walk.
void tst_showing::walking() {
    QRandomGenerator random(12);
    for (int round = 0; round < 12; ++round) {
        const std::string file = randomfile(random);
        QByteArray saved;
        {
            // One window at a time: the seams serve the newest.
            editorwindow plain(false);
            plain.openbytes(file);
            plain.trigger("menusave");
            saved = plain.read(plain.window->filepath());
        }
        editorwindow walked;
        const QString walkedpath = walked.openbytes(file);
        toolkit::combobox* list = walked.cardropdown();
        list->setFocus();
        for (int i = list->currentIndex(); i > 0; --i) {
            QTest::keyClick(list, Qt::Key_Up);
        }
        for (int i = 1; i < list->count(); ++i) {
            QTest::keyClick(list, Qt::Key_Down);
            // The entry names the vehicle, and a mark where the game overwrites it.
            const std::string entry = list->bytes();
            QCOMPARE(walked.data.cell(walked.window->currentcarnr(), 1),
                     entry.substr(0, entry.find(" (Zeile ")));
        }
        QVERIFY(!walked.window->isWindowModified());
        walked.trigger("menusave");
        QCOMPARE(walked.read(walkedpath), saved);
    }
}

// ADMIRAL with a tab behind it, as the game ships it: an edited mass reaches the file.
void tst_showing::gameshapedfile() {
    editorwindow w;
    const QString path = w.dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_TESTDATA "/gameshaped.cfg"), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray original = w.read(path);
    w.open(path);
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1700.5"));
    w.choose(QStringLiteral("RIO"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("RIO (BOAT)"));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    // The mass alone changed: the tabs, the lower-case codes, the leading zeros and the LF
    // ends are as they were.
    QByteArray expected = original;
    expected.replace("ADMIRAL\t1650.0 ", "ADMIRAL\t1700.5 ");
    QVERIFY(expected != original);
    QCOMPARE(w.read(path), expected);
}

QTEST_MAIN(tst_showing)
#include "tst_showing.moc"
