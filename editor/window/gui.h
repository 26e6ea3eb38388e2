#pragma once

// window/: the editor window with its menus and file commands, the form, the flag panel and the vehicle list.

#include "editor/document/document.h"

#include <QMainWindow>
#include <QPointer>

class QCloseEvent;
class QLabel;
class QAction;
class QUndoStack;

namespace editor {

class checkwindow;
class comparewindow;
class filecommands;
class flagpanel;
class form;
class recentmenu;
class tablewindow;
class vehiclelist;

// The editor window: the menus and their commands over the document it holds. One vehicle of
// the open file at a time shows in the form, its flags in the flag panel; like the windows
// beside it (the table, the findings, the comparison, the preview), the views follow the
// document's signals. Those windows are given what they need and signal what the user chose;
// the window connects them and never is reached into.
class gui : public QMainWindow {
    Q_OBJECT
public:
    explicit gui(QWidget* parent = nullptr);
    ~gui() override;

    // The start-up step: sets the caption and runs Open, or opens file without the dialog when
    // one is given. Runs before the window is first shown.
    void load(const QString& file = QString());
    // Reads the file at path as if it had been chosen in the open dialog; false, with the read
    // message shown, when it cannot be read, and then the window keeps what it held.
    bool openpath(const QString& path);

    const handling::handlingdata& table() const { return held.table(); }
    // The file the window holds, or empty.
    QString filepath() const { return held.path(); }
    // The user's edits, for undo and redo.
    QUndoStack* undostack() const { return held.undostack(); }

    // The vehicle shown; 0 while none is.
    int currentcarnr() const { return currentcar; }
    // Shows vehicle carnr and names it in the vehicle list.
    void showcar(int carnr);

    // The form's control of column 2 to 33: Text(c), combo(c) or Check(20).
    QWidget* fieldcontrol(int column) const;

    // Save: writes the held file. False when nothing was written.
    bool save();

signals:
    // The form shows row now; 0 when it shows none.
    void vehicleshown(int row);

protected:
    void showEvent(QShowEvent* e) override;
    // Asks before unsaved edits are closed away.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildmenus();
    void buildstrip();
    void buildtaborder();

    // Event handlers, named by control and event.
    void menupreviewclick();
    void menucheckclick();
    void menucompareclick();
    void menutableclick();
    void menuaboutclick();
    void showboatinfoclick();

    // Shows row in the form and the flag panel, and its name in the title label.
    void showvehicle(int row, bool warn);
    void showcaption();
    // The views after the document took a file: ADMIRAL shown if there is one.
    void showfile();
    // A finding opened in the list: its vehicle shown, the focus in its field.
    void openfinding(int row, int column);
    // Takes the typing left in the table's or the comparison's open editor as its own step:
    // before a Save, an Open, a close, or a vehicle chosen here.
    void settleeditors();

    document held;
    int currentcar = 0;
    bool centred = false;

    QWidget* client = nullptr;
    QLabel* titlelabel = nullptr;
    form* fields = nullptr;
    flagpanel* flags = nullptr;
    vehiclelist* vehicles = nullptr;
    filecommands* files = nullptr;
    recentmenu* recentfiles = nullptr;
    QPointer<tablewindow> allvehicles;
    QPointer<checkwindow> checks;
    QPointer<comparewindow> comparison;
};

} // namespace editor
