#include "toolkit/accessible.h"

#include "toolkit/controls.h"
#include "toolkit/textpieces.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace toolkit {

namespace {

const char* const groupproperty = "quorvelgroup";
const char* const membersproperty = "quorvelmembers"; // a frame that has controls it is no parent of
using relationlist = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The frame a control belongs to though it is no child of it; nullptr for any other control.
QGroupBox* lentto(const QObject* control) {
    QGroupBox* frame = control->property(groupproperty).value<QPointer<QGroupBox>>();
    return frame && control->parent() != frame ? frame : nullptr;
}

// The children of w as screen readers get them: its child widgets but those lent to a frame, and
// for a frame the controls lent to it after its own.
QList<QWidget*> accessiblechildren(const QWidget* w) {
    QList<QWidget*> kids;
    for (QObject* o : w->children())
        if (auto* kid = qobject_cast<QWidget*>(o); kid && !kid->isWindow() && !lentto(kid))
            kids.append(kid);
    if (w->property(membersproperty).toBool())
        for (QWidget* other : w->window()->findChildren<QWidget*>())
            if (lentto(other) == w)
                kids.append(other);
    return kids;
}

// A frame, or the window's client area, whose children screen readers get as a frame's: the
// controls that lie over a frame are read as within it.
class accessiblegroup : public QAccessibleWidget {
public:
    accessiblegroup(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        const auto* frame = qobject_cast<const QGroupBox*>(widget());
        if (t == QAccessible::Name && frame && widget()->accessibleName().isEmpty())
            return frame->title();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(accessiblechildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> kids = accessiblechildren(widget());
        return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids[index])
                                                 : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(accessiblechildren(widget()).indexOf(child->object())) : -1;
    }
};

// The parent as screen readers get it: the frame a control is lent to, else its own.
QAccessibleInterface* parentof(const QWidget* control, QAccessibleInterface* own) {
    if (QGroupBox* frame = lentto(control))
        return QAccessible::queryAccessibleInterface(frame);
    return own;
}

// The labels of the window whose buddy control is; the layouts put many of them in a frame while
// the control lies over the frame, so they need not be its siblings.
QList<QLabel*> labelsof(const QWidget* control) {
    QList<QLabel*> all;
    for (QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            all.append(label);
    return all;
}

// The control's name: its accessible name, else its first label's caption.
QString nameof(const QWidget* control) {
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    for (QLabel* label : labelsof(control))
        return label->text().remove(QLatin1Char('&'));
    return QString();
}

// Qt's own relations and, once each, the labels and the frame the control belongs to: a frame
// labels the controls in it, as Qt relates a group box to its children.
relationlist labelrelations(const QWidget* control, relationlist found, QAccessible::Relation match) {
    if (!(match & QAccessible::Label))
        return found;
    QList<QWidget*> labelling;
    for (QLabel* label : labelsof(control))
        labelling.append(label);
    if (QGroupBox* frame = control->property(groupproperty).value<QPointer<QGroupBox>>())
        labelling.append(frame);
    for (QWidget* w : labelling) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const bool known = std::any_of(found.begin(), found.end(), [&](const auto& r) {
            return r.first == iface && r.second == QAccessible::Label;
        });
        if (iface && !known)
            found.append({iface, QAccessible::Label});
    }
    return found;
}

// A combo box, ours or any other: Qt's own interface names a combo box on Linux by its value.
class accessiblecombobox : public QAccessibleWidget {
public:
    explicit accessiblecombobox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return nameof(box());
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    relationlist relations(QAccessible::Relation match) const override {
        return labelrelations(box(), QAccessibleWidget::relations(match), match);
    }
    QAccessibleInterface* parent() const override { return parentof(box(), QAccessibleWidget::parent()); }

    // The open list first, as in Qt's own interface, so that a screen reader reaches its
    // entries and follows the focus into it; then the text field of an editable box.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            auto* own = qobject_cast<combobox*>(box());
            return QAccessible::queryAccessibleInterface(own ? own->openlist() : box()->view());
        }
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->isEnabled())
            names.prepend(showMenuAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == showMenuAction() && box()->isEnabled())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A widget whose accessible text is one line: at any offset, the end included where the caret
// stands after typing, the line is the whole text, and characters and words are answered at
// every offset. Without a selection and a caret of its own unless the widget's interface gives
// them.
class accessibleline : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    accessibleline(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    virtual QString line() const = 0;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return line().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(line().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // -2 is the caret's offset.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return boundarytext(line(), offset == -2 ? cursorPosition() : offset, type, textside::at, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return boundarytext(line(), offset == -2 ? cursorPosition() : offset, type, textside::before, start,
                            end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return boundarytext(line(), offset == -2 ? cursorPosition() : offset, type, textside::after, start,
                            end);
    }

    using QAccessibleWidget::text;
};

