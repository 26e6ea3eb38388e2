#pragma once

// The Windows-1252 conversion between the file's bytes and text. Included by the toolkit, where
// values enter and leave widgets, and the document, which names its undo steps.

#include <QString>

#include <string>
#include <string_view>

namespace handling {

// The file's bytes are Windows-1252; every one of the 256 bytes maps to one character and back.
QString decodebytes(std::string_view bytes);
// Characters outside the code page become '?'.
std::string encodetext(const QString& text);
// Whether the code page holds the character, so that encodetext keeps it.
bool incodepage(QChar c);

} // namespace handling
