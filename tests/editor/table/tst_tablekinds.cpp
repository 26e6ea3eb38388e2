// The table's bike, boat and aircraft values: chosen by keys, edited, pasted, undone and saved
// through the real window, a Save changing only the edited tokens of the game-shaped file.

#include "editor/document/fields.h"
#include "editor/document/kindfields.h"
#include "editor/table/vehicletable.h"
#include "tablefixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QStatusBar>
#include <QUndoStack>

using editor::kindcolumn;
using fixture::tableeditor;
using handling::linekind;

namespace {

const QString gamefile = QStringLiteral(QUORVEL_TESTDATA "/gamekinds.cfg");

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The game-shaped file, open in the window, and its table opened by Ctrl+T from the form.
QString openwithtable(tableeditor& w) {
    const QString path = w.dir.filePath(QStringLiteral("handling.cfg"));
    if (!QFile::copy(gamefile, path))
        return {};
    w.open(path);
    w.activate();
    w.text(2)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_T));
    w.table = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
    w.view = w.table ? w.table->view() : nullptr;
    return path;
}

// "Werte:" by its mnemonic, then down the list to the kind's entry.
void choose(tableeditor& w, int downs) {
    w.activatetable();
    w.view->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    auto* values = w.table->findChild<QComboBox*>(QStringLiteral("tablevalues"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(values));
    QTest::keyClick(values, Qt::Key_Home);
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
}

// Ctrl+S in the editor window, its form having the focus.
void saveineditor(tableeditor& w) {
    w.activate();
    w.text(2)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QTRY_VERIFY(!w.window->isWindowModified());
}

} // namespace

class tst_tablekinds : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void init() { fixture::forgettable(); }
    void shows();
    void typedandsaved_data();
    void typedandsaved();
    void pasteovertwo();
    void pasteshortline();
    void sortandfilter();
    void keptwidths();
    void ofthisvehicle();
};

