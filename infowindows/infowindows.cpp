#include "infowindows/infowindows.h"

#include "infowindows/taskbar.h"
#include "toolkit/toolkit.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// The resources of a static library are linked in only when something names them.
static void initresources() {
    Q_INIT_RESOURCE(infowindows);
}

namespace infowindows {
namespace {

constexpr int versionmajor = QUORVEL_VERSION_MAJOR;
constexpr int versionminor = QUORVEL_VERSION_MINOR;
// What the program is; no address, as it has none to point at.
constexpr char commentstext[] = "Editor für die Fahrzeugwerte der handling.cfg";

constexpr char disclaimer[] = "Ich bin nicht für Schäden verantwortlich, die durch falsche Anwendung dieses "
                              "Programmes entstehen könnten. Also vor dem Gebrauch dieses Programmes eine "
                              "Sicherung der handling.cfg anlegen.";

// The program icon's resource paths, smallest first, with the resources loaded. The 32-pixel
// one is the picture of the layouts; the larger ones keep the icon sharp on scaled screens.
QStringList iconfiles() {
    static const bool loaded = (initresources(), true);
    (void)loaded;
    return {QStringLiteral(":/quorvel/quorvel.png"), QStringLiteral(":/quorvel/quorvel-48.png"),
            QStringLiteral(":/quorvel/quorvel-64.png"), QStringLiteral(":/quorvel/quorvel-128.png"),
            QStringLiteral(":/quorvel/quorvel-256.png")};
}

using toolkit::pixels;
using toolkit::px;

QFont windowfont(bool underline = false) {
    QFont font = toolkit::windowfont();
    font.setUnderline(underline);
    return font;
}

// A label at a rectangle of twips.
QLabel* addlabel(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                 int height) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    toolkit::place(label, left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Liberation Sans runs wider than the face the layouts were drawn with, so a wrapped text may
// need more lines than its box holds. Widen such a box, up to right, rather than cut off text.
void widentofit(QLabel* label, int right) {
    while (label->heightForWidth(label->width()) > label->height() && label->geometry().right() < right)
        label->resize(label->width() + 1, label->height());
}

// Places a window's client area at pos on the primary screen, or centres it there.
void placewindow(QWidget* w, QSize client, const QPoint* pos) {
    QRect screen(QPoint(0, 0), client);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = pos ? s->geometry() : s->availableGeometry();
    QRect area(QPoint(), client);
    if (pos)
        area.moveTopLeft(screen.topLeft() + *pos);
    else
        area.moveCenter(screen.center());
    w->setGeometry(area);
}

// ---- About ----

enum class kind { picture, label, button };

// The texts are drawn in the palette's text colour, which is black in a light scheme, so that
// they stay readable in a dark one.
struct control {
    const char* name;
    kind what;
    int left, top, width, height;
    const char* caption;
};

constexpr control aboutcontrols[] = {
    {"picIcon", kind::picture, 240, 240, 540, 540, ""},
    {"lblTitle", kind::label, 1080, 240, 3885, 480, "Titel"},
    {"lblVersion", kind::label, 1050, 780, 4005, 225, "Versionsnummer"},
    {"Label1", kind::label, 1080, 1320, 4455, 615, "Kommentare"},
    {"lblDisclaimer", kind::label, 255, 2145, 3750, 825, disclaimer},
    {"cmdOK", kind::button, 4245, 2400, 1260, 345, "OK"},
};

struct line {
    const char* name;
    int x1, y1, x2, y2;
    QPalette::ColorRole colour; // grey and white in a light scheme
    int width;
};

// Back to front: the grey line lies over the wider white one, which shows below and beside it.
constexpr line aboutlines[] = {
    {"Line1(0)", 120, 2040, 5669, 2040, QPalette::Light, 2},
    {"Line1(1)", 120, 2040, 5684, 2040, QPalette::Mid, 1},
};

class linewidget : public QWidget {
public:
    linewidget(const line& l, QWidget* parent) : QWidget(parent), colour(l.colour) {
        setObjectName(l.name);
        setGeometry(px(l.x1), px(l.y1), px(l.x2) - px(l.x1), l.width);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(colour)); }

private:
    QPalette::ColorRole colour;
};

// Dialogs, so that screen readers announce them as such, with their title, and read their text.
class about : public QDialog {
public:
    about()
        : QDialog(nullptr,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName("About");
        setAttribute(Qt::WA_DeleteOnClose);
        // The program ends with the editor window, which closes this one.
        setAttribute(Qt::WA_QuitOnClose, false);
        toolkit::setzoomedfont(this, windowfont());
        setWindowIcon(programicon());
        for (const line& l : aboutlines)
            new linewidget(l, this);
        for (const control& c : aboutcontrols) {
            const QRect box = pixels(c.left, c.top, c.width, c.height);
            QWidget* w = nullptr;
            if (c.what == kind::picture) {
                auto* picture = new QLabel(this);
                // Drawn from the icon's larger sizes on a scaled screen or zoom, not blown up from 32.
                const int side = px(480);
                picture->setPixmap(programicon().pixmap(QSize(side, side), devicePixelRatioF()));
                picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                picture->setLineWidth(2);
                // The box fits itself around its picture.
                picture->setGeometry(QRect(box.topLeft(), QSize(side, side) + QSize(4, 4)));
                picture->setAccessibleName(QStringLiteral("Programmsymbol von ") +
                                           toolkit::applicationtitle());
                w = picture;
            } else if (c.what == kind::label) {
                w = addlabel(this, c.name, c.caption, c.left, c.top, c.width, c.height);
            } else {
                ok = new QPushButton(QString::fromUtf8(c.caption), this);
                toolkit::contrastborder(ok);
                toolkit::place(ok, c.left, c.top, c.width, c.height);
                ok->setDefault(true);
                connect(ok, &QPushButton::clicked, this, &QWidget::close);
                w = ok;
            }
            w->setObjectName(c.name);
        }
        ok->setFocus();
        auto* disclaimer = findChild<QLabel*>(QStringLiteral("lblDisclaimer"));
        widentofit(disclaimer, ok->x() - 4);
        const QPoint pos(px(2340), px(1935));
        placewindow(this, QSize(px(5730), px(3015)), &pos);
        toolkit::placefixed(this, 5730, 3015);
        // Zoomed fonts do not grow exactly with the boxes: where the widened text still needs
        // more lines, the window grows by them.
        if (const int more = disclaimer->heightForWidth(disclaimer->width()) - disclaimer->height();
            more > 0) {
            disclaimer->resize(disclaimer->width(), disclaimer->height() + more);
            setFixedSize(width(), height() + more);
        }
        load();
        skiptaskbar(this);
    }

protected:
    // OK is both the default and the cancel button, so Enter and Escape press it wherever
    // the focus is.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
                ok->click();
                return;
            }
            break;
        default:
            break;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void load() {
        setWindowTitle(QStringLiteral("Über ") + toolkit::applicationtitle());
        findChild<QLabel*>(QStringLiteral("lblVersion"))
            ->setText(QStringLiteral("Version %1.%2").arg(versionmajor).arg(versionminor));
        findChild<QLabel*>(QStringLiteral("lblTitle"))->setText(toolkit::applicationtitle());
        findChild<QLabel*>(QStringLiteral("Label1"))->setText(QString::fromUtf8(commentstext));
    }

