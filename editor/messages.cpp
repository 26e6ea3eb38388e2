/*
 * Puts failures and questions into German sentences and returns them as text; nothing here shows a
 * window or keeps state between calls. Read and write failures go through withcause, which adds
 * the sentence causetext finds for the result. A refused save and most refused pastes name the
 * field through fieldname, which looks up its caption and frame in the layout tables. The two
 * questions return their buttons along with the text, and acting on the answer is left to the
 * caller.
 */
#include "editor/messages.h"

#include "editor/layout.h"
#include "editor/vehicletable.h"
#include "toolkit/toolkit.h"

#include <algorithm>

namespace editor {

namespace {

// An empty return means there is no cause to add, and withcause relies on that to leave its
// message alone. The writing flag matters only for denied, where the wording differs between
// reading and writing.
QString causetext(const handling::fileresult& result, bool writing) {
    using handling::filecause;
    switch (result.cause) {
    case filecause::none:
        return QString();
    case filecause::denied:
        return writing ? QStringLiteral("Die Datei ist anscheinend schreibgeschützt.")
                       : QStringLiteral("Die Datei ist anscheinend lesegeschützt.");
    case filecause::diskfull:
        return QStringLiteral("Der Datenträger ist voll.");
    case filecause::isfolder:
        return QStringLiteral("Der Pfad ist ein Ordner.");
    case filecause::nofolder:
        return QStringLiteral("Der Ordner existiert nicht.");
    case filecause::nofile:
        return QStringLiteral("Die Datei existiert nicht.");
    case filecause::noname:
        return QStringLiteral("Es ist kein Dateiname angegeben.");
    case filecause::notregular:
        return QStringLiteral("Der Pfad ist keine gewöhnliche Datei.");
    case filecause::toolarge:
        return QStringLiteral("Die Datei ist zu groß.");
    case filecause::outofmemory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case filecause::system:
        // Leaves the switch for the shared tail below, which works from the result's errorstring.
        break;
    }
    // The system's own sentence, in the user's language.
    QString text = result.errorstring;
    // An empty text must stay empty, or withcause would append a lone full stop; a sentence that
    // already ends in one does not get a second.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// Takes the message by value and extends that copy. With diskfull, "Fehler beim schreiben von
// a.dat." becomes "Fehler beim schreiben von a.dat. Der Datenträger ist voll."
QString withcause(QString message, const handling::fileresult& result, bool writing) {
    const QString cause = causetext(result, writing);
    if (!cause.isEmpty())
        message += QLatin1Char(' ') + cause;
    return message;
}

// The caption beside a column's control and the frame it belongs to; a control without a
// label (the flags text box) is named by its frame alone.
QString fieldname(int column) {
    for (const layout::fieldrow& row : layout::fieldtable) {
        if (row.column != column)
            continue;
        // Each row must name a frame that findframe knows, and a label that is set must be known
        // to findlabel, because both results are dereferenced directly.
        const layout::framerow& frame = *layout::findframe(row.frame);
        // A check row takes abscaption whatever its label holds; a row of another kind without a
        // label gives null, which selects the form with the frame alone.
        const char* caption = row.control == layout::kind::check ? layout::abscaption
                              : row.label                        ? layout::findlabel(row.label)->caption
                                                                 : nullptr;
        if (!caption)
            return QStringLiteral("„%1“").arg(QString::fromUtf8(frame.caption));
        return QStringLiteral("„%1“ im Rahmen „%2“")
            .arg(QString::fromUtf8(caption), QString::fromUtf8(frame.caption));
    }
    // A column with no row in the field table is named by its bare number, so the sentence around
    // it still has something to point at.
    return QString::number(column);
}

} // namespace

// The path is joined with + and not put in through arg, so a percent sign in it stays plain text.
QString readmessage(const QString& path, const handling::fileresult& result) {
    return withcause(QStringLiteral("Fehler beim lesen von ") + path + QLatin1Char('.'), result, false);
}

QString writemessage(const QString& path, const handling::fileresult& result) {
    return withcause(QStringLiteral("Fehler beim schreiben von ") + path + QLatin1Char('.'), result, true);
}

// Needs a real refusal: every reason other than blank gets the wording for an empty field with a
// filled one behind it. The row must be one whose column 1 can be read from data, as that cell
// names the vehicle.
QString refusalmessage(const handling::handlingdata& data, const handling::refusal& refused) {
    const QString problem = refused.reason == handling::refusal::blank
                                ? QStringLiteral("enthält ein Leerzeichen")
                                : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
    return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                          "nichts gespeichert.")
        .arg(toolkit::totext(data.cell(refused.row, 1)), fieldname(refused.column), problem);
}

QString hexmessage() {
    return QStringLiteral("Hier darf nur Hexadezimal geschrieben werden");
}

QString pastemessage(const QString& identifier, int column, const QString& value, cellrefusal why) {
    const QString none = QStringLiteral(" Es wurde nichts eingefügt.");
    // Handled before the rest because this sentence names only the vehicle and needs neither a
    // field name nor a reason.
    if (why == cellrefusal::readonly)
        return QStringLiteral(
                   "„%1“ kann nicht eingefügt werden: Die Kennung von %2 wird in der Tabelle nicht "
                   "geändert.")
                   .arg(value, identifier) +
               none;
    QString reason;
    switch (why) {
    case cellrefusal::codepage: {
        // Finds the first character that incodepage turns down, so the message quotes just that
        // one and not the whole value. If there is none, the quotes stay empty instead of the end
        // iterator being read.
        const auto bad = std::find_if_not(value.cbegin(), value.cend(), toolkit::incodepage);
        reason = QStringLiteral("Das Zeichen „%1“ kommt im Zeichensatz der Datei (Windows-1252) nicht vor.")
                     .arg(bad != value.cend() ? QString(*bad) : QString());
        break;
    }
    case cellrefusal::toolong:
        reason =
            QStringLiteral("Es sind höchstens %1 Zeichen erlaubt.").arg(vehicletable::typinglimit(column));
        break;
    case cellrefusal::nochoice: {
        QStringList words;
        // A column without a field row, or a row without choices, adds no words.
        if (const layout::fieldrow* row = layout::findfield(column))
            for (int i = 0; row->choices && i < row->choices->count; ++i)
                words.append(QString::fromUtf8(row->choices->pairs[i].text));
        // The last word is split off so that it can follow "und": choices A, B and C give "Erlaubt
        // sind nur A, B und C." The check for an empty list is needed because takeLast must not be
        // called on one.
        const QString last = words.isEmpty() ? QString() : words.takeLast();
        reason = QStringLiteral("Erlaubt sind nur %1 und %2.").arg(words.join(QStringLiteral(", ")), last);
        break;
    }
    case cellrefusal::notabs:
        reason = QStringLiteral("Erlaubt sind nur 0 und 1.");
        break;
    case cellrefusal::none:
    // The identifier case has already returned above; it is listed here beside none, which leaves
    // the reason empty.
    case cellrefusal::readonly:
        break;
    }
    // Passing the four texts in one arg call fills the places in a single pass, so a pasted value
    // such as "%2" is shown as typed and not replaced by the field name.
    return QStringLiteral("„%1“ kann nicht in das Feld %2 von %3 eingefügt werden: %4")
               .arg(value, fieldname(column), identifier, reason) +
           none;
}

QString pasteoutsidemessage(int rows, int columns) {
    // Picks the singular for exactly 1: a block of 1 row and 3 columns reads "aus 1 Zeile und 3
    // Spalten".
    const auto counted = [](int n, const QString& one, const QString& many) {
        return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
    };
    return QStringLiteral("Der eingefügte Block aus %1 und %2 reicht über den Rand der Tabelle hinaus. Es "
                          "wurde nichts eingefügt.")
        .arg(counted(rows, QStringLiteral("Zeile"), QStringLiteral("Zeilen")),
             counted(columns, QStringLiteral("Spalte"), QStringLiteral("Spalten")));
}

question overwritequestion(const QString& filename) {
    return {QStringLiteral("Die Datei %1 wurde außerhalb von Quorvel geändert. Trotzdem überschreiben?")
                .arg(filename),
            {QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen")}};
}

// Callers get the answer as a position in this list, so moving or inserting a button changes what
// their checks mean.
question savequestion(const QString& filename) {
    return {QStringLiteral("Sollen die Änderungen an %1 gespeichert werden?").arg(filename),
            {QStringLiteral("Speichern"), QStringLiteral("Verwerfen"), QStringLiteral("Abbrechen")}};
}

// Unknown options win over the other error: with "-x" and "-y" the first line is "Unbekannte
// Option: -x, -y". The text brings its own closing line break.
QString commandlinemessage(const QStringList& unknown) {
    const QString what = !unknown.isEmpty()
                             ? QStringLiteral("Unbekannte Option: ") + unknown.join(QStringLiteral(", "))
                             : QStringLiteral("Es kann nur eine Datei geöffnet werden.");
    return what + QStringLiteral("\nAufruf: quorvel [Datei]; quorvel --help zeigt die Optionen.\n");
}

} // namespace editor