void tst_tablekinds::shows() {
    tableeditor w;
    openwithtable(w);
    QVERIFY(w.table && w.table->isVisible());
    auto* values = w.table->findChild<QComboBox*>(QStringLiteral("tablevalues"));
    QCOMPARE(values->accessibleName(), QStringLiteral("Werte"));
    QStringList items;
    for (int i = 0; i < values->count(); ++i)
        items << values->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("Fahrzeuge"), QStringLiteral("Motorräder"),
                                 QStringLiteral("Boote"), QStringLiteral("Flugzeuge")}));
    choose(w, 2);
    QCOMPARE(values->currentText(), QStringLiteral("Boote"));
    // One row per boat line in the file's order, the identifier first, one column per value.
    QCOMPARE(w.rows()->rowCount(), 2);
    QCOMPARE(w.rows()->columnCount(), 15);
    QCOMPARE(w.rows()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fahrzeug"));
    QCOMPARE(w.rows()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Schub Y"));
    QCOMPARE(w.rows()->headerData(14, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Look_L_R_BehindCamHeight"));
    QCOMPARE(w.shown(2, kindcolumn(linekind::boat, 0)), QStringLiteral("REEFER"));
    QCOMPARE(w.shown(1, kindcolumn(linekind::boat, 1), Qt::AccessibleTextRole),
             QStringLiteral("Schub Y, RIO: 0.6"));
    choose(w, 1);
    // The comment-like line behind a mark is a bike line of its own, as the game reads it.
    QCOMPARE(w.rows()->rowCount(), 2);
    QCOMPARE(w.shown(1, kindcolumn(linekind::bike, 0)), QStringLiteral("bikes"));
    const int maxlean = kindcolumn(linekind::bike, 5);
    QCOMPARE(w.rows()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("MaxLean, Grad: das Spiel rechnet mit dem Sinus\n[-90 - 90]"));
    QVERIFY(w.shown(2, maxlean, editor::vehicletable::markrole).isEmpty());
    w.edit(2, maxlean, QStringLiteral("95"));
    QVERIFY(!w.shown(2, maxlean, editor::vehicletable::markrole).isEmpty());
    // A row chosen shows its vehicle in the form.
    QCOMPARE(w.window->currentcarnr(), 2);
    choose(w, 0);
    QCOMPARE(w.rows()->columnCount(), 33);
}

void tst_tablekinds::typedandsaved_data() {
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("before"); // bytes around the token, unique in the file
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("first boat's first value") << 2 << 1 << kindcolumn(linekind::boat, 1)
                                              << QByteArray("RIO\t0.6  2.0") << QByteArray("RIO\t0.75  2.0");
    QTest::newRow("bike MaxLean") << 1 << 2 << kindcolumn(linekind::bike, 5) << QByteArray("1.5 45.0 45.0")
                                  << QByteArray("1.5 0.75 45.0");
    QTest::newRow("aircraft last value") << 3 << 1 << kindcolumn(linekind::aircraft, 18)
                                         << QByteArray("0.2\t; tuned") << QByteArray("0.75\t; tuned");
}

void tst_tablekinds::typedandsaved() {
    QFETCH(int, downs);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    tableeditor w;
    const QString path = openwithtable(w);
    const QByteArray read = content(path);
    choose(w, downs);
    w.click(row, column);
    // Typing starts the cell's box; Enter puts it in.
    for (const char c : QByteArray("0.75"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.view));
    QCOMPARE(w.shown(row, column), QStringLiteral("0.75"));
    const QString id = w.shown(row, editor::kindidentifier(column));
    QCOMPARE(w.window->undostack()->undoText(), editor::fieldname(column) + QStringLiteral(" von ") + id);
    QVERIFY(w.table->isWindowModified());
    saveineditor(w);
    QVERIFY(w.messages.texts().isEmpty());
    QByteArray expected = read;
    QCOMPARE(expected.count(before), qsizetype(1));
    QCOMPARE(content(path), expected.replace(before, after));

    w.key(Qt::Key_Z);
    QVERIFY(w.shown(row, column) != QStringLiteral("0.75"));
    saveineditor(w);
    QCOMPARE(content(path), read);
}

void tst_tablekinds::pasteovertwo() {
    tableeditor w;
    const QString path = openwithtable(w);
    const QByteArray read = content(path);
    choose(w, 2);
    const int steps = w.window->undostack()->count();
    w.click(1, kindcolumn(linekind::boat, 2));
    QApplication::clipboard()->setText(QStringLiteral("2.5\t0.35\n3.5\t0.25\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.window->undostack()->count(), steps + 1);
    QCOMPARE(w.window->undostack()->undoText(), QStringLiteral("Einfügen: 4 Werte"));
    QCOMPARE(w.shown(2, kindcolumn(linekind::boat, 3)), QStringLiteral("0.25"));
    // A value with a blank would shift the line's later tokens: refused, nothing pasted.
    w.messages.take();
    QApplication::clipboard()->setText(QStringLiteral("1 2"));
    w.key(Qt::Key_V);
    QCOMPARE(w.messages.texts().size(), 1);
    QCOMPARE(w.window->undostack()->count(), steps + 1);
    saveineditor(w);
    QByteArray expected = read;
    expected.replace("RIO\t0.6  2.0 0.3  1.5", "RIO\t0.6  2.5 0.35  1.5")
        .replace("REEFER 0.4 3.0 0.2 1.0", "REEFER 0.4 3.5 0.25 1.0");
    QCOMPARE(content(path), expected);
    w.trigger("menuundo");
    w.trigger("menusave");
    QCOMPARE(content(path), read);
}

// A short line takes a run of values behind its last one in order; values further out have no
// place and are left out with a word in the status line, the rest pasted as one step.
void tst_tablekinds::pasteshortline() {
    tableeditor w;
    const std::string reefer = "% REEFER 0.4 3.0 0.2 1.0 5.0 0.5 0.4 0.06 0.7 2.5 0.9 0.9 0.8 4.5";
    const QString path = w.openbytes(fixture::lines(
        {fixture::vehicle("RIO"), fixture::vehicle("REEFER"), "% RIO 0.6 2.0", reefer, ";the end"}));
    const QByteArray read = content(path);
    w.opentable();
    w.table->showkind(linekind::boat);
    const int steps = w.window->undostack()->count();
    w.click(1, kindcolumn(linekind::boat, 3));
    QApplication::clipboard()->setText(QStringLiteral("1.0\t2.0\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.shown(1, kindcolumn(linekind::boat, 4)), QStringLiteral("2.0"));
    QVERIFY(!w.table->findChild<QStatusBar*>(QStringLiteral("tablestatus")));

    // RIO ends at its fourth value now: its sixth and seventh have no place.
    w.click(1, kindcolumn(linekind::boat, 6));
    QApplication::clipboard()->setText(QStringLiteral("5.0\t6.0\n5.5\t6.5\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.window->undostack()->count(), steps + 2);
    QCOMPARE(w.shown(2, kindcolumn(linekind::boat, 7)), QStringLiteral("6.5"));
    QCOMPARE(w.shown(1, kindcolumn(linekind::boat, 6)), QString());
    auto* status = w.table->findChild<QStatusBar*>(QStringLiteral("tablestatus"));
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->currentMessage(),
             QStringLiteral(
                 "2 Werte nicht eingefügt: Die Zeile von RIO hat keinen Platz für „Gleitversatz“ – ein "
                 "neuer Wert kommt nur direkt hinter ihren letzten. Die übrigen Werte wurden eingefügt."));
    saveineditor(w);
    QByteArray expected = read;
    expected.replace("% RIO 0.6 2.0", "% RIO 0.6 2.0 1.0 2.0")
        .replace("5.0 0.5 0.4 0.06", "5.0 5.5 6.5 0.06");
    QCOMPARE(content(path), expected);
    w.trigger("menuundo");
    w.trigger("menuundo");
    w.trigger("menusave");
    QCOMPARE(content(path), read);
}

void tst_tablekinds::sortandfilter() {
    tableeditor w;
    openwithtable(w);
    choose(w, 2);
    const auto ids = [&] {
        QStringList all;
        for (int r = 0; r < w.rows()->rowCount(); ++r)
            all << w.rows()->index(r, 0).data().toString();
        return all;
    };
    // Thrust Z: RIO 2.0, REEFER 3.0; descending puts REEFER first, by value.
    w.clickheader(3);
    w.clickheader(3);
    QCOMPARE(ids(), (QStringList{QStringLiteral("REEFER"), QStringLiteral("RIO")}));
    w.table->findChild<QLineEdit*>(QStringLiteral("tablefilter"))->setText(QStringLiteral("ree"));
    QCOMPARE(ids(), (QStringList{QStringLiteral("REEFER")}));
    // Back to the vehicles, with the class choice again.
    choose(w, 0);
    QCOMPARE(ids(), (QStringList{QStringLiteral("REEFER")}));
    QVERIFY(w.table->findChild<QComboBox*>(QStringLiteral("tableclass"))->isEnabled());
}

// Ansicht > Zusatzwerte dieses Fahrzeugs: the table on the form's vehicle's line, by its key.
// Each kind's widths are its own, kept across a switch of the set and between runs, with the
// vehicles' beside them; a kind never opened keeps the widths of its captions.
void tst_tablekinds::keptwidths() {
    int captionwide = 0;
    {
        tableeditor w;
        openwithtable(w);
        QHeaderView* header = w.view->horizontalHeader();
        header->resizeSection(1, 150);
        w.table->showkind(linekind::boat);
        captionwide = header->sectionSize(2);
        header->resizeSection(2, 190);
        w.table->showkind(linekind::bike);
        header->resizeSection(2, 70);
        w.table->showkind(linekind::boat);
        QCOMPARE(header->sectionSize(2), 190);
        w.window->close();
    }
    tableeditor w;
    openwithtable(w);
    QHeaderView* header = w.view->horizontalHeader();
    QCOMPARE(header->sectionSize(1), 150);
    w.table->showkind(linekind::boat);
    QCOMPARE(header->sectionSize(2), 190);
    QCOMPARE(header->sectionSize(3), header->sectionSizeHint(3));
    w.table->showkind(linekind::bike);
    QCOMPARE(header->sectionSize(2), 70);
    w.table->showkind(linekind::aircraft);
    QCOMPARE(header->sectionSize(2), header->sectionSizeHint(2));
    QVERIFY(captionwide != 190);
}

void tst_tablekinds::ofthisvehicle() {
    tableeditor w;
    w.open(gamefile);
    auto* item = w.named<QAction>(QStringLiteral("menutablekinds"));
    // ADMIRAL has no line of a kind.
    QCOMPARE(w.window->currentcarnr(), 1);
    QVERIFY(!item->isEnabled());
    w.choose(QStringLiteral("REEFER"));
    QVERIFY(item->isEnabled());
    w.activate();
    w.text(2)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    w.table = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
    QVERIFY(w.table);
    QTRY_VERIFY(w.table->isVisible());
    w.view = w.table->view();
    QCOMPARE(w.table->findChild<QComboBox*>(QStringLiteral("tablevalues"))->currentText(),
             QStringLiteral("Boote"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 2);
    // A row chosen there shows its vehicle in the form; a line of no vehicle leaves the form.
    w.click(1, kindcolumn(linekind::boat, 4));
    QCOMPARE(w.window->currentcarnr(), 3);
    w.choose(QStringLiteral("PCJ600"));
    w.activate();
    w.text(2)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    QTRY_COMPARE(w.table->findChild<QComboBox*>(QStringLiteral("tablevalues"))->currentText(),
                 QStringLiteral("Motorräder"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 2);
    w.click(1, kindcolumn(linekind::bike, 1));
    QCOMPARE(w.window->currentcarnr(), 2);
    w.choose(QStringLiteral("ADMIRAL"));
    QVERIFY(!item->isEnabled());
}

QTEST_MAIN(tst_tablekinds)
#include "tst_tablekinds.moc"
