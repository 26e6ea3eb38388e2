#include "editor/gui.h"

#include "editor/layout.h"
#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QLabel>

namespace editor {

using layout::fieldtable;
using layout::kind;

void gui::update(int carnr) {
    if (carnr < 1 || carnr > data.carcount())
        return;
    // First, so that the flags text box's change handler already works on this row.
    currentcar = carnr;

    QString caption = toolkit::totext(data.cell(carnr, 1));
    const std::string_view vehicleclass = data.cell(carnr, handling::classcolumn);
    if (vehicleclass != "CAR")
        caption += QStringLiteral(" (") + toolkit::totext(vehicleclass) + QLatin1Char(')');
    titlelabel->setText(caption);

    // A code that its table does not know leaves its control as it is.
    for (const layout::fieldrow& row : fieldtable) {
        const int c = row.column;
        const std::string_view cell = data.cell(carnr, c);
        switch (row.control) {
        case kind::text:
            texts[c]->setbytes(cell);
            break;
        case kind::combo:
            if (!row.coded)
                combos[c]->setbytes(cell);
            else if (const auto text = handling::codetext(*row.choices, cell))
                combos[c]->settext(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
            break;
        case kind::check:
            if (const auto checked = handling::absstate(cell))
                abscheck->setChecked(*checked);
            break;
        }
    }
    flagsrefresh();
}

void gui::edited() {
    const int carnr = currentcar;
    // A display text that its table does not know leaves its cell as it is.
    for (const layout::fieldrow& row : fieldtable) {
        const int c = row.column;
        switch (row.control) {
        case kind::text:
            data.setcell(carnr, c, texts[c]->bytes());
            break;
        case kind::combo:
            if (!row.coded)
                data.setcell(carnr, c, combos[c]->bytes());
            else if (const auto code = handling::textcode(*row.choices, combos[c]->text().toStdString()))
                data.setcell(carnr, c, *code);
            break;
        case kind::check:
            data.setcell(carnr, c, handling::abscode(abscheck->isChecked()));
            break;
        }
    }
    flagsrefresh();
}

} // namespace editor
