// quorvel_benchmem FILE: peak memory of a process that holds FILE as read by the core. Prints
// "filebytes baselinekb peakkb read" ("refused" for a file the core does not read); the
// baseline is the same process before the read.
// Built with QUORVEL_BENCHMEM_EDITOR (quorvel_benchmemeditor FILE [table]), the process holds FILE
// open in the editor window instead, started as the program starts, and the baseline is the empty
// editor; with "table", the table of every vehicle is open too; with "preview CHANGED", FILE is
// replaced on disk by CHANGED's bytes after the Open, and "Änderungen anzeigen…" is opened;
// with "all OTHER", the table, the comparison with OTHER and the findings are open, and it prints
// "filebytes otherbytes baselinekb peakkb peakkb-after-1000-keys-typed peakkb-after-the-recovery-copy".
// quorvel_benchmem FILE OTHER: the same for a process that reads both and compares them; the
// bytes are the two files' together.
#include "handling/compare.h"
#include "handling/load.h"
#include "handling/recovery.h"
#include "tests/support/recorders.h"

#ifdef QUORVEL_BENCHMEM_EDITOR
#include "editor/window/gui.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#endif

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The peak resident size of this process. Not getrusage: its maximum survives execve, so a child
// of a large parent would report the parent's peak.
long maxrsskb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

#ifdef QUORVEL_BENCHMEM_EDITOR
// Lets the window lay itself out and paint.
void settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
#endif

} // namespace

#ifdef QUORVEL_BENCHMEM_EDITOR

int main(int argc, char** argv) {
    const bool table = argc == 3 && QByteArray(argv[2]) == "table";
    const bool preview = argc == 4 && QByteArray(argv[2]) == "preview";
    const bool all = argc == 4 && QByteArray(argv[2]) == "all";
    if (argc != 2 && !table && !preview && !all)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    editor::gui window;
    // The start-up's open dialog is cancelled: the empty editor, as the user first sees it.
    dialogs.cancel();
    window.load();
    window.show();
    settle();
    const long empty = maxrsskb();
    dialogs.answer(path);
    window.findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
    settle();
    if (window.currentcarnr() == 0 || !messages.texts().isEmpty())
        return 3;
    if (table) {
        window.findChild<QAction*>(QStringLiteral("menutable"))->trigger();
        settle();
    }
    if (preview) {
        QFile changed(QString::fromLocal8Bit(argv[3]));
        QFile file(path);
        if (!changed.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(changed.readAll()) != changed.size())
            return 3;
        file.close();
        window.findChild<QAction*>(QStringLiteral("menupreview"))->trigger();
        settle();
        if (!window.findChild<QDialog*>(QStringLiteral("previewwindow")))
            return 3;
    }
    if (all) {
        const QString other = QString::fromLocal8Bit(argv[3]);
        for (const char* item : {"menutable", "menucompare", "menucheck"}) {
            dialogs.answer(other);
            window.findChild<QAction*>(QLatin1String(item))->trigger();
            settle();
        }
        const long open = maxrsskb();
        // Typed into the mass box of vehicles spread over the file, each key followed.
        auto* mass = window.findChild<QLineEdit*>(QStringLiteral("Text(2)"));
        for (int key = 0; key < 1000; ++key) {
            if (key % 10 == 0)
                window.showcar(1 + key * (window.table().carcount() - 1) / 1000);
            mass->setFocus();
            QTest::keyClick(mass, key % 10 < 7 ? Qt::Key_5 : Qt::Key_Backspace);
            QCoreApplication::processEvents();
        }
        settle();
        const long typed = maxrsskb();
        // The recovery copy is due once the keys have paused; it is written beside the windows.
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(handling::recoveryfile(path)) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
        const long copied = maxrsskb();
        // Left behind, it would be offered to the next measuring process.
        if (!handling::removerecovery(path))
            return 3;
        std::printf("%lld %lld %ld %ld %ld %ld\n", static_cast<long long>(QFileInfo(path).size()),
                    static_cast<long long>(QFileInfo(other).size()), empty, open, typed, copied);
        return 0;
    }
    std::printf("%lld %ld %ld\n", static_cast<long long>(QFileInfo(path).size()), empty, maxrsskb());
    return 0;
}

#else

int comparemain(const QString& path, const QString& otherpath) {
    const long baseline = maxrsskb();
    nullview view;
    handling::handlingdata here, there;
    if (!handling::loadfile(here, path, view) || !handling::loadfile(there, otherpath, view))
        return 3;
    const handling::comparison found = handling::comparetables(here, there);
    std::printf("%lld %ld %ld %zu\n",
                static_cast<long long>(QFileInfo(path).size() + QFileInfo(otherpath).size()), baseline,
                maxrsskb(), found.fields.size());
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3)
        return comparemain(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long baseline = maxrsskb();
    nullview view;
    handling::handlingdata data;
    const bool read = handling::loadfile(data, path, view);
    std::printf("%lld %ld %ld %s\n", static_cast<long long>(QFileInfo(path).size()), baseline, maxrsskb(),
                read ? "read" : "refused");
    return 0;
}

#endif