// A single-line text box, ours or any other line edit (the table's filter, the file dialog's
// fields). Qt's own interface for line edits is private and freezes at the end of the text; this
// one gives the name of the field, its labels and frame, and the whole value at every offset.
class accessibletextbox : public accessibleline {
public:
    explicit accessibletextbox(QLineEdit* box) : accessibleline(box, QAccessible::EditableText) {}

    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    // A hidden text is no text to a reader.
    QString line() const override {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    }
    // The text field of a combo box is named and labelled as the box.
    const QWidget* field() const {
        auto* combo = qobject_cast<const QComboBox*>(box()->parentWidget());
        return combo && combo->lineEdit() == box() ? static_cast<const QWidget*>(combo) : box();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString name = nameof(field());
            return name.isEmpty() ? box()->placeholderText() : name;
        }
        case QAccessible::Value:
            return line();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    relationlist relations(QAccessible::Relation match) const override {
        return labelrelations(field(), QAccessibleWidget::relations(match), match);
    }
    QAccessibleInterface* parent() const override { return parentof(box(), QAccessibleWidget::parent()); }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = *start + static_cast<int>(box()->selectedText().size());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override { box()->setCursorPosition(end); }
};

// The window's status line for screen readers: what announce says, as text inserted into it,
// which AT-SPI delivers with the words themselves.
class announcer : public QWidget {
public:
    explicit announcer(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        setAccessibleName(QStringLiteral("Meldung"));
        // Hidden for good: it shows to readers only by the events announce sends, once each time;
        // a widget shown would be a notification of its own, without its words.
        hide();
    }
    QString words;
};

// A notification to readers, named by its words: Orca says a notification that shows, where it
// says no text that changes outside the focus.
class accessibleannouncer : public accessibleline {
public:
    explicit accessibleannouncer(announcer* status) : accessibleline(status, QAccessible::Notification) {}
    QString line() const override { return static_cast<const announcer*>(widget())->words; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value || t == QAccessible::Name ? line() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& classname, QObject* object) {
    if (classname == QLatin1String("toolkit::combobox") || classname == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(object))
            return new accessiblecombobox(box);
    if (classname == QLatin1String("toolkit::textbox") || classname == QLatin1String("QLineEdit"))
        if (auto* box = qobject_cast<QLineEdit*>(object))
            return new accessibletextbox(box);
    if (classname == QLatin1String("QWidget") && object->objectName() == QLatin1String("announcer"))
        if (auto* line = dynamic_cast<announcer*>(object))
            return new accessibleannouncer(line);
    // Every frame and plain widget: Qt makes their interfaces while the widgets are still being
    // built, before a control is lent to a frame, so the lending is read when asked.
    if (classname == QLatin1String("QGroupBox"))
        return new accessiblegroup(static_cast<QWidget*>(object), QAccessible::Grouping);
    // A window of a plain widget is a window to a reader, as Qt's own interface has it.
    if (classname == QLatin1String("QWidget") && object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        return new accessiblegroup(w, w->isWindow() ? QAccessible::Window : QAccessible::Client);
    }
    return nullptr;
}

} // namespace

void installaccessibility() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    (void)installed;
}

void setgroup(QWidget* control, QGroupBox* frame) {
    control->setProperty(groupproperty, QVariant::fromValue(QPointer<QGroupBox>(frame)));
    if (control->parentWidget() == frame)
        return;
    frame->setProperty(membersproperty, true);
}

void announce(QWidget* near, const QString& words) {
    installaccessibility();
    QWidget* window = near->window();
    auto* line = window->findChild<announcer*>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    if (!line)
        line = new announcer(window);
    if (!QAccessible::isActive()) {
        line->words = words;
        return;
    }
    if (!line->words.isEmpty()) {
        QAccessibleTextRemoveEvent removed(line, 0, line->words);
        line->words.clear();
        QAccessible::updateAccessibility(&removed);
    }
    line->words = words;
    QAccessibleTextInsertEvent inserted(line, 0, words);
    QAccessible::updateAccessibility(&inserted);
    // Shown a little later, once a reader has taken the events of the change announced: Orca
    // drops what comes amid a flood of them, as a vehicle shown anew makes in every box.
    QTimer::singleShot(300, line, [line = QPointer<announcer>(line)] {
        if (!line)
            return;
        // Its name is the words: readers cache names, and take the new one from this event.
        QAccessibleEvent renamed(line, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        // Hidden and shown again, so that each announcement is a notification that shows anew.
        QAccessibleEvent hidden(line, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
        QAccessibleEvent shown(line, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

QString announced(const QWidget* window) {
    auto* line = window->findChild<announcer*>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    return line ? line->words : QString();
}

} // namespace toolkit
