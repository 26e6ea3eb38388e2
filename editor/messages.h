#pragma once

// Every message and question of the program, in its German wording: failed reads and writes
// with their causes, a refused save, a refused flags text, the questions before a file is
// overwritten or edits are dropped, and the command line's errors. The core reports what went
// wrong as data; this is where it is put into words.

#include "handling/fileio.h"
#include "handling/handlingdata.h"
#include "handling/save.h"

#include <QString>
#include <QStringList>

namespace editor {

// "Fehler beim lesen von <path>." and "Fehler beim schreiben von <path>.", then the cause where
// the result has one.
QString readmessage(const QString& path, const handling::fileresult& result);
QString writemessage(const QString& path, const handling::fileresult& result);

// "Das Fahrzeug <id> kann nicht gespeichert werden: Das Feld „<caption>“ im Rahmen „<frame>“
// <reason>. Es wurde nichts gespeichert.", the field named as the window labels it.
QString refusalmessage(const handling::handlingdata& data, const handling::refusal& refused);

// Shown when the flags text is no hexadecimal number.
QString hexmessage();

enum class cellrefusal;
// A refused paste into the table: the first value that does not fit its cell (the vehicle's
// identifier, the document's column), and why; or a block that reaches past the table's edge.
QString pastemessage(const QString& identifier, int column, const QString& value, cellrefusal why);
QString pasteoutsidemessage(int rows, int columns);

// A question and its buttons, the first the default, the last what Escape answers.
struct question {
    QString text;
    QStringList buttons;
};
// Before a save over a file another program changed since it was read or saved: 0 overwrites.
question overwritequestion(const QString& filename);
// Before unsaved edits are closed away: 0 saves, 1 discards.
question savequestion(const QString& filename);

// The error of a wrong command line, with the line that says how to call the program; unknown
// holds the options not understood, empty when there were too many files.
QString commandlinemessage(const QStringList& unknown);

} // namespace editor
