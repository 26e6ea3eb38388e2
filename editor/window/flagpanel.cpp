#include "editor/window/flagpanel.h"

#include "editor/document/document.h"
#include "editor/document/layout.h"
#include "handling/columns.h"
#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QKeyEvent>

#include <algorithm>

namespace editor {

namespace {

// What a flag without a tooltip does, for screen readers; the others are described by their
// tooltip.
struct flagwords {
    int index;
    const char* words;
};
constexpr flagwords descriptions[] = {
    {1, "mehr Kraft im ersten Gang"},
    {2, "mehr Kraft im zweiten Gang"},
    {3, "Motorhaube öffnet sich nach vorn"},
    {4, "Kofferraumklappe hängt oben und schwingt nach oben auf"},
    {10, "Heckklappe klappt nach unten auf"},
    {11, "Kofferraumklappe schwingt nicht auf"},
    {12, "stabilisiert das Nicken beim Bremsen und Beschleunigen"},
    {13, "neutrales Fahrverhalten, weder über- noch untersteuernd"},
    {15, "ist ein großes Fahrzeug"},
    {16, "hat Halogenscheinwerfer"},
    {22, "Hinterräder greifen zuerst"},
    {23, "Handbremse lässt die Hinterreifen rutschen"},
    {24, "man sitzt im Boot, statt zu stehen"},
    {27, "fährt gut auf Sand"},
    {28, "ohne Beschreibung, ohne bekannte Wirkung"},
};

QString description(int k) {
    const handling::flaginfo& info = handling::flagtable[k - 1];
    if (*info.tooltip)
        return QString::fromUtf8(info.tooltip);
    for (const flagwords& row : descriptions)
        if (row.index == k)
            return QString::fromUtf8(row.words);
    return QString();
}

// The box beside k in the grid of 7 rows and 4 columns, one step in the arrow's direction; k
// itself at the grid's edge.
int neighbour(int k, int key) {
    const int row = (k - 1) % 7, column = (k - 1) / 7;
    switch (key) {
    case Qt::Key_Up:
        return row > 0 ? k - 1 : k;
    case Qt::Key_Down:
        return row < 6 ? k + 1 : k;
    case Qt::Key_Left:
        return column > 0 ? k - 7 : k;
    case Qt::Key_Right:
        return column < 3 ? k + 7 : k;
    default:
        return 0;
    }
}

} // namespace

flagpanel::flagpanel(document& doc, QWidget* client) : QObject(client), doc(doc) {
    for (const layout::flagrow& row : layout::flaglayout) {
        const handling::flaginfo& info = handling::flagtable[row.index - 1];
        auto* box = new toolkit::checkbox(QString::fromUtf8(info.caption), client);
        box->setObjectName(QStringLiteral("flag(%1)").arg(row.index));
        toolkit::place(box, row.left, row.top, row.width, layout::flagheight);
        const int k = row.index;
        // Every flag says what it does, to the mouse as to a reader.
        box->setToolTip(description(k));
        box->setAccessibleName(QString::fromUtf8(info.caption));
        box->setAccessibleDescription(description(k));
        box->installEventFilter(this);
        connect(box, &QAbstractButton::clicked, this, [this, k] { flagsave(k); });
        // A key that does not toggle the box still gives the flags text the boxes' form; Space
        // toggles, and its click is the edit.
        connect(box, &toolkit::checkbox::keypressed, this, [this, k](const QString& text) {
            if (text != QStringLiteral(" "))
                flagsave(k);
        });
        flags[k] = box;
    }
    connect(&doc, &document::cellchanged, this, &flagpanel::cellchanged);
    show(0, false);
}

bool flagpanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    const auto at = std::find(flags.begin() + 1, flags.end(), watched);
    const int k = static_cast<int>(at - flags.begin());
    const int next =
        at == flags.end() || (key->modifiers() & ~Qt::KeypadModifier) ? 0 : neighbour(k, key->key());
    if (next == 0)
        return false;
    // The arrows stay in the grid; a button's own would walk the focus chain like Tab.
    if (flags[next]->isEnabled())
        flags[next]->setFocus(Qt::OtherFocusReason);
    return true;
}

void flagpanel::show(int row, bool warn) {
    shown = row >= 1 && row <= doc.carcount() ? row : 0;
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->setEnabled(shown != 0);
    if (!flagsrefresh() && warn)
        emit invalidtext();
}

bool flagpanel::flagsrefresh() {
    // The boxes show what the game reads; the text stays as it is, in the program's form or not.
    const std::string_view text = shown == 0 ? std::string_view() : doc.cell(shown, handling::col::flags);
    const std::optional<handling::flagset> set = handling::readflags(text);
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->showchecked(set && (*set & (handling::flagset(1) << (k - 1))));
    return handling::hextoflags(text).has_value();
}

void flagpanel::flagsave(int clicked) {
    if (shown == 0)
        return;
    handling::flagset set = 0;
    for (int k = 1; k <= handling::flagcount; ++k)
        if (flags[k]->isChecked())
            set |= handling::flagset(1) << (k - 1);
    doc.setcell(shown, handling::col::flags, handling::flagstohex(set), false,
                QString::fromUtf8(handling::flagtable[clicked - 1].caption).trimmed());
}

void flagpanel::cellchanged(int row, int column) {
    if (row == shown && column == handling::col::flags)
        flagsrefresh();
}

} // namespace editor
