#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace editor {

class document;
class gui;

// The lines a Save would write differently from the file as it is on disk, each with its number,
// its vehicle and its old and new text, the changed fields marked; lines whose fields stay and
// only their blanks or terminator change are counted in one line. Read-only; its "Speichern"
// runs the window's Save.
class changeswindow : public QDialog {
    Q_OBJECT
public:
    changeswindow(gui& owner, const document& doc);

    // Lists the changes anew from the table and the file on disk.
    void refresh();

private:
    void saveclick();

    gui& owner;
    const document& doc;
    QTextEdit* list = nullptr;
    QPushButton* savebutton = nullptr;
};

} // namespace editor