    QPushButton* ok = nullptr;
};

// ---- boattip ----

struct tiplabel {
    int index;
    const char* caption;
    int left, top, width, height;
    bool heading;
};

// Top to bottom, left before right.
constexpr tiplabel tiplabels[] = {
    {0, "Bei Wasserfahrzeugen haben folgende Werte eine andere Bedeutung:", 240, 120, 2895, 495, false},
    {14, "Aufhängung:", 240, 840, 1215, 255, true},
    {16, "Kraft-Ebene", 240, 1080, 1695, 255, false},
    {15, "Wasserwiderstand je Volumen", 2040, 1080, 2535, 255, false},
    {18, "Dämpfung", 240, 1320, 1695, 255, false},
    {17, "Wasserdämpfung", 2040, 1320, 1695, 255, false},
    {20, "unteres Limit", 240, 1560, 1695, 255, false},
    {21, "Handbremswiderstand", 2040, 1560, 1695, 255, false},
    {8, "Neigung", 240, 1800, 1695, 255, false},
    {19, "Seitenrutschen", 2040, 1800, 1695, 255, false},
    {9, "Bremsen:", 240, 2160, 735, 255, true},
    {11, "Tempo-Verlust", 240, 2400, 1695, 255, false},
    {10, "Wellenstoß-Grenze", 2040, 2400, 1695, 255, false},
    {13, "Neigung", 240, 2640, 1695, 255, false},
    {12, "Wellenbremsung vorn", 2040, 2640, 2175, 255, false},
    {2, "Traktion:", 240, 3000, 735, 255, true},
    {4, "Multiplikator", 240, 3240, 1695, 255, false},
    {3, "Querneigungskraft", 2040, 3240, 1695, 255, false},
    {6, "Verlust", 240, 3480, 1695, 255, false},
    {5, "Ruderkraft", 2040, 3480, 1695, 255, false},
    {1, "Neigung", 240, 3720, 1695, 255, false},
    {7, "Lenkabfall je Tempo", 2040, 3720, 1695, 255, false},
};

// Fixed positions without a layout: resizing moves nothing and cuts off what does not fit.
class boattip : public QDialog {
public:
    boattip() : QDialog(nullptr, Qt::Window) {
        setObjectName("boattip");
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false);
        toolkit::setzoomedfont(this, windowfont());
        setWindowIcon(programicon());
        QString heading;
        for (const tiplabel& t : tiplabels) {
            QLabel* label = addlabel(this, "", t.caption, t.left, t.top, t.width, t.height);
            // A caption that stands under more than one heading is named by its heading too.
            const QString caption = QString::fromUtf8(t.caption);
            if (t.heading)
                heading = caption.chopped(1);
            else if (std::count_if(std::begin(tiplabels), std::end(tiplabels), [&](const tiplabel& o) {
                         return caption == QString::fromUtf8(o.caption);
                     }) > 1)
                label->setAccessibleName(QStringLiteral("%1 (%2)").arg(caption, heading));
            label->setObjectName(QStringLiteral("Label1(%1)").arg(t.index));
            // Tab reaches every line, for a screen reader to read; the window has no control.
            label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
            label->setFocusPolicy(Qt::StrongFocus);
            if (t.heading)
                toolkit::setzoomedfont(label, windowfont(true));
        }
        const QSize client(px(4425), px(4260));
        widentofit(findChild<QLabel*>(QStringLiteral("Label1(0)")), client.width() - px(240));
        placewindow(this, client, nullptr);
        load();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void load() {
        setWindowTitle(toolkit::applicationtitle());
        // The title stays the program's; a screen reader names the window by what it shows.
        setAccessibleName(QStringLiteral("Wasserfahrzeug-Info"));
    }
};

QPointer<QWidget> aboutwindow;
QPointer<QWidget> boattipwindow;

// Closes the info windows once the editor window is closed.
class closer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A close hides the window; a minimized window gets a spontaneous hide only.
        if (e->type() == QEvent::Hide && !e->spontaneous() && watched == parent())
            for (QWidget* w : {aboutwindow.data(), boattipwindow.data()})
                if (w)
                    w->close();
        return false;
    }
};

