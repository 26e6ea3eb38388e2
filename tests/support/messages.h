#pragma once

#include <QString>

// The program's messages for a failed read or save, written out as the user reads them, so
// that a test checks the program's wording rather than the program against itself.

inline QString readerror(const QString& path, const QString& cause) {
    return QStringLiteral("Fehler beim Lesen von ") + path + QStringLiteral(". ") + cause;
}

inline QString writeerror(const QString& path, const QString& cause) {
    return QStringLiteral("Fehler beim Schreiben von ") + path + QStringLiteral(". ") + cause;
}
