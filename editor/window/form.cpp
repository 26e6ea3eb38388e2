#include "editor/window/form.h"

#include "editor/document/document.h"
#include "editor/document/fields.h"
#include "editor/document/layout.h"
#include "handling/columns.h"
#include "handling/fieldcodes.h"
#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace editor {

using namespace layout;

namespace {

QString indexed(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

const fieldrow& fieldrowof(int column) {
    const fieldrow* row = findfield(column);
    return row ? *row : fieldtable[0]; // every caller passes a field's column
}

// "1" and "0" are the two states of the box; any other text shows it partly checked and stays.
// As the game reads it: "2" and "-1" are on.
Qt::CheckState absshown(std::string_view cell) {
    return handling::absread(cell) ? Qt::Checked : Qt::Unchecked;
}

} // namespace

form::form(document& doc, QWidget* client) : QObject(client), doc(doc) {
    buildframes(client);
    buildfields(client);
    connect(&doc, &document::cellchanged, this, &form::cellchanged);
    show(0);
}

const form::fieldkind& form::kindof(const fieldrow& row) {
    // In the order of layout::kind.
    static const fieldkind kinds[] = {
        {&form::maketext, &form::showtext},
        {&form::makecombo, &form::showcombo},
        {&form::makecheck, &form::showcheck},
    };
    static_assert(int(kind::text) == 0 && int(kind::combo) == 1 && int(kind::check) == 2);
    return kinds[int(row.control)];
}

void form::buildframes(QWidget* client) {
    for (const framerow& row : frametable) {
        auto* frame = new QGroupBox(QString::fromUtf8(row.caption), client);
        frame->setObjectName(QLatin1String(row.name));
        toolkit::place(frame, row.left, row.top, row.width, row.height);
        toolkit::captiononborder(frame);
        framelist.push_back(frame);
    }
    for (const labelrow& row : labeltable) {
        const framerow& frame = *findframe(row.frame);
        auto* label = new QLabel(QString::fromUtf8(row.caption), framelist[frameindex(row.frame)]);
        label->setObjectName(QLatin1String(row.name));
        toolkit::place(label, row.left, row.top, row.width, labelheight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (frame.labels == labelfont::arial9)
            toolkit::setzoomedfont(label, toolkit::arialfont(9, false));
    }
}

QWidget* form::maketext(const fieldrow& row, QWidget* parent) {
    const int c = row.column;
    auto* box = new toolkit::textbox(parent);
    box->setObjectName(indexed("Text", c));
    box->settypinglimit(typinglimit(c));
    connect(box, &QLineEdit::textEdited, this, [this, c] { textedited(c); });
    if (row.rightaligned)
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts[c] = box;
    return box;
}

QWidget* form::makecombo(const fieldrow& row, QWidget* parent) {
    auto* box = new toolkit::combobox(parent);
    box->setObjectName(indexed("combo", row.column));
    for (int i = 0; i < row.choices->count; ++i)
        box->additem(QString::fromUtf8(row.choices->pairs[i].text));
    box->setCurrentIndex(-1);
    box->settext(QString());
    connect(box->edit(), &QLineEdit::textEdited, this,
            [this, &row](const QString& text) { comboedited(row, text); });
    connect(box, &toolkit::combobox::chosen, this,
            [this, &row, box](int index) { comboedited(row, box->itemText(index)); });
    // A code box takes only what its table knows; anything else goes back to what the cell holds.
    if (row.coded)
        connect(box->edit(), &QLineEdit::editingFinished, this, [this, c = row.column] { showcell(c); });
    combos[row.column] = box;
    return box;
}

QWidget* form::makecheck(const fieldrow&, QWidget* parent) {
    abscheck = new QCheckBox(QString::fromUtf8(abscaption), parent);
    abscheck->setObjectName(indexed("Check", handling::col::abs));
    toolkit::contrastborder(abscheck);
    // The box stands to the right of its caption.
    abscheck->setLayoutDirection(Qt::RightToLeft);
    connect(abscheck, &QAbstractButton::clicked, this, &form::absclicked);
    return abscheck;
}

void form::buildfields(QWidget* client) {
    for (const fieldrow& row : fieldtable) {
        const framerow& frame = *findframe(row.frame);
        QWidget* parent = row.inframe ? static_cast<QWidget*>(framelist[frameindex(row.frame)]) : client;
        QWidget* const control = (this->*kindof(row).make)(row, parent);
        toolkit::place(control, row.left, row.top, row.width, row.height);
        control->setToolTip(hint(row.column));

        // The label stands in a labelled-by relation to its field for screen readers.
        if (const labelrow* label = findlabel(row.label))
            client->findChild<QLabel*>(QLatin1String(label->name))->setBuddy(control);
        toolkit::setgroup(control, framelist[frameindex(row.frame)]);
        // Unique in the window: "Neigung (Bremsen)", "X (Maße)", as the undo steps name them.
        control->setAccessibleName(fieldname(row.column));
        if (row.control == kind::combo)
            combos[row.column]->setlistname(fieldname(row.column));
        // The range hint is heard where there is one, else the caption of the field's frame.
        const QString said = hint(row.column);
        control->setAccessibleDescription(said.isEmpty() ? QString::fromUtf8(frame.caption) : said);
        if (row.control == kind::text)
            texts[row.column]->setrange(toolkit::boundsof(range(row.column)));
    }
}

QWidget* form::control(int column) const {
    if (column == handling::col::abs)
        return abscheck;
    return texts[column] ? static_cast<QWidget*>(texts[column]) : combos[column];
}

void form::show(int row) {
    shown = row >= 1 && row <= doc.carcount() ? row : 0;
    for (const fieldrow& field : fieldtable) {
        showcell(field.column);
        control(field.column)->setEnabled(shown != 0);
    }
}

void form::showcell(int column) {
    const fieldrow& row = fieldrowof(column);
    (this->*kindof(row).show)(row, doc.cell(shown, column));
}

void form::cellchanged(int row, int column) {
    if (row == shown && row != 0 && column >= 2 && column <= handling::fieldcount)
        showcell(column);
}

// Each control is set only when what it shows changes, so a switch repaints what differs.
void form::showtext(const fieldrow& row, std::string_view cell) {
    toolkit::textbox* box = texts[row.column];
    const QString text = toolkit::totext(cell);
    if (box->text() != text)
        box->settext(text);
}

void form::showcombo(const fieldrow& row, std::string_view cell) {
    toolkit::combobox* box = combos[row.column];
    // A code that its table does not know is shown as it stands.
    const QString text = celltext(row.column, cell);
    if (box->text() != text)
        box->settext(text);
}

void form::showcheck(const fieldrow&, std::string_view cell) {
    const Qt::CheckState state = shown == 0 ? Qt::Unchecked : absshown(cell);
    // setCheckState repaints the box and its frame even when the state stays.
    if (abscheck->checkState() == state)
        return;
    abscheck->setTristate(state == Qt::PartiallyChecked);
    abscheck->setCheckState(state);
}

void form::textedited(int column) {
    if (shown == 0)
        return;
    doc.setcell(shown, column, texts[column]->bytes(), true);
    if (column == handling::col::flags && !handling::hextoflags(doc.cell(shown, column)))
        emit invalidflags();
}

void form::comboedited(const fieldrow& row, const QString& text) {
    if (shown == 0)
        return;
    // A code box takes its words and its codes as the file writes them ("F" for Vorne); anything
    // else leaves the cell, and the box shows it again when the user leaves it.
    const bytesresult typed = bytesfor(row.column, text, doc.cell(shown, row.column));
    if (typed.refused != cellrefusal::none)
        return;
    doc.setcell(shown, row.column, typed.bytes, true);
    // A code typed that the cell already holds shows as its word at once.
    if (row.coded && typed.bytes == toolkit::tobytes(text) && typed.bytes == doc.cell(shown, row.column))
        showcell(row.column);
}

void form::absclicked() {
    if (shown == 0)
        return;
    doc.setcell(shown, handling::col::abs, handling::abscode(abscheck->isChecked()));
}

} // namespace editor
