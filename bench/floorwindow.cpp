// The floor program and what both sides of the window bench share: the file, the timing, the
// repaint, and the start of a process to its filled window.
#include "windowbench.h"

#include "editor/startup/startup.h"
#include "editor/window/gui.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace bench {

// The bytes depend on nothing but the number of lines, so every run and every process gets the
// same file. Each twentieth line, starting with the first, is a comment: 100 lines give 95 lines
// of data. Lines end in \r\n, which the readers below have to strip.
QByteArray feelfile(int lines) {
    std::string bytes;
    bytes.reserve(size_t(lines) * 140);
    static const char* const drives[] = {"F", "R", "4"};
    for (int i = 0; i < lines; ++i) {
        if (i % 20 == 0) {
            bytes += "; block " + std::to_string(i) + "\r\n";
            continue;
        }
        // The unsigned product wraps at 2^32 and the remainder keeps at most eight digits, so the
        // identifiers come in no sorted order and the sort has real work. For i = 2 the product
        // wraps to 1013904226 and the identifier is V13904226.
        const unsigned scrambled = (unsigned(i) * 2654435761u) % 100000000u;
        bytes += i == 1 ? std::string("ADMIRAL") : "V" + std::to_string(scrambled);
        // Each line has 32 values after its identifier, the number showrow cycles through. The
        // hexadecimal one stays below 0x4000000, so it has at most seven digits: for i = 2,
        // 13904226 becomes D42962.
        bytes += "\t" + std::to_string(1000 + i % 997) + ".0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 " +
                 std::to_string(150 + i % 60) + ".0 22.0 " + drives[i % 3] +
                 " P 8.0 0.55 0 32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 " +
                 QByteArray::number(scrambled % 0x4000000, 16).toUpper().toStdString() + " 1 1\r\n";
    }
    return QByteArray::fromStdString(bytes);
}

// Sorts a copy, so ms keeps the order of the rounds. An even count takes the upper of the two
// middle values: 1, 2, 3, 4 gives 3. Without any time the answer is -1, which no real time can be.
double times::median() const {
    if (ms.empty())
        return -1;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

// Takes the value at nine tenths of the sorted times, without interpolating: of 20 times the one
// at index 18, the second largest; of 10 the largest.
double times::p90() const {
    if (ms.empty())
        return -1;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 9 / 10)];
}

// Runs one round more than asked and drops the first, which pays for cold caches and first-time
// set-up. With rounds = 3, round is called with 0, 1, 2 and 3, and the times of 1 to 3 are kept.
times measure(int rounds, const std::function<void(int)>& round, const std::function<void()>& before) {
    times taken;
    QElapsedTimer clock;
    for (int i = -1; i < rounds; ++i) {
        if (before)
            before();
        // Events left over from the last round or from before() run here, ahead of the clock, so
        // they are not charged to this round.
        QCoreApplication::processEvents();
        clock.start();
        round(i + 1);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (i >= 0)
            taken.ms.push_back(ms);
    }
    return taken;
}

namespace {

// Counts paint events delivered to any object of the application, so one repaint of a window with
// children can add more than one. Compare two readings rather than expecting a fixed number.
long paints = 0;

class paintcounter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to its widget; true would swallow the paint.
        return false;
    }
};

} // namespace

void painted() {
    // The filter goes in once, at the first call, and stays. It needs the QApplication to exist,
    // and paints before that first call are not counted.
    static paintcounter* counter = [] {
        auto* made = new paintcounter;
        qApp->installEventFilter(made);
        return made;
    }();
    (void)counter;
    // Sends just the pending repaint requests, so that no timer or other event runs within the
    // measured time; the sync then waits until the window system has taken the drawing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QGuiApplication::sync();
}

long paintcount() {
    return paints;
}

bool activate(QWidget* window, QWidget* focus) {
    window->show();
    window->raise();
    window->activateWindow();
    // Where the platform does not make the window active within three seconds, Qt is told to treat
    // it as active, since a widget gets the keyboard focus only in the active window.
    if (!QTest::qWaitForWindowActive(window, 3000))
        QApplication::setActiveWindow(window);
    focus->setFocus(Qt::OtherFocusReason);
    settle(50);
    // True if the focus is anywhere in this window, not necessarily on the widget asked for.
    return QApplication::focusWidget() && QApplication::focusWidget()->window() == window;
}

