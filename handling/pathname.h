#pragma once

// File names as the system holds them, bytes, and as text. A name that is not valid UTF-8 keeps
// each byte that is not as a code point of its own (U+DC80 to U+DCFF, as Python's
// "surrogateescape" does), so the bytes given on the command line reach the system calls
// unchanged. Included by the file core, the editor's command line and tests.

#include <QByteArray>
#include <QString>

namespace handling {

// The name as text: UTF-8, with each byte of an invalid sequence kept as U+DC00 + byte.
QString pathtext(const QByteArray& bytes);
// The name's bytes for the system: the kept bytes as they were, everything else UTF-8.
QByteArray pathbytes(const QString& path);
// The name for the user's eyes: each kept byte shown as the replacement character.
QString pathshown(const QString& path);

} // namespace handling
