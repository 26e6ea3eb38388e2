// What users do with the document through the window: change their mind after a Save, undo
// across one, act right after a click, and long random runs of every kind of edit against a
// plain model of the table.
#include "fixture.h"

#include "handling/fieldcodes.h"
#include "handling/load.h"
#include "handling/save.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUndoStack>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using fixture::editorwindow;

namespace {

using cellkey = std::pair<int, int>;
using cellmap = std::map<cellkey, std::string>;

class quietview : public handling::readerview {
public:
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};
class quietsink : public handling::messagesink {
public:
    void showfailure(const QString&, const handling::fileresult&) override {}
    void showrefusal(const handling::handlingdata&, const handling::refusal&) override {}
};

QByteArray examplebytes() {
    QFile file(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a Save writes over a file that holds ondisk, with the given cells set: the core alone,
// without the window.
QByteArray coresave(const QByteArray& ondisk, const cellmap& cells) {
    handling::handlingdata data;
    quietview view;
    if (!handling::loadbytes(data, std::string_view(ondisk.constData(), std::size_t(ondisk.size())), view))
        return {};
    for (const auto& [key, text] : cells)
        data.setcell(key.first, key.second, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expected.cfg"));
    quietsink sink;
    if (!handling::savefile(data, path, sink))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field cell of the table.
cellmap cellsof(const handling::handlingdata& data) {
    cellmap cells;
    for (int row = 1; row <= data.carcount(); ++row)
        for (int column = 2; column <= 33; ++column)
            cells[{row, column}] = std::string(data.cell(row, column));
    return cells;
}

// A plain model of the table and its undo history: cells, steps, the saved state. Typing into
// one cell merges with the step before it unless a Save came between; a merged step that brings
// the cell back goes.
struct model {
    cellmap cells;
    cellmap saved;
    struct step {
        int row, column;
        std::string before, after;
        bool merges;
    };
    std::vector<step> steps;
    int index = 0;
    int clean = 0;

    explicit model(cellmap start) : cells(start), saved(std::move(start)) {}

    void edit(int row, int column, const std::string& text, bool merges) {
        std::string& cell = cells[{row, column}];
        if (cell == text)
            return;
        const std::string before = cell;
        cell = text;
        steps.resize(std::size_t(index));
        if (clean > index)
            clean = -1;
        if (index > 0 && index != clean) {
            step& top = steps[std::size_t(index - 1)];
            if (top.merges && merges && top.row == row && top.column == column) {
                top.after = text;
                if (top.after == top.before) {
                    steps.pop_back();
                    --index;
                }
                return;
            }
        }
        steps.push_back({row, column, before, text, merges});
        ++index;
    }
    void undo() {
        if (index > 0) {
            const step& s = steps[std::size_t(--index)];
            cells[{s.row, s.column}] = s.before;
        }
    }
    void redo() {
        if (index < int(steps.size())) {
            const step& s = steps[std::size_t(index++)];
            cells[{s.row, s.column}] = s.after;
        }
    }
    void save() {
        saved = cells;
        clean = index;
    }
    bool modified() const { return cells != saved; }
};

// The row of an identifier in the example.
int rowof(const editorwindow& w, const char* id) {
    return w.data.findcar(id);
}

} // namespace

class tst_editing : public QObject {
    Q_OBJECT

private slots:
    void changeofmind_data();
    void changeofmind();
    void rightafterclick_data();
    void rightafterclick();
    void redoafterclick();
    void unencodable();
    void randomactions_data();
    void randomactions();
};

// One edit of each kind of control, and back again by the user or by undo, across a Save: the
// file holds what the window shows, and the mark says whether it does.
void tst_editing::changeofmind_data() {
    QTest::addColumn<int>("control"); // 0 text box, 1 code box, 2 ABS, 3 flag
    QTest::addColumn<int>("scenario");
    const char* const controls[] = {"text box", "code box", "ABS", "flag"};
    const char* const scenarios[] = {"edit, Save, back by hand, Save", "edit, Save, undo, Save",
                                     "edit, preview, undo, another vehicle's edit, Save"};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 3; ++s)
            QTest::newRow(qPrintable(
                QStringLiteral("%1: %2").arg(QLatin1String(controls[c]), QLatin1String(scenarios[s]))))
                << c << s;
}

void tst_editing::changeofmind() {
    QFETCH(int, control);
    QFETCH(int, scenario);
    editorwindow w;
    const QByteArray original = examplebytes();
    const QString path = w.openbytes(original.toStdString());
    const int admiral = rowof(w, "ADMIRAL");
    QCOMPARE(w.window->currentcarnr(), admiral);
    const cellmap start = cellsof(w.data);

    // Each control's edit and its way back by hand, and the cell it changes.
    struct change {
        std::function<void()> edit, back;
        int column;
    };
    const change changes[] = {
        {[&] { w.retype(w.text(2), QStringLiteral("1700.0")); },
         [&] { w.retype(w.text(2), QStringLiteral("1650.0")); }, 2},
        {[&] { w.retype(w.combo(16), QStringLiteral("Allrad")); },
         [&] { w.retype(w.combo(16), QStringLiteral("Hinten")); }, 16},
        {[&] { QTest::mouseClick(w.abs(), Qt::LeftButton); },
         [&] { QTest::mouseClick(w.abs(), Qt::LeftButton); }, 20},
        {[&] { w.clickflag(5); }, [&] { w.clickflag(5); }, 31},
    };
    const change& c = changes[control];
    c.edit();
    QVERIFY(w.window->isWindowModified());
    QVERIFY(w.data.cell(admiral, c.column) != start.at({admiral, c.column}));
    const std::string edited(w.data.cell(admiral, c.column));

    cellmap expected; // the cells the file must hold in the end, beside the original's
    if (scenario < 2) {
        w.trigger("menusave");
        QVERIFY(!w.window->isWindowModified());
        QCOMPARE(w.read(path), coresave(original, {{{admiral, c.column}, edited}}));
        const QByteArray afterfirst = w.read(path);
        if (scenario == 0)
            c.back();
        else
            w.trigger("menuundo");
        QCOMPARE(w.data.cell(admiral, c.column), start.at({admiral, c.column}));
        QVERIFY(w.window->isWindowModified());
        w.trigger("menusave");
        QCOMPARE(w.read(path), coresave(afterfirst, {{{admiral, c.column}, start.at({admiral, c.column})}}));
    } else {
        w.trigger("menupreview");
        QVERIFY(w.named<QDialog>(QStringLiteral("preview")));
        QTest::mouseClick(w.named<QPushButton>(QStringLiteral("previewclose")), Qt::LeftButton);
        QTRY_VERIFY(!w.named<QDialog>(QStringLiteral("preview")));
        w.trigger("menuundo");
        QVERIFY(!w.window->isWindowModified());
        w.choose(QStringLiteral("KESTREL"));
        w.retype(w.text(2), QStringLiteral("1401.0"));
        w.trigger("menusave");
        QCOMPARE(w.read(path), coresave(original, {{{rowof(w, "KESTREL"), 2}, "1401.0"}}));
    }
    QVERIFY(!w.window->isWindowModified());
    QCOMPARE(w.messages.take(), QStringList());
}

// Each command right after a flag click, with no event handled in between: nothing is lost,
// every change is undone by the history, and closing asks first.
void tst_editing::rightafterclick_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"menuundo", "menuredo", "choose", "menusave", "menupreview", "close"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void tst_editing::rightafterclick() {
    QFETCH(QString, command);
    editorwindow w;
    const QString path = w.openbytes(examplebytes().toStdString());
    const cellmap start = cellsof(w.data);
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.clickflag(3);
    if (command == QLatin1String("choose")) {
        QTest::keyClick(w.cardropdown(), Qt::Key_Down);
        QVERIFY(w.window->currentcarnr() != rowof(w, "ADMIRAL"));
    } else if (command == QLatin1String("close")) {
        w.questions.answer(2); // Abbrechen
        QVERIFY(!w.window->close());
        QCOMPARE(w.questions.asked().size(), 1);
    } else {
        w.trigger(command.toLatin1().constData());
        if (auto* preview = w.named<QDialog>(QStringLiteral("preview")))
            preview->reject();
    }
    // The mass stays edited whatever the command did with the click.
    const bool saved = command == QLatin1String("menusave");
    QCOMPARE(w.window->isWindowModified(), !saved);
    while (w.window->undostack()->canUndo())
        w.trigger("menuundo");
    QCOMPARE(cellsof(w.data), start);
    QCOMPARE(w.window->isWindowModified(), saved);
    if (saved) {
        w.questions.answer(1); // Verwerfen
        QVERIFY(w.window->close());
    }
}

// Undo twice, redo once, then a flag click and redo: the click starts a new branch of the
// history, and redo has nothing left to do.
void tst_editing::redoafterclick() {
    editorwindow w;
    w.openbytes(examplebytes().toStdString());
    const cellmap start = cellsof(w.data);
    const int kestrel = rowof(w, "KESTREL");
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.choose(QStringLiteral("KESTREL"));
    w.retype(w.text(2), QStringLiteral("1401.0"));
    w.trigger("menuundo");
    w.trigger("menuundo");
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), rowof(w, "ADMIRAL"));
    w.choose(QStringLiteral("KESTREL"));
    w.clickflag(3);
    QCOMPARE(w.data.cell(kestrel, 31), "2804");
    w.activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.data.cell(kestrel, 31), "2804");
    QVERIFY(w.window->isWindowModified());
    while (w.window->undostack()->canUndo())
        w.trigger("menuundo");
    QCOMPARE(cellsof(w.data), start);
    QVERIFY(!w.window->isWindowModified());
}

