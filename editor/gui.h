#pragma once

#include "handling/filestamp.h"
#include "handling/handlingdata.h"
#include "handling/load.h"
#include "handling/save.h"

#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QWidget;
class QCloseEvent;
class QLabel;
class QGroupBox;
class QTimer;
class QUndoStack;
class QAction;

namespace toolkit {
class checkbox;
class combobox;
class filedialog;
class textbox;
} // namespace toolkit

namespace editor {

namespace layout {
struct fieldrow;
}

class recentmenu;

// The editor window: one vehicle of the open file at a time in labelled fields, its flags as 28
// check boxes and as a hexadecimal text, and the file commands. It works on the handling data it
// is given; it is the reader's view and the writer's message sink.
class gui : public QMainWindow, public handling::readerview, public handling::messagesink {
    Q_OBJECT
public:
    explicit gui(handling::handlingdata& data, QWidget* parent = nullptr);
    ~gui() override;

    // The start-up step: sets the caption and runs Open, or opens file without the dialog when
    // one is given. Runs before the window is first shown.
    void load(const QString& file = QString());
    // Reads the file at path as if it had been chosen in the open dialog; false, with the read
    // message shown, when it cannot be read, and then the window keeps what it held.
    bool openpath(const QString& path);
    // The file the window holds, or empty.
    QString filepath() const { return heldpath; }
    // The user's edits, for undo and redo; clean when the window holds what was read or saved.
    QUndoStack* undostack() const { return steps; }

    // The vehicle shown; 0 while none is, when the fields work on the scratch row 0.
    int currentcarnr() const { return currentcar; }

    // Makes vehicle carnr current and shows its values.
    void update(int carnr);
    using QWidget::update;
    // Takes the shown values over into the current vehicle's row.
    void edited();
    // Sets the 28 flag boxes from column 31 of the current row.
    void flagsrefresh();
    // Sets the flags text box from the 28 flag boxes.
    void flagsave();

    // The shown values into the current row, as Save does before it writes: the pending flag
    // text first, then edited.
    void takeover();
    // Save: takes the shown values over and writes the held file. False when nothing was written.
    bool save();

    // readerview
    void clearfields() override;
    void clearcarlist() override;
    void addtocarlist(const std::string& identifier) override;
    void carlistdone() override;

    // messagesink
    void showfailure(const QString& path, const handling::fileresult& result) override;
    void showrefusal(const handling::handlingdata& data, const handling::refusal& refused) override;

protected:
    void showEvent(QShowEvent* e) override;
    // Asks before unsaved edits are closed away.
    void closeEvent(QCloseEvent* e) override;

private:
    // One field's control by the kind of its row: made, cleared, shown a cell, taken over into
    // the current row, and the widget itself. kindof gives the entry of a row's kind; the loops
    // over the field table go through it instead of a switch each.
    struct fieldkind {
        QWidget* (gui::*make)(const layout::fieldrow& row, QWidget* parent);
        void (gui::*clear)(int column);
        void (gui::*show)(const layout::fieldrow& row, std::string_view cell);
        void (gui::*takeover)(const layout::fieldrow& row, int carnr);
        QWidget* (gui::*widget)(int column) const;
        // What an undo step holds of the control, and sets back: the text, or "0", "1", "2" for
        // the check box's states.
        QString (gui::*value)(int column) const;
        void (gui::*setvalue)(int column, const QString& value);
    };
    static const fieldkind& kindof(const layout::fieldrow& row);
    QWidget* maketext(const layout::fieldrow& row, QWidget* parent);
    QWidget* makecombo(const layout::fieldrow& row, QWidget* parent);
    QWidget* makecheck(const layout::fieldrow& row, QWidget* parent);
    void cleartext(int column);
    void clearcombo(int column);
    void clearcheck(int column);
    void showtext(const layout::fieldrow& row, std::string_view cell);
    void showcombo(const layout::fieldrow& row, std::string_view cell);
    void showcheck(const layout::fieldrow& row, std::string_view cell);
    void takeovertext(const layout::fieldrow& row, int carnr);
    void takeovercombo(const layout::fieldrow& row, int carnr);
    void takeovercheck(const layout::fieldrow& row, int carnr);
    QWidget* textwidget(int column) const;
    QWidget* combowidget(int column) const;
    QWidget* checkwidget(int column) const;
    QString textvalue(int column) const;
    QString combovalue(int column) const;
    QString checkvalue(int column) const;
    void settextvalue(int column, const QString& value);
    void setcombovalue(int column, const QString& value);
    void setcheckvalue(int column, const QString& value);

