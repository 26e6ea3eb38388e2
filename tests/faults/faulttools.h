#pragma once

#include "handling/handlingdata.h"
#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/messages.h"
#include "tests/support/recorders.h"
#include "tests/support/reference.h"
#include "tests/support/unprivileged.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <string>

namespace faults {

// Everything a read or a save could touch, as one byte string to compare.
inline QByteArray snapshot(const handling::handlingdata& data) {
    QByteArray out = QByteArray::number(data.carcount()) + ' ' + QByteArray::number(data.linecount()) + '\n';
    const std::string lines = handling::filebytes(data);
    out.append(lines.data(), qsizetype(lines.size()));
    for (int row = 0; row <= data.carcount(); ++row)
        for (int column = 0; column < handling::columncount; ++column) {
            const std::string_view cell = data.cell(row, column);
            out.append(cell.data(), qsizetype(cell.size())).append('\x1f');
        }
    return out;
}

// The lines a reader must find, each ended by CR LF: CR LF, LF and CR all end a line.
inline QByteArray normalized(const QByteArray& bytes) {
    QByteArray out = bytes;
    out.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += "\r\n";
    return out;
}

using helperresult = programresult;

// Points the recovery copies (XDG_STATE_HOME) of this process and its children at folder/state,
// which nobody may write into too; returns the folder the copies go to.
inline QString usestatefolder(const QString& folder) {
    const QString state = folder + QStringLiteral("/state");
    QDir().mkpath(state);
    ::chmod(QFile::encodeName(state).constData(), 0777);
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    return state + QStringLiteral("/quorvel");
}

// How the helper prints a failed read or save: the path and the cause, as data.
inline QString failureline(const QString& path, handling::filecause cause) {
    return path + QStringLiteral(": cause ") + QString::number(int(cause));
}

// How the helper prints what a save returned: ok, cause, what the file holds after, why it was
// written in place, and whether a temporary file was left.
inline QString resultline(const handling::fileresult& result) {
    return QStringLiteral("ok %1 cause %2 after %3 inplace %4 leftover %5")
        .arg(int(result.ok))
        .arg(int(result.cause))
        .arg(int(result.after))
        .arg(int(result.inplace))
        .arg(int(!result.leftover.isEmpty()));
}

#ifdef QUORVEL_FAULTHELPER

// Runs the suite's helper, see runprogram.
inline helperresult runhelper(const QStringList& arguments, bool unprivileged) {
    return runprogram(QStringLiteral(QUORVEL_FAULTHELPER), arguments, unprivileged);
}

#endif

// A 1 MB tmpfs mounted at an empty folder for as long as this lives; error() says why it could
// not be mounted (not root, or mounting not allowed here).
class tinytmpfs {
public:
    explicit tinytmpfs(const QString& mountpoint, const char* options = "size=1m,mode=0755")
        : point(QFile::encodeName(mountpoint)) {
        if (!isroot())
            why = QStringLiteral("mounting a small tmpfs needs root");
        else if (::mount("tmpfs", point.constData(), "tmpfs", 0, options) != 0)
            why =
                QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    ~tinytmpfs() {
        if (why.isEmpty())
            ::umount2(point.constData(), MNT_DETACH);
    }
    tinytmpfs(const tinytmpfs&) = delete;
    tinytmpfs& operator=(const tinytmpfs&) = delete;

    const QString& error() const { return why; }
    // Takes up what is left with the file "filler", so that no new page can be written.
    void fill() const {
        QFile filler(QFile::decodeName(point) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    // Takes up the free inodes with empty files "inode1", "inode2" ..., so that no new file can be made.
    void fillinodes() const {
        for (int k = 1;; ++k) {
            QFile file(QFile::decodeName(point) + QStringLiteral("/inode%1").arg(k));
            if (!file.open(QIODevice::WriteOnly))
                return;
        }
    }

private:
    QByteArray point;
    QString why;
};

} // namespace faults
