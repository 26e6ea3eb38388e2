#pragma once

// The editor window's saves and opens in a scenario of their own, each run in a child process so
// that permissions apply to it (as nobody, where the suite runs as root).

#include "../editor/fixture.h"
#include "faulttools.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace editorscenarios {

using namespace faults;

const char* const childoption = "--child";
const QString typedmass = QStringLiteral("1234.5");

// Everything the window shows, one line per item, to compare before and after a fault.
inline QStringList shown(const fixture::editorwindow& w) {
    QStringList out{QStringLiteral("caption ") + w.window->windowTitle(),
                    QStringLiteral("title ") + w.titlelabel()->text(),
                    QStringLiteral("list ") + w.cardropdown()->text() +
                        (w.cardropdown()->isEnabled() ? QString() : QStringLiteral(" (disabled)")),
                    QStringLiteral("entries ") + w.cardropdown()->entries().join(QLatin1Char('|')),
                    QStringLiteral("current ") + QString::number(w.window->currentcarnr())};
    QStringList flags;
    for (int k : w.checkedflags())
        flags << QString::number(k);
    out << QStringLiteral("flags ") + flags.join(QLatin1Char(','));
    for (int column = 2; column <= 33; ++column) {
        if (const auto* box = w.text(column))
            out << QStringLiteral("Text(%1) %2").arg(column).arg(box->text());
        else if (const auto* combo = w.combo(column))
            out << QStringLiteral("combo(%1) %2").arg(column).arg(combo->text());
    }
    out << QStringLiteral("Check(20) %1").arg(w.abs()->isChecked());
    return out;
}

// What is at path: a file's bytes, a folder's entries or nothing, and the entries beside it.
inline QByteArray trace(const QString& path) {
    const QFileInfo info(path);
    const auto entries = [](const QString& folder) {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
            .join(QLatin1Char('|'))
            .toUtf8();
    };
    QByteArray out = info.isDir()    ? "folder " + entries(path)
                     : info.exists() ? "file " + filecontent(path)
                                     : "none";
    return out + "\nbeside " + entries(info.absolutePath());
}

// What a save writes for the sample with ADMIRAL's mass typed over, as the core alone makes it.
inline QByteArray expectedsave(const QString& source) {
    recordingview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, source, view))
        return "<unreadable source>";
    data.setcell(data.findcar("ADMIRAL"), 2, toolkit::tobytes(typedmass));
    handling::rebuildlines(data);
    return QByteArray::fromStdString(handling::filebytes(data));
}

// The sample open with ADMIRAL shown and a mass typed in, the box keeping the focus.
inline void openwithedit(fixture::editorwindow& w, const QString& source) {
    w.open(source);
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), typedmass);
}

// After a fault: another vehicle and back shows the typed mass again, and Save As and Save to a
// good path write it with everything else.
inline void checkusable(fixture::editorwindow& w, const QString& source, const QString& goodfolder) {
    w.choose(QStringLiteral("STINGER"));
    QCOMPARE(w.window->currentcarnr(), w.data.findcar("STINGER"));
    QVERIFY2(w.titlelabel()->text().startsWith(QLatin1String("STINGER")), qPrintable(w.titlelabel()->text()));
    w.choose(QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), w.data.findcar("ADMIRAL"));
    QCOMPARE(w.text(2)->text(), typedmass);

    const QString good = QDir(goodfolder).filePath(QStringLiteral("good.cfg"));
    const QByteArray expected = expectedsave(source);
    w.dialogs.answer(good);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(filecontent(good), expected);
    QVERIFY(QFile::remove(good));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(filecontent(good), expected);
}

// Save As to a target that cannot be written.
inline void savescenario(fixture::editorwindow& w, const QString& source, const QString& target,
                         const QString& cause) {
    const QStringList before = shown(w);
    w.dialogs.answer(target);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(), QStringList{writeerror(target, cause)});
    // Nothing was written, so the window stays on its own file; all else stays.
    QCOMPARE(w.window->windowTitle(),
             toolkit::applicationtitle() + QStringLiteral(" - ") + source + QStringLiteral("[*]"));
    QCOMPARE(w.dialog()->path(), source);
    QCOMPARE(shown(w).mid(1), before.mid(1));
}

// Open of a path that cannot be read.
inline void openscenario(fixture::editorwindow& w, const QString& source, const QString& target,
                         const QString& cause) {
    const QStringList before = shown(w);
    const QByteArray table = snapshot(w.data);
    w.questions.answer(1); // discard the typed edit
    w.open(target);
    QCOMPARE(w.messages.take(), QStringList{readerror(target, cause)});
    QCOMPARE(shown(w), before);
    QCOMPARE(snapshot(w.data), table);
    // The window stays on the file it holds, so a Save can never write over the one that could
    // not be read.
    QCOMPARE(w.dialog()->path(), source);
    QCOMPARE(w.window->windowTitle(),
             toolkit::applicationtitle() + QStringLiteral(" - ") + source + QStringLiteral("[*]"));
}

// Every scenario: the sample open with an edit typed in, the fault, and then the window still
// usable with nothing lost. The arguments: save or open, source, target, good folder, cause.
inline void runscenario(const QStringList& args) {
    const QString source = args.value(1), target = args.value(2), cause = args.value(4);
    fixture::editorwindow w;
    openwithedit(w, source);
    if (QTest::currentTestFailed())
        return;
    if (args.value(0) == QLatin1String("save"))
        savescenario(w, source, target, cause);
    else if (args.value(0) == QLatin1String("open"))
        openscenario(w, source, target, cause);
    else
        QFAIL(qPrintable(QStringLiteral("unknown scenario ") + args.value(0)));
    if (QTest::currentTestFailed())
        return;
    checkusable(w, source, args.value(3));
}

inline bool setmode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace editorscenarios
