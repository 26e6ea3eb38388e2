// The window as it stands before any file: its make-up, the controls by name where the layout
// puts them, their captions, fonts and state, what a screen reader says, and the Tab order.
#include "fixture.h"

#include "editor/words/messages.h"
#include "tests/support/recorders.h"
#include "tests/support/texts.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

using fixture::editorwindow;

// Each test builds its own editorwindow and reads the widgets through it by object name, column
// number or flag number, so no test depends on another's state. The placement and accessibility
// tests run once per data row, while the others walk the columns 2 to 33 or the flags 1 to 28 in
// loops. Most look at the window with no file opened; the Tab walk first loads one vehicle. The
// refusal test needs no window at all and checks only the message built from a row and a column.
class tst_layout : public QObject {
    Q_OBJECT

private slots:
    void windowframe();
    void menus();
    // Qt Test pairs a slot with its rows by name: controls_data() fills the table and controls()
    // then runs once for each row. Renaming one without the other breaks the pair.
    void controls_data();
    void controls();
    void fieldcontrols();
    void captionsandtooltips();
    void fonts();
    void stateatstart();
    void accessiblenames_data();
    void accessiblenames();
    void taborder();
    void refusals_data();
    void refusals();
};

// The window is fixed in size, has no minimise or maximise button and opens centred.
void tst_layout::windowframe() {
    editorwindow w;
    editor::gui* g = w.window.get();
    QCOMPARE(g->objectName(), QStringLiteral("gui"));
    QCOMPARE(g->windowTitle(), QString()); // set by the start-up step
    QCOMPARE(g->findChild<QWidget*>(QStringLiteral("client"))->size(), QSize(562, 513));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(g->minimumSize(), g->maximumSize());
    // The menu bar's height comes from the style and font, so it is added rather than written
    // down: the client area keeps its 513 pixels whatever the bar takes.
    QCOMPARE(g->size(), QSize(562, 513 + g->menuBar()->height()));
    const Qt::WindowFlags flags = g->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // frameGeometry counts the title bar and borders, and availableGeometry leaves out task bars.
    // Centres are whole pixels, so halving odd sizes can shift each axis by one; hence the
    // tolerance of 2 for both axes together.
    const QPoint offcentre = g->frameGeometry().center() - g->screen()->availableGeometry().center();
    QVERIFY2(offcentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offcentre.x()).arg(offcentre.y())));
}

void tst_layout::menus() {
    editorwindow w;
    const QList<QAction*> bar = w.window->menuBar()->actions();
    // A failed QCOMPARE leaves the test, so this count also guards the indexes 0 to 3 used below.
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Datei"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Bearbeiten"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Ansicht"));
    QCOMPARE(bar[2]->menu()->objectName(), QStringLiteral("menuview"));
    QCOMPARE(bar[3]->text(), QStringLiteral("&Info"));
    // Each item becomes one string of name, caption and shortcut, so a single comparison covers
    // content and order. PortableText keeps the shortcuts the same on every platform and in every
    // language.
    QStringList view;
    for (QAction* a : w.named<QMenu>(QStringLiteral("menuview"))->actions())
        view << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char(' ') +
                    a->shortcut().toString(QKeySequence::PortableText);
    QCOMPARE(view, texts({"menutable=&Alle Fahrzeuge Ctrl+T",
                          "menutablekinds=&Zusatzwerte dieses Fahrzeugs Ctrl+Shift+T",
                          "menuzoomin=&Vergrößern Ctrl++", "menuzoomout=Ver&kleinern Ctrl+-",
                          "menuzoomreset=&Originalgröße Ctrl+0"}));
    const QList<QAction*> file = w.named<QMenu>(QStringLiteral("menufile"))->actions();
    QStringList items;
    for (QAction* a : file)
        items << a->objectName() + QLatin1Char('=') + a->text();
    // Separators and the recent files' submenu have no name of their own.
    QCOMPARE(items,
             texts({"menuopen=&Öffnen", "menusave=&Speichern", "menusaveas=Speichern &unter",
                    "menupreview=Änderungen &anzeigen…", "menucheck=&Prüfen…",
                    "menucompare=&Vergleichen mit…", "=", "=&Zuletzt geöffnet", "=", "menuquit=&Beenden"}));
    // An unnamed item without a caption would also read "=", so the list above can't prove that
    // these are separators. The indexes count from 0: 6 and 8 enclose the recent files at 7.
    QVERIFY(file[6]->isSeparator() && file[8]->isSeparator());
    QCOMPARE(file[7]->menu()->objectName(), QStringLiteral("menurecent"));
    QCOMPARE(w.named<QMenu>(QStringLiteral("menuinfo"))->actions().first()->objectName(),
             QStringLiteral("menuabout"));
    QCOMPARE(w.named<QAction>(QStringLiteral("menuabout"))->text(), QStringLiteral("&Über…"));
    // Every item works from the start but the edit steps and the values of a vehicle not shown.
    for (QAction* a : w.window->findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("menu")) &&
            a->objectName() != QLatin1String("menutablekinds"))
            QVERIFY(a->isEnabled() || a->parent() == w.named<QMenu>(QStringLiteral("menuedit")));
}

