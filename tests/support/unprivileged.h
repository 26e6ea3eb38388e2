#pragma once

// Runs a program as the unprivileged user nobody, for tests of permission failures: root
// ignores permission bits. The program is copied into a folder of its own first, since the
// build tree may lie where nobody may not enter (a clone in a mode-0700 folder).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

inline bool isroot() {
    return ::geteuid() == 0;
}

inline bool canrununprivileged() {
    return !isroot() || !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// Skips the running test where no user whom permissions apply to is at hand.
#define skipunlessunprivileged()                                                                             \
    do {                                                                                                     \
        if (!canrununprivileged())                                                                           \
            QSKIP("running as root without setpriv: cannot drop to a user that permissions apply to");       \
    } while (false)

struct programresult {
    int exitcode = -1; // -1: it could not start, crashed or did not end within a minute
    QString output;    // standard output, trimmed
};

// Runs program with arguments; as root and when unprivileged is set, as nobody through setpriv.
inline programresult runprogram(const QString& program, const QStringList& arguments, bool unprivileged) {
    QString command = program;
    QStringList args = arguments;
    QTemporaryDir copyfolder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (unprivileged && isroot()) {
        const QString copy = copyfolder.filePath(QStringLiteral("program"));
        // Qt's runtime folder must be the user's own: else Qt makes runtime-nobody in the
        // temporary folder and leaves it there. This one goes with the copy.
        const QString runtime = copyfolder.filePath(QStringLiteral("runtime"));
        if (!QFile::copy(program, copy) ||
            ::chmod(QFile::encodeName(copyfolder.path()).constData(), 0755) != 0 ||
            ::chmod(QFile::encodeName(copy).constData(), 0755) != 0 || !QDir().mkdir(runtime) ||
            ::chown(QFile::encodeName(runtime).constData(), 65534, 65534) != 0 ||
            ::chmod(QFile::encodeName(runtime).constData(), 0700) != 0)
            return {};
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups"), copy} +
               args;
        command = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(command, args);
    programresult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.exitcode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return result;
}
