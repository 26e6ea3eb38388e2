#include "editor/window/gui.h"

#include "editor/check/checkwindow.h"
#include "editor/compare/comparewindow.h"
#include "editor/window/flagpanel.h"
#include "editor/window/form.h"
#include "editor/recovery/keeper.h"
#include "editor/document/layout.h"
#include "editor/words/messages.h"
#include "editor/preview/previewwindow.h"
#include "editor/settings/recent.h"
#include "editor/table/tablewindow.h"
#include "editor/window/vehiclelist.h"
#include "editor/settings/zoom.h"
#include "infowindows/infowindows.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QUndoStack>

#include <algorithm>
#include <cstring>

namespace editor {

namespace {

using namespace layout;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

gui::gui(QWidget* parent) : QMainWindow(parent) {
    toolkit::substitutefonts();
    // Before any widget: the window's client area is read through the toolkit's interface.
    toolkit::installaccessibility();
    setObjectName(QStringLiteral("gui"));
    toolkit::setzoompercent(startzoom());
    toolkit::setzoomedfont(this, toolkit::windowfont());
    setWindowIcon(infowindows::programicon());
    infowindows::closewith(this);
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    toolkit::placefixed(client, clientwidth, clientheight);
    setCentralWidget(client);

    buildmenus();
    buildstrip();
    fields = new form(held, client);
    flags = new flagpanel(held, client);
    connect(fields, &form::flagstyped, flags, &flagpanel::warnifinvalid);
    connect(flags, &flagpanel::invalidtext, this, [this] { toolkit::showerror(this, hexmessage()); });

    auto* boatinfo = new toolkit::commandbutton(utf8(showboatinfotext), client);
    boatinfo->setObjectName(QStringLiteral("showboatinfo"));
    toolkit::place(boatinfo, layout::showboatinfo.left, layout::showboatinfo.top, layout::showboatinfo.width,
                   layout::showboatinfo.height);
    boatinfo->setAutoDefault(false);
    connect(boatinfo, &QPushButton::clicked, this, &gui::showboatinfoclick);

    dialog = new toolkit::filedialog(this);
    dialog->setObjectName(QStringLiteral("dialog"));
    dialog->setfolder(recentmenu::lastfolder());

    // An undo or redo of another vehicle's edit shows that vehicle first.
    connect(&held, &document::stepped, this, [this](int row, int) {
        if (row != currentcar)
            update(row);
    });
    connect(&held, &document::statechanged, this, [this] { setWindowModified(held.ismodified()); });
    copies = new keeper(held, this);
    // The session ends: asked where the session manager lets us, else the copy keeps the edits.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            copies->keepnow();
            return;
        }
        const bool mayend = maybesave();
        manager.release();
        if (!mayend)
            manager.cancel();
    });
    // A vehicle added or removed: the list names it, and a vehicle shown that is gone is left.
    connect(&held, &document::rowschanged, this, [this] {
        vehicles->fill();
        if (currentcar > held.carcount()) {
            titlelabel->clear();
            showvehicle(0, false);
        } else if (currentcar != 0) {
            vehicles->select(currentcar);
        }
    });

    buildtaborder();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

gui::~gui() {
    // The controls and the table go before the document they edit, so nothing they emit on the
    // way reaches it; so do the comparison window and the list of findings, which read it.
    delete allvehicles;
    delete takeCentralWidget();
    qDeleteAll(findChildren<comparewindow*>(QString(), Qt::FindDirectChildrenOnly));
    delete checks;
}

void gui::buildmenus() {
    QMenu* menu = nullptr;
    for (const menurow& row : menutable) {
        if (!row.menu) {
            menu = menuBar()->addMenu(utf8(row.caption));
            menu->setObjectName(QLatin1String(row.name));
            continue;
        }
        if (std::strcmp(row.name, quititem) == 0) {
            menu->addSeparator();
            recentfiles = new recentmenu(menu);
            menu->addMenu(recentfiles);
            connect(recentfiles, &recentmenu::chosen, this, [this](const QString& path) {
                if (maybesave())
                    openpath(path);
            });
            menu->addSeparator();
        }
        QAction* item = menu->addAction(utf8(row.caption));
        item->setObjectName(QLatin1String(row.name));
    }
    const auto bind = [this](const char* name, auto handler) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    bind("menuopen", &gui::menuopenclick);
    bind("menusave", &gui::menusaveclick);
    bind("menusaveas", &gui::menusaveasclick);
    bind("menupreview", &gui::menupreviewclick);
    bind("menucheck", &gui::menucheckclick);
    bind("menucompare", &gui::menucompareclick);
    bind("menutable", &gui::menutableclick);
    // As the close box does.
    bind(quititem, [this] { close(); });
    bind("menuabout", &gui::menuaboutclick);
    bind("menuzoomin", [] { choosezoom(nextzoom(toolkit::zoompercent(), 1)); });
    bind("menuzoomout", [] { choosezoom(nextzoom(toolkit::zoompercent(), -1)); });
    bind("menuzoomreset", [] { choosezoom(zoomsteps[0]); });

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
        {"menuzoomin", QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"menuzoomout", QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"menuzoomreset", QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"menutable", QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::Key_T)},
    };
    for (const keyrow& row : keys) {
        QList<QKeySequence> sequences = QKeySequence::keyBindings(row.key);
        if (sequences.isEmpty())
            sequences = {row.fallback};
        findChild<QAction*>(QLatin1String(row.name))->setShortcuts(sequences);
    }
    buildeditmenu();
}

