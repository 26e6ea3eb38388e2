#include "toolkit/filedialog.h"

#include "toolkit/accessible.h"
#include "toolkit/toolkit.h"

#include <QFileDialog>
#include <QFileInfo>

namespace toolkit {

namespace {

dialogscript* script = nullptr;

// The dialog's title for its purpose: the form's own where none is given.
QString titleof(bool save, const QString& title) {
    if (!title.isEmpty())
        return title;
    return save ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen");
}

QStringList namefilters() {
    // QFileDialog reads and shows "description (pattern)".
    QStringList filters;
    for (const filterentry& entry : dialogfilter)
        filters.append(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(entry.description),
                                                     QString::fromUtf8(entry.pattern)));
    return filters;
}

} // namespace

filedialog::filedialog(QObject* parent) : QObject(parent) {}

void filedialog::showopen(QWidget* parent, const QString& title) {
    show(parent, false, title);
}

void filedialog::showsave(QWidget* parent, const QString& title) {
    show(parent, true, title);
}

QString filedialog::ask(QWidget* parent, bool save, const QString& title) {
    const QString held = current;
    current.clear();
    show(parent, save, title);
    const QString chosen = current;
    current = held;
    return chosen;
}

void filedialog::show(QWidget* parent, bool save, const QString& title) {
    if (script) {
        script->forms.append(save ? QStringLiteral("save") : QStringLiteral("open"));
        script->folders.append(start);
        script->named.append(titleof(save, title));
        std::optional<QString> answer;
        if (!script->answers.empty()) {
            answer = std::move(script->answers.front());
            script->answers.pop_front();
        }
        if (answer && !answer->isEmpty())
            current = *answer;
        return;
    }

    const std::unique_ptr<QFileDialog> dialog = build(parent, save, title);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString chosen = dialog->selectedFiles().constFirst();
    if (chosen.isEmpty())
        return;
    current = QFileInfo(chosen).absoluteFilePath();
    start = QFileInfo(current).absolutePath();
}

std::unique_ptr<QFileDialog> filedialog::build(QWidget* parent, bool save, const QString& title) const {
    installaccessibility();
    auto dialog = std::make_unique<QFileDialog>(parent, titleof(save, title));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters(namefilters());
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A folder that is gone since (a recent file's) leaves the dialog where Qt starts it.
    if (!start.isEmpty() && QFileInfo(start).isDir())
        dialog->setDirectory(start);
    return dialog;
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
