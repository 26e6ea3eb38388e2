#include "toolkit/controls.h"

#include "handling/codepage.h"

#include "toolkit/accessible.h"
#include "toolkit/style.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace toolkit {

class textbox::limitvalidator : public QValidator {
public:
    explicit limitvalidator(textbox* owner) : QValidator(owner), owner(owner) {}

    State validate(QString& input, int& pos) const override {
        if (owner->userinput == 0)
            return Acceptable;
        // A character the file cannot hold would be written as "?": it stays out, and the rest
        // of a paste goes in.
        if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return !handling::incodepage(c); })) {
            QString kept;
            int keptpos = pos;
            for (qsizetype i = 0; i < input.size(); ++i) {
                if (handling::incodepage(input[i]))
                    kept += input[i];
                else if (i < pos)
                    --keptpos;
            }
            if (kept == owner->before)
                return Invalid;
            input = kept;
            pos = keptpos;
        }
        if (owner->limit <= 0 || input.size() <= owner->limit)
            return Acceptable;
        // A text the program set may be longer than the limit; the user may still shorten it.
        const QString& before = owner->before;
        if (input.size() < before.size())
            return Acceptable;
        // What the edit put in stands between the part it kept at the front and at the back. Of a
        // paste too long for the room left, the characters that fit are kept; a key that does
        // not fit is refused.
        qsizetype front = 0;
        while (front < before.size() && front < input.size() && before[front] == input[front])
            ++front;
        qsizetype back = 0;
        while (back < before.size() - front && back < input.size() - front &&
               before[before.size() - 1 - back] == input[input.size() - 1 - back])
            ++back;
        const qsizetype room = owner->limit - (front + back);
        if (room <= 0)
            return Invalid;
        input = input.left(front) + input.mid(front, room) + input.right(back);
        pos = static_cast<int>(front + room);
        return Acceptable;
    }

private:
    textbox* owner;
};

textbox::textbox(QWidget* parent) : QLineEdit(parent) {
    installaccessibility();
    contrastborder(this);
    keepselectionreadable();
    // maxLength would cut text set by the program, too.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new limitvalidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { before = text; });
    connect(this, &QLineEdit::textChanged, this, &textbox::checkmark);
}

void textbox::settypinglimit(int limit) {
    this->limit = limit;
}

void textbox::settext(const QString& text) {
    // The program may set a text from inside a handler of the user's input (a nested event loop
    // of a message box); it is still the program's text.
    const int depth = userinput;
    userinput = 0;
    setText(text);
    // A value longer than the box shows its start, not its end; but where the user is typing,
    // as into the flags text box that the flag panel rewrites between keys, the cursor stays at
    // the end as Qt leaves it.
    if (!hasFocus())
        setCursorPosition(0);
    userinput = depth;
}

std::string textbox::bytes() const {
    return tobytes(text());
}

void textbox::setbytes(std::string_view bytes) {
    settext(totext(bytes));
}

void textbox::keepselectionreadable() {
    if (fixingpalette)
        return;
    fixingpalette = true;
    // The highlight the box would inherit, made readable; every other colour still follows the
    // window's palette.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette own = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        own.setColor(group, QPalette::Highlight, inherited.color(group, QPalette::Highlight));
    // The boxes of a window inherit one palette: the contrast is worked out once for it.
    static QPalette lastgiven, lastmade;
    if (own == lastgiven && own.resolveMask() == lastgiven.resolveMask()) {
        own = lastmade;
    } else {
        lastgiven = own;
        own = lastmade = readableselection(own);
    }
    if (own != palette() || !testAttribute(Qt::WA_SetPalette))
        setPalette(own);
    fixingpalette = false;
}

bool textbox::event(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange)
        keepselectionreadable();
    // Undo and redo are the window's, across boxes and vehicles, not the box's own.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            e->ignore();
            return true;
        }
    }
    // A box deleted later, as an item view's cell editor is, is gone when its event returns.
    if (e->type() == QEvent::DeferredDelete)
        return QLineEdit::event(e);
    // Every change the user makes arrives in an event: keys, input method, paste by key or
    // context menu, middle click, drop.
    ++userinput;
    const bool handled = QLineEdit::event(e);
    --userinput;
    return handled;
}

namespace {

// text with its last line "\n" + old (if it has it) replaced by "\n" + now, or by nothing:
// another part of the program may have set the text since, and its part stays.
QString withmarkline(QString text, const QString& old, const QString& now) {
    if (!old.isEmpty() && text.endsWith(old)) {
        text.chop(old.size());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
    }
    if (now.isEmpty())
        return text;
    return text.isEmpty() ? now : text + QLatin1Char('\n') + now;
}

} // namespace

void textbox::setrange(std::optional<valuerange> bounds) {
    range = bounds;
    checkmark();
}

void textbox::checkmark() {
    const rangestate now = range ? checkrange(*range, text()) : rangestate::inside;
    const QString words = rangewords(now);
    if (now == mark && words == markline)
        return;
    mark = now;
    setToolTip(withmarkline(toolTip(), markline, words));
    setAccessibleDescription(withmarkline(accessibleDescription(), markline, words));
    // While typing, a screen reader hears the mark at once, not only when the box next gets the focus.
    if (userinput > 0 && !words.isEmpty())
        announce(this, accessibleName() + QStringLiteral(": ") + words);
    markline = words;
    update();
}

void textbox::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (markline.isEmpty())
        return;
    QPainter painter(this);
    drawrangemark(painter, rect(), palette());
}

checkbox::checkbox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    contrastborder(this);
}

void checkbox::showchecked(bool on) {
    if (on == isChecked() || !isVisible() || !updatesEnabled()) {
        setChecked(on);
        return;
    }
    // setChecked repaints the whole box, and the caption's layout takes longer than the box's
    // drawing; nothing but the box shows the state.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setChecked(on);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(drawnarea().indicator);
}

void checkbox::paintEvent(QPaintEvent* e) {
    const area& at = drawnarea();
    // Boxes in a column overlap by a pixel row that none of them draws in: the paint that a
    // neighbour's change brings there would lay the caption out again to draw nothing.
    if (!e->region().intersects(at.region))
        return;
    if (e->region().intersects(at.beyond)) {
        QCheckBox::paintEvent(e);
        return;
    }
    // The box alone, as QCheckBox's paint draws it before the caption.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = at.indicator;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

const checkbox::area& checkbox::drawnarea() {
    const bool focus = hasFocus();
    if (drawn.size == size() && drawn.text == text() && drawn.font == font() &&
        drawn.direction == layoutDirection() && drawn.style == style() && drawn.focus == focus &&
        !drawn.region.isEmpty() && icon().isNull())
        return drawn;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QStyle* s = style();
    const QRect indicator = s->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QRegion beyond;
    if (option.state & QStyle::State_HasFocus)
        beyond += s->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
    // The caption across its whole room, as high as its line and a pixel more for marks that
    // reach past it.
    const QRect room = s->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    const QRect line =
        option.fontMetrics.boundingRect(room, Qt::AlignVCenter | Qt::TextShowMnemonic, option.text);
    beyond += QRect(room.left() - 2, line.top() - 1, room.width() + 4, line.height() + 2);
    QRegion region = beyond + indicator;
    if (!option.icon.isNull() || region.isEmpty())
        region = beyond = rect();
    drawn = {size(), text(), font(), layoutDirection(), s, focus, region, beyond, indicator};
    return drawn;
}

void checkbox::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty())
        emit keypressed(e->text());
    QCheckBox::keyPressEvent(e);
}

} // namespace toolkit
