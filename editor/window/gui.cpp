#include "editor/window/gui.h"

#include "editor/check/checkwindow.h"
#include "editor/compare/comparewindow.h"
#include "editor/document/layout.h"
#include "editor/preview/previewwindow.h"
#include "editor/settings/recent.h"
#include "editor/settings/zoom.h"
#include "editor/table/tablewindow.h"
#include "editor/window/filecommands.h"
#include "editor/window/flagpanel.h"
#include "editor/window/form.h"
#include "editor/window/kindsitem.h"
#include "editor/window/menus.h"
#include "editor/window/vehiclelist.h"
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "handling/pathname.h"
#include "infowindows/infowindows.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QUndoStack>

#include <algorithm>

namespace editor {

namespace {

using namespace layout;

const char* const firstvehicle = "ADMIRAL";

} // namespace

gui::gui(QWidget* parent) : QMainWindow(parent) {
    toolkit::substitutefonts();
    // Before any widget: the window's client area is read through the toolkit's interface.
    toolkit::installaccessibility();
    setObjectName(QStringLiteral("gui"));
    toolkit::setzoompercent(startzoom());
    toolkit::setzoomedfont(this, toolkit::windowfont());
    infowindows::setwindowicon(this);
    infowindows::closewith(this);
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    toolkit::placefixed(client, clientwidth, clientheight);
    toolkit::scrolledclient(this, client);

    buildmenus();
    buildstrip();
    fields = new form(held, client);
    flags = new flagpanel(held, client);
    const auto nohex = [this] {
        toolkit::showerror(this, flagsmessage(held.cell(currentcar, handling::col::flags)));
    };
    connect(fields, &form::invalidflags, this, nohex);
    connect(flags, &flagpanel::invalidtext, this, nohex);

    auto* boatinfo = new toolkit::commandbutton(QString::fromUtf8(showboatinfotext), client);
    boatinfo->setObjectName(QStringLiteral("showboatinfo"));
    toolkit::place(boatinfo, layout::showboatinfo.left, layout::showboatinfo.top, layout::showboatinfo.width,
                   layout::showboatinfo.height);
    boatinfo->setAutoDefault(false);
    connect(boatinfo, &QPushButton::clicked, this, &gui::showboatinfoclick);

    files = new filecommands(held, this);
    connect(files, &filecommands::opened, recentfiles, &recentmenu::add);
    connect(files, &filecommands::showchanges, this,
            [this](const handling::handlingdata& copy, const QString& name) {
                if (!comparison)
                    comparison = new comparewindow(this, held, files->dialog());
                comparison->setother(copy, name);
                toolkit::present(comparison, this);
            });
    // Made only when there is something to say: the window keeps its size until then.
    connect(files, &filecommands::copystate, this,
            [this](const QString& message) { statusBar()->showMessage(message); });

    // An undo or redo of another vehicle's edit shows that vehicle first (a kind line is none).
    connect(&held, &document::stepped, this, [this](int row, int column) {
        if (row != currentcar && isvehiclecolumn(column))
            showcar(row);
    });
    connect(&held, &document::statechanged, this, &gui::showcaption);
    connect(&held, &document::reloaded, this, &gui::showfile);
    // A vehicle added or removed: a vehicle shown that is gone is left.
    connect(&held, &document::rowschanged, this, [this] {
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
    delete comparison;
    delete checks;
}

void gui::buildmenus() {
    recentfiles = buildmenubar(*this, *held.undostack());
    connect(recentfiles, &recentmenu::chosen, this, [this](const QString& path) {
        settleeditors();
        if (files->maybesave())
            files->open(path);
    });
    const auto bind = [this](const char* name, auto handler) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    bind("menuundo", [this] { walkstep(held, this, true); });
    bind("menuredo", [this] { walkstep(held, this, false); });
    bind("menuopen", [this] {
        settleeditors();
        files->openclick();
    });
    bind("menusave", [this] { save(); });
    bind("menusaveas", [this] {
        settleeditors();
        files->saveasclick();
    });
    bind("menupreview", &gui::menupreviewclick);
    bind("menucheck", &gui::menucheckclick);
    bind("menucompare", &gui::menucompareclick);
    bind("menutable", &gui::menutableclick);
    bindkindsitem(*this, held);
    bind("menualign", [this] { held.aligncolumns(QStringLiteral("Spalten ausrichten")); });
    // As the close box does.
    bind(quititem, [this] { close(); });
    bind("menuabout", &gui::menuaboutclick);
    bind("menuzoomin", [] { choosezoom(nextzoom(toolkit::zoompercent(), 1)); });
    bind("menuzoomout", [] { choosezoom(nextzoom(toolkit::zoompercent(), -1)); });
    bind("menuzoomreset", [] { choosezoom(zoomsteps[0]); });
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
    connect(vehicles, &vehiclelist::chosen, this, [this](int row) {
        settleeditors();
        showvehicle(row, true);
        toolkit::announce(this, vehiclemessage(toolkit::totext(held.cell(row, handling::col::identifier))));
    });

    // The title label lies in front of Line1, which shows through where it has no text.
    titlelabel = new QLabel(QString::fromUtf8(titlelabeltext), client);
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
    if (!allvehicles) {
        allvehicles = new tablewindow(this, held);
        connect(allvehicles, &tablewindow::rowchosen, this, &gui::showcar);
        connect(this, &gui::vehicleshown, allvehicles, &tablewindow::showrow);
        allvehicles->showrow(currentcar);
    }
    toolkit::present(allvehicles, this);
}

void gui::menupreviewclick() {
    // Window-modal: what it lists stays what Save would write while it is open.
    auto* window = new previewwindow(this, held, [this] { return save(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->refresh())
        window->open();
    else
        delete window;
}

// Non-modal, and made once: it follows the document while the user edits beside it.
void gui::menucheckclick() {
    if (!checks) {
        checks = new checkwindow(this, held);
        connect(checks, &checkwindow::findingopened, this, &gui::openfinding);
    }
    toolkit::present(checks, this);
}

void gui::openfinding(int row, int column) {
    settleeditors();
    if (openkindcell(*this, row, column))
        return;
    showcar(row);
    if (column < handling::col::mass || column > handling::fieldcount)
        return;
    QWidget* control = fields->control(column);
    if (!control || !control->isEnabled())
        return;
    raise();
    activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void gui::menucompareclick() {
    // The other file is never the one the window holds.
    const QString path = files->dialog().askopen(this, QStringLiteral("Vergleichen mit"));
    handling::handlingdata other;
    if (path.isEmpty() || !comparewindow::readother(this, path, other))
        return;
    if (!comparison)
        comparison = new comparewindow(this, held, files->dialog());
    comparison->setother(std::move(other), path);
    toolkit::present(comparison, this);
}

QWidget* gui::fieldcontrol(int column) const {
    return fields->control(column);
}

void gui::load(const QString& file) {
    setWindowTitle(toolkit::applicationtitle());
    files->start(file);
}

bool gui::openpath(const QString& path) {
    return files->open(path);
}

bool gui::save() {
    settleeditors();
    return files->save();
}

void gui::settleeditors() {
    if (allvehicles)
        allvehicles->settleeditor(true);
    if (comparison)
        comparison->settleeditor(true);
}

void gui::closeEvent(QCloseEvent* e) {
    settleeditors();
    if (files->maybesave())
        e->accept();
    else
        e->ignore();
}

void gui::showfile() {
    currentcar = 0;
    // Until a vehicle is shown, the title names none.
    titlelabel->clear();
    vehicles->box()->settext(QString::fromLatin1(firstvehicle));
    showvehicle(vehicles->find(QString::fromLatin1(firstvehicle)), true);
    // The first ADMIRAL may be one the game overwrites: the list names its own entry.
    if (currentcar != 0)
        vehicles->select(currentcar);
}

void gui::showcar(int carnr) {
    if (carnr < 1 || carnr > held.carcount())
        return;
    showvehicle(carnr, false);
    vehicles->select(carnr);
}

void gui::showvehicle(int row, bool warn) {
    currentcar = row >= 1 && row <= held.carcount() ? row : 0;
    if (currentcar != 0) {
        QString caption = toolkit::totext(held.cell(row, handling::col::identifier));
        const std::string_view vehicleclass = held.cell(row, handling::col::vehicleclass);
        if (vehicleclass != "CAR")
            caption += QStringLiteral(" (") + toolkit::totext(vehicleclass) + QLatin1Char(')');
        titlelabel->setText(caption);
    }
    fields->show(currentcar);
    flags->show(currentcar, warn);
    emit vehicleshown(currentcar);
}

void gui::showcaption() {
    setWindowModified(held.ismodified());
    if (held.path().isEmpty()) {
        setWindowTitle(toolkit::applicationtitle());
        return;
    }
    // "[*]" marks where Qt shows the modified mark; one that a path holds is doubled to stay text.
    QString path = handling::pathshown(held.path());
    path.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(toolkit::applicationtitle() + QStringLiteral(" - ") + path + QStringLiteral("[*]"));
}

void gui::menuaboutclick() {
    infowindows::showabout();
}

void gui::showboatinfoclick() {
    infowindows::showboattip();
}

} // namespace editor
