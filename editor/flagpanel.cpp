#include "editor/gui.h"
#include "editor/messages.h"

#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QTimer>

namespace editor {

void gui::flagsrefresh() {
    // Every box that changes here raises its Click, which arms the timer unless the program is
    // only showing or taking over a vehicle: a refresh after the user's typing ends with the
    // canonical text in the box, a look at a vehicle changes nothing.
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->setChecked(false);
    const std::string_view text = data.cell(currentcar, handling::flagscolumn);
    const std::optional<handling::flagset> set = handling::hextoflags(text);
    if (!set) {
        toolkit::showerror(this, hexmessage());
        return;
    }
    const int digits = static_cast<int>(text.size());
    for (int j = 1; j <= digits; ++j)
        for (int k = 4 * j; k > 4 * j - 4; --k)
            if (*set & (handling::flagset(1) << (k - 1)))
                flags[k]->setChecked(true);
}

void gui::flagsave() {
    handling::flagset set = 0;
    for (int k = 1; k <= handling::flagcount; ++k)
        if (flags[k]->isChecked())
            set |= handling::flagset(1) << (k - 1);
    texts[handling::flagscolumn]->setbytes(handling::flagstohex(set));
}

void gui::textchange(int index) {
    if (index != handling::flagscolumn)
        return;
    // The box shows the cell's own text when a vehicle is shown: the cell stays byte for byte.
    if (texts[index]->text() != toolkit::totext(data.cell(currentcar, handling::flagscolumn)))
        data.setcell(currentcar, handling::flagscolumn, texts[index]->bytes());
    flagsrefresh();
}

void gui::armflagsavetimer() {
    // Starting an active QTimer would restart its interval; there is one pending run either way.
    if (!flagsavetimer->isActive())
        flagsavetimer->start();
}

void gui::flagclick(int) {
    if (refreshing == 0)
        armflagsavetimer();
}

void gui::flagkeypress(int index) {
    flaguserchange(index);
    armflagsavetimer();
}

void gui::flaguserchange(int index) {
    flagsedited = true;
    if (!flagstepopen) {
        flagstepopen = true;
        flagstepname = QString::fromUtf8(handling::flagtable[index - 1].caption).trimmed();
    }
}

void gui::flagsavetimertimer() {
    flagsave();
    flagsavetimer->stop();
    closeflagstep();
    // A tick after the user's typing changes the text too; the next step starts from there.
    stepbase[handling::flagscolumn] = controltext(handling::flagscolumn);
}

void gui::flushflags(bool always) {
    // A click whose tick is still pending: its text belongs to the vehicle shown now.
    if (!always && !flagsavetimer->isActive())
        return;
    ++refreshing;
    flagsave();
    --refreshing;
    flagsavetimer->stop();
    closeflagstep();
}

} // namespace editor
