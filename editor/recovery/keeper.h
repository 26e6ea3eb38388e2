#pragma once

// recovery/: the recovery copy of unsaved edits, and the end on a signal that writes it.

// Keeps a recovery copy of unsaved edits: what a Save would write, in the user's state folder,
// within two seconds of the last edit, and gone once the edits are saved or discarded. Also
// ends the program on SIGTERM, SIGHUP and SIGINT (on Windows: the console's Ctrl+C, its close,
// log-off and shut-down) with the copy written at once.

#include <QObject>
#include <QString>

class QTimer;

namespace editor {

class document;

class keeper : public QObject {
    Q_OBJECT
public:
    static constexpr int delay = 2000; // milliseconds after the last edit

    explicit keeper(document& doc, QObject* parent = nullptr);
    ~keeper() override;

    // Writes the copy now when there are unsaved edits, and removes it when there are none.
    void keepnow();
    // The user dropped the unsaved edits: the copy goes.
    void discard();
    // The held file's copy is this keeper's to keep up and remove, as after a restore.
    void adopt();
    // The held file's copy was left for later (on) or is gone (off): while it is left, it stays
    // as it is, and the edits of this file get no copy of their own, which would replace it.
    void leave(bool on);
    bool leaves(const QString& path) const { return !leftfor.isEmpty() && path == leftfor; }

    // From now on SIGTERM, SIGHUP and SIGINT write the copy of every keeper and end the program
    // with 128 plus the signal's number, asking nothing, from whatever loop runs then, a dialog's
    // too. Call once, after QApplication.
    static void endonsignals();
    // Writes the copy of every keeper now: the program is about to end.
    static void keepall();

private:
    void statechanged();

    document& doc;
    QTimer* tick;
    QString keptfor; // the path the copy on disk belongs to, empty while there is none
    QString leftfor; // the path whose earlier copy the user left for later
};

} // namespace editor
