// The message box and the dialogs: scripted answers, real boxes, and the
// answer when the owner window unloads while a box is open.
#include "platform/core/persian_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/script.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/timer.h"

#include "support/ink.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QListView>
#include <QScopeGuard>
#include <QTreeView>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

// gtest looks for a PrintTo overload when it prints a value, so failed QString comparisons show
// the text in quotes (converted with toStdString) rather than raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace plat::dialogs;
using plat::forms::Form;

namespace {

// The form name "frm_Owner" is the one the tests below pass to unloadOthers when they unload this
// window.
struct Owner : Form {
    Owner() : Form("frm_Owner") { setSizeTw(4000, 3000); }
};
// The form that stays loaded while the owner is unloaded. It is taller than it is wide, so the
// edge test below can check that a box is still centred on its height.
struct Main : Form {
    Main() : Form("frm_MainLike") { setSizeTw(3000, 6000); }
};

class Dialogs : public ::testing::Test {
protected:
    // Runs after every test so that no window from one test is left for the next.
    void TearDown() override
    {
        plat::forms::unloadOthers(nullptr, {});
        // Unloaded windows are destroyed through deferred deletion. Running the posted events and
        // then the DeferredDelete events actually destroys them before the next test asks for a
        // fresh instance.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Runs f on the modal dialog that is open next.
void onModal(std::function<void(QDialog*)> f)
{
    // The call that shows a modal dialog blocks, so the work must be queued beforehand. The 20 ms
    // timer fires inside the dialog's own event loop. f is captured by value because onModal has
    // already returned by then, and ASSERT_NE only leaves the lambda.
    QTimer::singleShot(20, [f] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no modal dialog is open";
        f(d);
    });
}

} // namespace

// Scripted answers are used in order. An answer names either a caption or a 1-based button number.
// A question's buttons are {No, Yes}, so answerBox(1) gives No. The third answer is a trimmed
// caption, yet the result reports the caption exactly as shown.
TEST_F(Dialogs, ScriptedBoxesAnswerByButtonAndRecordWhatWasShown)
{
    auto* owner = plat::forms::instance<Owner>();
    Script script;
    script.answerBox(texts::YesCaption);
    script.answerBox(1);
    script.answerBox(texts::OkCaption.trimmed());

    EXPECT_EQ(question(owner, "p1"), Answer::Yes);
    EXPECT_EQ(question(owner, "p2", texts::QuestionTitle), Answer::No);
    const BoxResult ok = errorBox(owner, "p3");
    EXPECT_EQ(ok.button, 1);
    EXPECT_EQ(ok.caption, texts::OkCaption);
    EXPECT_FALSE(ok.ownerGone);

    ASSERT_EQ(script.shown().size(), 3);
    const Script::Shown& q = script.shown().at(0);
    EXPECT_EQ(q.prompt, "p1");
    // Without a title argument, question uses the spaced title; the second call's explicit title
    // is recorded unchanged.
    EXPECT_EQ(q.title, texts::QuestionTitleSpaced);
    EXPECT_EQ(q.buttons, (QStringList{texts::NoCaption, texts::YesCaption}));
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.owner, owner);
    EXPECT_EQ(script.shown().at(1).title, texts::QuestionTitle);
    EXPECT_EQ(script.shown().at(2).title, texts::ErrorTitle);
    EXPECT_EQ(script.shown().at(2).buttons, QStringList{texts::OkCaption});
    EXPECT_EQ(script.shown().at(2).icon, Icon::Exclamation);
    // Zero means every queued answer was consumed.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheBoxIsOpenAndGetsItsStateBack)
{
    auto* owner = plat::forms::instance<Owner>();
    owner->show();
    Script script;
    bool enabledInside = true;
    // Button 2 of the question's {No, Yes} buttons is Yes. The callback also observes the owner
    // while the box is still open.
    script.answerBoxWith([&](const Box&) {
        enabledInside = owner->isEnabled();
        return 2;
    });
    EXPECT_EQ(question(owner, "p"), Answer::Yes);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(owner->isEnabled());

    // The owner is only re-enabled if it was enabled before the box opened; an owner that was
    // already disabled stays disabled.
    owner->setEnabled(false); // the window disabled itself before its box
    script.answerBox(1);
    (void)errorBox(owner, "p");
    EXPECT_FALSE(owner->isEnabled()) << "left as the window had it";
}

TEST_F(Dialogs, ABoxWhoseOwnerUnloadsAnswersOwnerGone)
{
    auto* main = plat::forms::instance<Main>();
    QPointer<Owner> owner = plat::forms::instance<Owner>();
    owner->show();
    Script script;
    // The automatic lock fires while the delete question is open.
    script.answerBoxWith([&](const Box&) {
        plat::forms::unloadOthers(main, {"frm_Owner"});
        return 2; // even a "yes" pressed in the same instant does not count
    });
    EXPECT_EQ(question(owner, "delete?"), Answer::OwnerGone);
    // Unloading does not destroy the object at once, so the caller's pointer is still valid when
    // question returns.
    ASSERT_FALSE(owner.isNull()) << "the caller's window object outlives the call";
    EXPECT_TRUE(owner->isUnloaded());
    EXPECT_FALSE(owner->isEnabled()) << "a gone window is not enabled again";

    // A later box or dialog of the gone window is not shown at all.
    const BoxResult later = errorBox(owner, "after");
    EXPECT_TRUE(later.ownerGone);
    EXPECT_EQ(later.button, 0);
    EXPECT_TRUE(saveFile(owner, FileDialog{}).ownerGone());
    EXPECT_EQ(script.shown().size(), 1);

    // Only now, with deferred deletions run, does the QPointer become null.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.isNull());
}

TEST_F(Dialogs, ARealBoxShowsItsTextsAndReturnsTheButtonPressed)
{
    auto* owner = plat::forms::instance<Owner>();
    owner->show();
    Script script;
    // showReal makes the next box of this kind a real dialog instead of a scripted one.
    script.showReal(Script::Kind::MessageBox);
    QString prompt, title, second;
    onModal([&](QDialog* d) {
        // The real box's widgets are found by object name. Buttons are named button1, button2 and
        // so on, in the order the captions are given.
        prompt = d->findChild<QLabel*>("prompt")->text();
        title = d->windowTitle();
        second = d->findChild<QPushButton*>("button2")->text();
        EXPECT_FALSE(owner->isEnabled());
        d->findChild<QPushButton*>("button2")->click();
    });
    const BoxResult r = messageBox(owner, Box{"prompt text", texts::QuestionTitleSpaced, Icon::Question, 32,
                                              {texts::NoCaption, texts::YesCaption}, true});
    EXPECT_EQ(r.button, 2);
    EXPECT_TRUE(r.is(texts::YesCaption));
    EXPECT_EQ(prompt, "prompt text");
    EXPECT_EQ(title, texts::QuestionTitleSpaced);
    EXPECT_EQ(second, texts::YesCaption);
    EXPECT_TRUE(owner->isEnabled());

    script.showReal(Script::Kind::MessageBox);
    // Rejecting the box closes it without pressing a button, and the question reads that as No.
    onModal([](QDialog* d) { d->reject(); });
    EXPECT_EQ(question(owner, "p"), Answer::No) << "closed without a button";
}

TEST_F(Dialogs, ARealBoxOverAWindowAtTheRightEdgeStaysInsideTheDesktop)
{
    auto* main = plat::forms::instance<Main>();
    const QRect area = plat::forms::desktopArea();
    // QRect::right() is left + width − 1, so this places the window flush with the right edge. For
    // example, an area from 0 to 1919 and a width of 300 give x = 1620, so the window covers 1620
    // to 1919.
    main->move(area.right() + 1 - main->width(), area.top());
    main->show();
    Script script;
    script.showReal(Script::Kind::MessageBox);
    QRect box;
    onModal([&](QDialog* d) {
        box = d->frameGeometry();
        d->reject();
    });
    (void)errorBox(main, QStringLiteral("پيغامي نسبتا طولاني که از پنجره اصلي بيرون مي زند"));
    // The long prompt makes the box wider than the window. The box must shift left to stay inside
    // the desktop area while keeping its vertical centre within 1 pixel of the owner's.
    EXPECT_TRUE(area.contains(box)) << "box at " << box.x() << "," << box.y() << " size " << box.width() << "x"
                                    << box.height();
    EXPECT_LT(qAbs(box.center().y() - main->frameGeometry().center().y()), 2) << "still centred on its owner's height";
}

TEST_F(Dialogs, ARealBoxClosesWhenTheLockUnloadsItsOwner)
{
    auto* main = plat::forms::instance<Main>();
    QPointer<Owner> owner = plat::forms::instance<Owner>();
    owner->show();
    // A timer on the main window unloads the owner while a real box is blocking. The handler turns
    // the timer off first so that it acts once.
    plat::forms::Timer lock(main, 30, true);
    QObject::connect(&lock, &plat::forms::Timer::tick, [&] {
        lock.setEnabled(false);
        plat::forms::unloadOthers(main, {"frm_Owner"});
    });
    Script script;
    script.showReal(Script::Kind::MessageBox);
    EXPECT_EQ(question(owner, "delete?"), Answer::OwnerGone);
    // Unloading the owner must also close its open box, or question would never return.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box closed";
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.isNull());
}

