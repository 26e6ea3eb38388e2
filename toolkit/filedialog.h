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
    {"handling.cfg ", "handling.cfg"},
    {" *.cfg ", "*.cfg"},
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
    void showopen(QWidget* parent);
    void showsave(QWidget* parent);
    // The file chosen in the open or the save form, empty when the user cancelled; the path
    // property stays as it was either way, the file the window holds.
    QString askopen(QWidget* parent) { return ask(parent, false); }
    QString asksave(QWidget* parent) { return ask(parent, true); }

    // The dialog that showopen or showsave shows, built but not shown, so that its make-up can
    // be checked.
    std::unique_ptr<QFileDialog> build(QWidget* parent, bool save) const;

private:
    void show(QWidget* parent, bool save);
    QString ask(QWidget* parent, bool save);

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
    // The folder each of these dialogs would have started in.
    const QStringList& startfolders() const { return folders; }
    int unanswered() const { return static_cast<int>(answers.size()); }

private:
    friend class filedialog;
    std::deque<std::optional<QString>> answers;
    QStringList forms;
    QStringList folders;
};

} // namespace toolkit
