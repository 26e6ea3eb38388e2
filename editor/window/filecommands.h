#pragma once

// The editor window's file commands over its document: Open, Save, Save As, the question before
// unsaved edits are dropped, and the recovery copies offered at the start and at an Open. Each
// command words its failures in a message to the window and leaves the document as it was.

#include <QObject>
#include <QString>

class QWidget;

namespace handling {
class handlingdata;
}

namespace toolkit {
class filedialog;
}

namespace editor {

class document;
class keeper;

class filecommands : public QObject {
    Q_OBJECT
public:
    // Messages and dialogs go to window, which owns the commands.
    filecommands(document& doc, QWidget* window);

    // The start-up step: opens file without the dialog when one is given, else offers the
    // recovery copies left behind or runs Open.
    void start(const QString& file);
    // Datei > Öffnen: asks first when edits would be dropped, then the open dialog.
    void openclick();
    // Reads path as if it had been chosen in the open dialog; false, with the read message
    // shown, when it cannot be read, and then the document keeps what it held.
    bool open(const QString& path);
    // Writes the held file; false when nothing was written.
    bool save();
    void saveasclick();
    // Whether the window may drop what it holds: true when nothing is unsaved, or the user saved
    // it or chose to discard it.
    bool maybesave();

    // The dialog the commands ask with, for another file to open beside the held one.
    toolkit::filedialog& dialog() const { return *files; }

signals:
    // path was opened, as the recent files keep it.
    void opened(const QString& path);
    // The user asks to see how a recovery copy, read as copy and named name, differs from the
    // file held.
    void showchanges(const handling::handlingdata& copy, const QString& name);
    // A line for the window's status line: the recovery copy cannot be written, or can again.
    void copystate(const QString& message);

private:
    // Writes the file to path, asking first when the held file changed on disk or the Save would
    // add an error the game trips on. False when nothing was written.
    bool writeto(const QString& path);
    // Offers the recovery copy left for the held file, if any; true when it was restored.
    bool offerrecovery();
    // At start-up: offers the copies left behind, newest first; true when one was restored.
    bool offerleftcopies();

    document& held;
    QWidget* window;
    toolkit::filedialog* files;
    keeper* copies;
};

} // namespace editor
