#include "editor/preview/previewwindow.h"

#include "editor/document/fields.h"
#include "editor/document/kindfields.h"
#include "editor/words/messages.h"

#include "editor/document/document.h"
#include "handling/changes.h"
#include "handling/columns.h"
#include "handling/fileio.h"
#include "handling/kindlines.h"
#include "handling/load.h"
#include "handling/save.h"
#include "toolkit/toolkit.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

namespace editor {

namespace {

QString countline(int lines) {
    return counted(lines, "Zeile ändert", "Zeilen ändern") + QStringLiteral(" nur Zeilenende oder Abstände.");
}

// Writes a line of the file as plain text, its marked fields in the given format. Windows-1252
// gives one character per byte, so the byte offsets of the marks hold for the text too.
void writeline(QTextCursor& cursor, const QString& label, const std::string& bytes,
               const std::vector<handling::fieldspan>& marks, const QTextCharFormat& plain,
               const QTextCharFormat& marked) {
    cursor.insertBlock();
    cursor.insertText(label, plain);
    const QString text = toolkit::totext(bytes);
    qsizetype at = 0;
    for (const handling::fieldspan& mark : marks) {
        const auto begin = static_cast<qsizetype>(mark.first), size = static_cast<qsizetype>(mark.second);
        cursor.insertText(text.mid(at, begin - at), plain);
        cursor.insertText(text.mid(begin, size), marked);
        at = begin + size;
    }
    cursor.insertText(text.mid(at), plain);
}

// The column of the field that starts at byte at: the identifier is column 1, each field after
// it the next.
int columnat(const std::string& line, std::size_t at) {
    int column = 0;
    bool inside = false;
    for (std::size_t i = 0; i <= at && i < line.size(); ++i) {
        const bool blank = line[i] == ' ' || line[i] == '\t';
        if (!blank && !inside)
            ++column;
        inside = !blank;
    }
    return column;
}

// What the words call the field of column, of a vehicle line or of a kind's line (after its mark).
QString fieldcalled(int column, std::optional<handling::linekind> kind) {
    const int k = kind ? column - 2 : column - 1; // 0 the identifier
    QString name;
    if (k == 0)
        name = QStringLiteral("Name");
    else if (!kind)
        name = fieldname(column);
    else if (k >= 1 && k <= handling::valuecount(*kind))
        name = valuecaption(kindcolumn(*kind, k));
    return name.isEmpty() ? QStringLiteral("Feld %1").arg(column) : name;
}

// The changed fields in words, for those who cannot see the marks: "Geändert: Gewicht von
// 1650.0 auf 1700.0, ABS von 0 auf 1"; on a bike, boat or aircraft line (kind) by the values'
// captions, after the mark and the identifier.
QString changewords(const handling::linechange& change, std::optional<handling::linekind> kind) {
    QStringList words;
    const auto field = [](const std::string& line, const handling::fieldspan& mark) {
        return toolkit::totext(std::string_view(line).substr(mark.first, mark.second));
    };
    for (std::size_t i = 0; i < std::max(change.oldmarks.size(), change.nowmarks.size()); ++i) {
        const bool hasold = i < change.oldmarks.size() && change.before;
        const bool hasnow = i < change.nowmarks.size() && change.after;
        const int column = hasnow ? columnat(change.now, change.nowmarks[i].first)
                                  : columnat(change.old, change.oldmarks[i].first);
        const QString name = fieldcalled(column, kind);
        const QString was = hasold ? field(change.old, change.oldmarks[i]) : QStringLiteral("nichts");
        const QString is = hasnow ? field(change.now, change.nowmarks[i]) : QStringLiteral("nichts");
        words << QStringLiteral("%1 von %2 auf %3").arg(name, was, is);
    }
    return words.isEmpty() ? QString() : QStringLiteral("Geändert: ") + words.join(QStringLiteral(", "));
}

} // namespace

previewwindow::previewwindow(QWidget* editor, const document& doc, std::function<bool()> save)
    : QDialog(editor), doc(doc), save(std::move(save)) {
    setObjectName(QStringLiteral("previewwindow"));
    resize(760, 420);

    list = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("previewlist"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The desktop's fixed face at the satellites' size, so that the zoom reaches it as it does
    // the window around it.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9);
    toolkit::setzoomedfont(list, fixed);
    // A caret the keys move, so that a screen reader reads line by line.
    list->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    list->setAccessibleName(QStringLiteral("Änderungen"));

    auto* buttons = new QDialogButtonBox(this);
    savebutton = buttons->addButton(QStringLiteral("Speichern"), QDialogButtonBox::AcceptRole);
    savebutton->setObjectName(QStringLiteral("previewsave"));
    QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("previewclose"));
    // Enter only closes: the file is written by a deliberate click.
    savebutton->setAutoDefault(false);
    close->setDefault(true);
    connect(savebutton, &QPushButton::clicked, this, &previewwindow::saveclick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    toolkit::makesatellite(this, editor, list);
}

int previewwindow::progressdelayms = 500;

bool previewwindow::refresh() {
    const QString path = doc.path();
    setWindowTitle(toolkit::satellitetitle(QStringLiteral("Änderungen"), path));
    list->clear();
    savebutton->setEnabled(false);

    // A file where every line differs takes long: the comparison is the first half of the bar,
    // writing the list the second, and either may be cancelled.
    QProgressDialog progress(QStringLiteral("Änderungen werden ermittelt…"), QStringLiteral("Abbrechen"), 0,
                             1000, parentWidget());
    progress.setWindowTitle(toolkit::applicationtitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressdelayms);
    progress.setAutoReset(false);
    progress.setValue(0); // starts its clock
    const auto advance = [&progress](int half, int done, int total) {
        progress.setValue(half * 500 + (total > 0 ? int(qint64(done) * 500 / total) : 0));
        return !progress.wasCanceled();
    };

    const handling::handlingdata& data = doc.table();
    QStringList notes;
    handling::savechanges changes;
    if (!path.isEmpty()) {
        // The file as it is now, which may not be what was read.
        handling::bytebuffer ondisk;
        const handling::fileresult read = handling::readfilebytes(path, ondisk);
        if (!read.ok) {
            notes << readmessage(path, read);
            ondisk.clear();
        }
        handling::changelimits limits;
        limits.limit = listlimit;
        limits.progress = [&](int done, int total) { return advance(0, done, total); };
        changes = handling::changesonsave(data, ondisk.view(), limits);
        if (changes.cancelled)
            return false;
        const handling::refusal refused = handling::unsavable(data);
        if (refused.reason != handling::refusal::none)
            notes << refusalmessage(data, refused);
    }

    QTextCursor cursor(list->document());
    // One edit block: the document is laid out once at its end, not after every insertion.
    cursor.beginEditBlock();
    QTextCharFormat plain;
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setBackground(palette().brush(QPalette::Highlight));
    marked.setForeground(palette().brush(QPalette::HighlightedText));

    bool first = true;
    const auto paragraph = [&](const QString& text, const QTextCharFormat& format) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(text, format);
    };
    for (const QString& note : notes)
        paragraph(note, heading);
    if (changes.empty() && notes.isEmpty())
        paragraph(QStringLiteral("Keine Änderungen."), plain);
    const int listed = static_cast<int>(changes.lines.size());
    for (int k = 0; k < listed; ++k) {
        if (k % 500 == 499 && !advance(1, k, listed)) {
            cursor.endEditBlock();
            list->clear();
            return false;
        }
        const handling::linechange& change = changes.lines[static_cast<std::size_t>(k)];
        QString title = QStringLiteral("Zeile %1").arg(change.slot);
        // A line of a kind before and after names its kind and identifier: "Boot SPEEDER".
        std::optional<handling::linekind> kind;
        if (change.before && change.after &&
            handling::kindofline(change.old) == handling::kindofline(change.now))
            kind = handling::kindofline(change.now);
        if (change.row != 0)
            title += QStringLiteral(", ") + toolkit::totext(doc.cell(change.row, handling::col::identifier));
        else if (kind)
            title += QStringLiteral(", ") + kindname(*kind) + QLatin1Char(' ') +
                     toolkit::totext(handling::linetoken(change.now, 1));
        if (!first)
            cursor.insertBlock();
        paragraph(title, heading);
        if (change.before)
            writeline(cursor, QStringLiteral("alt: "), change.old, change.oldmarks, plain, marked);
        else
            writeline(cursor, QStringLiteral("alt: "), "(keine Zeile)", {}, plain, marked);
        if (change.after)
            writeline(cursor, QStringLiteral("neu: "), change.now, change.nowmarks, plain, marked);
        else
            writeline(cursor, QStringLiteral("neu: "), "(keine Zeile)", {}, plain, marked);
        if ((change.row != 0 || kind) && change.before && change.after) {
            const QString words = changewords(change, kind);
            if (!words.isEmpty())
                paragraph(words, plain);
        }
    }
    if (changes.more > 0) {
        if (!first)
            cursor.insertBlock();
        paragraph(QStringLiteral("… und ") + counted(changes.more, "weitere Zeile", "weitere Zeilen"), plain);
    }
    if (changes.layoutonly > 0) {
        if (!first)
            cursor.insertBlock();
        paragraph(countline(changes.layoutonly), plain);
    }
    cursor.endEditBlock();
    list->moveCursor(QTextCursor::Start);
    savebutton->setEnabled(!path.isEmpty() && !changes.empty());
    return true;
}

void previewwindow::saveclick() {
    // Save reports its own failures; what it did not write stays listed, unless the user cancels
    // listing it anew.
    if (save() || !refresh())
        accept();
}

} // namespace editor