// Pixels are the layout's twips / 15, relative to the parent named.
void tst_layout::controls_data() {
    // A row gives the control's object name, its parent's object name and its rectangle inside
    // that parent.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::newRow("cardropdown") << "cardropdown"
                                 << "client" << QRect(8, 8, 129, 21);
    QTest::newRow("Label(1)") << "Label(1)"
                              << "client" << QRect(136, 8, 273, 33);
    QTest::newRow("Line1") << "Line1"
                           << "client" << QRect(8, 40, 544, 1);
    QTest::newRow("Shape1") << "Shape1"
                            << "client" << QRect(0, 0, 41, 41);
    QTest::newRow("Frame5") << "Frame5"
                            << "client" << QRect(8, 48, 209, 137);
    QTest::newRow("Frame9") << "Frame9"
                            << "client" << QRect(8, 368, 545, 137);
    QTest::newRow("Label1") << "Label1"
                            << "Frame5" << QRect(24, 16, 113, 17);
    QTest::newRow("Label31") << "Label31"
                             << "Frame8" << QRect(24, 48, 41, 17);
    QTest::newRow("Text(2)") << "Text(2)"
                             << "client" << QRect(136, 208, 73, 19);
    QTest::newRow("combo(13)") << "combo(13)"
                               << "client" << QRect(152, 64, 57, 21);
    // This one is measured from Frame5, which stands at x 8 in the client area: 8 + 144 = 152, the
    // same left edge as combo(13), which is a child of the client itself. Moving a control to
    // another parent therefore changes its expected numbers even if it stays put on screen.
    QTest::newRow("combo(16)") << "combo(16)"
                               << "Frame5" << QRect(144, 88, 57, 21);
    QTest::newRow("Check(20)") << "Check(20)"
                               << "Frame6" << QRect(8, 40, 49, 17);
    // It covers the rows 364 to 380 and so lies across the top edge of Frame9 at 368. As a child
    // of the client it is not clipped by that frame.
    QTest::newRow("Text(31)") << "Text(31)"
                              << "client" << QRect(96, 364, 52, 17);
    QTest::newRow("combo(32)") << "combo(32)"
                               << "Frame8" << QRect(72, 16, 97, 21);
    QTest::newRow("combo(33)") << "combo(33)"
                               << "client" << QRect(304, 336, 97, 21);
    QTest::newRow("flag(1)") << "flag(1)"
                             << "client" << QRect(16, 384, 105, 17);
    QTest::newRow("flag(13)") << "flag(13)"
                              << "client" << QRect(128, 464, 129, 17);
    QTest::newRow("flag(28)") << "flag(28)"
                              << "client" << QRect(392, 480, 117, 17);
    QTest::newRow("showboatinfo") << "showboatinfo"
                                  << "client" << QRect(424, 336, 129, 25);
}

void tst_layout::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    editorwindow w;
    QWidget* control = w.named<QWidget>(name);
    // Stops at a missing name with that name in the report, before the pointer is used.
    QVERIFY2(control, qPrintable(name));
    // Checked before the place, since geometry() is relative to the parent and means nothing under
    // the wrong one.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    // isVisible() holds only if every ancestor is shown too, so this relies on the fixture having
    // shown the window.
    QVERIFY(control->isVisible());
}

