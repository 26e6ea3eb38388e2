#pragma once

#include "toolkit/entrylist.h"
#include "toolkit/ranges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// A single-line text box whose limit applies to typing only. Change is textChanged.
class textbox : public QLineEdit {
    Q_OBJECT
public:
    explicit textbox(QWidget* parent = nullptr);

    // A user's edit may leave at most limit characters, unless it shortens the text; of a paste
    // that would pass the limit the characters that fit are kept. 0 means no limit. Text set by
    // the program is held whole, whatever its length.
    void settypinglimit(int limit);
    int typinglimit() const { return limit; }

    // Sets the text as the program: held whole, shown from its first character unless the box
    // has the focus, raises textChanged when the text changes.
    void settext(const QString& text);
    // The text as the file's bytes, and set from them.
    std::string bytes() const;
    void setbytes(std::string_view bytes);

    // Marks the text, whenever it changes, when it is not empty and no decimal number inside
    // bounds: a frame in the palette's highlight colour, and the words of the mark as a last line
    // of the tooltip and the accessible description. The text itself is never touched. Without
    // bounds nothing is marked.
    void setrange(std::optional<valuerange> bounds);
    // What the text is to the range; inside when the box has no range.
    rangestate rangemark() const { return mark; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class limitvalidator;
    friend class limitvalidator;
    void checkmark();
    // Keeps selected text at 4.5:1 against its highlight whatever palette the box inherits.
    void keepselectionreadable();

    std::optional<valuerange> range;
    rangestate mark = rangestate::inside;
    QString markline; // what the mark appended to the tooltip and the description
    int limit = 0;
    int userinput = 0; // depth of user input events being handled
    QString before;    // the text before the edit being validated
    bool fixingpalette = false;
};

// A check box that also reports every key with text pressed on it (KeyPress); the user's click
// is QAbstractButton::clicked.
class checkbox : public QCheckBox {
    Q_OBJECT
public:
    explicit checkbox(const QString& caption, QWidget* parent = nullptr);

    // setChecked for the program's own changes: the caption stays as it is drawn, and only the
    // box beside it is repainted.
    void showchecked(bool on);

signals:
    // Emitted before the box handles the key, which it then does as usual.
    void keypressed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Skips a paint of only the room around the box and its caption, where it draws nothing.
    void paintEvent(QPaintEvent* e) override;

private:
    // Where the box last found it draws, and what that depends on.
    struct area {
        QSize size;
        QString text;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        const QStyle* style = nullptr;
        bool focus = false;
        QRegion region;  // all it draws in
        QRegion beyond;  // the caption and the focus frame
        QRect indicator; // the box
    } drawn;
    const area& drawnarea();
};

// An editable drop-down combo box with fixed choices: no completion, typed texts are never
// inserted, and a typed text that equals an entry is left as typed. Optionally keeps its entries
// sorted, which QComboBox cannot do itself. Each entry carries an int (entrydata), nodata unless
// given. Its model is an entrylist; QComboBox's own item functions (addItem, insertItem,
// setItemData) do not reach it.
class combobox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int nodata = entrylist::nodata;

    explicit combobox(QWidget* parent = nullptr);

    // Sorted entries stand in ascending order, case-insensitive first and by character code
    // among texts that differ in case only, and equal texts in the order they were added.
    void setsorted(bool sorted);
    void additem(const QString& text, int data = nodata);
    // Adds many entries with one sort and one model change; fast for a long list. data[i] is
    // the data of texts[i]; entries beyond data carry nodata.
    void additems(const QStringList& texts, const QList<int>& data = {});
    // The same for a long list from the file: count entries, entry(i) giving the Windows-1252
    // bytes and the data of the i-th; no QString is made of them.
    void addbytes(qsizetype count, const std::function<byteentry(qsizetype)>& entry);
    // Removes every entry; the text stays.
    void clearentries();
    QStringList entries() const;
    // The data of the entry at index; nodata outside the list.
    int entrydata(int index) const;

    // The first entry whose text is text exactly (case-sensitive), or -1; a binary search in a
    // sorted list. Use it instead of findText, which compares every entry through QVariant.
    int findentry(const QString& text) const;
    // The entry of text that carries data, among its namesakes; -1 if none.
    int findentry(const QString& text, int data) const;

    QString text() const { return currentText(); }
    // Sets the text as the program; the open list then highlights the entry of that text, if any
    // (the first of namesakes).
    void settext(const QString& text);
    std::string bytes() const;
    void setbytes(std::string_view bytes);

    textbox* edit() const { return box; }
    // The open list, made and set up when first needed: its window, view and scrollers are
    // the most of what a box costs to make. view() gives it as well, set up once it is opened.
    QAbstractItemView* openlist();
    // The name a screen reader gives the open list.
    void setlistname(const QString& name);
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // For a list whose text must always name what it chose: Enter on a typed text that is an
    // entry, exactly or but for case, chooses that entry (chosen); Enter on a text that is none
    // leaves it for correction, the caret at its end, and says so (nomatch); a text that is none
    // goes back to the text last chosen or set when the box loses the focus. The key counts
    // whether it comes to the box, which has the focus while the user types, or to its line edit.
    void setchoosesonenter(bool on) { choosesonenter = on; }
    // Completes a typed start of an entry, without regard to case, in the box itself: the entry's
    // text, the part not typed selected, so that typing on replaces it. Deleting completes
    // nothing.
    void setcompletes(bool on);

signals:
    // The user chose an entry, from the open list or with the arrow keys. Typing a text, even
    // one that equals an entry, and setting the text by program do not count.
    void chosen(int index);
    // Enter on a typed text that no entry is (setchoosesonenter).
    void nomatch(const QString& typed);
    // The open list is about to show, made and set up (openlist).
    void opening();

protected:
    // Turns the wheel only for a box that has the focus.
    void wheelEvent(QWheelEvent* e) override;
    // The line edit is the box's focus proxy: a real key goes to the box, which hands it to the
    // line edit by calling its event() directly, past any event filter.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Handles Enter for setchoosesonenter; false when the key is none of it.
    bool enterkey(const QKeyEvent* e);
    void fixsize() const;
    void choosetyped();
    void complete(const QString& typed);

    entrylist* items;
    textbox* box;
    bool typedfinish = false;
    bool choosesonenter = false;
    bool completes = false;
    bool building = true;   // until the constructor has set the box's style
    bool listready = false; // the open list is set up
    QString listname;
    qsizetype typedlength = 0; // of the text the user typed last, to tell typing from deleting
    QString settled;           // the text last chosen or set by the program
};

} // namespace toolkit
