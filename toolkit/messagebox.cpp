#include "toolkit/messagebox.h"

#include "toolkit/toolkit.h"

#include <QMessageBox>
#include <QPushButton>

namespace toolkit {

namespace {

messagerecorder* recorder = nullptr;
questionscript* script = nullptr;
const char* const indexproperty = "quorvelbutton";

} // namespace

std::unique_ptr<QMessageBox> errorbox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationtitle(), text, QMessageBox::Ok,
                                             parent);
    box->setWindowModality(Qt::ApplicationModal);
    // Paths and identifiers come from the user's files; none of it is markup.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

void showerror(QWidget* parent, const QString& text) {
    if (recorder) {
        recorder->shown.append(text);
        return;
    }
    errorbox(parent, text)->exec();
}

void shownotice(QWidget* parent, const QString& text) {
    if (recorder) {
        recorder->shown.append(text);
        return;
    }
    std::unique_ptr<QMessageBox> box = errorbox(parent, text);
    box->setIcon(QMessageBox::Information);
    box->exec();
}

messagerecorder::messagerecorder() {
    recorder = this;
}

messagerecorder::~messagerecorder() {
    if (recorder == this)
        recorder = nullptr;
}

QStringList messagerecorder::take() {
    QStringList texts;
    texts.swap(shown);
    return texts;
}

std::unique_ptr<QMessageBox> questionbox(QWidget* parent, const QString& text, const QStringList& buttons) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, applicationtitle(), text,
                                             QMessageBox::NoButton, parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextFormat(Qt::PlainText);
    for (int i = 0; i < buttons.size(); ++i) {
        const QMessageBox::ButtonRole role = i == 0                    ? QMessageBox::AcceptRole
                                             : i == buttons.size() - 1 ? QMessageBox::RejectRole
                                                                       : QMessageBox::DestructiveRole;
        QPushButton* button = box->addButton(buttons[i], role);
        contrastborder(button);
        button->setProperty(indexproperty, i);
        if (i == 0)
            box->setDefaultButton(button);
        if (i == buttons.size() - 1)
            box->setEscapeButton(button);
    }
    return box;
}

int ask(QWidget* parent, const QString& text, const QStringList& buttons) {
    if (script) {
        script->questions.append(text);
        return script->answers.isEmpty() ? static_cast<int>(buttons.size()) - 1 : script->answers.takeFirst();
    }
    const std::unique_ptr<QMessageBox> box = questionbox(parent, text, buttons);
    box->exec();
    // buttons() lists them by role, not in the order given: each carries its index.
    const QAbstractButton* pressed = box->clickedButton();
    return pressed ? pressed->property(indexproperty).toInt() : static_cast<int>(buttons.size()) - 1;
}

questionscript::questionscript() {
    script = this;
}

questionscript::~questionscript() {
    if (script == this)
        script = nullptr;
}

void questionscript::answer(int button) {
    answers.append(button);
}

} // namespace toolkit