TEST_F(Dialogs, ClosingABoxActivatesNothing)
{
    int activations = 0;
    // Counts onActivate calls. Showing the window counts once, and closing a box over it must not
    // add another.
    struct Counting : Form {
        int* n;
        explicit Counting(int* c) : Form("frm_Counting"), n(c) { setSizeTw(3000, 3000); }
        void onActivate() override { ++*n; }
    } w(&activations);
    w.load();
    w.show();
    ASSERT_EQ(activations, 1);
    Script script;
    script.showReal(Script::Kind::MessageBox);
    onModal([](QDialog* d) { d->findChild<QPushButton*>("button1")->click(); });
    (void)errorBox(&w, "p");
    QApplication::processEvents();
    EXPECT_EQ(activations, 1);
    // w lives on the stack, so it is unloaded explicitly before it goes out of scope.
    w.unload();
}

TEST_F(Dialogs, FileColourAndFontDialogsFollowTheScript)
{
    Script script;
    // Each queued entry serves the next dialog of its kind. cancel queues a cancellation instead
    // of a value.
    script.answerSave("/tmp/out.txt");
    script.cancel(Script::Kind::Open);
    script.answerColor(QColor(1, 2, 3));
    script.cancel(Script::Kind::Color);
    script.answerFont(QFont("Nazli", 12));

    FileDialog d;
    d.filter = "Text Files(*.txt)|*.txt";
    d.initDir = "/tmp";
    d.fileName = "Contact_1";
    d.title = "t";
    const Choice<QString> saved = saveFile(nullptr, d);
    EXPECT_TRUE(saved.chosen());
    EXPECT_EQ(saved.value, "/tmp/out.txt");
    const Choice<QString> opened = openFile(nullptr, d);
    // A cancelled Choice converts to false, and its outcome is Cancelled.
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.outcome, Outcome::Cancelled);
    const Choice<QColor> colour = chooseColor(nullptr, "Select");
    EXPECT_EQ(colour.value, QColor(1, 2, 3));
    EXPECT_EQ(chooseColor(nullptr).outcome, Outcome::Cancelled);
    EXPECT_EQ(chooseFont(nullptr).value.family(), "Nazli");

    // Cancelled dialogs are recorded too, so all five calls appear. Entry 2 is the first colour
    // dialog, the one given the "Select" title.
    ASSERT_EQ(script.shown().size(), 5);
    EXPECT_EQ(script.shown().at(0).kind, Script::Kind::Save);
    EXPECT_EQ(script.shown().at(0).filter, d.filter);
    EXPECT_EQ(script.shown().at(0).initDir, "/tmp");
    EXPECT_EQ(script.shown().at(0).fileName, "Contact_1");
    EXPECT_EQ(script.shown().at(2).title, "Select");
}