    void buildmenus();
    void buildstrip();
    void buildframes();
    void buildfields();
    void buildflags();
    void buildtaborder();

    // Event handlers, named by control and event; the arrays' handlers receive the index.
    void menuopenclick();
    void menusaveclick();
    void menusaveasclick();
    void menupreviewclick();
    void menuaboutclick();
    void showboatinfoclick();
    void cardropdownclick(int index);
    void textchange(int index);
    void flagclick(int index);
    void flagkeypress(int index);
    void flagsavetimertimer();

    void armflagsavetimer();
    void flaguserchange(int index);
    // Runs a pending tick of the flag timer now, or flagsave anyway when always is set.
    void flushflags(bool always = false);

    // A user's edit of the control of column c: one undo step from the text it had to the one
    // it has now.
    void useredit(int c);
    // The flag boxes' edits since the last tick become one step on the flags text.
    void closeflagstep();
    // Sets the control of column c of vehicle row to value, showing that vehicle first.
    void applystep(int row, int column, const QString& value);
    // Shows row as if chosen in the vehicle list.
    void showvehicle(int row);
    // The undo value of the control of column c, through its kind.
    QString controltext(int c) const;
    void syncsteps();
    void buildeditmenu();
    void setmodified(bool modified);
    void showcaption();
    // Writes the file to path, asking first when the held file changed on disk; on success the
    // window holds that path and is unmodified. False when nothing was written.
    bool writeto(const QString& path);
    // Whether the window may drop what it holds: true when nothing is unsaved, or the user
    // saved it or chose to discard it.
    bool maybesave();

    handling::handlingdata& data;
    int currentcar = 0;

    QWidget* client = nullptr;
    toolkit::combobox* cardropdown = nullptr;
    QLabel* titlelabel = nullptr;
    std::vector<QGroupBox*> frames; // in the order of the frame table
    std::array<toolkit::textbox*, 34> texts{};
    std::array<toolkit::combobox*, 34> combos{};
    QCheckBox* abscheck = nullptr;
    std::array<toolkit::checkbox*, 29> flags{}; // flag(1) to flag(28)
    QTimer* flagsavetimer = nullptr;
    toolkit::filedialog* dialog = nullptr;
    recentmenu* recentfiles = nullptr;

    QStringList pendingcars; // added by the reader, listed when it is done
    bool centred = false;

    QString heldpath;                // the file the window holds; the dialog's path returns to it
    handling::filestamp heldstamp;   // that file as last read or written
    int refreshing = 0;              // depth of the program's own showing, taking over, emptying
    bool flagsedited = false;        // the user changed a flag box since the vehicle was shown
    std::array<QString, 34> shown{}; // the text each field control got from the row
    Qt::CheckState shownabs = Qt::Unchecked;

    QUndoStack* steps = nullptr;
    std::array<QString, 34> stepbase{};  // each control's text as the last step or refresh left it
    std::array<QString, 34> stepnames{}; // "Gewicht", "ABS", "Eigenschaften" ...
    bool flagstepopen = false;           // a flag box was changed and its tick is pending
    QString flagstepname;
    QAction* undoitem = nullptr;
    QAction* redoitem = nullptr;
};

} // namespace editor
