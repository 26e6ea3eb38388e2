#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace toolkit {

// One entry of the file dialog's filter: what the user sees and the file names it lists.
struct filterentry {
    const char* description;
    const char* pattern;
};
constexpr filterentry dialogfilter[] = {
    {"Handling-Dateien", "*.cfg"},
    {"Alle Dateien", "*"},
};

// The common file dialog with its open and save forms. Its path property is empty at start and
// keeps its value between uses; a confirmed dialog sets it to the chosen file's full path, a
// cancelled one leaves it as it was.
class filedialog : public QObject {
    Q_OBJECT
public:
    explicit filedialog(QObject* parent = nullptr);

    QString path() const { return current; }
    void setpath(const QString& path) { current = path; }

    // Where the next dialog starts; a confirmed dialog moves it to the chosen file's folder.
    QString folder() const { return start; }
    void setfolder(const QString& folder) { start = folder; }

    // Modal; the open form accepts existing files only, the save form asks before replacing.
    // The title says what the file is chosen for; "Öffnen" and "Speichern unter" unless given.
    void showopen(QWidget* parent, const QString& title = QString());
    void showsave(QWidget* parent, const QString& title = QString());
    // The file chosen in the open or the save form, empty when the user cancelled; the path
    // property stays as it was either way, the file the window holds.
    QString askopen(QWidget* parent, const QString& title = QString()) { return ask(parent, false, title); }
    QString asksave(QWidget* parent, const QString& title = QString()) { return ask(parent, true, title); }

    // The dialog that showopen or showsave shows, built but not shown, so that its make-up can
    // be checked.
    std::unique_ptr<QFileDialog> build(QWidget* parent, bool save, const QString& title = QString()) const;

private:
    void show(QWidget* parent, bool save, const QString& title);
    QString ask(QWidget* parent, bool save, const QString& title);

    QString current;
    QString start; // where the next dialog starts: the folder of the last chosen file
};

// Test seam: while one exists, every file dialog takes the next scripted answer instead of
// opening; a dialog with no answer left is cancelled.
class dialogscript {
public:
    dialogscript();
    ~dialogscript();
    dialogscript(const dialogscript&) = delete;
    dialogscript& operator=(const dialogscript&) = delete;

    // The next dialog confirms this path.
    void answer(const QString& path);
    // The next dialog is cancelled.
    void cancel();
    // "open" or "save" for each dialog shown so far, in order.
    const QStringList& asked() const { return forms; }
    // The folder each of these dialogs would have started in, and its title.
    const QStringList& startfolders() const { return folders; }
    const QStringList& titles() const { return named; }
    int unanswered() const { return static_cast<int>(answers.size()); }

private:
    friend class filedialog;
    std::deque<std::optional<QString>> answers;
    QStringList forms;
    QStringList folders;
    QStringList named;
};

} // namespace toolkit
