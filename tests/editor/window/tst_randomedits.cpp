// Long random runs of every kind of edit through the window, with and without events handled
// between them, against a plain model of the table and its undo history.
#include "fixture.h"
#include "tablefixture.h"

#include "editing.h"
#include "handling/fieldcodes.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRandomGenerator>

#include <optional>
#include <vector>

using fixture::editorwindow;

namespace {

using namespace editing;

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

} // namespace

class tst_randomedits : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void randomactions_data();
    void randomactions();
    void tableeditorsleftopen();
};

// Thousands of random actions of every kind, with and without events handled between them,
// against the model: after every Save the file is the file before it with the model's cells put
// in by the plain rules, every other byte as it was, and the mark is on exactly while the model
// differs from the file.
void tst_randomedits::randomactions_data() {
    QTest::addColumn<bool>("events");
    QTest::addColumn<QByteArray>("file");
    // The example as shipped, and with LF ends and tabs behind identifiers, as the game's file.
    QByteArray gamelike = examplebytes();
    gamelike.replace("\r\n", "\n").replace("ADMIRAL  ", "ADMIRAL\t").replace("MOPED    ", "MOPED \t");
    QTest::newRow("events handled between actions") << true << examplebytes();
    QTest::newRow("no events between actions") << false << examplebytes();
    QTest::newRow("game-like file") << true << gamelike;
}

void tst_randomedits::randomactions() {
    QFETCH(bool, events);
    QFETCH(QByteArray, file);
    QRandomGenerator random(events ? 31 : 32);
    editorwindow w;
    const QString path = w.openbytes(file.toStdString());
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
            // The boxes show the flags the game reads from the cell, none where it reads no number.
            const int k = 1 + random.bounded(28);
            const handling::flagset shown = handling::readflags(m.cells[{r, 31}]).value_or(0);
            if (random.bounded(2)) {
                w.clickflag(k);
            } else {
                // Space on the focused box, as the keyboard alone toggles it.
                w.flag(k)->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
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
            if (random.bounded(3)) {
                w.cardropdown()->setFocus();
                QTest::keyClick(QApplication::focusWidget(), random.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
            } else {
                // A vehicle's name typed, or a text that names none, and Enter.
                const int other = 1 + random.bounded(w.data.carcount());
                const QString name = random.bounded(4) ? w.cell(other, 1) : QStringLiteral("NIEMAND");
                w.retype(w.cardropdown(), name);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            break;
        case 8: {
            const QByteArray before = w.read(path);
            w.trigger("menusave");
            QCOMPARE(w.read(path), modelsave(before, m.cells));
            m.save();
            ++saves;
            break;
        }
        default:
            // Looked at and closed, as the user does.
            w.trigger("menupreview");
            QTest::mouseClick(w.named<QPushButton>(QStringLiteral("previewclose")), Qt::LeftButton);
            QTRY_VERIFY(!w.named<QDialog>(QStringLiteral("previewwindow")));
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

// A table cell editor left open with its typing while an undo, a redo, a Save or another vehicle
// comes, by menu and by key: an undo or redo drops the typing, anything else takes it as a step
// of its own, and every Save writes the model's cells.
void tst_randomedits::tableeditorsleftopen() {
    QRandomGenerator random(33);
    fixture::tableeditor w;
    const QString path = w.openbytes(examplebytes().toStdString());
    w.opentable();
    model m(cellsof(w.data));
    // Values every one of these fields takes: Enter keeps an editor open over one out of range.
    const int columns[] = {2, 3, 14};
    const char* const texts[] = {"1.5", "2.5", "3.0", "4.0"};
    struct typing {
        int row, column;
        std::string text;
    };
    std::optional<typing> open;
    // The window made active again ends the editor as focus leaving it does: the typing taken.
    const auto backtowindow = [&] {
        w.activate();
        if (open)
            m.edit(open->row, open->column, open->text, false);
        open.reset();
    };
    int saves = 0, dropped = 0, taken = 0;
    for (int action = 0; action < 1500; ++action) {
        const int r = w.window->currentcarnr();
        const int kind = random.bounded(8);
        switch (kind) {
        case 0:
        case 1: {
            if (open)
                break;
            const int column = columns[random.bounded(int(std::size(columns)))];
            const char* text = texts[random.bounded(int(std::size(texts)))];
            w.activatetable();
            w.view->setCurrentIndex(w.at(r, column));
            w.view->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.view);
            w.key(Qt::Key_F2, {});
            QTRY_VERIFY(QApplication::focusWidget() != w.view);
            w.key(Qt::Key_A);
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
            open = typing{r, column, text};
            break;
        }
        case 2:
        case 3: {
            const bool undo = random.bounded(2) == 0;
            if (random.bounded(2))
                w.trigger(undo ? "menuundo" : "menuredo");
            else if (open)
                w.key(Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            else
                break;
            // With nothing to undo or redo the editor stays as it is.
            if (!(undo ? m.index > 0 : m.index < int(m.steps.size())))
                break;
            dropped += open.has_value();
            open.reset();
            undo ? m.undo() : m.redo();
            break;
        }
        case 4: {
            taken += open.has_value();
            if (open)
                m.edit(open->row, open->column, open->text, false);
            open.reset();
            const QByteArray before = w.read(path);
            w.trigger("menusave");
            QCOMPARE(w.read(path), coresave(before, m.cells));
            m.save();
            ++saves;
            break;
        }
        case 5:
            if (open) {
                // The view takes the text on its next turn.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_COMPARE(w.cell(open->row, open->column), QString::fromStdString(open->text));
                m.edit(open->row, open->column, open->text, false);
                open.reset();
            }
            break;
        case 6:
            // Another vehicle from the window's list.
            taken += open.has_value();
            backtowindow();
            w.cardropdown()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), random.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
            break;
        default: {
            taken += open.has_value();
            backtowindow();
            const int column = columns[random.bounded(int(std::size(columns)))];
            const QString typed = QLatin1String(texts[random.bounded(int(std::size(texts)))]);
            w.retype(w.text(column), typed);
            for (qsizetype n = 1; n <= typed.size(); ++n)
                m.edit(r, column, typed.left(n).toStdString(), true);
            break;
        }
        }
        QCOMPARE(cellsof(w.data), m.cells);
        QCOMPARE(w.window->isWindowModified(), m.modified());
        w.messages.take();
    }
    QVERIFY(saves > 50 && dropped > 20 && taken > 20);
}

QTEST_MAIN(tst_randomedits)
#include "tst_randomedits.moc"
