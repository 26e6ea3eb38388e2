#include "toolkit/messagebox.h"

#include "toolkit/toolkit.h"

#include <QMessageBox>

namespace toolkit {

namespace {

messagerecorder* recorder = nullptr;

} // namespace

std::unique_ptr<QMessageBox> errorbox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationtitle(), text, QMessageBox::Ok,
                                             parent);
    box->setWindowModality(Qt::ApplicationModal);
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

} // namespace toolkit
