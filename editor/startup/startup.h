#pragma once

// startup/: what runs before and as the window opens: the command line, --check, Qt's translations.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QApplication;
class QCoreApplication;

namespace editor {

// The name the desktop entry, the metainfo and the settings know the program by.
QString desktopfilename();

// Names the program (for --version, the settings and the desktop shell) and loads Qt's own
// translations for locale.
void setupapplication(QCoreApplication& app, const QLocale& locale = QLocale::system());

// Loads Qt's translations for locale's language, German where Qt has none for it or the locale
// names no language (C, POSIX). Returns the language loaded, or an empty text if none could be.
QString loadqttranslations(QCoreApplication& app, const QLocale& locale);

// What the command line asks for: a file to open at start-up, or an exit code when the program
// is to end at once (--help, --version, --check, a wrong option).
struct commandline {
    QString file;
    std::optional<int> exitcode;
};

// Parses the arguments, the program's name first, Qt's own options already taken out. Prints
// the help, the version, the check's findings or the error itself.
commandline parsecommandline(const QStringList& arguments);

// The arguments as text, each file name's bytes kept even where they are no valid UTF-8.
QStringList argumentsof(int argc, char* argv[]);

// --help, --version, --check and a wrong command line, answered before QApplication exists, so
// without a display too: the arguments are parsed as they will be once QApplication has taken
// Qt's own options (-style, -platform, -reverse ...) out. The exit code if the program is to end.
std::optional<int> answerinfooptions(int argc, char* argv[]);

// The application on the window system; when none can be opened (no display), says so in
// German on stderr and ends the program with exit code 1.
QApplication openwindowsystem(int& argc, char* argv[]);

} // namespace editor
