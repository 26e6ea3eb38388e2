#pragma once

// words/: the program's messages and questions in German, over the causes the core reports.

// Every message and question of the program, in its German wording: failed reads and writes
// with their causes, a refused save, a refused flags text, the questions before a file is
// overwritten or edits are dropped, and the command line's errors. The core reports what went
// wrong as data; this is where it is put into words.

#include "editor/document/fields.h"
#include "handling/fileio.h"
#include "handling/handlingdata.h"
#include "handling/save.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace editor {

// A number with the word for one or for many: "1 Wert", "12 Werte", "1.460 Werte".
QString counted(qsizetype n, const char* one, const char* many);

// "Fehler beim Lesen von <path>." and "Fehler beim Schreiben von <path>.", then the cause where
// the result has one. A write whose new bytes are in place but whose last sync or close failed
// says "<path> wurde geschrieben, aber nicht bestätigt: <cause>"; a write in place says why it
// went so, a damaged file where its new content is kept, and a temporary file left behind is
// named.
QString readmessage(const QString& path, const handling::fileresult& result);
QString writemessage(const QString& path, const handling::fileresult& result);
// After a save that succeeded in place: that the file was overwritten instead of replaced, and
// why; empty for any other result.
QString inplacemessage(const QString& path, const handling::fileresult& result);

// "Das Fahrzeug <id> kann nicht gespeichert werden: Das Feld „<caption>“ im Rahmen „<frame>“
// <reason>. Es wurde nichts gespeichert.", the field named as the window labels it; for a file
// over the reader's limits, the limit with what the file would have.
QString refusalmessage(const handling::handlingdata& data, const handling::refusal& refused);

// Said when a typed vehicle name is none of the file's: "Kein Fahrzeug heißt „FOOBAR“."
QString nomatchmessage(const QString& typed);
// Said to screen readers: "Fahrzeug KESTREL", "handling.cfg gespeichert.", "Rückgängig: Gewicht
// von ADMIRAL", "Wiederholen: Gewicht von ADMIRAL".
QString vehiclemessage(const QString& identifier);
QString savedmessage(const QString& filename);
QString stepmessage(bool undone, const QString& step);

// Shown when the flags text is no hexadecimal number.
QString hexmessage();
// A flags text not in the program's own form: hexmessage where the game reads no number from it,
// else what the game reads.
QString flagsmessage(std::string_view text);

// A refused paste into the table: the first value that does not fit its cell (the vehicle's
// identifier, the document's column), and why; or a block that reaches past the table's edge.
QString pastemessage(const QString& identifier, int column, const QString& value, cellrefusal why);
QString pasteoutsidemessage(int rows, int columns);
// After a paste that left out count values, the first for the value caption of the line of
// identifier, which has no place for them; rest when the others went in.
QString pastenoplacemessage(int count, const QString& identifier, const QString& caption, bool rest);

// A question and its buttons, the first the default, the last what Escape answers; "&" marks
// a button's access key.
struct question {
    QString text;
    QStringList buttons;
};
// Before a save over a file another program changed since it was read or saved: 0 overwrites.
question overwritequestion(const QString& filename);
// Before unsaved edits are closed away: 0 saves, 1 discards. The counts of what is unsaved
// (vehicle fields, bike, boat and aircraft values, lines added) are named where not 0.
question savequestion(const QString& filename, int fields = 0, int values = 0, int added = 0);
// At start-up or when a file is opened, for a recovery copy of its unsaved edits: 0 restores the
// copy, 1 discards it, 2 leaves it for later.
question recoveryquestion(const QString& filename, const QDateTime& written);
// The same, for a copy older than the file's last Save, which differs from it in differing
// vehicle fields and in values of bike, boat and aircraft lines: 3 shows the differences.
question olderrecoveryquestion(const QString& filename, const QDateTime& written, int differing,
                               int values = 0);
// The name the comparison gives a recovery copy written at written.
QString copyname(const QDateTime& written);
// After a restore, when the file changed on disk since the copy was written.
QString restoredoverchange(const QString& filename);
// Before a file is opened that another running Quorvel holds: 0 opens it anyway.
question heldelsewherequestion(const QString& filename);
// In the window's status line: the recovery copy cannot be written into folder, and why; or it
// can again.
QString nocopymessage(const QString& folder, const handling::fileresult& why);
QString copyagainmessage();

// The error of a wrong command line, with the line that says how to call the program; unknown
// holds the options not understood, empty when there were too many files.
QString commandlinemessage(const QStringList& unknown);
// When no window can be opened, as without a display.
QString nodisplaymessage();

} // namespace editor
