#include "toolkit/toolkit.h"

#include "handling/codepage.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace toolkit {

QString applicationtitle() {
    return QStringLiteral("Quorvel");
}

void substitutefonts() {
    // Liberation Sans is metric-compatible with Arial, and near enough to MS Sans Serif at the
    // window's small size.
    // Looked up once, in the list of installed families: hasFamily asks fontconfig for each
    // family's aliases, some milliseconds a call, a fifth of the window's start-up.
    static const bool looked = [] {
        const QStringList installed = QFontDatabase::families();
        static const char* const missing[] = {"MS Sans Serif", "Arial"};
        for (const char* family : missing)
            if (!installed.contains(QLatin1String(family), Qt::CaseInsensitive))
                QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)looked;
}

QFont windowfont() {
    static const bool substituted = (substitutefonts(), true);
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

QFont arialfont(qreal points, bool bold) {
    static const bool substituted = (substitutefonts(), true);
    (void)substituted;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

int zoom = 100;
const char* const twipsproperty = "quorveltwips";
const char* const fixedproperty = "quorvelfixed";
const char* const fontproperty = "quorvelfont";

QRect scaled(const QRect& twips) {
    return pixels(twips.x(), twips.y(), twips.width(), twips.height());
}

QFont zoomed(QFont font) {
    font.setPointSizeF(font.pointSizeF() * zoom / 100.0);
    return font;
}

// The font as a style sheet of the widget's own: the application's style sheet wins over a
// widget's font, and only the widget's own sheet wins over it.
QString fontsheet(const QFont& font) {
    return QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3; text-decoration: %4;")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(font.underline() ? QStringLiteral("underline") : QStringLiteral("none"));
}

void setfont(QWidget* w, const QFont& font) {
    w->setFont(font);
    if (stylesheetpoints() > 0)
        w->setStyleSheet(fontsheet(font));
}

} // namespace

double stylesheetpoints() {
    static QString read;
    static double points = 0;
    const QString sheet = qApp ? qApp->styleSheet() : QString();
    if (sheet != read) {
        read = sheet;
        points = 0;
        // The -stylesheet option gives a file's name, which Qt reads itself.
        QString text = sheet;
        if (text.startsWith(QLatin1String("file:///"))) {
            QFile file(text.mid(8));
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }
        static const QRegularExpression rule(
            QStringLiteral(R"(font(?:-size)?\s*:[^;}]*?(\d+(?:\.\d+)?)\s*(pt|px))"),
            QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch m = rule.match(text); m.hasMatch())
            points =
                m.captured(1).toDouble() *
                (m.captured(2).compare(QLatin1String("px"), Qt::CaseInsensitive) == 0 ? 72.0 / 96.0 : 1.0);
    }
    return points;
}

int zoompercent() {
    return zoom;
}

void place(QWidget* w, int left, int top, int width, int height) {
    w->setProperty(twipsproperty, QRect(left, top, width, height));
    w->setGeometry(pixels(left, top, width, height));
}

void placefixed(QWidget* w, int width, int height) {
    w->setProperty(fixedproperty, QSize(width, height));
    w->setFixedSize(px(width), px(height));
}

void setzoomedfont(QWidget* w, const QFont& font) {
    w->setProperty(fontproperty, font);
    setfont(w, zoomed(font));
}

void setzoompercent(int percent) {
    if (percent == zoom)
        return;
    zoom = percent;
    // Fonts first: a label's size hint and a window's layout follow them.
    for (QWidget* w : QApplication::allWidgets())
        if (const QVariant font = w->property(fontproperty); font.isValid())
            setfont(w, zoomed(font.value<QFont>()));
    for (QWidget* w : QApplication::allWidgets()) {
        if (const QVariant twips = w->property(twipsproperty); twips.isValid())
            w->setGeometry(scaled(twips.toRect()));
        if (const QVariant fixed = w->property(fixedproperty); fixed.isValid())
            w->setFixedSize(px(fixed.toSize().width()), px(fixed.toSize().height()));
    }
}

QString totext(std::string_view bytes) {
    return handling::decodebytes(bytes);
}

std::string tobytes(const QString& text) {
    return handling::encodetext(text);
}

void placebeside(QWidget* window, QWidget* owner, int gap) {
    QRect beside = owner->frameGeometry();
    QRect at(QPoint(beside.right() + 1 + gap, beside.top()), window->frameGeometry().size());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        const int right = room.right() - beside.right() - gap, left = beside.left() - gap - room.left();
        if (at.width() > right && at.width() > left && room.width() >= beside.width() + gap + at.width()) {
            // Room for both, though on neither side: the editor moves over as far as needed.
            owner->move(owner->pos() - QPoint(at.width() - right, 0));
            beside = owner->frameGeometry();
            at.moveLeft(beside.right() + 1 + gap);
        } else if (at.width() > right && left >= at.width()) {
            at.moveLeft(beside.left() - gap - at.width());
        }
        at.moveRight(std::min(at.right(), room.right()));
        at.moveLeft(std::max(at.left(), room.left()));
        at.moveTop(std::clamp(at.top(), room.top(), std::max(room.top(), room.bottom() - at.height())));
    }
    window->move(at.topLeft());
}

void fitscreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame's own margins: the window manager's title bar and borders.
    const QSize margins = window->frameGeometry().size() - window->size();
    const QSize most = room.size() - margins;
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize()));
    QRect frame = window->frameGeometry();
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    window->move(frame.topLeft());
}

void present(QWidget* window, QWidget* owner) {
    static const char* const placed = "quorvelplaced";
    if (!window->property(placed).toBool()) {
        window->setProperty(placed, true);
        fitscreen(window);
        placebeside(window, owner, 8);
        // Its frame is known once it shows, and may reach past the screen's edge by its width.
        QTimer::singleShot(0, window, [window] { fitscreen(window); });
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QString satellitetitle(const QString& what, const QString& path) {
    const QString dash = QStringLiteral(" – ");
    if (path.isEmpty())
        return what + dash + applicationtitle();
    // "[*]" marks where Qt shows the modified mark; one that a name holds is doubled to stay text.
    QString name = QFileInfo(path).fileName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return what + dash + name + QStringLiteral("[*]") + dash + applicationtitle();
}

namespace {

// The keys and the focus of a window beside the editor. Escape is taken when it comes up to the
// window, after the controls had it: a shortcut would take it before an open list or a cell's
// editor, and close the window with them.
class satellitekeys : public QObject {
public:
    satellitekeys(QWidget* window, QWidget* owner, QWidget* list)
        : QObject(window), window(window), owner(owner), list(list) {
        // The zoom's font: 9 points at 100 %, the size desktops and Qt take for their own.
        QFont font = window->font();
        font.setPointSizeF(9);
        setzoomedfont(window, font);
        readablelists();
        window->installEventFilter(this);
        auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
        close->setContext(Qt::WindowShortcut);
        connect(close, &QShortcut::activated, window, &QWidget::close);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != window)
            return false;
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                window->close();
                return true;
            }
        } else if (e->type() == QEvent::ApplicationPaletteChange) {
            QTimer::singleShot(0, window, [this] { readablelists(); });
        } else if (e->type() == QEvent::FontChange) {
            // A zoom's new font: rows as high as their text, and the window inside the screen.
            for (auto* rows : window->findChildren<QTableView*>())
                rows->verticalHeader()->setDefaultSectionSize(rows->fontMetrics().height() + 6);
            QTimer::singleShot(0, window, [window = window] {
                if (window->isVisible())
                    fitscreen(window);
            });
        } else if (e->type() == QEvent::Resize && window->isVisible() && window->screen() &&
                   !window->screen()->availableGeometry().contains(window->frameGeometry())) {
            // Its layout grew with the font after the step: inside the screen again.
            QTimer::singleShot(0, window, [window = window] { fitscreen(window); });
        } else if (e->type() == QEvent::Show) {
            // A choice box's new style makes its list anew, which then needs the readable cells.
            if (contrastbuttons())
                readablelists();
            if (list)
                list->setFocus(Qt::OtherFocusReason);
        } else if (e->type() == QEvent::Hide && !e->spontaneous()) {
            // After the hide, once the editor is known to stay: it closes its satellites too.
            QTimer::singleShot(0, owner, [owner = owner] {
                if (owner && owner->isVisible()) {
                    owner->raise();
                    owner->activateWindow();
                }
            });
        }
        return false;
    }

private:
    // Its buttons' and choice boxes' borders at 3:1, as the editor's: at each show, for those
    // made since. A cell's choice box, made while the window shows, stays in its list's frame.
    bool contrastbuttons() {
        bool changed = false;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const auto* box = qobject_cast<QComboBox*>(w);
            if ((qobject_cast<QPushButton*>(w) || (box && !box->isEditable())) &&
                w->style() == qApp->style()) {
                contrastborder(w);
                changed = true;
            }
        }
        return changed;
    }

    // Selected cells read at 4.5:1 in the window's palette, whatever it is.
    void readablelists() {
        for (auto* view : window->findChildren<QAbstractItemView*>())
            view->setPalette(readableselection(window->palette()));
    }

    QWidget* window;
    QPointer<QWidget> owner;
    QPointer<QWidget> list;
};

} // namespace

void makesatellite(QWidget* window, QWidget* owner, QWidget* list) {
    new satellitekeys(window, owner, list);
}

void settleeditor(QAbstractItemView& view, bool commit) {
    // An editor stands at the current cell: moving the current cell would end it.
    const QModelIndex at = view.currentIndex();
    QWidget* open = at.isValid() ? view.indexWidget(at) : nullptr;
    QAbstractItemDelegate* delegate = view.itemDelegateForIndex(at);
    if (!open || !delegate)
        return;
    if (commit)
        emit delegate->commitData(open);
    emit delegate->closeEditor(open, commit ? QAbstractItemDelegate::NoHint
                                            : QAbstractItemDelegate::RevertModelCache);
}

} // namespace toolkit
