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

const gui::fieldkind& gui::kindof(const layout::fieldrow& row) {
    // In the order of layout::kind.
    static const fieldkind kinds[] = {
        {&gui::maketext, &gui::cleartext, &gui::showtext, &gui::takeovertext, &gui::textwidget,
         &gui::textvalue, &gui::settextvalue},
        {&gui::makecombo, &gui::clearcombo, &gui::showcombo, &gui::takeovercombo, &gui::combowidget,
         &gui::combovalue, &gui::setcombovalue},
        {&gui::makecheck, &gui::clearcheck, &gui::showcheck, &gui::takeovercheck, &gui::checkwidget,
         &gui::checkvalue, &gui::setcheckvalue},
    };
    static_assert(int(kind::text) == 0 && int(kind::combo) == 1 && int(kind::check) == 2);
    return kinds[int(row.control)];
}

void gui::cleartext(int column) {
    texts[column]->settext(QString());
}

void gui::clearcombo(int column) {
    combos[column]->settext(QString());
}

void gui::clearcheck(int) {
    abscheck->setTristate(false);
    abscheck->setChecked(false);
}

void gui::showtext(const layout::fieldrow& row, std::string_view cell) {
    texts[row.column]->setbytes(cell);
    shown[row.column] = texts[row.column]->text();
}

void gui::showcombo(const layout::fieldrow& row, std::string_view cell) {
    toolkit::combobox* box = combos[row.column];
    if (const auto text = row.coded ? handling::codetext(*row.choices, cell) : std::nullopt)
        box->settext(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
    else
        box->setbytes(cell);
    shown[row.column] = box->text();
}

void gui::showcheck(const layout::fieldrow&, std::string_view cell) {
    shownabs = absshown(cell);
    abscheck->setTristate(shownabs == Qt::PartiallyChecked);
    abscheck->setCheckState(shownabs);
}

void gui::takeovertext(const layout::fieldrow& row, int carnr) {
    const int c = row.column;
    // The flags text box may have changed since it was shown, through the flag panel.
    const QString before = c == handling::flagscolumn ? toolkit::totext(data.cell(carnr, c)) : shown[c];
    if (texts[c]->text() != before)
        data.setcell(carnr, c, texts[c]->bytes());
}

void gui::takeovercombo(const layout::fieldrow& row, int carnr) {
    const int c = row.column;
    if (combos[c]->text() == shown[c])
        return;
    if (!row.coded)
        data.setcell(carnr, c, combos[c]->bytes());
    else if (const auto code = handling::textcode(*row.choices, combos[c]->text().toStdString()))
        data.setcell(carnr, c, *code);
}

void gui::takeovercheck(const layout::fieldrow& row, int carnr) {
    if (abscheck->checkState() != shownabs && abscheck->checkState() != Qt::PartiallyChecked)
        data.setcell(carnr, row.column, handling::abscode(abscheck->isChecked()));
}

QWidget* gui::textwidget(int column) const {
    return texts[column];
}

QWidget* gui::combowidget(int column) const {
    return combos[column];
}

QWidget* gui::checkwidget(int) const {
    return abscheck;
}

QString gui::textvalue(int column) const {
    return texts[column]->text();
}

QString gui::combovalue(int column) const {
    return combos[column]->text();
}

QString gui::checkvalue(int) const {
    switch (abscheck->checkState()) {
    case Qt::Checked:
        return QStringLiteral("1");
    case Qt::PartiallyChecked:
        return QStringLiteral("2");
    default:
        return QStringLiteral("0");
    }
}

void gui::settextvalue(int column, const QString& value) {
    texts[column]->settext(value);
}

void gui::setcombovalue(int column, const QString& value) {
    combos[column]->settext(value);
}

void gui::setcheckvalue(int, const QString& value) {
    const Qt::CheckState state = value == QLatin1String("1")   ? Qt::Checked
                                 : value == QLatin1String("2") ? Qt::PartiallyChecked
                                                               : Qt::Unchecked;
    abscheck->setTristate(state == Qt::PartiallyChecked);
    abscheck->setCheckState(state);
}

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
    for (const layout::fieldrow& row : fieldtable)
        (this->*kindof(row).show)(row, data.cell(carnr, row.column));
    flagsrefresh();
    --refreshing;
    syncsteps();
}

void gui::edited() {
    ++refreshing;
    const int carnr = currentcar;
    // A control the user did not change leaves its cell as it is, whatever the cell holds; a
    // display text that its table does not know leaves it too.
    for (const layout::fieldrow& row : fieldtable)
        (this->*kindof(row).takeover)(row, carnr);
    flagsrefresh();
    --refreshing;
}

} // namespace editor
