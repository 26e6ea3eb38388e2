// Showing a vehicle and taking the shown values over: every column reaches its control and
// comes back, codes through their tables, and a code or a text the tables do not know leaves
// its target as it was.
#include "fixture.h"

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

// Drives a real editor window over small files built in memory and compares three things: the cell
// in the data, the control that shows it, and the cell again after edited() has taken the controls
// over. Choosing a vehicle or calling update() fills the controls; a changed control is checked in
// its cell only after edited(). Row 0 is the scratch row and vehicles count from 1. Each test
// builds its own window, so none depends on another's order.
class tst_showing : public QObject {
    Q_OBJECT

private slots:
    void everycolumnroundtrips();
    void caption_data();
    void caption();
    void unknowncodeisshownandkept();
    void absotherthanzeroorone();
    void typedgearistakenover();
    void typedwordmustmatchexactly();
    void scratchrowwhennonecurrent();
    void everybytesurvives();
};

// Distinct values in every column, codes given as codes, come back through the controls.
void tst_showing::everycolumnroundtrips() {
    std::map<int, std::string> values;
    for (int c = 2; c <= 33; ++c)
        values[c] = "v" + std::to_string(c);
    // These columns go through a code table, the ABS box or the flag boxes, so the placeholder
    // "v16" and its like would be unknown there; they get valid codes instead.
    values[16] = "4";
    values[17] = "E";
    values[20] = "1";
    // Hexadecimal 8000001 has its lowest bit and bit 27 set, which are boxes 1 and 28.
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
    QCOMPARE(w.combo(17)->text(), QStringLiteral("Elektro"));
    QVERIFY(w.abs()->isChecked());
    QCOMPARE(w.checkedflags(), (QList<int>{1, 28}));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("schmal/hoch"));
    QCOMPARE(w.combo(33)->text(), QStringLiteral("breit/hoch"));

    // Taken over untouched, every cell stays; changed controls go into their cells.
    w.window->edited();
    // Compares all columns, including those whose controls are not looked at above, such as 4.
    // Words must turn back into their codes here: Allrad into 4, Elektro into E.
    for (int c = 2; c <= 33; ++c)
        QCOMPARE(w.data.cell(1, c), values[c]);
    for (int c : {2, 3, 9, 12, 14, 15, 18, 19, 21, 26, 30})
        w.text(c)->settext(QStringLiteral("n%1").arg(c));
    w.combo(13)->settext(QStringLiteral("n13"));
    w.combo(16)->settext(QStringLiteral("Vorne"));
    w.combo(17)->settext(QStringLiteral("Diesel"));
    w.combo(32)->settext(QStringLiteral("breit/flach"));
    // The box starts checked from code 1, so a single click leads to 0.
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    w.window->edited();
    for (int c : {2, 3, 9, 12, 13, 14, 15, 18, 19, 21, 26, 30})
        QCOMPARE(w.data.cell(1, c), "n" + std::to_string(c));
    QCOMPARE(w.data.cell(1, 16), "F");
    QCOMPARE(w.data.cell(1, 17), "D");
    QCOMPARE(w.data.cell(1, 20), "0");
    QCOMPARE(w.data.cell(1, 32), "0");
    // Column 33 was not touched in the second round and must keep its code while its neighbour 32
    // changes.
    QCOMPARE(w.data.cell(1, 33), "2");
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_showing::caption_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("car") << QString::fromStdString(vehicle("ADMIRAL")) << "ADMIRAL";
    QTest::newRow("aircraft") << QString::fromStdString(vehicle("MAVERICK")) << "MAVERICK (FLY)";
    QTest::newRow("bike") << QString::fromStdString(vehicle("MOPED")) << "MOPED (BIKE)";
    // Names match by case: rio finds no class and gets empty brackets, while RIO in the next row
    // is a boat.
    QTest::newRow("no class") << QString::fromStdString(vehicle("rio")) << "rio ()";
    // A tab ends the name as a space does, and a line with only two values is enough for a
    // caption.
    QTest::newRow("boat behind a tab") << QStringLiteral("RIO\t900.0 2.2") << "RIO (BOAT)";
    QTest::newRow("markup stays text") << QString::fromStdString(vehicle("<u>X</u>")) << "<u>X</u> ()";
}

void tst_showing::caption() {
    QFETCH(QString, line);
    QFETCH(QString, caption);
    editorwindow w;
    w.openbytes(lines({line.toStdString()}));
    // Needed because a read shows a vehicle by itself only if it is ADMIRAL; the other rows would
    // leave nothing current.
    w.window->update(1);
    QCOMPARE(w.titlelabel()->text(), caption);
    QCOMPARE(w.titlelabel()->textFormat(), Qt::PlainText);
}