void gui::buildeditmenu() {
    QUndoStack* steps = held.undostack();
    auto* menu = new QMenu(QStringLiteral("&Bearbeiten"), this);
    menu->setObjectName(QStringLiteral("menuedit"));
    menuBar()->insertMenu(findChild<QMenu*>(QStringLiteral("menuview"))->menuAction(), menu);
    const auto item = [&](const char* name, const QString& caption, QKeySequence::StandardKey key) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(false);
        return action;
    };
    const QString undocaption = QStringLiteral("&Rückgängig"), redocaption = QStringLiteral("&Wiederholen");
    QAction* const undoitem = item("menuundo", undocaption, QKeySequence::Undo);
    QAction* const redoitem = item("menuredo", redocaption, QKeySequence::Redo);
    connect(undoitem, &QAction::triggered, steps, &QUndoStack::undo);
    connect(redoitem, &QAction::triggered, steps, &QUndoStack::redo);
    connect(steps, &QUndoStack::canUndoChanged, undoitem, &QAction::setEnabled);
    connect(steps, &QUndoStack::canRedoChanged, redoitem, &QAction::setEnabled);
    const auto named = [](const QString& caption, const QString& step) {
        // An identifier is text: its "&" marks no access key.
        return step.isEmpty() ? caption
                              : caption + QStringLiteral(": ") +
                                    QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    connect(steps, &QUndoStack::undoTextChanged, this,
            [=](const QString& step) { undoitem->setText(named(undocaption, step)); });
    connect(steps, &QUndoStack::redoTextChanged, this,
            [=](const QString& step) { redoitem->setText(named(redocaption, step)); });
}

void gui::buildstrip() {
    // Shape1 covers the window's background picture in the corner; it lies under everything.
    auto* shape = new QWidget(client);
    shape->setObjectName(QStringLiteral("Shape1"));
    toolkit::place(shape, shape1.left, shape1.top, shape1.width, shape1.height);
    shape->setBackgroundRole(QPalette::Button);
    shape->setAutoFillBackground(true);

    auto* line = new QFrame(client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setForegroundRole(QPalette::WindowText);
    toolkit::place(line, line1.left, line1.top, line1.width, toolkit::twipsperpixel); // one pixel at 100 %

    vehicles = new vehiclelist(held, client);
    connect(vehicles, &vehiclelist::chosen, this, [this](int row) { showvehicle(row, true); });

    // The title label lies in front of Line1, which shows through where it has no text.
    titlelabel = new QLabel(utf8(titlelabeltext), client);
    titlelabel->setObjectName(QStringLiteral("Label(1)"));
    toolkit::place(titlelabel, layout::titlelabel.left, layout::titlelabel.top, layout::titlelabel.width,
                   layout::titlelabel.height);
    titlelabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Identifiers come from the file; none of them is markup.
    titlelabel->setTextFormat(Qt::PlainText);
    toolkit::setzoomedfont(titlelabel, toolkit::arialfont(18, true));
}

void gui::buildtaborder() {
    // Tab walks the controls frame by frame, in reading order: down each column of frames, then
    // the next column, then the wide frame of the flags; within a frame top to bottom, then left
    // to right, the flags down each of their columns.
    struct stop {
        QWidget* control;
        QPoint place;
    };
    struct group {
        QRect place;
        std::vector<stop> stops;
    };
    const auto inwindow = [this](QWidget* w) { return w->mapTo(client, QPoint(0, 0)); };
    const auto readsbefore = [](QPoint a, QPoint b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    };

    std::vector<group> groups;
    for (QGroupBox* frame : fields->frames())
        groups.push_back({frame->geometry(), {}});
    for (const fieldrow& row : fieldtable) {
        QWidget* const control = fields->control(row.column);
        groups[frameindex(row.frame)].stops.push_back({control, inwindow(control)});
    }
    for (QWidget* single :
         {static_cast<QWidget*>(vehicles->box()), findChild<QWidget*>(QStringLiteral("showboatinfo"))})
        groups.push_back({single->geometry(), {{single, single->pos()}}});
    // The flags follow the flags text box of their frame, in the order of their numbers.
    groups.push_back({groups[frameindex("Frame9")].place, {}});
    for (int k = 1; k <= handling::flagcount; ++k)
        groups.back().stops.push_back({flags->box(k), QPoint(k, 0)});

    // A frame wider than half the window spans the columns and comes after them.
    const auto wide = [this](const group& g) { return g.place.width() > client->width() / 2; };
    std::stable_sort(groups.begin(), groups.end(), [&](const group& a, const group& b) {
        if (wide(a) != wide(b))
            return wide(b);
        return a.place.left() != b.place.left() ? a.place.left() < b.place.left()
                                                : a.place.top() < b.place.top();
    });
    QWidget* previous = nullptr;
    for (group& g : groups) {
        std::stable_sort(g.stops.begin(), g.stops.end(),
                         [&](const stop& a, const stop& b) { return readsbefore(a.place, b.place); });
        for (const stop& s : g.stops) {
            if (previous)
                setTabOrder(previous, s.control);
            previous = s.control;
        }
    }
}

void gui::showEvent(QShowEvent* e) {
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

void gui::menutableclick() {
    if (!allvehicles)
        allvehicles = new tablewindow(*this, held);
    allvehicles->present();
}

void gui::menupreviewclick() {
    // Window-modal: what it lists stays what Save would write while it is open.
    auto* window = new previewwindow(*this, held);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->refresh())
        window->open();
    else
        delete window;
}

// Non-modal, and made once: it follows the document while the user edits beside it.
void gui::menucheckclick() {
    if (!checks)
        checks = new checkwindow(*this, held);
    checks->show();
    checks->raise();
    checks->activateWindow();
}

QWidget* gui::fieldcontrol(int column) const {
    return fields->control(column);
}

} // namespace editor
