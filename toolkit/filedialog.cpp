#include "toolkit/filedialog.h"

#include "toolkit/toolkit.h"

#include <QFileDialog>
#include <QFileInfo>

namespace toolkit {

namespace {

dialogscript* script = nullptr;

QStringList namefilters() {
    // QFileDialog reads "description (pattern)"; the details are hidden, so the user sees the
    // descriptions alone.
    QStringList filters;
    for (const filterentry& entry : dialogfilter)
        filters.append(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(entry.description),
                                                     QString::fromUtf8(entry.pattern)));
    return filters;
}

} // namespace

filedialog::filedialog(QObject* parent) : QObject(parent) {}

void filedialog::showopen(QWidget* parent) {
    show(parent, false);
}

void filedialog::showsave(QWidget* parent) {
    show(parent, true);
}

void filedialog::show(QWidget* parent, bool save) {
    if (script) {
        script->forms.append(save ? QStringLiteral("save") : QStringLiteral("open"));
        std::optional<QString> answer;
        if (!script->answers.empty()) {
            answer = std::move(script->answers.front());
            script->answers.pop_front();
        }
        if (answer && !answer->isEmpty())
            current = *answer;
        return;
    }

    QFileDialog dialog(parent, applicationtitle());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(namefilters());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return;
    current = QFileInfo(chosen).absoluteFilePath();
    folder = QFileInfo(current).absolutePath();
}

dialogscript::dialogscript() {
    script = this;
}

dialogscript::~dialogscript() {
    if (script == this)
        script = nullptr;
}

void dialogscript::answer(const QString& path) {
    answers.emplace_back(path);
}

void dialogscript::cancel() {
    answers.emplace_back(std::nullopt);
}

} // namespace toolkit
