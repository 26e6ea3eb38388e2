#include "editor/gui.h"

#include "editor/layout.h"
#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QLabel>

namespace editor {

using layout::fieldtable;
using layout::kind;

namespace {

// "1" and "0" are the two states of the box; any other text shows it partly checked and stays.
Qt::CheckState absshown(std::string_view cell) {
    if (cell == handling::abscode(true))
        return Qt::Checked;
    if (cell == handling::abscode(false))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

} // namespace

void gui::update(int carnr) {
    if (carnr < 1 || carnr > data.carcount())
        return;
    ++refreshing;
    // First, so that the flags text box's change handler already works on this row.
    currentcar = carnr;
    flagsedited = false;

    QString caption = toolkit::totext(data.cell(carnr, 1));
    const std::string_view vehicleclass = data.cell(carnr, handling::classcolumn);
    if (vehicleclass != "CAR")
        caption += QStringLiteral(" (") + toolkit::totext(vehicleclass) + QLatin1Char(')');
    titlelabel->setText(caption);

    // A code that its table does not know is shown as it stands, so that taking over keeps it.
    for (const layout::fieldrow& row : fieldtable) {
        const int c = row.column;
        const std::string_view cell = data.cell(carnr, c);
        switch (row.control) {
        case kind::text:
            texts[c]->setbytes(cell);
            shown[c] = texts[c]->text();
            break;
        case kind::combo:
            if (const auto text = row.coded ? handling::codetext(*row.choices, cell) : std::nullopt)
                combos[c]->settext(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
            else
                combos[c]->setbytes(cell);
            shown[c] = combos[c]->text();
            break;
        case kind::check:
            shownabs = absshown(cell);
            abscheck->setTristate(shownabs == Qt::PartiallyChecked);
            abscheck->setCheckState(shownabs);
            break;
        }
    }
    flagsrefresh();
    --refreshing;
    syncsteps();
}

void gui::edited() {
    ++refreshing;
    const int carnr = currentcar;
    // A control the user did not change leaves its cell as it is, whatever the cell holds; a
    // display text that its table does not know leaves it too.
    for (const layout::fieldrow& row : fieldtable) {
        const int c = row.column;
        switch (row.control) {
        case kind::text: {
            // The flags text box may have changed since it was shown, through the flag panel.
            const QString before =
                c == handling::flagscolumn ? toolkit::totext(data.cell(carnr, c)) : shown[c];
            if (texts[c]->text() != before)
                data.setcell(carnr, c, texts[c]->bytes());
            break;
        }
        case kind::combo:
            if (combos[c]->text() == shown[c])
                break;
            if (!row.coded)
                data.setcell(carnr, c, combos[c]->bytes());
            else if (const auto code = handling::textcode(*row.choices, combos[c]->text().toStdString()))
                data.setcell(carnr, c, *code);
            break;
        case kind::check:
            if (abscheck->checkState() != shownabs && abscheck->checkState() != Qt::PartiallyChecked)
                data.setcell(carnr, c, handling::abscode(abscheck->isChecked()));
            break;
        }
    }
    flagsrefresh();
    --refreshing;
}

} // namespace editor