// Every column from 2 to 33 has one control, and the flag boxes and frames stand where they should.
void tst_layout::fieldcontrols() {
    editorwindow w;
    int texts = 0;
    for (int c = 2; c <= 33; ++c) {
        // abs() takes no column, so the check box is counted for column 20 alone.
        const bool text = w.text(c) != nullptr, combo = w.combo(c) != nullptr, check = c == 20 && w.abs();
        // The three bools add up as numbers: 0 means a column without a control, 2 or more means
        // that several claim it.
        QVERIFY2(text + combo + check == 1, qPrintable(QString::number(c)));
        texts += text;
    }
    // Columns 2 to 33 make 32; five combo boxes and the one check box leave 26 text boxes.
    QCOMPARE(texts, 26);
    for (int c : {13, 16, 17, 32, 33})
        QVERIFY(w.combo(c));
    // Flags fill four columns of seven, top to bottom, in twips. For flag 13, k - 1 is 12: 12 / 7
    // = 1 picks 1920, which is 128 pixels, and 12 % 7 = 5 gives 5760 + 1200 = 6960, which is 464
    // pixels.
    for (int k = 1; k <= 28; ++k)
        QCOMPARE(
            w.flag(k)->geometry().topLeft(),
            QPoint((QList<int>{240, 1920, 3960, 5880}[(k - 1) / 7]) / 15, (5760 + 240 * ((k - 1) % 7)) / 15));
    QCOMPARE(w.window->findChildren<QGroupBox*>().size(), 9);
    // Label14 must not exist, which also shows that named() gives null for an unknown name.
    QCOMPARE(w.named<QLabel>(QStringLiteral("Label14")), nullptr);
    QVERIFY(w.named<QLabel>(QStringLiteral("Label30")));
    // Field controls lie in front of the frames they overlap.
    QWidget* client = w.named<QWidget>(QStringLiteral("client"));
    // childAt returns the topmost widget at a point, so a frame lying above the box would be
    // returned in its place.
    QCOMPARE(client->childAt(w.text(2)->geometry().center()), w.text(2));
    // The point is 6 pixels in from the left edge and about halfway down the 17 pixel height, at
    // the start of the flag box.
    QCOMPARE(client->childAt(w.flag(20)->geometry().topLeft() + QPoint(6, 8)), w.flag(20));
}

