/*
 * Runs the program's file, colour and font dialogs so that a test script can answer any of them,
 * and reports each result as chosen, cancelled or owner gone. Each entry point checks that its
 * owner still exists, asks the active script, and shows Qt's own non-native dialog only when the
 * script lets it through; the owner is checked again after either answer. The file dialog is
 * adjusted for a right-to-left program so that paths, the file list and the side panel read left
 * to right. Pipe-separated filter texts become Qt name filters, and Persian texts are installed
 * for Qt's own dialogs.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/dialogs/modal.h"
#include "platform/dialogs/script.h"
#include "platform/forms/builders.h"
#include "platform/forms/form.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QListView>
#include <QSplitter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTranslator>

namespace plat::dialogs {

namespace {

template <class T>
Choice<T> chosen(T value)
{
    return {Outcome::Chosen, std::move(value)};
}

// Cancelled and gone results carry a default-constructed value.
template <class T>
Choice<T> cancelled()
{
    return {Outcome::Cancelled, T{}};
}

template <class T>
Choice<T> gone()
{
    return {Outcome::OwnerGone, T{}};
}

// Looks up the script's answer for a dialog. Returns true when the script
// decided the outcome (in `out`), false when the real dialog is to be shown.
template <class T>
bool scripted(const Script::Shown& what, Choice<T>& out)
{
    // With no active script, the offscreen platform has no user to answer, so the dialog is
    // reported through Script::unexpected.
    Script* s = Script::active();
    if (!s) {
        if (detail::headless())
            Script::unexpected(what, "no script answers dialogs on the offscreen platform");
        return false;
    }
    const Script::Reply reply = s->take(what);
    // real means the script lets the actual dialog be shown.
    if (reply.real)
        return false;
    if (reply.cancelled) {
        out = cancelled<T>();
        return true;
    }
    // The answer must hold exactly this dialog's type: a colour given to a file dialog is reported
    // as unexpected, and out is left as it was.
    if (const T* v = std::get_if<T>(&reply.value)) {
        out = chosen<T>(*v);
        return true;
    }
    Script::unexpected(what, "the script's answer does not fit this dialog");
    return true;
}

// The file dialog's folder list draws its path with a painter that reads
// right to left in a right-to-left program ("/home/x" shows as "home/x/");
// this draws it as the dialog does, read left to right.
class FolderPathPainter : public QObject {
public:
    using QObject::QObject;

protected:
    // Paints the whole combo box itself and returns true, so the combo's own painting never runs
    // for paint events; other events pass through.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* box = qobject_cast<QComboBox*>(o);
        if (!box || e->type() != QEvent::Paint)
            return false;
        QStylePainter painter(box);
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.setPen(box->palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.currentText = box->currentText();
        opt.currentIcon = box->itemIcon(box->currentIndex());
        opt.iconSize = box->iconSize();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        // A long path is shortened in its middle to fit the edit field less the icon and 4 pixels,
        // so both its start and its end stay visible.
        opt.currentText = opt.fontMetrics.elidedText(opt.currentText, Qt::ElideMiddle,
                                                     field.width() - opt.iconSize.width() - 4);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
        return true;
    }
};

// Qt's texts that its Persian catalogue leaves out: the file list's types of
// folders, drives, links and unknown entries, and a line of the colour dialog.
class PersianSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Reports itself non-empty although it loads no catalogue, since its texts come from the table
    // below.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct Text {
            const char* context;
            const char* source;
            const char* persian;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "پوشه"},
            {"QAbstractFileIconProvider", "Drive", "درایو"},
            {"QAbstractFileIconProvider", "Shortcut", "میان‌بر"},
            {"QAbstractFileIconProvider", "Unknown", "ناشناخته"},
            {"QColorDialog", "Cursor at %1, %2, color: %3\nPress ESC to cancel",
             "نشانگر در موقعیت %1، %2، رنگ: %3\nبرای انصراف ESC را فشار دهید"},
        };
        // Matched on context and source text only; anything else gives an empty string, which
        // leaves the text to other translators or to the source.
        for (const Text& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.persian);
        return {};
    }
};

// In the right-to-left program the file list of the dialog is mirrored: its
// columns stand in reverse order and a size or a date reads "KiB 1.31". The
// list, its columns and the side panel read left to right, as paths do; the
// side panel is as wide as its widest entry, and the columns of size, type
// and date as wide as their contents.
void fileListLeftToRight(QFileDialog& dlg)
{
    // Widgets are found by the names Qt's own dialog gives them; a name that finds nothing is
    // skipped.
    for (auto* view : {qobject_cast<QAbstractItemView*>(dlg.findChild<QTreeView*>(QStringLiteral("treeView"))),
                       qobject_cast<QAbstractItemView*>(dlg.findChild<QListView*>(QStringLiteral("listView")))})
        if (view)
            view->setLayoutDirection(Qt::LeftToRight);
    if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        // The name column takes the spare width.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto* sidebar = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    // The width is set by a zero-delay single shot tied to sidebar, so it runs once the dialog's
    // event loop has started and is dropped if the panel is destroyed first.
    if (sidebar && splitter && splitter->count() == 2) {
        sidebar->setLayoutDirection(Qt::LeftToRight);
        // Once the dialog stands at its size.
        QTimer::singleShot(0, sidebar, [sidebar, splitter] {
            // Wide enough for the names beside the columns of size, type and date.
            if (QWidget* window = splitter->window(); window->width() < 820) {
                const QRect screen = window->screen()->availableGeometry();
                // Widened to 820 pixels, or to the screen's width when that is less, and recentred
                // on its screen.
                window->resize(qMin(820, screen.width()), window->height());
                window->move(screen.center() - window->rect().center());
            }
            // With a widest entry of 150 px, a frame of 1 px and a scroll bar of 16 px, wanted is
            // 150 + 2 + 16 + 8 = 176 px, applied only when the panel is narrower and the splitter
            // wider than 352 px.
            const int wanted = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth()
                               + sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
            const int whole = splitter->width();
            if (splitter->sizes().value(0) < wanted && whole > 2 * wanted)
                splitter->setSizes({wanted, whole - wanted});
        });
    }
}

Choice<QString> fileDialog(QWidget* owner, const FileDialog& d, bool save)
{
    // The owner is held three ways: its pointer at the start, a QPointer that becomes null on
    // deletion, and a KeepAlive for the whole call; ownerGone is given the first two.
    const QWidget* ownerAtStart = owner;
    QPointer<QWidget> guard(owner);
    forms::KeepAlive keep(owner);
    if (detail::ownerGone(ownerAtStart, guard))
        return gone<QString>();

    Script::Shown what{save ? Script::Kind::Save : Script::Kind::Open, d.title, {}, {}, Icon::None, d.filter,
                       d.initDir, d.fileName, owner, {}, {}};
    Choice<QString> out;
    // A scripted answer is checked against the owner again, so a closed owner gives OwnerGone as
    // the real dialog would.
    if (scripted(what, out))
        return detail::ownerGone(ownerAtStart, guard) ? gone<QString>() : out;

    QFileDialog dlg(nullptr, d.title);
    // Qt's own dialog is needed, since the widgets looked up below by name exist only in it.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // No question is asked when the chosen file already exists.
    if (save)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = nameFilters(d.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1 and is clamped: with two filters, 0 selects the first and 5
        // the second.
        dlg.selectNameFilter(filters.value(qBound(1, d.filterIndex, int(filters.size())) - 1));
    }
    // Paths and file names read left to right, whatever the program's direction.
    if (auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        forms::leftToRightText(name);
    if (auto* folder = dlg.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
        forms::leftToRightText(folder);
        folder->installEventFilter(new FolderPathPainter(folder));
    }
    fileListLeftToRight(dlg);
    const QFileInfo proposed(d.fileName);
    // An absolute proposed name gives the folder too: /tmp/a.txt opens /tmp with a.txt selected.
    if (!d.fileName.isEmpty() && proposed.isAbsolute()) {
        dlg.setDirectory(proposed.absolutePath());
        dlg.selectFile(proposed.fileName());
    } else {
        // Never the process's current folder: without a folder of its own the
        // dialog starts in the user's home.
        dlg.setDirectory(d.initDir.isEmpty() ? QDir::homePath() : d.initDir);
        if (!d.fileName.isEmpty())
            dlg.selectFile(d.fileName);
    }
    bool wentAway = false;
    const int r = detail::runModal(dlg, owner, wentAway);
    // An owner gone during the dialog outweighs whatever the dialog answered.
    if (wentAway)
        return gone<QString>();
    // An accepted dialog with no selected file counts as cancelled; otherwise the first selected
    // path is returned.
    if (r != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return cancelled<QString>();
    return chosen(dlg.selectedFiles().constFirst());
}

} // namespace

namespace {

// The user's folder of that kind when it exists, else the user's home.
QString existingOrHome(QStandardPaths::StandardLocation kind)
{
    const QString folder = QStandardPaths::writableLocation(kind);
    // An empty location, or one that is not an existing folder, falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QString picturesFolder()
{
    return existingOrHome(QStandardPaths::PicturesLocation);
}

QString documentsFolder()
{
    return existingOrHome(QStandardPaths::DocumentsLocation);
}

QStringList nameFilters(const QString& filter)
{
    QStringList out;
    // Pairs of description and patterns: "Text|*.txt;*.Log|All|" gives "Text (*.txt *.TXT *.Log
    // *.log *.LOG)" and "All (*)", each pattern added as given, lower-cased and upper-cased,
    // without repeats.
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A blank filter gives no filters, so the dialog keeps its default.
    if (filter.trimmed().isEmpty())
        return out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        QStringList patterns;
        // A description with no pattern part after it matches everything.
        const QString given = i + 1 < parts.size() ? parts.at(i + 1) : QStringLiteral("*");
        for (const QString& raw : given.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = raw.trimmed();
            for (const QString& v : {p, p.toLower(), p.toUpper()})
                if (!v.isEmpty() && !patterns.contains(v))
                    patterns.append(v);
        }
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        out.append(QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' '))));
    }
    return out;
}

bool installPersianQtTexts()
{
    // After one success every later call returns true at once; after a failure the next call tries
    // the catalogue again.
    static QTranslator* qt = nullptr;
    if (qt)
        return true;
    static QTranslator* supplement = nullptr;
    if (!supplement) {
        // Installed before qtbase: Qt asks the most recently installed translator first, so this
        // table answers only texts qtbase leaves untranslated.
        supplement = new PersianSupplement(QCoreApplication::instance());
        QCoreApplication::installTranslator(supplement);
    }
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A missing catalogue is logged and reported as false; the supplement stays installed.
        delete t;
        qWarning("Qt's Persian texts are not installed (qtbase_fa.qm): its dialogs stay in English");
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

Choice<QString> openFile(QWidget* owner, const FileDialog& d)
{
    return fileDialog(owner, d, false);
}

Choice<QString> saveFile(QWidget* owner, const FileDialog& d)
{
    return fileDialog(owner, d, true);
}

Choice<QColor> chooseColor(QWidget* owner, const QString& title, const QColor& initial)
{
    const QWidget* ownerAtStart = owner;
    QPointer<QWidget> guard(owner);
    forms::KeepAlive keep(owner);
    if (detail::ownerGone(ownerAtStart, guard))
        return gone<QColor>();
    Script::Shown what{Script::Kind::Color, title, {}, {}, Icon::None, {}, {}, {}, owner, {}, initial};
    Choice<QColor> out;
    if (scripted(what, out))
        return detail::ownerGone(ownerAtStart, guard) ? gone<QColor>() : out;

    QColorDialog dlg;
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(title);
    // An invalid initial colour leaves the dialog at its own starting colour.
    if (initial.isValid())
        dlg.setCurrentColor(initial);
    bool wentAway = false;
    const int r = detail::runModal(dlg, owner, wentAway);
    if (wentAway)
        return gone<QColor>();
    if (r != QDialog::Accepted)
        return cancelled<QColor>();
    return chosen(dlg.currentColor());
}

Choice<QFont> chooseFont(QWidget* owner, const QFont& initial, const QString& title, QFont* opened)
{
    const QWidget* ownerAtStart = owner;
    QPointer<QWidget> guard(owner);
    forms::KeepAlive keep(owner);
    if (detail::ownerGone(ownerAtStart, guard))
        return gone<QFont>();
    Script::Shown what{Script::Kind::Font, title, {}, {}, Icon::None, {}, {}, {}, owner, initial, {}};
    // opened first gets the requested font, then, when the real dialog is shown, the font that
    // dialog starts with.
    if (opened)
        *opened = initial;
    Choice<QFont> out;
    if (scripted(what, out))
        return detail::ownerGone(ownerAtStart, guard) ? gone<QFont>() : out;

    QFontDialog dlg(initial);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (opened)
        *opened = dlg.currentFont();
    // An empty title keeps the dialog's own title, while the colour dialog always takes the given
    // one.
    if (!title.isEmpty())
        dlg.setWindowTitle(title);
    bool wentAway = false;
    const int r = detail::runModal(dlg, owner, wentAway);
    if (wentAway)
        return gone<QFont>();
    if (r != QDialog::Accepted)
        return cancelled<QFont>();
    return chosen(dlg.currentFont());
}

} // namespace plat::dialogs
