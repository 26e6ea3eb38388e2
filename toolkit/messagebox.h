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

// The same with the information icon, for what went right but differently than usual.
void shownotice(QWidget* parent, const QString& text);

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
    friend void shownotice(QWidget*, const QString&);
    QStringList shown;
};

// Asks text in a modal box with the question icon and one button per caption: the first is the
// default, the last is what Escape or the close box answer. Returns the index of the button
// pressed.
int ask(QWidget* parent, const QString& text, const QStringList& buttons);

// The box that ask shows, built but not shown.
std::unique_ptr<QMessageBox> questionbox(QWidget* parent, const QString& text, const QStringList& buttons);

// Test seam: while one exists, ask records each question and returns the next scripted answer at
// once; with none left it answers with the last button, as Escape would.
class questionscript {
public:
    questionscript();
    ~questionscript();
    questionscript(const questionscript&) = delete;
    questionscript& operator=(const questionscript&) = delete;

    // The next question is answered with the button of this index.
    void answer(int button);
    const QStringList& asked() const { return questions; }
    int unanswered() const { return static_cast<int>(answers.size()); }

private:
    friend int ask(QWidget*, const QString&, const QStringList&);
    QList<int> answers;
    QStringList questions;
};

} // namespace toolkit