// Keeps the event loop turning for at least ms milliseconds. Without WaitForMoreEvents the calls
// return at once when nothing is pending, so this loop spins rather than sleeps.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Reads the file once and keeps for each data line just its offset and length in bytes; fields are
// split later, when a row is shown. A file that cannot be opened leaves the box empty and no row
// shown.
floorwindow::floorwindow(const QString& path) {
    setWindowTitle(QStringLiteral("floor"));
    setFixedSize(1000, 560);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    std::vector<std::pair<QString, int>> ids;
    const char* const text = bytes.constData(); // no check for a copy to detach on every byte
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - at;
        // The \r stays outside the stored range, so save can replace a line and leave its ending
        // as it was.
        if (length > 0 && text[end - 1] == '\r')
            --length;
        // Empty lines and comments get no row number. In a feelfile the first line, "; block 0"
        // with its ending, takes 11 bytes, so row 1 is ADMIRAL at offset 11.
        if (length > 0 && text[at] != ';') {
            lines.emplace_back(at, length);
            qsizetype id = 0;
            while (id < length && text[at + id] != ' ' && text[at + id] != '\t')
                ++id;
            // The size after the insertion is the row's number counted from 1; showrow and save
            // subtract the 1 again.
            ids.emplace_back(QString::fromLatin1(text + at, id), int(lines.size()));
        }
        at = end + 1;
    }
    // A sort by character code, the least Qt itself costs: one comparison of the texts each time
    // (a pair's own order compares them twice where the first is not the less).
    std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    texts.reserve(qsizetype(ids.size()));
    // Filled in the same sorted order as texts, so that entry n of the box belongs to rows[n].
    for (auto& [id, row] : ids) {
        texts << std::move(id);
        rows.push_back(row);
    }
    box = new QComboBox(this);
    box->setGeometry(10, 10, 200, 24);
    // Editable before the model comes, so no completer is set up over it.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setModel(new QStringListModel(texts, box));
    // Without these Qt measures every entry for the box's size and the list's items.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    static_cast<QListView*>(box->view())->setUniformItemSizes(true);
    for (int i = 0; i < 100; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(10 + (i % 10) * 98, 50 + (i / 10) * 50, 90, 22);
        edits.push_back(edit);
    }
    // activated comes from a choice by the user, not from setCurrentIndex, which is why the
    // constructor calls showrow itself for the first row.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this](int entry) { showrow(rowat(entry)); });
    const int admiral = box->findText(QStringLiteral("ADMIRAL"));
    box->setCurrentIndex(admiral);
    if (admiral >= 0)
        showrow(rowat(admiral));
}

// Takes a row from 1 to the number of stored lines and splits that one line; a run of blanks or
// tabs counts as one separator, so no empty fields arise.
void floorwindow::showrow(int row) {
    current = row;
    const auto [at, length] = lines[size_t(row - 1)];
    QStringList fields;
    for (qsizetype i = 0; i < length;) {
        const auto blank = [&](qsizetype k) { return bytes[at + k] == ' ' || bytes[at + k] == '\t'; };
        while (i < length && blank(i))
            ++i;
        const qsizetype begin = i;
        while (i < length && !blank(i))
            ++i;
        if (i > begin)
            fields << QString::fromLatin1(bytes.constData() + at + begin, i - begin);
    }
    // Field 0 is the identifier and is passed over. The 100 edits repeat the 32 values: edits 0,
    // 32, 64 and 96 show field 1. value() gives an empty text past the end, so a short line clears
    // the remaining edits.
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(fields.value(1 + qsizetype(i % 32)));
}

