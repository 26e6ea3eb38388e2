// "Änderungen anzeigen…" with the 200,000-line file open and replaced on disk by one where every
// line differs: the first lines listed, the rest counted, up to the window being ready.
#include "guibench.h"

#include "editor/window/gui.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QDialog>
#include <QFile>

namespace bench {

// Relies on the layout bigbytes() writes: each vehicle line holds " 1650.0 " and each comment line
// starts "; block", so the two replacements together reach every line. Both keep the length, so ";
// block 20" becomes "; Block 20" and the file keeps its size and line count.
QByteArray everylinechanged(const QByteArray& bytes) {
    QByteArray changed = bytes;
    changed.replace(" 1650.0 ", " 1700.0 ");
    changed.replace("; block", "; Block");
    return changed;
}

// Gives the benchmark a file of its own, because replacebychanged() overwrites it while bigfile()
// hands the same path to every caller. Empty if the big file can't be read.
QString previewcopy(const QString& name) {
    QFile big(bigfile());
    return big.open(QIODevice::ReadOnly) ? writework(name, big.readAll()) : QString();
}

bool replacebychanged(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Everything is read before the second open, which truncates the file.
    const QByteArray changed = everylinechanged(file.readAll());
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(changed) == changed.size();
}

void previewall(benchmark::State& state) {
    const QString path = previewcopy(QStringLiteral("preview.cfg"));
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    editor::gui window;
    dialogs.answer(path);
    window.findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
    window.show();
    if (window.currentcarnr() == 0 || !replacebychanged(path)) {
        state.SkipWithError("the file was not opened or replaced");
        return;
    }
    QAction* preview = window.findChild<QAction*>(QStringLiteral("menupreview"));
    for (auto _ : state) {
        preview->trigger();
        QDialog* shown = window.findChild<QDialog*>(QStringLiteral("previewwindow"));
        if (!shown) {
            state.SkipWithError("no preview");
            return;
        }
        state.PauseTiming();
        // Without this the next round's findChild() could return the old dialog.
        delete shown;
        state.ResumeTiming();
    }
}

} // namespace bench
