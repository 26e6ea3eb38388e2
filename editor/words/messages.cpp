/*
 * Puts results, refusals and counts into German text for the editor. A file result's cause becomes
 * a sentence in causetext, and withcause sets it behind the sentence saying what failed; the read,
 * write and recovery copy messages share that path. Refused saves and pastes pick their wording by
 * reason and name the place by vehicle and field. Questions pair a text with buttons whose
 * positions are the answers, so reordering buttons changes what callers act on. No function here
 * keeps state, so they can be called in any order.
 */
#include "editor/words/messages.h"

#include "editor/document/fields.h"
#include "handling/codepage.h"
#include "handling/columns.h"
#include "handling/gamevalues.h"
#include "toolkit/toolkit.h"

#include <QLocale>

#include <algorithm>
#include <initializer_list>

namespace editor {

namespace {

// Drops one final full stop, so that a system sentence can stand in brackets inside another
// sentence. Text without a stop comes back unchanged.
QString withoutstop(QString text) {
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Why a file was written in place, ending a sentence.
QString inplacewhy(handling::inplacereason reason) {
    using handling::inplacereason;
    // Each clause follows "weil" in the caller's sentence, so it keeps its verb at the end and
    // brings no full stop; a new reason needs the same form. Both callers test for none first, so
    // the empty string is not put into a sentence.
    switch (reason) {
    case inplacereason::none:
        break;
    case inplacereason::hardlinks:
        return QStringLiteral("die Datei weitere harte Verknüpfungen hat");
    case inplacereason::folder:
        return QStringLiteral("der Ordner keine neuen Dateien zulässt");
    case inplacereason::owner:
        return QStringLiteral("ihr Besitzer oder ihre Gruppe einer neuen Datei nicht gegeben werden kann");
    case inplacereason::attribute:
        return QStringLiteral("ihre erweiterten Attribute oder ACLs einer neuen Datei nicht gegeben werden "
                              "können");
    }
    return QString();
}

// German grouping: 1460 becomes "1.460". Values that must appear ungrouped, such as line numbers,
// go straight to arg instead.
QString number(std::size_t n) {
    return QLocale(QLocale::German).toString(qulonglong(n));
}

// The cause as full sentences ending in a stop, or empty when there is nothing to tell. writing
// changes the wording of denied alone: write-protected when true, read-protected when false.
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
    case filecause::inuse:
        return QStringLiteral("Ein anderes Programm hält die Datei geöffnet.");
    case filecause::noname:
        return QStringLiteral("Es ist kein Dateiname angegeben.");
    case filecause::notregular:
        return QStringLiteral("Der Pfad ist keine gewöhnliche Datei.");
    case filecause::toolarge:
        return QStringLiteral("Die Datei ist zu groß.");
    case filecause::outofmemory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case filecause::utf16:
        return QStringLiteral("Die Datei ist UTF-16-kodiert; Quorvel liest Windows-1252.");
    case filecause::utf32:
        return QStringLiteral("Die Datei ist UTF-32-kodiert; Quorvel liest Windows-1252.");
    case filecause::norecovery:
        // The system's text goes into brackets in mid-sentence, hence without its own stop.
        return QStringLiteral("Die Sicherungskopie, die vor dem Überschreiben an Ort und Stelle nötig ist, "
                              "konnte nicht angelegt werden (%1). Die Datei ist unverändert.")
            .arg(withoutstop(result.errorstring));
    // Leaves the switch for the text below, since this cause has no fixed wording here.
    case filecause::system:
        break;
    }
    // The system's own sentence, in the user's language.
    QString text = result.errorstring;
    // An empty error text stays empty; with a stop added it would no longer count as "no cause" in
    // withcause.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// message must already be a complete sentence, as the cause follows it after a blank. With no
// cause it is returned as it came.
QString withcause(QString message, const handling::fileresult& result, bool writing) {
    const QString cause = causetext(result, writing);
    if (!cause.isEmpty())
        message += QLatin1Char(' ') + cause;
    return message;
}

} // namespace

// n must not be negative: the conversion to std::size_t would turn -1 into a huge number. Zero
// takes the plural, "0 Werte". The words are read as UTF-8, so umlauts in them survive.
QString counted(qsizetype n, const char* one, const char* many) {
    return number(std::size_t(n)) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// The path is joined with + rather than put in by arg, so a percent sign in a file name is kept as
// it is.
QString readmessage(const QString& path, const handling::fileresult& result) {
    return withcause(QStringLiteral("Fehler beim Lesen von ") + path + QLatin1Char('.'), result, false);
}

// Starts with the outcome, then adds a sentence for each further fact the result holds. The order
// matters: "Sie" in the sentence on damage refers back to the file named before it, and the
// temporary file comes last because it is a different file.
QString writemessage(const QString& path, const handling::fileresult& result) {
    QString message;
    // The new bytes are in place here, so the text must not claim that writing failed; the cause
    // only explains the missing confirmation.
    if (result.after == handling::fileafter::unconfirmed) {
        QString cause = causetext(result, true);
        // Both texts go in by one arg call. With chained calls, a "%2" inside the path would be
        // taken for a placeholder and replaced by the cause.
        message = QStringLiteral("%1 wurde geschrieben, aber nicht bestätigt: %2").arg(path, cause);
        if (!cause.endsWith(QLatin1Char('.')))
            message += QLatin1Char('.');
    } else {
        message =
            withcause(QStringLiteral("Fehler beim Schreiben von ") + path + QLatin1Char('.'), result, true);
    }
    // arg works on the new sentence before it is appended, so the path already in message is not
    // searched for placeholders.
    if (result.inplace != handling::inplacereason::none)
        message += QStringLiteral(" Die Datei wurde an Ort und Stelle überschrieben, weil %1.")
                       .arg(inplacewhy(result.inplace));
    if (result.after == handling::fileafter::damaged)
        message += QStringLiteral(" Sie ist jetzt unvollständig; ihr neuer Inhalt ist vollständig in %1 "
                                  "gesichert.")
                       .arg(result.recoverycopy);
    if (!result.leftover.isEmpty())
        message +=
            QStringLiteral(" Die temporäre Datei %1 konnte nicht entfernt werden.").arg(result.leftover);
    return message;
}

// An empty result means there is nothing to report. A failed write in place is left to
// writemessage, which gives the same reason in its own sentence.
QString inplacemessage(const QString& path, const handling::fileresult& result) {
    if (!result.ok || result.inplace == handling::inplacereason::none)
        return QString();
    QString message = QStringLiteral("%1 wurde an Ort und Stelle überschrieben statt ersetzt, weil %2.")
                          .arg(path, inplacewhy(result.inplace));
    if (!result.leftover.isEmpty())
        message +=
            QStringLiteral(" Die temporäre Datei %1 konnte nicht entfernt werden.").arg(result.leftover);
    return message;
}

// Refusals fall into two groups: the switch answers those about sizes and encoding and returns;
// what is left concerns a single field and is worded below by row and column.
QString refusalmessage(const handling::handlingdata& data, const handling::refusal& refused) {
    using handling::refusal;
    const QString nothing = QStringLiteral(" Es wurde nichts gespeichert.");
    const QString file = QStringLiteral("Die Datei kann nicht gespeichert werden: ");
    switch (refused.reason) {
    case refusal::filesize:
        return file +
               QStringLiteral("Sie wäre %1 Bytes groß; Quorvel öffnet Dateien bis %2 Bytes.")
                   .arg(number(refused.size), number(handling::maxfilesize)) +
               nothing;
    case refusal::lines:
        return file +
               QStringLiteral("Sie hätte %1 Zeilen; Quorvel öffnet Dateien bis %2 Zeilen.")
                   .arg(number(refused.size), number(handling::maxlines)) +
               nothing;
    case refusal::vehicles:
        return file +
               QStringLiteral("Sie hätte %1 Fahrzeugzeilen; Quorvel öffnet Dateien bis %2 Fahrzeugzeilen.")
                   .arg(number(refused.size), number(handling::maxvehiclelines)) +
               nothing;
    case refusal::encoding:
        // For this reason size is not a length but the number behind "UTF-": 16 gives
        // "UTF-16-Text".
        return file + QStringLiteral("Quorvel hielte sie beim Öffnen für UTF-%1-Text.").arg(refused.size) +
               nothing;
    // Concerns one line, so the message names the vehicle instead of starting with the file's
    // sentence.
    case refusal::linesize:
        return QStringLiteral(
                   "Das Fahrzeug %1 kann nicht gespeichert werden: Seine Zeile wäre %2 Bytes lang; "
                   "Quorvel öffnet Zeilen bis %3 Bytes.")
                   .arg(toolkit::totext(data.cell(refused.row, handling::col::identifier)),
                        number(refused.size), number(handling::maxlinesize)) +
               nothing;
    default:
        break;
    }
    // With no identifier to name the vehicle by, the row is given by its line in the file.
    if (refused.column == handling::col::identifier)
        return QStringLiteral(
                   "Zeile %1 kann nicht gespeichert werden: Sie hat Werte, aber keine Kennung – das "
                   "Spiel nähme ihren ersten Wert als Kennung. Es wurde nichts gespeichert.")
            .arg(data.carline(refused.row));
    // Any reason other than blank is worded as a gap: an empty field with a filled one after it.
    const QString problem = refused.reason == handling::refusal::blank
                                ? QStringLiteral("enthält ein Leerzeichen")
                                : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
    return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                          "nichts gespeichert.")
        .arg(toolkit::totext(data.cell(refused.row, handling::col::identifier)), fieldplace(refused.column),
             problem);
}

QString nomatchmessage(const QString& typed) {
    return QStringLiteral("Kein Fahrzeug heißt „%1“.").arg(typed);
}

QString vehiclemessage(const QString& identifier) {
    return QStringLiteral("Fahrzeug ") + identifier;
}

QString savedmessage(const QString& filename) {
    return QStringLiteral("%1 gespeichert.").arg(filename);
}

// step is the step's own name and stays the same in both directions; just the word before it
// changes.
QString stepmessage(bool undone, const QString& step) {
    return (undone ? QStringLiteral("Rückgängig: ") : QStringLiteral("Wiederholen: ")) + step;
}

QString hexmessage() {
    return QStringLiteral("Hier darf nur Hexadezimal geschrieben werden");
}

// Meant for a text already found not to be in the program's form: that is not tested here, and a
// well-formed text would be reported as well.
QString flagsmessage(std::string_view text) {
    const std::optional<handling::flagset> read = handling::readflags(text);
    if (!read)
        return hexmessage();
    return QStringLiteral("„%1“ ist nicht in der Form, die Quorvel schreibt. Das Spiel liest daraus %2.")
        .arg(toolkit::totext(text), QString::fromStdString(handling::hextext(*read)));
}

// count is the number of values left out, while caption belongs to the first of them. rest chooses
// the closing sentence, so it must be true only when other values really went in.
QString pastenoplacemessage(int count, const QString& identifier, const QString& caption, bool rest) {
    return QStringLiteral("%1 nicht eingefügt: Die Zeile von %2 hat keinen Platz für „%3“ – ein neuer Wert "
                          "kommt nur direkt hinter ihren letzten. %4")
        .arg(counted(count, "Wert", "Werte"), identifier, caption,
             rest ? QStringLiteral("Die übrigen Werte wurden eingefügt.")
                  : QStringLiteral("Es wurde nichts eingefügt."));
}

QString pastemessage(const QString& identifier, int column, const QString& value, cellrefusal why) {
    const QString none = QStringLiteral(" Es wurde nichts eingefügt.");
    // Handled before the reasons below because it needs a sentence of its own, without a field
    // name.
    if (why == cellrefusal::readonly)
        return QStringLiteral(
                   "„%1“ kann nicht eingefügt werden: Die Kennung von %2 wird in der Tabelle nicht "
                   "geändert.")
                   .arg(value, identifier) +
               none;
    QString reason;
    switch (why) {
    case cellrefusal::codepage: {
        // Finds the first character the file's code page lacks: for "1Ω" that is "Ω". The test
        // against cend keeps the iterator from being read when every character fits.
        const auto bad = std::find_if_not(value.cbegin(), value.cend(), handling::incodepage);
        reason = QStringLiteral("Das Zeichen „%1“ kommt im Zeichensatz der Datei (Windows-1252) nicht vor.")
                     .arg(bad != value.cend() ? QString(*bad) : QString());
        break;
    }
    case cellrefusal::toolong:
        reason = QStringLiteral("Es sind höchstens %1 Zeichen erlaubt.").arg(typinglimit(column));
        break;
    case cellrefusal::nochoice: {
        QStringList words = codewords(column);
        // takeLast needs a non-empty list, hence the test. The last word is split off for "und":
        // a, b, c becomes "a, b und c".
        const QString last = words.isEmpty() ? QString() : words.takeLast();
        reason = QStringLiteral("Erlaubt sind nur %1 und %2.").arg(words.join(QStringLiteral(", ")), last);
        break;
    }
    case cellrefusal::notabs:
        reason = QStringLiteral("Erlaubt sind nur 0 und 1.");
        break;
    case cellrefusal::notoken:
        reason = QStringLiteral("Ein Wert ist eine Zahl ohne Leerzeichen.");
        break;
    // Neither adds a reason: readonly has returned above, and none is no refusal.
    case cellrefusal::none:
    case cellrefusal::readonly:
        break;
    }
    // All four texts go in at once, so a pasted value that itself contains "%2" is shown as it was
    // typed.
    return QStringLiteral("„%1“ kann nicht in das Feld %2 von %3 eingefügt werden: %4")
               .arg(value, fieldplace(column), identifier, reason) +
           none;
}

QString pasteoutsidemessage(int rows, int columns) {
    return QStringLiteral("Der eingefügte Block aus %1 und %2 reicht über den Rand der Tabelle hinaus. Es "
                          "wurde nichts eingefügt.")
        .arg(counted(rows, "Zeile", "Zeilen"), counted(columns, "Spalte", "Spalten"));
}

question overwritequestion(const QString& filename) {
    return {QStringLiteral("Die Datei %1 wurde außerhalb von Quorvel geändert. Trotzdem überschreiben?")
                .arg(filename),
            {QStringLiteral("&Überschreiben"), QStringLiteral("Abbrechen")}};
}

namespace {

// Holds pointers, not copies; the callers here pass string literals, which outlive the call.
struct countword {
    int n;
    const char* one;
    const char* many;
};

// "2 Felder, 1 Zusatzwert und 1 neue Zeile": the counts not 0, each with its word.
QString countedlist(std::initializer_list<countword> counts) {
    // Counts of 2, 0 and 1 leave two parts, giving "2 Felder und 1 neue Zeile". A single part
    // stands alone without "und", and with no parts the result is empty.
    QStringList parts;
    for (const countword& c : counts)
        if (c.n > 0)
            parts << counted(c.n, c.one, c.many);
    const QString last = parts.isEmpty() ? QString() : parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

} // namespace

question savequestion(const QString& filename, int fields, int values, int added) {
    QString text = QStringLiteral("Sollen die Änderungen an %1 gespeichert werden?").arg(filename);
    const QString unsaved = countedlist({{fields, "Feld", "Felder"},
                                         {values, "Zusatzwert", "Zusatzwerte"},
                                         {added, "neue Zeile", "neue Zeilen"}});
    // With all counts 0, as by default, the question stands without this sentence.
    if (!unsaved.isEmpty())
        text += QStringLiteral(" Nicht gespeichert: %1.").arg(unsaved);
    return {text, {QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"), QStringLiteral("Abbrechen")}};
}

question recoveryquestion(const QString& filename, const QDateTime& written) {
    // Converted to local time, so the user sees the clock time of their own zone.
    const QString when = written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy, HH:mm"));
    return {QStringLiteral("Für %1 gibt es nicht gespeicherte Änderungen vom %2.").arg(filename, when),
            {QStringLiteral("&Wiederherstellen"), QStringLiteral("&Verwerfen"), QStringLiteral("&Später")}};
}

question heldelsewherequestion(const QString& filename) {
    return {QStringLiteral("%1 ist schon in einem anderen Quorvel-Fenster offen. Wenn Sie die Datei hier "
                           "auch bearbeiten, überschreibt das zuletzt gespeicherte Fenster die Änderungen "
                           "des anderen. Trotzdem öffnen?")
                .arg(filename),
            {QStringLiteral("&Trotzdem öffnen"), QStringLiteral("Abbrechen")}};
}

// Passes writing as true, so a denied folder is explained as write-protected.
QString nocopymessage(const QString& folder, const handling::fileresult& why) {
    return withcause(
        QStringLiteral("Keine Sicherungskopie möglich: %1 lässt sich nicht beschreiben; bei einem "
                       "Absturz gehen die nicht gespeicherten Änderungen verloren.")
            .arg(folder),
        why, true);
}

QString copyagainmessage() {
    return QStringLiteral("Die Sicherungskopie ist wieder möglich.");
}

question olderrecoveryquestion(const QString& filename, const QDateTime& written, int differing, int values) {
    question q = recoveryquestion(filename, written);
    // The words are in the dative, after "in". Without additional values counted is used directly,
    // because countedlist drops zeros and would leave the sentence without a number; counted still
    // says "0 Feldern".
    const QString where =
        values == 0 ? counted(differing, "Feld", "Feldern")
                    : countedlist({{differing, "Feld", "Feldern"}, {values, "Zusatzwert", "Zusatzwerten"}});
    q.text += QStringLiteral(" Die Sicherung ist älter als die zuletzt gespeicherte Datei und unterscheidet "
                             "sich von ihr in %1.")
                  .arg(where);
    // Appended last so that answers 0 to 2 keep their meaning from recoveryquestion; this one is
    // 3.
    q.buttons.append(QStringLiteral("Änderungen &anzeigen…"));
    return q;
}

QString copyname(const QDateTime& written) {
    return QStringLiteral("Sicherung vom %1")
        .arg(written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
}

QString restoredoverchange(const QString& filename) {
    return QStringLiteral("%1 wurde geändert, nachdem die nicht gespeicherten Änderungen gesichert wurden. "
                          "Wiederhergestellt ist der Stand der Sicherung; die Datei selbst bleibt, wie sie "
                          "ist, bis Sie speichern.")
        .arg(filename);
}

// Unknown options take precedence: too many files is reported only when the list is empty. The
// text brings its own line breaks, unlike the window's messages.
QString commandlinemessage(const QStringList& unknown) {
    const QString what = !unknown.isEmpty()
                             ? QStringLiteral("Unbekannte Option: ") + unknown.join(QStringLiteral(", "))
                             : QStringLiteral("Es kann nur eine Datei geöffnet werden.");
    return what + QStringLiteral("\nAufruf: quorvel [Datei]; quorvel --help zeigt die Optionen.\n");
}

QString nodisplaymessage() {
    return QStringLiteral(
        "Quorvel kann kein Fenster öffnen: Es ist keine Anzeige erreichbar. Ist DISPLAY oder "
        "WAYLAND_DISPLAY gesetzt?\n");
}

} // namespace editor
