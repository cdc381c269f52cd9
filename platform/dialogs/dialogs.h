#pragma once
// Open, save, colour and font dialogs.
//
//   using namespace plat::dialogs;
//   FileDialog d;
//   d.filter = "Text Files(*.txt)|*.txt";       // the designs' "description|patterns|..." form
//   d.initDir = backupFolder;  d.fileName = "Contact_" + stamp;  d.title = ...;
//   Choice<QString> c = saveFile(this, d);
//   if (c) write(c.value);                         // chosen
//   else if (c.ownerGone()) return;                // the window was unloaded meanwhile
//
//   Choice<QColor> k = chooseColor(this, "Rurar Phone - Select Color");
//   Choice<QFont> f = chooseFont(this, editor->currentFont());
//
// A cancel is its own outcome, never a chosen value. The save dialog adds no
// default extension and does not question an existing file. In the open and
// save dialogs the folder path and the file name read left to right. Patterns match
// without regard to case (*.jpg finds x.JPG), as on the designs' platform.
// fileName may be a bare name (proposed in initDir) or a full path; with
// neither initDir nor a full path the dialog starts in the user's home. In the
// right-to-left program the file list, its columns and the side panel read
// left to right too.
// Like the message box, a dialog whose owner window unloads while it is open
// closes at once with OwnerGone, and a dialog asked for by an unloaded window
// is not shown. In tests a plat::dialogs::Script (script.h) answers them.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace plat::dialogs {

enum class Outcome { Chosen, Cancelled, OwnerGone };

template <class T>
struct Choice {
    Outcome outcome = Outcome::Cancelled;
    T value{};

    bool chosen() const { return outcome == Outcome::Chosen; }
    bool ownerGone() const { return outcome == Outcome::OwnerGone; }
    explicit operator bool() const { return chosen(); }
};

struct FileDialog {
    QString title;
    QString filter;      // "Rurar Graphic Formats|*.jpg;*.bmp|Jpeg Format|*.Jpg"
    int filterIndex = 1; // 1-based, the entry shown first
    QString initDir;
    QString fileName;
};

[[nodiscard]] Choice<QString> openFile(QWidget* owner, const FileDialog& d);
[[nodiscard]] Choice<QString> saveFile(QWidget* owner, const FileDialog& d);
[[nodiscard]] Choice<QColor> chooseColor(QWidget* owner, const QString& title = {}, const QColor& initial = {});
// `opened`, when given, gets the font the dialog opened on: `initial` as far as its
// family offers it (a face without an italic shows its upright style), so that a
// caller applies only what the user changed.
[[nodiscard]] Choice<QFont> chooseFont(QWidget* owner, const QFont& initial = {}, const QString& title = {},
                                       QFont* opened = nullptr);

// The user's pictures folder when it exists, else the user's home: where the
// dialogs that open a picture start. A dialog given no initDir (and no full
// path) starts in the user's home, never in the process's current folder.
QString picturesFolder();
// The user's documents folder when it exists, else the user's home: where the
// report's PDF is saved.
QString documentsFolder();

// "desc|*.a;*.b|desc2|*.c" -> {"desc (*.a *.A *.b *.B)", "desc2 (*.c *.C)"}.
QStringList nameFilters(const QString& filter);

// Qt's own texts in Persian (the file, colour and font dialogs, the standard
// buttons, the text boxes' menus), from the system's Qt translations. Called
// once at start-up; false when they are not installed (English stays).
bool installPersianQtTexts();

} // namespace plat::dialogs