// Larger at a larger zoom, a window placed where it stood may reach past the screen's edge; its
// frame is known once it shows.
void keepinside(QWidget* window) {
    toolkit::fitscreen(window);
    QTimer::singleShot(0, window, [window] { toolkit::fitscreen(window); });
}

template <class window> QWidget* showonce(QPointer<QWidget>& slot) {
    if (!slot)
        slot = new window;
    slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
    slot->show();
    keepinside(slot);
    slot->raise();
    slot->activateWindow();
    return slot;
}

// Replaces an open window by a new one in its place, without taking the focus from the window
// whose zoom changed.
template <class window> void rebuild(QPointer<QWidget>& slot) {
    if (!slot || !slot->isVisible())
        return;
    const QPoint at = slot->pos();
    const Qt::WindowStates state = slot->windowState();
    delete slot.data();
    slot = new window;
    slot->move(at);
    slot->setWindowState(state);
    slot->show();
    keepinside(slot);
}

} // namespace

QWidget* showabout() {
    return showonce<about>(aboutwindow);
}

QWidget* showboattip() {
    return showonce<boattip>(boattipwindow);
}

void rebuildopen() {
    rebuild<about>(aboutwindow);
    rebuild<boattip>(boattipwindow);
}

QIcon programicon() {
    QIcon icon;
    for (const QString& file : iconfiles())
        icon.addFile(file);
    return icon;
}

void closewith(QWidget* window) {
    window->installEventFilter(new closer(window));
}

} // namespace infowindows