void tst_layout::captionsandtooltips() {
    editorwindow w;
    QCOMPARE(w.flag(1)->text(), QStringLiteral("1G_BOOST"));
    QCOMPARE(w.flag(28)->text(), QStringLiteral("NO DESCRIPTION"));
    QCOMPARE(w.flag(14)->toolTip(), QStringLiteral("lässt die Prostituierten schneller arbeiten"));
    QCOMPARE(w.flag(1)->toolTip(), QStringLiteral("mehr Kraft im ersten Gang"));
    // Every flag needs a hint, even those whose wording isn't compared here; the failure names the
    // flag by its caption.
    for (int k = 1; k <= 28; ++k)
        QVERIFY2(!w.flag(k)->toolTip().isEmpty(), qPrintable(w.flag(k)->text()));
    QCOMPARE(w.text(18)->toolTip(), QStringLiteral("[0.1 - 15.0]"));
    QCOMPARE(w.text(31)->toolTip(), QStringLiteral("[HEX]"));
    QCOMPARE(w.named<QGroupBox>(QStringLiteral("Frame7"))->title(), QStringLiteral("Aufhängung"));
    QCOMPARE(w.named<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("Höchstgeschwindigkeit:"));
    // alignment() also carries the vertical part, which the mask removes so that only left or
    // right is compared.
    QCOMPARE(w.named<QLabel>(QStringLiteral("Label2"))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(w.text(14)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(w.text(2)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(w.abs()->text(), QStringLiteral("ABS:"));
    QCOMPARE(w.abs()->layoutDirection(), Qt::RightToLeft); // the box right of its caption
    // Entries are compared as a whole list, so their order counts as well as their words.
    QCOMPARE(w.combo(17)->entries(), texts({"Benzin", "Diesel", "Elektro"}));
    QCOMPARE(w.combo(33)->entries(), texts({"breit/flach", "schmal/flach", "breit/hoch", "schmal/hoch"}));
    QCOMPARE(w.combo(13)->entries(), texts({"1", "2", "3", "4", "5"}));
    QCOMPARE(w.named<QPushButton>(QStringLiteral("showboatinfo"))->text(),
             QStringLiteral("Wasserfahrzeug-Info"));
}

void tst_layout::fonts() {
    editorwindow w;
    // QFontInfo tells which font was really found, not which was asked for. Where Liberation Sans
    // is not installed, this test fails although the widgets ask for it.
    const QFontInfo standard(w.text(2)->font());
    QCOMPARE(standard.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(standard.pixelSize(), 11);
    const QFontInfo title(w.titlelabel()->font());
    QCOMPARE(title.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(title.pointSize(), 18);
    QVERIFY(title.bold());
    QCOMPARE(QFontInfo(w.named<QLabel>(QStringLiteral("Label6"))->font()).pointSize(), 9); // Verschiedenes
    // Whole fonts are compared here, so any family, size or weight of its own on Label21 would
    // show; Label6 above does have its own size.
    QCOMPARE(w.named<QLabel>(QStringLiteral("Label21"))->font(), w.window->font());        // Traktion
}

void tst_layout::stateatstart() {
    editorwindow w;
    QVERIFY(!w.cardropdown()->isEnabled());
    // The prompt is shown as text only: the list has no entries, as the next check proves.
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("Fahrzeug auswählen"));
    QCOMPARE(w.cardropdown()->count(), 0);
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("Keine Datei geöffnet"));
    for (int c = 2; c <= 33; ++c) {
        // Each column has just one kind of control, so text() or combo() is null for the others
        // and must be tested first.
        if (w.text(c))
            QCOMPARE(w.text(c)->text(), QString());
        if (w.combo(c))
            QCOMPARE(w.combo(c)->text(), QString());
    }
    QVERIFY(!w.abs()->isChecked());
    QCOMPARE(w.checkedflags(), QList<int>{});
    QCOMPARE(w.dialog()->path(), QString());
    // 0 stands for no vehicle; the vehicles themselves count from 1.
    QCOMPARE(w.window->currentcarnr(), 0);
}

void tst_layout::accessiblenames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    // The spoken name leaves out the colon of the caption: "Gewicht:" is read as "Gewicht".
    QTest::newRow("Text(2)") << "Text(2)"
                             << "Gewicht";
    QTest::newRow("Text(9)") << "Text(9)"
                             << "Untertauchen in %";
    // A caption such as "X" says too little alone, so the frame's title follows in brackets.
    QTest::newRow("Text(3)") << "Text(3)"
                             << "X (Maße)";
    QTest::newRow("Text(19)") << "Text(19)"
                              << "Neigung (Bremsen)";
    QTest::newRow("combo(16)") << "combo(16)"
                               << "Antriebsräder";
    QTest::newRow("combo(33)") << "combo(33)"
                               << "Hinten";
    QTest::newRow("Check(20)") << "Check(20)"
                               << "ABS";
    // This box has no label of its own and is spoken by the title of the flags' frame.
    QTest::newRow("Text(31)") << "Text(31)"
                              << "Eigenschaften";
    QTest::newRow("flag(1)") << "flag(1)"
                             << "1G_BOOST";
    QTest::newRow("flag(28)") << "flag(28)"
                              << "NO DESCRIPTION";
}

void tst_layout::accessiblenames() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    editorwindow w;
    QCOMPARE(w.named<QWidget>(name)->accessibleName(), spoken);
}

// Down each column of frames, then the next column, then the flags down each of theirs; in
// reading order within each frame.
void tst_layout::taborder() {
    editorwindow w;
    // With a vehicle shown: without one the field controls are disabled and out of the order.
    w.openbytes(fixture::lines({fixture::vehicle("ADMIRAL")}));
    // Keyboard focus exists only in the active window. Without this and the wait below,
    // focusWidget() could be null and the walk would end at its first step.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    // The order follows the places on screen, not the column numbers: 13 comes before 2, and 10
    // before 3. The flags text box comes after the button and leads into the flags, on whose frame
    // it sits.
    QStringList expected =
        texts({"cardropdown",  "combo(13)", "Text(14)", "Text(15)", "combo(16)", "combo(17)", // Übertragung
               "Text(2)",      "Text(9)",   "Text(21)", "Text(24)", "Text(25)",  "Text(26)",  // Verschiedenes
               "Text(18)",     "Check(20)", "Text(19)",                                       // Bremsen
               "Text(22)",     "Text(23)",  "Text(27)", "Text(28)", "Text(29)",  "Text(30)",  // Aufhängung
               "combo(32)",    "combo(33)",                                                   // Scheinwerfer
               "Text(10)",     "Text(11)",  "Text(12)",                                       // Traktion
               "Text(3)",      "Text(4)",   "Text(5)",                                        // Maße
               "Text(6)",      "Text(7)",   "Text(8)",                                        // Schwerpunkt
               "showboatinfo", "Text(31)"});
    for (int k = 1; k <= 28; ++k)
        expected << QStringLiteral("flag(%1)").arg(k);

    // A disabled widget can't take the focus, so the list is enabled before it becomes the start
    // of the walk.
    w.cardropdown()->setEnabled(true);
    w.cardropdown()->setFocus();
    QStringList walked;
    // The Tab order is a ring without an end, so the length of the expected list limits the walk:
    // 34 controls and 28 flags make 62 steps.
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // An editable combo box's focus sits in its text field.
        if (!focus->objectName().contains(QLatin1Char('(')) && focus->parentWidget() &&
            qobject_cast<QComboBox*>(focus->parentWidget()))
            focus = focus->parentWidget();
        walked << focus->objectName();
        // The key goes to the widget that really has the focus, as the variable above may have
        // been moved up to the combo box around it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Comparing after the walk lets the report give the first position that differs, instead of
    // stopping in the middle of it.
    QCOMPARE(walked, expected);
}

void tst_layout::refusals_data() {
    QTest::addColumn<int>("column");
    // The reason travels through the table as an int, and refusals() casts it back to the enum.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("expected");
    // Column 5 is captioned only "Z:", so the message has to add the frame for the user to find
    // the field.
    QTest::newRow("gap") << 5 << int(handling::refusal::gap)
                         << QStringLiteral(
                                "Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Das Feld „Z:“ im "
                                "Rahmen „Maße“ ist leer, aber ein Feld dahinter nicht. Es wurde nichts "
                                "gespeichert.");
    QTest::newRow("blank in a cell")
        << 2 << int(handling::refusal::blank)
        << QStringLiteral("Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Das Feld „Gewicht:“ im Rahmen "
                          "„Verschiedenes“ enthält ein Leerzeichen. Es wurde nichts gespeichert.");
    QTest::newRow("the ABS box") << 20 << int(handling::refusal::blank)
                                 << QStringLiteral(
                                        "Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Das Feld "
                                        "„ABS:“ im Rahmen „Bremsen“ enthält ein Leerzeichen. Es wurde "
                                        "nichts gespeichert.");
    // Column 31 has no caption inside a frame, so the sentence names the frame's title alone and
    // leaves out the "im Rahmen" part.
    QTest::newRow("the flags, named by their frame")
        << 31 << int(handling::refusal::blank)
        << QStringLiteral(
               "Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Das Feld „Eigenschaften“ enthält "
               "ein Leerzeichen. Es wurde nichts gespeichert.");
}

// A refused save names the field by its caption and frame.
void tst_layout::refusals() {
    QFETCH(int, column);
    QFETCH(int, reason);
    QFETCH(QString, expected);
    // The data only supplies the vehicle's name for the message. Its line ends after column 2, yet
    // the rows ask about columns 5, 20 and 31 too, as the field's caption comes from the column
    // number.
    handling::handlingdata data;
    loadtext(data, "ADMIRAL 1650.0\r\n");
    // Built by hand, so no save has to fail first; 1 is the row of ADMIRAL, the only vehicle
    // loaded.
    const handling::refusal refused{handling::refusal::kind(reason), 1, column};
    QCOMPARE(editor::refusalmessage(data, refused), expected);
}

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
