#pragma once

// What a user waits for in the window, measured side by side with the floor: a minimal Qt
// Widgets program with one QComboBox of the same identifiers and 100 line edits. Plain timing
// loops rather than Google Benchmark: every round ends with the repaint and, on an X server,
// a round trip, and the rows want medians and the 90th percentile of single rounds.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace bench {

// A file shaped like the game's: a comment every 20th line, identifiers in no order with a tab
// after them, ADMIRAL on the second line; mass, top speed, drive and flags vary from line to
// line, so a switch changes a few controls and leaves most.
QByteArray feelfile(int lines);

// Milliseconds of single rounds.
struct times {
    std::vector<double> ms;
    double median() const;
    double p90() const;
};
// Runs round rounds times, each timed on its own, after one untimed round to warm up.
// before, when given, runs ahead of each round, outside the clock.
times measure(int rounds, const std::function<void(int round)>& round,
              const std::function<void()>& before = {});

// Paints what the last action changed and, on an X server, waits until the server has it.
void painted();
// Paint events seen since the program started.
long paintcount();
// Shows window, makes it the active one and gives focus the keyboard focus.
bool activate(QWidget* window, QWidget* focus);
// Lets the event loop run for ms milliseconds.
void settle(int ms);

// The floor program's window.
class floorwindow : public QWidget {
public:
    explicit floorwindow(const QString& path);

    QComboBox* list() const { return box; }
    // Sets every line edit to the fields of row, as a plain program does.
    void showrow(int row);
    int shown() const { return current; }
    int rowat(int entry) const { return rows[size_t(entry)]; }
    // Writes the file as read with row's line replaced, as a plain atomic replace: a new file
    // beside it, synced, renamed over it, and the folder synced, as the editor's Save does.
    bool save(const QString& path, int row, const QByteArray& line);

private:
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> lines; // each vehicle line: where, how long
    std::vector<int> rows;                              // the row of each list entry
    QComboBox* box = nullptr;
    std::vector<QLineEdit*> edits;
    int current = 0;
};

// Start to a filled window, each round a new process with the file on its command line, timed
// from outside until the child's window is painted (and on an X server, drawn). option picks
// the program: the editor, the floor, or the plain program the floor is checked against (one
// read, the identifiers in a QStringList sorted by its sort(), a QComboBox over a
// QStringListModel of them as the floor's is, and 100 empty line edits).
times starttofilled(const QString& path, const char* option, int rounds);
// The child's side; returns its exit code.
int startchild(int argc, char** argv);
constexpr const char* startchildoption = "--startfilled";
constexpr const char* floorchildoption = "--startfloor";
constexpr const char* plainchildoption = "--startplain";

} // namespace bench

namespace bench {

// One side of the bench: a window with its vehicle list, and the row it shows.
struct side {
    QWidget* window;
    QComboBox* list;
    std::function<int()> shownrow;
    std::function<int(int entry)> rowat;
};

// A vehicle chosen in the list as a click in its open list does it, and painted: the first,
// the middle and the last entry in turn, each kind timed on its own.
std::vector<times> switches(const side& s, int rounds);
// Down in the focused list from the middle entry on, each key timed with its repaint.
times downkeys(const side& s, int rounds);
// An identifier typed over the list's text and Enter, alternately one from the middle and one
// near the end, with the repaint.
times typedenter(const side& s, int rounds);

// A step over many cells, its undo and its redo, each with everything it left for the event
// loop and the repaint.
struct manysteps {
    times step, undo, redo;
};
// A copy of the file at path with one field in ten different, written to to; empty on failure.
QString differentcopy(const QString& path, const QString& to);
// "Alle übernehmen" against other with the table open, its undo and redo.
manysteps takeall(const QString& path, const QString& other, int rounds);
// A block of 1000 rows and 10 columns pasted into the table, and its undo.
manysteps paste(const QString& path, int rounds);
// One key typed into the mass box, with the table, the comparison with other and the findings
// open, or with nothing open.
// pause: milliseconds the event loop runs before each key, 0 for keys typed back to back.
times keytyped(const QString& path, const QString& other, bool open, int rounds, int pause = 0);

} // namespace bench
