#pragma once

// What the editor needs of Qt Widgets beyond plain widgets. The views take the user's input from
// these Qt signals, which the program's own setting of a value never emits, so a refresh of a
// view never writes into the document:
//
// Text box: QLineEdit::textEdited(QString), the user's typing, paste and drop only. The program
//     sets text with textbox::settext, which emits textChanged alone.
// Check box (ABS, the flags): QAbstractButton::clicked, for a click and for Space; the program
//     sets the state with setCheckState or checkbox::showchecked, which emit no click.
//     checkbox::keypressed(QString) reports every key with text pressed on a box, before the box
//     handles it as usual.
// Combo box: combobox::chosen(int), the user's choice from the list or Enter on a text the list
//     holds (combobox::setchoosesonenter), and textEdited of its line edit for typing. Keys come
//     to the box itself, the focus proxy of its line edit.
// Menu item: QAction::triggered; command button: QAbstractButton::clicked, which Enter presses
//     too (commandbutton).
// Typing limit: textbox::settypinglimit, a validator that applies only while the box handles a
//     user's input event (keys, input method, paste, drop). QLineEdit::setMaxLength would also
//     cut text set by the program; here text set by the program is held whole, and the box's
//     maxLength is lifted so that even a very long value is never cut.
// Range mark: textbox::setrange follows QLineEdit::textChanged, connected before any handler of
//     the editor, so the mark is right for every text set by the program and for every edit.

#include "toolkit/commandbutton.h"
#include "toolkit/controls.h"
#include "toolkit/filedialog.h"
#include "toolkit/messagebox.h"
#include "toolkit/style.h"

#include <QFont>
#include <QRect>

class QAbstractItemView;
class QMainWindow;
class QWidget;
#include <QString>

#include <string>
#include <string_view>

namespace toolkit {

// The title of every window and message box of the program.
QString applicationtitle();

// Where "MS Sans Serif" or "Arial" are missing, maps them to Liberation Sans, which has the
// metrics of Arial, so that the fixed layouts fit. Safe to call more than once.
void substitutefonts();
// The windows' own font, MS Sans Serif at 8.25 points, and Arial at a size; both substituted.
QFont windowfont();
QFont arialfont(qreal points, bool bold);

// The layouts are kept in twips; 15 of them make a pixel at 96 dots per inch and 100 %. The
// zoom multiplies every position, size and font of the layouts by one factor; a twip count
// between two pixels goes to the nearer.
constexpr int twipsperpixel = 15;
int zoompercent();
inline int px(int twips) {
    const int scale = twipsperpixel * 100;
    return (twips * zoompercent() + scale / 2) / scale;
}
inline QRect pixels(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
// Places the widget at a rectangle of twips, and again whenever the zoom changes.
void place(QWidget* w, int left, int top, int width, int height);
// Fixes the widget's size in twips, and again whenever the zoom changes.
void placefixed(QWidget* w, int width, int height);
// Gives the widget font, which is the size at 100 %, scaled by the zoom now and whenever it changes;
// also where the application's style sheet sets a font for every widget.
void setzoomedfont(QWidget* w, const QFont& font);
// The size, in points, of the font the application's style sheet sets (as the -stylesheet option
// gives it: "* { font-size: 14pt; }"); 0 where it sets none.
double stylesheetpoints();
// Moves window beside owner, gap pixels away: on its right where the screen has room, else on
// its left, and within the screen either way. Where neither side has room for it but the screen
// has room for both side by side, owner moves over, so that window covers none of it.
void placebeside(QWidget* window, QWidget* owner, int gap);
// Makes window no larger than its screen's available area, and moves it inside it.
void fitscreen(QWidget* window);
// Makes client, of a fixed size, the central area of window, scrolled where the screen's
// available area is smaller than the window would be: there the window is as large as the room
// and stays inside it, at each zoom step and after the status line shows. Where the screen has
// room, the window is client and its bars alone, as without this.
void scrolledclient(QMainWindow* window, QWidget* client);
// Brings a window that works beside owner (the table, the findings, the comparison) to the
// user: placed beside owner the first time only, so that where the user moved it stays, then
// un-minimized, shown, raised and activated.
void present(QWidget* window, QWidget* owner);
// The title of a window that works on the file at path beside the editor: "Alle Fahrzeuge –
// handling.cfg – Quorvel", the modified mark after the file's name; "what – Quorvel" without a
// file.
QString satellitetitle(const QString& what, const QString& path);
// Makes window one of those that work beside owner: Escape, where no control in it takes the key
// (an open list or a cell's editor closes first), and Ctrl+W close it; each time it is shown the
// focus is on list; when it is closed, owner is the active window again. Its font follows the
// zoom, and at each step it stays inside its screen.
void makesatellite(QWidget* window, QWidget* owner, QWidget* list);
// Ends the cell editor open in view, if any: its text taken into the model when commit, else
// dropped, as Escape drops it.
void settleeditor(QAbstractItemView& view, bool commit);
// Sets the zoom, in percent, and places and sizes again every widget placed above.
void setzoompercent(int percent);

// The file's Windows-1252 bytes as the text a widget shows, and back. Used where a value
// enters or leaves a widget, nowhere else.
QString totext(std::string_view bytes);
std::string tobytes(const QString& text);

} // namespace toolkit