void tst_showing::unknowncodeisshownandkept() {
    // The game's own file has a lower-case engine code; "Q" and the empty text are no codes either.
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "R"}, {32, "1"}}), vehicle("BOXVAN", {{16, "f"}, {32, "9"}}),
                       vehicle("CABBIE", {{17, "p"}, {33, "Q"}})}));
    w.choose(QStringLiteral("BOXVAN"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.combo(16)->text(), QStringLiteral("f"));
    QCOMPARE(w.combo(32)->text(), QStringLiteral("9"));
    w.choose(QStringLiteral("CABBIE"));
    // Choosing another vehicle must not lose what the tables could not translate: "f" is not the
    // code F, and 9 has no word.
    QCOMPARE(w.data.cell(2, 16), "f");
    QCOMPARE(w.data.cell(2, 32), "9");
    // The box shows the new vehicle's word, so the unknown "f" does not linger from the one
    // before.
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Hinten"));
    QCOMPARE(w.combo(17)->text(), QStringLiteral("p"));
    w.window->edited();
    QCOMPARE(w.data.cell(3, 17), "p");
    QCOMPARE(w.data.cell(3, 33), "Q");
    // A word the user picks replaces the unknown code.
    w.combo(17)->settext(QStringLiteral("Diesel"));
    w.window->edited();
    QCOMPARE(w.data.cell(3, 17), "D");
}

void tst_showing::absotherthanzeroorone() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{20, "1"}}), vehicle("BRAKELESS", {{20, "2"}}),
                       vehicle("CRUISER", {{20, "1.0"}})}));
    QVERIFY(w.abs()->isChecked());
    // The cell is compared as text: "1.0" equals 1 as a number, yet it gets the third state just
    // as "2" does.
    for (const QString& id : {QStringLiteral("BRAKELESS"), QStringLiteral("CRUISER")}) {
        w.choose(id);
        QCOMPARE(w.abs()->checkState(), Qt::PartiallyChecked);
    }
    // Moving away from CRUISER must leave its "1.0" as written, not shortened to 1.
    w.choose(QStringLiteral("BRAKELESS"));
    QCOMPARE(w.data.cell(3, 20), "1.0");
    w.window->edited();
    QCOMPARE(w.data.cell(2, 20), "2");
    // The user's click leaves the third state: checked, then unchecked.
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    QCOMPARE(w.abs()->checkState(), Qt::Checked);
    w.window->edited();
    QCOMPARE(w.data.cell(2, 20), "1");
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    QCOMPARE(w.abs()->checkState(), Qt::Unchecked);
    w.window->edited();
    QCOMPARE(w.data.cell(2, 20), "0");
}

// Column 13 has no word table, so any typed text goes into the cell as it stands, unlike the coded
// columns.
void tst_showing::typedgearistakenover() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    w.combo(13)->edit()->selectAll();
    QTest::keyClicks(w.combo(13)->edit(), QStringLiteral("7"));
    QCOMPARE(w.combo(13)->text(), QStringLiteral("7"));
    w.window->edited();
    QCOMPARE(w.data.cell(1, 13), "7");
}

void tst_showing::typedwordmustmatchexactly() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{16, "F"}})}));
    w.combo(16)->setFocus();
    w.combo(16)->edit()->selectAll();
    QTest::keyClicks(w.combo(16)->edit(), QStringLiteral("allrad"));
    QTest::keyClick(w.combo(16)->edit(), Qt::Key_Return);
    // Return must not swap the typed word for the list's Allrad, as a completion that ignores case
    // would.
    QCOMPARE(w.combo(16)->text(), QStringLiteral("allrad"));
    w.window->edited();
    // "allrad" differs from Allrad only in case, yet it matches no word, so the cell keeps F
    // rather than becoming 4 or empty.
    QCOMPARE(w.data.cell(1, 16), "F");
}

void tst_showing::scratchrowwhennonecurrent() {
    editorwindow w;
    w.openbytes(lines({vehicle("KESTREL")})); // no ADMIRAL: nothing current
    QCOMPARE(w.window->currentcarnr(), 0);
    QTest::keyClicks(w.text(2), QStringLiteral("999.0"));
    w.window->edited();
    QCOMPARE(w.data.cell(0, 2), "999.0");
    // The only vehicle keeps the fixture's default weight; the typed 999.0 went to row 0 alone.
    QCOMPARE(w.data.cell(1, 2), "1650.0");
}

// Every byte a value may hold comes back through its text box unchanged.
void tst_showing::everybytesurvives() {
    // Holds the 223 bytes from 0x21 to 0xFF. Space, tab and line ends lie below that range and
    // would split the value. The semicolon is included, though it starts a comment line elsewhere.
    std::string odd;
    for (int b = 0x21; b < 0x100; ++b)
        odd += static_cast<char>(b);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{26, odd}})}));
    // Each byte must map to one character and back. Decoding as UTF-8 would fail here, since lone
    // bytes above 0x7F are invalid and would come back as replacement characters.
    w.window->edited();
    QCOMPARE(w.data.cell(1, 26), odd);
}

QTEST_MAIN(tst_showing)
#include "tst_showing.moc"
