#pragma once
// The example as the file of a session, in a folder of its own, with the state folder (where the
// recovery copies go) there too.
#include "../editor/editing.h"

#include "handling/filestamp.h"
#include "handling/recovery.h"

#include <QFile>
#include <QTemporaryDir>

struct session {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QByteArray original = editing::examplebytes();

    session() {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(original);
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    }
    // What a Save writes with ADMIRAL's mass set to mass.
    QByteArray edited(const char* mass) const { return editing::coresave(original, {{{1, 2}, mass}}); }
    QByteArray ondisk() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The copies of the file's, by whichever program wrote them.
    QStringList copies() const { return handling::recoveryfiles(path); }
    bool hascopy() const { return !copies().isEmpty(); }
    // Where a program that is gone left its copy.
    QString leftfile() const {
        return QString(handling::recoveryfile(path))
            .replace(handling::thisinstance(), QStringLiteral("1@gone"));
    }
    // Leaves bytes as the copy of a program that is gone, as a crash leaves it.
    bool leave(const std::string& bytes) const {
        if (!handling::writerecovery(path, handling::stampof(path), bytes).ok)
            return false;
        const QString mine = handling::recoveryfile(path);
        QFile file(mine);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray copy = file.readAll();
        file.close();
        copy.replace("instance " + handling::thisinstance().toUtf8() + '\n', "instance 1@gone\n");
        QFile gone(leftfile());
        return gone.open(QIODevice::WriteOnly) && gone.write(copy) == copy.size() && QFile::remove(mine);
    }
};
