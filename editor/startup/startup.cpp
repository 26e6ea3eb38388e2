#include "editor/startup/startup.h"
#include "editor/startup/console.h"

#include "editor/check/checkwords.h"
#include "editor/words/messages.h"
#include "handling/load.h"
#include "handling/pathname.h"
#include "toolkit/toolkit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace editor {

namespace {

void print(std::FILE* to, const QString& text) {
    std::fputs(consolebytes(text).constData(), to);
    std::fflush(to);
}

// quorvel --check: reads the file at path, prints its findings to standard output, one a line,
// or the read's failure to standard error. Returns the exit code: 0 without findings, 1 with
// hints only, 2 with an error or a file that cannot be read.
int runcheck(const QString& path) {
    handling::handlingdata data;
    handling::fileresult result;
    try {
        if (handling::loadfile(data, path, result)) {
            const std::vector<handling::finding> findings = handling::checkfile(data);
            QString out;
            for (const handling::finding& found : findings)
                out += printable(findingline(path, found)) + QLatin1Char('\n');
            print(stdout, out);
            return findings.empty() ? 0 : handling::haserror(findings) ? 2 : 1;
        }
    } catch (const std::bad_alloc&) {
        result = handling::outofmemory(QFileDevice::ReadError);
    }
    print(stderr, readmessage(path, result) + QLatin1Char('\n'));
    return 2;
}

// Whether the arguments ask for --check, with its file or without.
bool askscheck(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (arguments[i] == QLatin1String("--check") || arguments[i].startsWith(QLatin1String("--check=")))
            return true;
    }
    return false;
}

// Qt's own options, which QApplication takes out of the arguments: those with a value, those
// without, and those that carry theirs after "=". Either dash form counts, as for Qt.
const char* const qtvalueoptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowtitle",
                                      "title",
                                      "qwindowicon",
                                      "icon",
                                      "session",
                                      "style",
                                      "stylesheet",
                                      "display",
                                      "name",
                                      "visual"};
const char* const qtflagoptions[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};
const char* const qtjoinedoptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

// The arguments without Qt's own options, so that the parse before QApplication exists sees
// what the parse after it will.
QStringList withoutqtoptions(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            rest << arg;
            continue;
        }
        if (arg == QLatin1String("--")) { // what follows is files only
            rest << arguments.mid(i);
            break;
        }
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const auto is = [&name](const char* option) { return name == QLatin1String(option); };
        const auto joined = [&name](const char* option) { return name.startsWith(QLatin1String(option)); };
        if (std::any_of(std::begin(qtvalueoptions), std::end(qtvalueoptions), is) && i + 1 < arguments.size())
            ++i;
        else if (!std::any_of(std::begin(qtflagoptions), std::end(qtflagoptions), is) &&
                 !std::any_of(std::begin(qtjoinedoptions), std::end(qtjoinedoptions), joined))
            rest << arg;
    }
    return rest;
}

QString versiontext() {
    return QStringLiteral("%1.%2").arg(QUORVEL_VERSION_MAJOR).arg(QUORVEL_VERSION_MINOR);
}

} // namespace

QString desktopfilename() {
    return QStringLiteral("org.example.quorvel");
}

void setupapplication(QCoreApplication& app, const QLocale& locale) {
    QCoreApplication::setApplicationName(toolkit::applicationtitle());
    QCoreApplication::setApplicationVersion(versiontext());
    // Wayland takes it as the app id, X11 shells match the window class to StartupWMClass.
    QGuiApplication::setDesktopFileName(desktopfilename());
    loadqttranslations(app, locale);
}

QString loadqttranslations(QCoreApplication& app, const QLocale& locale) {
    // One translator at a time; a second call replaces the first.
    static QPointer<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    const bool haslanguage = locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
    // The window is German, so Qt's dialogs are too where the system asks for no language of its
    // own, or for one that Qt has no translation for.
    if ((haslanguage && translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) ||
        translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"),
                         QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        loaded = translator;
        return translator->language();
    }
    delete translator;
    return QString();
}

commandline parsecommandline(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-reverse" is one word, as for Qt, not the letters of -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Quorvel bearbeitet die Fahrzeugwerte einer handling.cfg."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer an."));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Prüft die Datei, wie das Spiel sie liest, und nennt jede "
                                                  "Stelle, die es nicht oder anders liest. Rückgabewert 0 "
                                                  "ohne Befund, 1 mit Hinweisen, 2 mit Fehlern."),
                                   QStringLiteral("Datei"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(check);
    parser.addPositionalArgument(QStringLiteral("Datei"),
                                 QStringLiteral("Die handling.cfg, die beim Start geöffnet wird."),
                                 QStringLiteral("[Datei]"));

    commandline result;
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        result.exitcode = 0;
    } else if (parser.isSet(version)) {
        print(stdout, toolkit::applicationtitle() + QLatin1Char(' ') + versiontext() + QLatin1Char('\n'));
        result.exitcode = 0;
    } else if (askscheck(arguments)) {
        // Answered here, however it is called: a check needs no window, nor a display for one.
        if (!parsed || !parser.isSet(check) || !parser.positionalArguments().isEmpty() ||
            parser.values(check).size() != 1) {
            print(stderr, checkusagemessage(parser.unknownOptionNames()));
            result.exitcode = 2;
        } else {
            result.exitcode = runcheck(parser.value(check));
        }
    } else if (!parsed || parser.positionalArguments().size() > 1) {
        print(stderr, commandlinemessage(parser.unknownOptionNames()));
        result.exitcode = 2;
    } else if (!parser.positionalArguments().isEmpty()) {
        // As the open dialog would give it.
        result.file = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    }
    return result;
}

QStringList argumentsof(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(handling::pathtext(QByteArray(argv[i])));
    return arguments;
}

std::optional<int> answerinfooptions(int argc, char* argv[]) {
    bool option = false;
    for (int i = 1; i < argc && !option; ++i)
        option = argv[i][0] == '-';
    if (!option)
        return std::nullopt;
    QCoreApplication probe(argc, argv);
    setupapplication(probe);
    return parsecommandline(withoutqtoptions(argumentsof(argc, argv))).exitcode;
}

namespace {

QtMessageHandler qthandler = nullptr;

// Qt ends the program with a fatal message when no platform plugin can be opened; this says
// why in the window's language and ends it with an exit code instead of an abort.
void whileopening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        qthandler(type, context, text);
        return;
    }
    print(stderr, nodisplaymessage());
    std::_Exit(1);
}

} // namespace

QApplication openwindowsystem(int& argc, char* argv[]) {
    struct handler {
        handler() { qthandler = qInstallMessageHandler(whileopening); }
        ~handler() { qInstallMessageHandler(qthandler); }
    } const opening;
    return QApplication(argc, argv);
}

} // namespace editor
