#pragma once

#include <QPushButton>

namespace toolkit {

// A command button that Enter and Return press while it has the focus, as Space does. Outside
// a dialog QPushButton takes Space only. Click is QAbstractButton::clicked.
class commandbutton : public QPushButton {
    Q_OBJECT
public:
    explicit commandbutton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace toolkit
