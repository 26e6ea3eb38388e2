#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

namespace toolkit {

// Shows text in a modal box with the error icon, one OK button and the application title, and
// returns when the user has closed it.
void showerror(QWidget* parent, const QString& text);

// The box that showerror shows, built but not shown, so that its make-up can be checked.
std::unique_ptr<QMessageBox> errorbox(QWidget* parent, const QString& text);

// Test seam: while one exists, showerror records each text and returns at once, so no test
// blocks on a box.
class messagerecorder {
public:
    messagerecorder();
    ~messagerecorder();
    messagerecorder(const messagerecorder&) = delete;
    messagerecorder& operator=(const messagerecorder&) = delete;

    const QStringList& texts() const { return shown; }
    // The texts shown so far; forgets them.
    QStringList take();

private:
    friend void showerror(QWidget*, const QString&);
    QStringList shown;
};

} // namespace toolkit