TEST_F(Dialogs, ARealSaveDialogStartsInTheFolderWithTheProposedNameInPersianWithPathsLeftToRight)
{
    ASSERT_TRUE(installPersianQtTexts()) << "qt6-translations-l10n is one of the project's packages";
    // As in the program, whose whole layout reads right to left.
    struct RightToLeftProgram {
        // Sets the whole application to right to left for this test and restores left to right on
        // scope exit, even when an assertion returns early.
        RightToLeftProgram() { QApplication::setLayoutDirection(Qt::RightToLeft); }
        ~RightToLeftProgram() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } program;
    testsupport::TempDir dir;
    Script script;
    script.showReal(Script::Kind::Save);
    QString startDir, proposed, lookIn;
    Qt::LayoutDirection nameDirection = Qt::RightToLeft, folderDirection = Qt::RightToLeft;
    std::pair<int, int> folderOrder;
    onModal([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        startDir = fd->directory().absolutePath();
        proposed = fd->selectedFiles().value(0);
        // These object names belong to widgets inside Qt's own widget-based file dialog. They are
        // reachable only because a QFileDialog with that widget tree is shown.
        lookIn = fd->findChild<QLabel*>("lookInLabel")->text();
        nameDirection = fd->findChild<QLineEdit*>("fileNameEdit")->layoutDirection();
        auto* folder = fd->findChild<QComboBox*>("lookInCombo");
        folderDirection = folder->layoutDirection();
        folderOrder = testsupport::inkOf(folder, testsupport::setterOf(folder), "1 22222").split();
        QMetaObject::invokeMethod(fd, "accept");
    });
    FileDialog d;
    d.filter = "(*.Contact Database Backup)|*.CDB";
    d.initDir = dir.path();
    d.fileName = "Contact_14020517";
    const Choice<QString> c = saveFile(nullptr, d);
    EXPECT_EQ(startDir, QDir(dir.path()).absolutePath());
    ASSERT_TRUE(c.chosen());
    // The filter's *.CDB pattern does not add an extension to the proposed name.
    EXPECT_EQ(c.value, dir.file("Contact_14020517")) << "no extension added";
    EXPECT_EQ(proposed, dir.file("Contact_14020517"));
    EXPECT_TRUE(plat::hasRightToLeftLetters(lookIn)) << "Qt's own texts in Persian: " << lookIn.toStdString();
    EXPECT_EQ(nameDirection, Qt::LeftToRight);
    EXPECT_EQ(folderDirection, Qt::LeftToRight);
    EXPECT_LT(folderOrder.first, folderOrder.second) << "the folder's path is drawn left to right";
}

