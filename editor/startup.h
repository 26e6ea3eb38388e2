#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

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

// Parses the arguments, the program's name first. Prints the help, the version, the check's
// findings or the error itself. With infoonly set, only --help, --version and --check are
// answered and everything else is left for a later parse: that parse runs before the window
// system is opened, so these work without a display, when the window system's own options are
// not yet taken out.
commandline parsecommandline(const QStringList& arguments, bool infoonly = false);

// The arguments as text, each file name's bytes kept even where they are no valid UTF-8.
QStringList argumentsof(int argc, char* argv[]);

// --help, --version and --check, answered before QApplication exists; the exit code if one of
// them was asked.
std::optional<int> answerinfooptions(int argc, char* argv[]);

} // namespace editor