// Characters the file cannot hold stay out of a text box, typed or pasted; the rest goes in.
void tst_editing::unencodable() {
    editorwindow w;
    const QString path = w.openbytes(examplebytes().toStdString());
    w.retype(w.text(18), QString());
    QApplication::clipboard()->setText(QStringLiteral("\u22120.3\u20ac"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.text(18)->text(), QStringLiteral("0.3\u20ac"));
    // A key of an input method that gives a character beyond the code page.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u4e00"));
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    QCOMPARE(w.text(18)->text(), QStringLiteral("0.3\u20ac"));
    w.trigger("menusave");
    QVERIFY(w.read(path).contains(QByteArray(" 0.3\x80 ")));
}

// Thousands of random actions of every kind, with and without events handled between them,
// against the model: after every Save the file holds the model's cells, and the mark is on
// exactly while the model differs from the file.
void tst_editing::randomactions_data() {
    QTest::addColumn<bool>("events");
    QTest::newRow("events handled between actions") << true;
    QTest::newRow("no events between actions") << false;
}

void tst_editing::randomactions() {
    QFETCH(bool, events);
    QRandomGenerator random(events ? 31 : 32);
    editorwindow w;
    const QString path = w.openbytes(examplebytes().toStdString());
    w.activate();
    model m(cellsof(w.data));
    const auto row = [&] { return w.window->currentcarnr(); };
    const char* const texts[] = {"1.0", "-0.5", "22", "0", "1e3", "1,5", "007", "x"};
    const char* const words[] = {"Vorne", "Hinten", "Allrad", "F", "4", "allrad", "Q"};
    const auto expectedcode = [](const QString& typed, const std::string& cell) -> std::string {
        if (typed == QLatin1String("Vorne") || typed == QLatin1String("F"))
            return "F";
        if (typed == QLatin1String("Hinten"))
            return "R";
        if (typed == QLatin1String("Allrad") || typed == QLatin1String("4"))
            return "4";
        return cell;
    };
    const int textcolumns[] = {2, 3, 9, 14, 26, 30, 31};
    int saves = 0;
    for (int action = 0; action < 3000; ++action) {
        const int r = row();
        const int kind = random.bounded(10);
        switch (kind) {
        case 0:
        case 1: {
            const int column = textcolumns[random.bounded(int(std::size(textcolumns)))];
            const QString typed = QLatin1String(texts[random.bounded(int(std::size(texts)))]);
            w.retype(w.text(column), typed);
            // Each key is its own edit of the cell, merged into one step.
            for (qsizetype n = 1; n <= typed.size(); ++n)
                m.edit(r, column, typed.left(n).toStdString(), true);
            break;
        }
        case 2: {
            const QString typed = QLatin1String(words[random.bounded(int(std::size(words)))]);
            w.retype(w.combo(16), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            std::string cell = m.cells[{r, 16}];
            for (qsizetype n = 1; n <= typed.size(); ++n) {
                cell = expectedcode(typed.left(n), cell);
                m.edit(r, 16, cell, true);
            }
            break;
        }
        case 3:
            QTest::mouseClick(w.abs(), Qt::LeftButton);
            m.edit(r, 20, w.abs()->isChecked() ? "1" : "0", false);
            break;
        case 4: {
            // The boxes show the cell's flags, none for a text that is no flags text.
            const int k = 1 + random.bounded(28);
            const handling::flagset shown = handling::hextoflags(m.cells[{r, 31}]).value_or(0);
            w.clickflag(k);
            m.edit(r, 31, handling::flagstohex(shown ^ (handling::flagset(1) << (k - 1))), false);
            break;
        }
        case 5:
            w.trigger("menuundo");
            m.undo();
            break;
        case 6:
            w.trigger("menuredo");
            m.redo();
            break;
        case 7:
            w.cardropdown()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), random.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
            break;
        case 8: {
            const QByteArray before = w.read(path);
            w.trigger("menusave");
            QCOMPARE(w.read(path), coresave(before, m.cells));
            m.save();
            ++saves;
            break;
        }
        default:
            // Looked at and closed, as the user does.
            w.trigger("menupreview");
            QTest::mouseClick(w.named<QPushButton>(QStringLiteral("previewclose")), Qt::LeftButton);
            QTRY_VERIFY(!w.named<QDialog>(QStringLiteral("preview")));
            w.activate();
            break;
        }
        if (events)
            QCoreApplication::processEvents();
        QCOMPARE(cellsof(w.data), m.cells);
        QCOMPARE(w.window->isWindowModified(), m.modified());
        w.messages.take();
    }
    QVERIFY(saves > 100);
}

QTEST_MAIN(tst_editing)
#include "tst_editing.moc"