TEST_F(Dialogs, ARealOpenDialogWithoutAFolderStartsInTheHomeWithItsFileListLeftToRight)
{
    ASSERT_TRUE(installPersianQtTexts());
    struct RightToLeftProgram {
        RightToLeftProgram() { QApplication::setLayoutDirection(Qt::RightToLeft); }
        ~RightToLeftProgram() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } program;
    testsupport::TempDir dir;
    const QString home = QDir::homePath();
    const QString before = QDir::currentPath();
    // The current folder is set to the temp folder so that a dialog starting there can be told
    // apart from one starting in the home folder. The scope guard restores it on every exit.
    QDir::setCurrent(dir.path()); // the process's current folder is no place to start
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    Script script;
    script.showReal(Script::Kind::Open);
    QString startDir;
    Qt::LayoutDirection list = Qt::RightToLeft, details = Qt::RightToLeft, side = Qt::RightToLeft;
    onModal([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        startDir = fd->directory().absolutePath();
        list = fd->findChild<QListView*>("listView")->layoutDirection();
        details = fd->findChild<QTreeView*>("treeView")->layoutDirection();
        side = fd->findChild<QListView*>("sidebar")->layoutDirection();
        fd->reject();
    });
    FileDialog d;
    d.filter = "All|*";
    EXPECT_FALSE(openFile(nullptr, d).chosen());
    // With no initDir, the open dialog starts in the home folder, not in the process's current
    // folder.
    EXPECT_EQ(startDir, QDir(home).absolutePath());
    // Sizes and dates read "1.31 KiB", "14 Dec 2026", in the columns' own order.
    EXPECT_EQ(list, Qt::LeftToRight);
    EXPECT_EQ(details, Qt::LeftToRight);
    EXPECT_EQ(side, Qt::LeftToRight);
    // What Qt's Persian catalogue leaves out, the file list's type of a folder among them.
    const QString folderType = QFileIconProvider().type(QFileInfo(dir.path()));
    EXPECT_TRUE(plat::hasRightToLeftLetters(folderType)) << folderType.toStdString();
    // The pictures' dialogs start in the pictures folder, else the home.
    const QString pictures = picturesFolder();
    EXPECT_TRUE(QFileInfo(pictures).isDir()) << pictures.toStdString();
}

TEST(NameFilters, DesignFiltersBecomeCaseBlindQtFilters)
{
    struct Case {
        QString filter;
        QStringList expected;
    };
    // Design filters alternate description and pattern, with patterns separated by ";". Each
    // pattern gains its lower- and upper-case forms, and duplicates are skipped. For example,
    // "*.Jpg" becomes "*.Jpg *.jpg *.JPG", while "*.jpg" becomes "*.jpg *.JPG". An empty filter
    // yields no entries, and a lone description yields "(*)".
    const Case cases[] = {
        {"Rurar Graphic Formats|*.jpg;*.bmp|Jpeg Format|*.Jpg|Bitmap Format|*.bmp",
         {"Rurar Graphic Formats (*.jpg *.JPG *.bmp *.BMP)", "Jpeg Format (*.Jpg *.jpg *.JPG)",
          "Bitmap Format (*.bmp *.BMP)"}},
        {"Text Files(*.txt)|*.txt", {"Text Files(*.txt) (*.txt *.TXT)"}},
        {"(*.Rurar Database File)|*.MDB", {"(*.Rurar Database File) (*.MDB *.mdb)"}},
        {"", {}},
        {"All", {"All (*)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(ScriptDeathTest, AnUnexpectedBoxStopsTheTestWithItsPrompt)
{
    // The threadsafe style re-runs the test binary for each death statement instead of forking a
    // process that is already running Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no answer queued, a box ends the process with a message that includes its prompt. A
    // queued Save answer met by a question fails with "another kind".
    EXPECT_DEATH(
        {
            Script script;
            (void)errorBox(nullptr, "the unexpected prompt");
        },
        "unexpected message box.*the unexpected prompt");
    EXPECT_DEATH(
        {
            Script script;
            script.answerSave("/tmp/x");
            (void)question(nullptr, "wrong kind");
        },
        "another kind");
}
