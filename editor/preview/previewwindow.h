#pragma once

// preview/: what a Save would change, listed before anything is written.

#include <QDialog>

#include <cstddef>
#include <functional>

class QPushButton;
class QPlainTextEdit;

namespace editor {

class document;

// The lines a Save would write differently from the file as it is on disk, each with its number,
// its vehicle and its old and new text, the changed fields marked; lines whose fields stay and
// only their blanks or terminator change are counted in one line; past the first listlimit
// changed lines the rest are only counted. Read-only; its "Speichern" runs the Save it is given.
class previewwindow : public QDialog {
    Q_OBJECT
public:
    // save writes the file as the editor's Save does; false when nothing was written.
    previewwindow(QWidget* editor, const document& doc, std::function<bool()> save);

    static constexpr std::size_t listlimit = 10000;
    // How long the listing runs before a progress dialog with Abbrechen shows; tests shorten it.
    static int progressdelayms;

    // Lists the changes anew from the table and the file on disk; false when the user cancelled,
    // and then the list is empty.
    bool refresh();

private:
    void saveclick();

    const document& doc;
    std::function<bool()> save;
    QPlainTextEdit* list = nullptr;
    QPushButton* savebutton = nullptr;
};

} // namespace editor
