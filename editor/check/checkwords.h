#pragma once

// The findings of the check in German words, for the command line's --check, the question
// before a Save and the list of findings.

#include "editor/words/messages.h"
#include "handling/check.h"

#include <QString>

namespace editor {

// "Fehler" or "Hinweis".
QString kindtext(handling::findingkind kind);

// A finding in the columns of a list: the vehicle, the field, the text as the file holds it, and
// what the game reads instead.
struct findingwords {
    QString vehicle, field, text, reads;
};
findingwords findingparts(const handling::finding& found);

// "ADMIRAL, Gewicht: „1,5“ – das Spiel liest 1": the finding without its place.
QString findingtext(const handling::finding& found);
// "<file>:<line>: " and the finding's text; without the line where it has none.
QString findingline(const QString& file, const handling::finding& found);

// text with its control characters written out ("\0", "\r", "\x1b"): a line of --check's
// output holds every byte of a finding and ends at its line end.
QString printable(const QString& text);

// Before a Save that would add an error the file does not have yet: 0 saves.
question checksavequestion(const QString& filename, const handling::finding& first);

// The error of a wrong --check: no file, or more than one, or unknown options beside it.
QString checkusagemessage(const QStringList& unknown);

} // namespace editor
