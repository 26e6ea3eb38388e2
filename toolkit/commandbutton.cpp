/*
 * Makes a plain Enter or Return click the focused button and leaves other keys to QPushButton.
 */
#include "toolkit/commandbutton.h"

#include "toolkit/style.h"

#include <QKeyEvent>

namespace toolkit {

commandbutton::commandbutton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    contrastborder(this);
}

void commandbutton::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that is masked out; Ctrl+Enter goes to the
    // base class.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(e);
}

} // namespace toolkit