// Writes the whole file anew with one line replaced; line comes without its line ending, which the
// third part still holds. The bytes and offsets in memory stay as read, so the next save starts
// from them again.
bool floorwindow::save(const QString& path, int row, const QByteArray& line) {
    const auto [at, length] = lines[size_t(row - 1)];
    const QByteArray target = QFile::encodeName(path);
    // The temporary file lies in the target's folder, because rename replaces a file in one step
    // only within one file system.
    const QByteArray temporary = target + ".floor";
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    iovec parts[] = {
        {const_cast<char*>(bytes.constData()), size_t(at)},
        {const_cast<char*>(line.constData()), size_t(line.size())},
        {const_cast<char*>(bytes.constData() + at + length), size_t(bytes.size() - at - length)}};
    const ssize_t whole = ssize_t(parts[0].iov_len + parts[1].iov_len + parts[2].iov_len);
    // One writev takes it all on Linux up to 2 GiB; fsync as the editor's replace does.
    bool ok = ::writev(file, parts, 3) == whole && ::fsync(file) == 0;
    // close comes first in the chain so that it runs even after a failed write; the rename takes
    // place only if all before it succeeded.
    ok = ::close(file) == 0 && ok && ::rename(temporary.constData(), target.constData()) == 0;
    // The rename changes the folder, so the folder needs its own fsync before the new name is sure
    // to outlast a crash.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

namespace {

// Says so on standard output once the window is painted and, on an X server, drawn.
class paintwatch : public QObject {
public:
    explicit paintwatch(QWidget* window) : window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the paints of every widget; just the first
        // one of the watched window counts.
        if (event->type() == QEvent::Paint && watched == window && !seen) {
            seen = true;
            // After the paint of the window and its children, which one sync runs.
            QTimer::singleShot(0, [] {
                QGuiApplication::sync();
                const char done = 'p';
                // The byte is what starttofilled waits for. _Exit leaves without running
                // destructors or Qt's shutdown, so app.exec() does not return on this path.
                std::_Exit(::write(STDOUT_FILENO, &done, 1) == 1 ? 0 : 1);
            });
        }
        return false;
    }

private:
    QWidget* window;
    bool seen = false;
};

// What a plain program does to show the identifiers of a file in a box, beside 100 line edits.
QWidget* plainbox(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    QStringList ids;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        qsizetype id = at;
        // The \r has to end the identifier here, as this loop does not trim it from the line. An
        // empty line, or one that begins with a blank, yields no identifier and is skipped.
        while (id < end && bytes[id] != ' ' && bytes[id] != '\t' && bytes[id] != '\r')
            ++id;
        if (id > at && bytes[at] != ';')
            ids << QString::fromLatin1(bytes.constData() + at, id - at);
        at = end + 1;
    }
    ids.sort();
    auto* window = new QWidget;
    window->setFixedSize(1000, 560);
    // Such a box as the floor's: editable, without a completer, no entry measured.
    auto* box = new QComboBox(window);
    box->setGeometry(10, 10, 200, 24);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setModel(new QStringListModel(ids, box));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    static_cast<QListView*>(box->view())->setUniformItemSizes(true);
    box->setCurrentIndex(box->findText(QStringLiteral("ADMIRAL")));
    for (int i = 0; i < 100; ++i)
        (new QLineEdit(window))->setGeometry(10 + (i % 10) * 98, 50 + (i / 10) * 50, 90, 22);
    return window;
}

} // namespace

// Expects the option in argv[1] and the file in argv[2]; any option but the plain and the floor
// one starts the editor. Each branch fills its window before showing it, so the first paint
// already has the file's content.
int startchild(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (std::string(argv[1]) == plainchildoption) {
        QWidget* box = plainbox(file);
        if (!box)
            return 1;
        paintwatch watch(box);
        app.installEventFilter(&watch);
        box->show();
        return app.exec();
    }
    if (std::string(argv[1]) == floorchildoption) {
        floorwindow window(file);
        paintwatch watch(&window);
        app.installEventFilter(&watch);
        window.show();
        return app.exec();
    }
    // What the program's main does with a file on its command line.
    editor::setupapplication(app);
    const editor::commandline line =
        editor::parsecommandline({QCoreApplication::applicationFilePath(), file});
    editor::gui window;
    paintwatch watch(&window);
    app.installEventFilter(&watch);
    window.load(line.file);
    window.show();
    return app.exec();
}

// Starts this same executable anew each round and times it until its first byte on standard
// output. If one round brings nothing within 20 seconds, the times of the earlier rounds are
// dropped too, and median() then gives -1.
times starttofilled(const QString& path, const char* option, int rounds) {
    times taken;
    for (int i = 0; i < rounds; ++i) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(option), path});
        child.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        child.start();
        if (!child.waitForReadyRead(20000)) {
            child.kill();
            child.waitForFinished();
            return {};
        }
        // The time is taken before waiting for the child to end, so its exit is not counted; the
        // wait keeps it from running into the next round.
        taken.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        child.waitForFinished(10000);
    }
    return taken;
}

} // namespace bench
