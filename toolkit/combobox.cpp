// The combo box: its own entry list, its line edit a text box, Enter and focus-out settling a
// typed text.
#include "toolkit/controls.h"

#include "toolkit/accessible.h"
#include "toolkit/style.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace toolkit {

combobox::combobox(QWidget* parent) : QComboBox(parent), items(new entrylist(this)), box(new textbox(this)) {
    installaccessibility();
    // A list model of its own is far lighter than the default item model for a long vehicle
    // list, and keeps the sort keys. Set before the style, whose change makes the open list:
    // that list then gets this model alone, not the default one first.
    setModel(items);
    // The style's change would make the open list at once (changeEvent): it is made when first
    // needed (openlist).
    narrowarrow(this);
    building = false;
    // QComboBox turns a typed text that equals an entry into a choice when editing finishes.
    // Its own handler runs between these two, so a choice made there is recognised and dropped.
    // setLineEdit makes the box editable; setEditable would first make a line edit of its own,
    // with a completer, only to drop it.
    connect(box, &QLineEdit::editingFinished, this, [this] { typedfinish = true; });
    // No completion: the user's text stays exactly as typed. setLineEdit makes a completer over
    // the list for a line edit without one; a bare one in its place is far cheaper to make, and
    // is taken off again below, so one serves every box.
    static QCompleter* const bare = new QCompleter(qApp);
    box->setCompleter(bare);
    setLineEdit(box);
    connect(box, &QLineEdit::editingFinished, this, [this] { typedfinish = false; });
    box->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // The wheel neither focuses a box nor turns one that is not focused (wheelEvent).
    setFocusPolicy(Qt::StrongFocus);

    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (typedfinish)
            return;
        settled = items->text(index);
        emit chosen(index);
    });
    box->installEventFilter(this);
}

QAbstractItemView* combobox::openlist() {
    QAbstractItemView* list = view();
    if (listready)
        return list;
    listready = true;
    fixsize();
    // The list delegate that setEditable would choose for an editable box; the menu-like one
    // that a box made without it keeps handles clicks as a menu does.
    setItemDelegate(new QStyledItemDelegate(this));
    if (auto* listview = qobject_cast<QListView*>(list))
        listview->setUniformItemSizes(true);
    if (!listname.isEmpty())
        list->setAccessibleName(listname);
    return list;
}

void combobox::fixsize() const {
    // A size from the entries would go through all of them, and a long vehicle list is slow to
    // measure; setting the policy makes the open list, so it is set when a size is first asked.
    if (sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon)
        const_cast<combobox*>(this)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QSize combobox::sizeHint() const {
    fixsize();
    return QComboBox::sizeHint();
}

QSize combobox::minimumSizeHint() const {
    fixsize();
    return QComboBox::minimumSizeHint();
}

void combobox::setlistname(const QString& name) {
    listname = name;
    if (listready)
        view()->setAccessibleName(name);
}

void combobox::showPopup() {
    openlist();
    emit opening();
    QComboBox::showPopup();
}

void combobox::changeEvent(QEvent* e) {
    // Nothing of the box is laid out or shown yet, and the open list is not made.
    if (building && e->type() == QEvent::StyleChange) {
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void combobox::setsorted(bool sorted) {
    const QString shown = text();
    items->setsorted(sorted);
    settext(shown);
}

void combobox::additem(const QString& text, int data) {
    items->insert(text, data);
}

void combobox::additems(const QStringList& texts, const QList<int>& data) {
    // One reset instead of an insertion per entry; the text the box shows is kept.
    const QString shown = text();
    items->add(texts, data);
    settext(shown);
}

void combobox::addbytes(qsizetype count, const std::function<byteentry(qsizetype)>& entry) {
    const QString shown = text();
    items->addbytes(count, entry);
    settext(shown);
}

void combobox::clearentries() {
    const QString shown = text();
    items->clear();
    settext(shown);
}

QStringList combobox::entries() const {
    return items->texts();
}

int combobox::entrydata(int index) const {
    return items->entrydata(index);
}

int combobox::findentry(const QString& text) const {
    return items->find(text);
}

int combobox::findentry(const QString& text, int data) const {
    return items->find(text, data);
}

void combobox::settext(const QString& text) {
    settled = text;
    if (currentIndex() < 0 || items->text(currentIndex()) != text) {
        const int at = findentry(text);
        if (at != currentIndex())
            setCurrentIndex(at);
    }
    box->settext(text);
    // The boxes are narrow: show a text set by the program from its start.
    box->setCursorPosition(0);
}

bool combobox::enterkey(const QKeyEvent* e) {
    if (!choosesonenter || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter))
        return false;
    // Handled here, before QComboBox matches the text without regard to case.
    choosetyped();
    return true;
}

void combobox::keyPressEvent(QKeyEvent* e) {
    if (enterkey(e)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool combobox::eventFilter(QObject* watched, QEvent* e) {
    if (watched != box || !choosesonenter)
        return QComboBox::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        if (enterkey(static_cast<QKeyEvent*>(e)))
            return true;
    } else if (e->type() == QEvent::FocusOut && text() != settled) {
        settext(settled);
    }
    return QComboBox::eventFilter(watched, e);
}

void combobox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (choosesonenter && text() != settled)
        settext(settled);
}

void combobox::choosetyped() {
    const QString typed = text();
    int at = currentIndex() >= 0 && items->text(currentIndex()) == typed ? currentIndex() : findentry(typed);
    if (at < 0)
        at = items->findfolded(typed, true);
    if (at < 0) {
        // Kept for correction: the next keys go after it, not before it.
        box->setCursorPosition(static_cast<int>(typed.size()));
        emit nomatch(typed);
        return;
    }
    settext(items->text(at));
    setCurrentIndex(at);
    settled = items->text(at);
    emit chosen(at);
}

void combobox::setcompletes(bool on) {
    if (completes == on)
        return;
    completes = on;
    if (on)
        connect(box, &QLineEdit::textEdited, this, &combobox::complete);
    else
        disconnect(box, &QLineEdit::textEdited, this, &combobox::complete);
}

void combobox::complete(const QString& typed) {
    const bool deleting = typed.size() <= typedlength;
    typedlength = typed.size();
    if (deleting || typed.isEmpty() || box->cursorPosition() != typed.size())
        return;
    const int at = items->findfolded(typed, false);
    if (at < 0)
        return;
    const QString entry = items->text(at);
    if (entry.size() == typed.size())
        return;
    // The typed part as typed, the rest as the entry has it.
    box->setText(typed + entry.mid(typed.size()));
    box->setSelection(static_cast<int>(entry.size()), -static_cast<int>(entry.size() - typed.size()));
}

void combobox::wheelEvent(QWheelEvent* e) {
    // A wheel turned over a box on the way through the window would change its value unseen.
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

std::string combobox::bytes() const {
    return tobytes(text());
}

void combobox::setbytes(std::string_view bytes) {
    settext(totext(bytes));
}

} // namespace toolkit
