/*
 * Builds the editor's main window from the tables in layout and connects its controls to the
 * window's handlers. The constructor makes the menus, the top strip, the frames with their labels,
 * the fields and the flag boxes in that order, since later steps look up widgets of earlier ones,
 * and derives the tab order last. Fields are kept by column number, flags by flag number and
 * frames by table position. The undo stack made with the menus supplies the captions of the undo
 * and redo items and the modified state. The remaining methods centre the window, empty its
 * fields, refill the car list and open messages or the preview.
 */
#include "editor/gui.h"

#include "editor/layout.h"
#include "editor/messages.h"
#include "editor/preview.h"
#include "editor/recent.h"
#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cstring>

namespace editor {

namespace {

using namespace layout;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// What a screen reader says for a control: its caption in the window, without the colon.
QString spokenname(const QString& caption) {
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // The second trim takes away a blank that stood before the colon.
    return name.trimmed();
}

// Gives the object names of numbered controls: "Text" and 9 make "Text(9)".
QString indexed(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

} // namespace

gui::gui(handling::handlingdata& data, QWidget* parent) : QMainWindow(parent), data(data) {
    toolkit::substitutefonts();
    setObjectName(QStringLiteral("gui"));
    setFont(toolkit::windowfont());
    setWindowIcon(infowindows::programicon());
    infowindows::closewith(this);
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // At 96 dots per inch the 8430 by 7695 twips come to 562 by 513 pixels.
    client->setFixedSize(toolkit::px(clientwidth), toolkit::px(clientheight));
    setCentralWidget(client);

    // The order matters. buildfields puts some controls inside the frames and looks up the labels
    // that buildframes made, and the flag boxes must come after Frame9 to lie above it.
    // buildtaborder, further down, also needs the boat button, so it runs once all the controls
    // exist.
    buildmenus();
    buildstrip();
    buildframes();
    buildfields();
    buildflags();

    auto* boatinfo = new toolkit::commandbutton(utf8(showboatinfotext), client);
    boatinfo->setObjectName(QStringLiteral("showboatinfo"));
    boatinfo->setGeometry(toolkit::pixels(layout::showboatinfo.left, layout::showboatinfo.top,
                                          layout::showboatinfo.width, layout::showboatinfo.height));
    boatinfo->setAutoDefault(false);
    connect(boatinfo, &QPushButton::clicked, this, &gui::showboatinfoclick);

    flagsavetimer = new QTimer(this);
    flagsavetimer->setObjectName(QStringLiteral("flagsavetimer"));
    flagsavetimer->setInterval(1);
    // Not single-shot: it stays active while its handler runs, so the clicks that the handler's
    // refresh raises are absorbed by this run; the handler stops it.
    flagsavetimer->setSingleShot(false);
    connect(flagsavetimer, &QTimer::timeout, this, &gui::flagsavetimertimer);

    dialog = new toolkit::filedialog(this);
    dialog->setObjectName(QStringLiteral("dialog"));
    dialog->setfolder(recentmenu::lastfolder());

    buildtaborder();
    // Holds the whole window at its size hint, so it follows from the fixed client area plus the
    // menu bar and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

gui::~gui() {
    // The stack goes with the window's children, and its last signals must not reach a window
    // that is half destroyed.
    disconnect(steps, nullptr, this, nullptr);
}

// Walks the table once. An item goes into the last bar menu met above it; its menu column is only
// tested for nullptr, not looked up. The table must therefore start with a bar menu and list the
// items directly below their own menu.
void gui::buildmenus() {
    QMenu* menu = nullptr;
    for (const menurow& row : menutable) {
        if (!row.menu) {
            menu = menuBar()->addMenu(utf8(row.caption));
            menu->setObjectName(QLatin1String(row.name));
            continue;
        }
        // The recent files go in just before the quit item, with a separator on either side.
        // strcmp compares the text, as two equal literals need not share an address.
        if (std::strcmp(row.name, quititem) == 0) {
            menu->addSeparator();
            recentfiles = new recentmenu(menu);
            menu->addMenu(recentfiles);
            connect(recentfiles, &recentmenu::chosen, this, [this](const QString& path) {
                // When maybesave returns false, openpath is not reached and the present file stays
                // open.
                if (maybesave())
                    openpath(path);
            });
            menu->addSeparator();
        }
        QAction* item = menu->addAction(utf8(row.caption));
        item->setObjectName(QLatin1String(row.name));
    }
    // Finds the action by the object name given in the loop above, so it can only be used after
    // that loop. The handler is generic because both member functions and lambdas are passed.
    const auto bind = [this](const char* name, auto handler) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    bind("menuopen", &gui::menuopenclick);
    bind("menusave", &gui::menusaveclick);
    bind("menusaveas", &gui::menusaveasclick);
    bind("menupreview", &gui::menupreviewclick);
    // As the close box does.
    bind(quititem, [this] { close(); });
    bind("menuabout", &gui::menuaboutclick);

    // The platform's keys; where its scheme has none for a command (the offscreen and some
    // Windows-like schemes lack Save As and Quit), the usual ones of Linux desktops.
    struct keyrow {
        const char* name;
        QKeySequence::StandardKey key;
        QKeySequence fallback;
    };
    const keyrow keys[] = {
        {"menuopen", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"menusave", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"menusaveas", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {quititem, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const keyrow& row : keys) {
        QList<QKeySequence> sequences = QKeySequence::keyBindings(row.key);
        if (sequences.isEmpty())
            sequences = {row.fallback};
        // Sets all the bindings the platform lists for the command, not just the first.
        findChild<QAction*>(QLatin1String(row.name))->setShortcuts(sequences);
    }
    buildeditmenu();
}

// Makes the undo stack and its menu, which is not in menutable. It is inserted before menuinfo,
// between Ansicht and Info, so buildmenus calls it only after the table's menus exist.
void gui::buildeditmenu() {
    steps = new QUndoStack(this);
    auto* menu = new QMenu(QStringLiteral("&Bearbeiten"), this);
    menu->setObjectName(QStringLiteral("menuedit"));
    menuBar()->insertMenu(findChild<QMenu*>(QStringLiteral("menuinfo"))->menuAction(), menu);
    const auto item = [&](const char* name, const QString& caption, QKeySequence::StandardKey key) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // A new stack has nothing to undo or redo, and canUndoChanged and canRedoChanged report
        // only changes, so the items must start out disabled.
        action->setEnabled(false);
        return action;
    };
    const QString undocaption = QStringLiteral("&Rückgängig"), redocaption = QStringLiteral("&Wiederholen");
    undoitem = item("menuundo", undocaption, QKeySequence::Undo);
    redoitem = item("menuredo", redocaption, QKeySequence::Redo);
    connect(undoitem, &QAction::triggered, steps, &QUndoStack::undo);
    connect(redoitem, &QAction::triggered, steps, &QUndoStack::redo);
    connect(steps, &QUndoStack::canUndoChanged, undoitem, &QAction::setEnabled);
    connect(steps, &QUndoStack::canRedoChanged, redoitem, &QAction::setEnabled);
    // A step called "A&B" turns the undo item into "&Rückgängig: A&&B", which the menu shows as
    // A&B. Without a step the plain caption comes back.
    const auto named = [](const QString& caption, const QString& step) {
        // An identifier is text: its "&" marks no access key.
        return step.isEmpty() ? caption
                              : caption + QStringLiteral(": ") +
                                    QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    // The captions and the helper are captured by copy because the connection outlives this
    // function; references to its locals would dangle.
    connect(steps, &QUndoStack::undoTextChanged, this,
            [=](const QString& step) { undoitem->setText(named(undocaption, step)); });
    connect(steps, &QUndoStack::redoTextChanged, this,
            [=](const QString& step) { redoitem->setText(named(redocaption, step)); });
    // The modified state follows the stack, so undoing back to the step that was marked clean
    // makes the file count as unmodified again.
    connect(steps, &QUndoStack::cleanChanged, this, [this](bool clean) { setmodified(!clean); });
}

// Sibling widgets stack in the order they are made, the newest on top. The shape must therefore be
// the first child of client, and the title label must come after the line.
void gui::buildstrip() {
    // Shape1 covers the window's background picture in the corner; it lies under everything.
    auto* shape = new QWidget(client);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(toolkit::pixels(shape1.left, shape1.top, shape1.width, shape1.height));
    shape->setBackgroundRole(QPalette::Button);
    shape->setAutoFillBackground(true);

    auto* line = new QFrame(client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setForegroundRole(QPalette::WindowText);
    // The table gives the line a height of 0, so one pixel is set here; a widget with no height
    // would not be drawn.
    line->setGeometry(toolkit::px(line1.left), toolkit::px(line1.top), toolkit::px(line1.width), 1);

    cardropdown = new toolkit::combobox(client);
    cardropdown->setObjectName(QStringLiteral("cardropdown"));
    // The qualified name is the box from the layout; the bare name is the member widget, which
    // hides it.
    cardropdown->setGeometry(toolkit::pixels(layout::cardropdown.left, layout::cardropdown.top,
                                             layout::cardropdown.width, layout::cardropdown.height));
    cardropdown->setsorted(true);
    cardropdown->setchoosesonenter(true);
    cardropdown->settext(utf8(cardropdowntext));
    cardropdown->setEnabled(false);
    cardropdown->setAccessibleName(QStringLiteral("Fahrzeug"));
    connect(cardropdown, &toolkit::combobox::chosen, this, &gui::cardropdownclick);

    // The title label lies in front of Line1, which shows through where it has no text.
    titlelabel = new QLabel(utf8(titlelabeltext), client);
    titlelabel->setObjectName(indexed("Label", 1));
    titlelabel->setGeometry(toolkit::pixels(layout::titlelabel.left, layout::titlelabel.top,
                                            layout::titlelabel.width, layout::titlelabel.height));
    titlelabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Identifiers come from the file; none of them is markup.
    titlelabel->setTextFormat(Qt::PlainText);
    titlelabel->setFont(toolkit::arialfont(18, true));
}

// Fills frames in the order of frametable, so frameindex of a name is also the position of its
// widget in frames. buildfields and buildtaborder rely on this too. The labels come second because
// each is a child of its frame.
void gui::buildframes() {
    for (const framerow& row : frametable) {
        auto* frame = new QGroupBox(utf8(row.caption), client);
        frame->setObjectName(QLatin1String(row.name));
        frame->setGeometry(toolkit::pixels(row.left, row.top, row.width, row.height));
        toolkit::captiononborder(frame);
        frames.push_back(frame);
    }
    for (const labelrow& row : labeltable) {
        // No null check is needed: the static_assert on namesresolve stops the build if a label or
        // field names a frame that does not exist.
        const framerow& frame = *findframe(row.frame);
        auto* label = new QLabel(utf8(row.caption), frames[frameindex(row.frame)]);
        label->setObjectName(QLatin1String(row.name));
        label->setGeometry(toolkit::pixels(row.left, row.top, row.width, labelheight));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (frame.labels == labelfont::arial9)
            label->setFont(toolkit::arialfont(9, false));
    }
}

QWidget* gui::maketext(const fieldrow& row, QWidget* parent) {
    const int c = row.column;
    auto* box = new toolkit::textbox(parent);
    box->setObjectName(indexed("Text", c));
    if (c == handling::flagscolumn)
        box->settypinglimit(flagstypinglimit);
    // textChanged comes with every change of the text, also one made by the program, while
    // textEdited comes only when the user edits. Hence two handlers: code that refreshes a field
    // reaches textchange but not useredit.
    connect(box, &QLineEdit::textChanged, this, [this, c] { textchange(c); });
    connect(box, &QLineEdit::textEdited, this, [this, c] { useredit(c); });
    if (row.rightaligned)
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts[c] = box;
    return box;
}

QWidget* gui::makecombo(const fieldrow& row, QWidget* parent) {
    const int c = row.column;
    auto* box = new toolkit::combobox(parent);
    box->setObjectName(indexed("combo", c));
    for (int i = 0; i < row.choices->count; ++i)
        box->additem(utf8(row.choices->pairs[i].text));
    // A QComboBox selects the first item added to an empty list. This returns it to no choice and
    // an empty text, so a field does not seem to hold a value before a car is shown.
    box->setCurrentIndex(-1);
    box->settext(QString());
    connect(box->edit(), &QLineEdit::textEdited, this, [this, c] { useredit(c); });
    // activated is raised by the user's choice and not by setCurrentIndex, so filling the field
    // from the program does not count as an edit. Typing arrives through textEdited of the inner
    // line edit.
    connect(box, &QComboBox::activated, this, [this, c] { useredit(c); });
    combos[c] = box;
    return box;
}

QWidget* gui::makecheck(const fieldrow& row, QWidget* parent) {
    const int c = row.column;
    abscheck = new QCheckBox(utf8(abscaption), parent);
    abscheck->setObjectName(indexed("Check", c));
    // The box stands to the right of its caption.
    abscheck->setLayoutDirection(Qt::RightToLeft);
    // A text other than "0" and "1" shows the box partly checked; the user's click leaves that
    // third state for good.
    connect(abscheck, &QAbstractButton::clicked, this, [this, c] {
        // Qt steps a tristate box from unchecked to partly checked to checked, so a click on a
        // partly checked box leaves it checked. With the third state off, later clicks switch
        // between the two plain states.
        if (abscheck->checkState() != Qt::PartiallyChecked)
            abscheck->setTristate(false);
        useredit(c);
    });
    return abscheck;
}

// Makes the control of each row, places it, and derives its spoken name and the name its undo
// steps carry. For Text(2), Label6 with "Gewicht:" gives "Gewicht" for both.
void gui::buildfields() {
    for (const fieldrow& row : fieldtable) {
        const framerow& frame = *findframe(row.frame);
        QWidget* parent = row.inframe ? static_cast<QWidget*>(frames[frameindex(row.frame)]) : client;
        const int c = row.column;
        // kindof gives the member functions for the row's kind. The same entry supplies make here,
        // widget in buildtaborder and clear in clearfields, so a new kind needs all three.
        QWidget* const control = (this->*kindof(row).make)(row, parent);
        QString caption = row.control == kind::check ? utf8(abscaption) : QString();
        control->setGeometry(toolkit::pixels(row.left, row.top, row.width, row.height));
        if (row.tooltip)
            control->setToolTip(utf8(row.tooltip));

        // findlabel accepts nullptr and returns nullptr for it, so rows without a label, columns
        // 20 and 31, fall through to the other captions.
        if (const labelrow* label = findlabel(row.label)) {
            caption = utf8(label->caption);
            // The label stands in a labelled-by relation to its field for screen readers.
            findChild<QLabel*>(QLatin1String(label->name))->setBuddy(control);
        } else if (caption.isEmpty()) {
            caption = utf8(frame.caption); // the flags text box sits beside its frame's caption
        }
        control->setAccessibleName(spokenname(caption));
        stepnames[c] = spokenname(caption);
        // The range hint is heard where there is one, else the caption of the field's frame.
        control->setAccessibleDescription(utf8(row.tooltip ? row.tooltip : frame.caption));
        // The hint, such as "[10 - 120]", doubles as the range given to the text box. The test of
        // the kind keeps texts[c] from being used for a column that has no text box.
        if (row.control == kind::text && row.tooltip)
            texts[c]->setrange(utf8(row.tooltip));
    }
    // An undo step names its field: "X" or "Neigung" stand in more than one frame, so those
    // carry their frame too.
    std::array<QString, 34> named = stepnames;
    // Counting in the untouched copy matters. Columns 3 and 6 are both "X" and become "X (Maße)"
    // and "X (Schwerpunkt)"; counted in stepnames itself, column 6 would be the only "X" left
    // after the first rename and would keep its bare name.
    for (const fieldrow& row : fieldtable)
        if (std::count(named.begin(), named.end(), named[row.column]) > 1)
            stepnames[row.column] += QStringLiteral(" (%1)").arg(utf8(findframe(row.frame)->caption));
}

void gui::buildflags() {
    for (const flagrow& row : flaglayout) {
        // Flag numbers start at 1 and the table at 0, so flag(1) reads entry 0.
        const handling::flaginfo& info = handling::flagtable[row.index - 1];
        auto* box = new toolkit::checkbox(utf8(info.caption), client);
        box->setObjectName(indexed("flag", row.index));
        box->setGeometry(toolkit::pixels(row.left, row.top, row.width, flagheight));
        if (*info.tooltip)
            box->setToolTip(utf8(info.tooltip));
        box->setAccessibleName(spokenname(utf8(info.caption)));
        box->setAccessibleDescription(utf8(*info.tooltip ? info.tooltip : findframe("Frame9")->caption));
        const int k = row.index;
        // toggled also comes when the program sets the box, clicked only from a click by the user
        // or a key that acts as one. The two therefore have handlers of their own, and a click
        // that changes the box raises both.
        connect(box, &QCheckBox::toggled, this, [this, k] { flagclick(k); });
        connect(box, &QAbstractButton::clicked, this, [this, k] { flaguserchange(k); });
        connect(box, &toolkit::checkbox::keypressed, this, [this, k] { flagkeypress(k); });
        flags[k] = box;
    }
}

void gui::buildtaborder() {
    // Tab walks the controls frame by frame, the frames and the controls in each in reading
    // order: top to bottom, then left to right, by their place in the window.
    struct stop {
        QWidget* control;
        QPoint place;
    };
    struct group {
        QPoint place;
        std::vector<stop> stops;
    };
    // Some fields are children of a frame and others of the window, so their own positions cannot
    // be compared. combo(16) at 2160, 1320 in Frame5 at 120, 720 lies at 2280, 2040 in the window
    // and so sorts after Text(15) at top 1680.
    const auto inwindow = [this](QWidget* w) { return w->mapTo(client, QPoint(0, 0)); };
    // Only an equal top counts as the same row; a control one pixel higher comes first, however
    // far right it stands.
    const auto readsbefore = [](QPoint a, QPoint b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    };

    std::vector<group> groups;
    // The groups start in the order of frames, so frameindex can address them while they are
    // filled. The single controls are appended after that, and sorting must wait until the end, as
    // it breaks this link.
    for (QGroupBox* frame : frames)
        groups.push_back({frame->pos(), {}});
    for (const fieldrow& row : fieldtable) {
        QWidget* const control = (this->*kindof(row).widget)(row.column);
        groups[frameindex(row.frame)].stops.push_back({control, inwindow(control)});
    }
    // Flag boxes are children of client, so pos() is already their place in the window. As equal
    // tops go left to right, Tab runs from flag(1) to flag(8), flag(15) and flag(22) before
    // flag(2).
    for (int k = 1; k <= handling::flagcount; ++k)
        groups[frameindex("Frame9")].stops.push_back({flags[k], flags[k]->pos()});
    for (QWidget* single :
         {static_cast<QWidget*>(cardropdown), findChild<QWidget*>(QStringLiteral("showboatinfo"))})
        groups.push_back({single->pos(), {{single, single->pos()}}});

    // By the layout the car list at top 120 comes first, then Frame5, Frame6 and Frame4, which
    // share top 720. The boat button at 5040 falls between Frame8 and Frame9.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const group& a, const group& b) { return readsbefore(a.place, b.place); });
    QWidget* previous = nullptr;
    for (group& g : groups) {
        std::stable_sort(g.stops.begin(), g.stops.end(),
                         [&](const stop& a, const stop& b) { return readsbefore(a.place, b.place); });
        // previous is kept across groups, which links the last control of one to the first of the
        // next. setTabOrder must be called pair by pair along the chain, or a later call would
        // undo an earlier link.
        for (const stop& s : g.stops) {
            if (previous)
                setTabOrder(previous, s.control);
            previous = s.control;
        }
    }
}

void gui::showEvent(QShowEvent* e) {
    // Centres only on the first show, so a window that is hidden and shown again stays where the
    // user put it. The frame's geometry is used so that the title bar counts too.
    if (!centred) {
        centred = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(e);
}

void gui::clearfields() {
    // Clearing sets off the controls' change signals, so refreshing is raised for as long as it
    // lasts. A counter, unlike a plain flag, stays raised when an outer refresh calls this method.
    ++refreshing;
    for (const fieldrow& row : fieldtable) {
        (this->*kindof(row).clear)(row.column);
    }
    // The remembered texts and the ABS state are emptied along with the controls, so both agree
    // again before refreshing drops and syncsteps runs.
    shown.fill(QString());
    shownabs = Qt::Unchecked;
    --refreshing;
    syncsteps();
}

// A new list takes three steps: clearcarlist, addtocarlist for each car, then carlistdone. Until
// the last call the dropdown stays empty, as the names are only collected in pendingcars.
void gui::clearcarlist() {
    pendingcars.clear();
    cardropdown->clearentries();
}

void gui::addtocarlist(const std::string& identifier) {
    pendingcars.append(toolkit::totext(identifier));
}

void gui::carlistdone() {
    // Hands the names to the sorted dropdown in one call. The list is assigned anew afterwards
    // because a moved-from list has no promised content, and a leftover would turn up in the next
    // fill.
    cardropdown->additems(std::move(pendingcars));
    pendingcars = QStringList();
}

void gui::menupreviewclick() {
    // Window-modal: what it lists stays what Save would write while it is open.
    auto* window = new changeswindow(*this, data);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the window must live on the heap and delete itself when closed.
    window->open();
}

void gui::showfailure(const QString& path, const handling::fileresult& result) {
    toolkit::showerror(this, writemessage(path, result));
}

// The parameter shown is the data the refusal refers to; it hides the member of the same name,
// which clearfields empties.
void gui::showrefusal(const handling::handlingdata& shown, const handling::refusal& refused) {
    toolkit::showerror(this, refusalmessage(shown, refused));
}

} // namespace editor
