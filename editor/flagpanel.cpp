#include "editor/gui.h"

#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QTimer>

namespace editor {

void gui::flagsrefresh() {
    // Every box that changes here raises its Click, which arms the timer; that is how a refresh
    // ends with the canonical text in the box.
    for (int k = 1; k <= handling::flagcount; ++k)
        flags[k]->setChecked(false);
    const std::string_view text = data.cell(currentcar, handling::flagscolumn);
    const std::optional<handling::flagset> set = handling::hextoflags(text);
    if (!set) {
        toolkit::showerror(this, handling::hexerror());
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
    data.setcell(currentcar, handling::flagscolumn, texts[index]->bytes());
    flagsrefresh();
}

void gui::armflagsavetimer() {
    // Starting an active QTimer would restart its interval; there is one pending run either way.
    if (!flagsavetimer->isActive())
        flagsavetimer->start();
}

void gui::flagclick(int) {
    armflagsavetimer();
}

void gui::flagkeypress(int) {
    armflagsavetimer();
}

void gui::flagsavetimertimer() {
    flagsave();
    flagsavetimer->stop();
}

} // namespace editor
