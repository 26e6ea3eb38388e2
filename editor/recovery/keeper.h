#pragma once

// recovery/: the recovery copy of unsaved edits, its writer thread, and the end on a signal that
// writes it.

// Keeps a recovery copy of unsaved edits: what a Save would write, in the user's state folder,
// at most two seconds after an edit and at least every ten while edits go on, and gone once the
// edits are saved or discarded. The copy is this program's own (its file names the program), so
// a copy left by an earlier session stays as it is beside it. Also marks the file held, so that
// a second program on it can say so, and ends the program on SIGTERM, SIGHUP and SIGINT (on
// Windows: the console's Ctrl+C, its close, log-off and shut-down) with the copy written at once.

#include "handling/fileio.h"
#include "handling/filestamp.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTimer;

namespace editor {

class copywriter;
class document;

class keeper : public QObject {
    Q_OBJECT
public:
    static constexpr int delay = 2000;    // milliseconds after the last edit
    static constexpr int longest = 10000; // milliseconds after the first edit not in a copy

    explicit keeper(document& doc, QObject* parent = nullptr);
    ~keeper() override;

    // Writes the copy now when there are unsaved edits, and removes it when there are none; the
    // writing itself runs off this thread.
    void keepnow();
    // From any thread: writes what the writer holds, when there are unsaved edits.
    void keeplast();
    // Waits until the copy asked for is on disk, at most milliseconds; false when it is not.
    bool settle(int milliseconds);
    // The user dropped the unsaved edits: the copy goes.
    void discard();
    // The edits of copyfile, a copy left behind, were restored: it goes once this program's
    // own copy holds them, or they are saved or discarded.
    void adopt(const QString& copyfile);

    // From now on SIGTERM, SIGHUP and SIGINT write the copy of every keeper and end the program
    // with 128 plus the signal's number, asking nothing, from whatever loop runs then, a dialog's
    // too. When the window's thread does not answer within a second (busy in a loop), a thread
    // of its own writes what the writer holds and ends the program. Call once, after
    // QApplication.
    static void endonsignals();
    // For that end: every keeper's copy written, from the window's thread (keepnow) or from any
    // (keeplast); then the program ends with code once the copies are on disk, or after at most
    // wait milliseconds for each.
    static void keepall(bool fromwindow);
    [[noreturn]] static void endwithcopies(int code, int wait);

signals:
    // The copy could not be written, said once until it can again.
    void copyfailed(const handling::fileresult& why);
    void copyworks();

private:
    void statechanged();
    void edited();
    void rowschanged(int row);
    void rebase();
    // keepnow for the end, when the writer's answers are no longer waited for.
    void keepatend();
    void written(const handling::fileresult& result);

    document& doc;
    std::unique_ptr<copywriter> writer;
    QTimer* tick;                  // the pause after an edit
    QTimer* deadline;              // the longest wait while edits go on
    QString keptfor;               // the path the copy on disk belongs to, empty while there is none
    QString adopted;               // a left copy whose edits were restored
    QString heldfor;               // the path marked as held
    int cars = 0;                  // the vehicles the writer knows of
    handling::filestamp basestamp; // the stamp the writer's base was set anew at
    bool heldbase = false;         // the writer has the document's lines, not the file's
    std::atomic<bool> unsaved{false};
    bool failing = false;
};

} // namespace editor
