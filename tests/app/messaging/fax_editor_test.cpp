// The fax editor: sending (log row, RTF body, PDF page, hand-over), the number
// box, the send rule and the rights, failures told by name, the formatting
// commands, pictures, receiving, exit and the lock.
#include "app/frm_Main.h"
#include "app/messaging/fax_texts.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_View_Fax.h"
#include "fax_fixture.h"
#include "fixture/older_file.h"
#include "platform/fax/spool_fax.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"
#include "platform/rtf/rtf_writer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace faxtest;
namespace texts = faxes::texts;
using plat::dialogs::Script;
using plat::forms::instance;

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file
// compares equal only to empty content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture for the editor tests, built on FaxTest's program folder, scripted dialogs, fake fax
// service and stopped clock.
class FaxEditor : public FaxTest {
protected:
    // Goes through openWindow, so the editor is shown and settled before a test touches it.
    frm_Fax* open() { return openWindow<frm_Fax>(); }

    // Name, number and one line of text: a fax ready to go.
    frm_Fax* ready(const QString& number = "02188776655")
    {
        frm_Fax* w = open();
        w->T1->setText(QString::fromUtf8("دفتر مرکزی"));
        w->T2->setText(number);
        w->RTF_Text->setFocus();
        type(w->RTF_Text, QString::fromUtf8("متن"));
        return w;
    }

    // Anchors the cursor at from and moves it to to with KeepAnchor, then installs it so the
    // formatting buttons act on that range; select(w, 0, 3) covers the first three characters.
    void select(frm_Fax* w, int from, int to)
    {
        QTextCursor c = w->RTF_Text->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w->RTF_Text->setTextCursor(c);
    }

    // Counts only message boxes among every dialog the script showed, so open and font dialogs are
    // left out; a send that worked adds none.
    int messageBoxes() const
    {
        int n = 0;
        for (const Script::Shown& s : script.shown())
            n += s.kind == Script::Kind::MessageBox;
        return n;
    }
};

} // namespace

// A full send with Persian digits, a bold centred word and a picture, checked in the log row, the
// job the fake service got, its RTF and PDF, and the clipboard left untouched.
TEST_F(FaxEditor, ASendLogsTheFaxSavesThePageAndHandsItToTheService)
{
    frm_Fax* w = open();
    // The clipboard is filled first so the last check can show that sending leaves it as it was.
    QGuiApplication::clipboard()->setText("what the user copied");
    type(w->T1, QString::fromUtf8("شرکت \"نمونه\""));
    type(w->T2, QString::fromUtf8("۰۲۱۸۸۷۷۶۶۵۵"));
    EXPECT_EQ(w->T2->text(), "02188776655") << "typed Persian digits are stored as ASCII digits";
    w->RTF_Text->setFocus();
    type(w->RTF_Text, QString::fromUtf8("سلام دوست عزیز"));
    // Positions 5 to 9 cover the second word, which the bold check in the RTF looks for.
    select(w, 5, 9);
    click(w->cmd_Bold);
    click(w->cmd_Center);
    // Moving to the end and pressing Return puts the picture on a new line after the text; that
    // Return is the newline at the end of the logged text.
    QTextCursor end = w->RTF_Text->textCursor();
    end.movePosition(QTextCursor::End);
    w->RTF_Text->setTextCursor(end);
    testsupport::key(w->RTF_Text, Qt::Key_Return);
    // Insert shows the hint box first, answered with button 1, then the open dialog, answered with
    // the generated 40 x 20 picture.
    script.answerBox(1); // the picture hint
    script.answerOpen(pictureFile("logo.png", {40, 20}));
    click(w->cmd_Insert);
    ASSERT_TRUE(w->cmd_Send->isEnabled());

    click(w->cmd_Send);
    EXPECT_EQ(messageBoxes(), 1) << "only the picture hint: a send that worked says nothing";
    EXPECT_EQ(script.shown().first().title, texts::HintTitle);
    EXPECT_EQ(script.shown().first().prompt, texts::Hint);
    // The second dialog shown is the picture open dialog, whose filter is checked here.
    EXPECT_EQ(script.shown().at(1).filter, texts::PictureFilter);

    const QList<QVariantMap> rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    // Each text field of the row is stored with a leading blank.
    EXPECT_EQ(rows[0].value("F_Date"), " 1402/05/17");
    EXPECT_EQ(rows[0].value("F_Time"), " 09:05:07");
    EXPECT_EQ(rows[0].value("Girande"), QString::fromUtf8(" شرکت \"نمونه\""));
    EXPECT_EQ(rows[0].value("Fax_No"), " 02188776655");
    // F_Matn holds the plain text alone, so the picture leaves no trace in it.
    EXPECT_EQ(rows[0].value("F_Matn"), QString::fromUtf8("سلام دوست عزیز\n")) << "the text without the picture";
    // F_Sent is 1 because the fake service's submit succeeded.
    EXPECT_EQ(rows[0].value("F_Sent"), 1) << "handed to the service";

    ASSERT_EQ(fax.submitted.size(), 1u);
    const plat::fax::FaxJob& job = fax.submitted[0].job;
    EXPECT_EQ(job.number, "02188776655");
    EXPECT_EQ(job.recipientName, QString::fromUtf8("شرکت \"نمونه\""));
    // The user is the one the fixture logged in, and the submit time is the stopped clock's time.
    EXPECT_EQ(job.user, folder.values().firstUserName);
    EXPECT_EQ(job.submitted, clock.now());
    // The job names the body file on disk instead of carrying the RTF in itself.
    EXPECT_TRUE(job.bodyRtf.endsWith("/rurar-fax.rtf"));
    EXPECT_TRUE(fax.submitted[0].pdf.startsWith("%PDF-"));
    const QByteArray rtf = fax.submitted[0].rtf;
    // A right-to-left paragraph, centred.
    EXPECT_TRUE(rtf.contains("\\pard\\rtlpar\\qc"));
    EXPECT_TRUE(rtf.contains("\\b \\u1583\\'cf\\u1608\\'e6\\u1587\\'d3\\u1578\\'ca}")) << "the bold word";
    // The PNG with its goal size in twips: 15 twips a pixel at 96 dpi, so 40 px gives 600 and 20
    // px gives 300.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "what the user copied");

    // The window stays with its contents; a second send is a second row and
    // job, and the body file holds the second page.
    EXPECT_TRUE(w->isVisible());
    // A send clears no field.
    EXPECT_EQ(w->T2->text(), "02188776655");
    // Typing x2 makes the second page differ from the first.
    type(w->RTF_Text, "x2");
    click(w->cmd_Send);
    EXPECT_EQ(logCount(), 2);
    ASSERT_EQ(fax.submitted.size(), 2u);
    // Each send writes the body file anew, so it now equals the second job's RTF, while the first
    // job kept its own RTF without x2.
    EXPECT_EQ(readFile(frm_Fax::bodyPath()), fax.submitted[1].rtf);
    EXPECT_TRUE(fax.submitted[1].rtf.contains("x2"));
    EXPECT_FALSE(fax.submitted[0].rtf.contains("x2"));
}

// Each case is sent from a ready fax: stored is the expected Fax_No with its leading blank, and
// nullptr means a refusal box. Eastern digits of both kinds become ASCII and a leading plus is
// kept; dashes, spaces, letters and a plus alone are refused.
TEST_F(FaxEditor, TheNumberBoxTakesDigitsAndALeadingPlusAndRefusesTheRest)
{
    const struct {
        const char* number; // as another window or the user left it in the box
        const char* stored; // nullptr: refused
    } cases[] = {
        {"+۹۸۲۱۵", " +98215"}, {"٠٢١٥", " 0215"}, {"021-8877", nullptr}, {"021 8877", nullptr},
        {"۰۲۱-۵", nullptr},     {"fax", nullptr},  {"+", nullptr},
    };
    frm_Fax* w = ready();
    for (const auto& c : cases) {
        // The counts are taken before each case, so each case is checked against where it started.
        const int rows = logCount();
        const size_t jobs = fax.submitted.size();
        w->T2->setText(QString::fromUtf8(c.number));
        // Only a refused number is expected to show a box, so its answer is queued only then.
        if (!c.stored)
            script.answerBox(1);
        click(w->cmd_Send);
        if (c.stored) {
            ASSERT_EQ(logCount(), rows + 1) << c.number;
            EXPECT_EQ(logRows().last().value("Fax_No"), QString::fromUtf8(c.stored));
            // The job gets the number without the blank that the log row stores.
            EXPECT_EQ(fax.submitted.back().job.number, QString::fromUtf8(c.stored).mid(1));
        } else {
            EXPECT_EQ(script.shown().last().prompt, texts::BadNumber) << c.number;
            EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::ErrorTitleBlanksBefore);
            // Focus goes back to the number box for the user to correct it.
            EXPECT_EQ(w->focusWidget(), w->T2);
            EXPECT_EQ(logCount(), rows) << "nothing logged";
            EXPECT_EQ(fax.submitted.size(), jobs) << "nothing sent";
        }
    }
}

// For each rights combination, set on the user row before the window opens: Send also needs name,
// number and text, while receiving and the log button follow their own rights alone.
TEST_F(FaxEditor, SendNeedsTextNameNumberAndTheRightAndTheOtherButtonsFollowTheirRights)
{
    const struct {
        bool send, receive, view;
    } rights[] = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& r : rights) {
        setRight("F_Send", r.send);
        setRight("F_Recive", r.receive);
        setRight("F_View", r.view);
        frm_Fax* w = open();
        EXPECT_FALSE(w->cmd_Send->isEnabled());
        EXPECT_EQ(w->cmd_Start->isEnabled(), r.receive);
        EXPECT_EQ(w->cmd_Faxs->isEnabled(), r.view);
        type(w->T1, "a");
        type(w->T2, "1");
        // Name and number alone leave Send off.
        EXPECT_FALSE(w->cmd_Send->isEnabled()) << "no text yet";
        w->RTF_Text->setFocus();
        type(w->RTF_Text, "t");
        EXPECT_EQ(w->cmd_Send->isEnabled(), r.send);
        w->T1->clear();
        // Clearing the name turns Send off again, whatever the right.
        EXPECT_FALSE(w->cmd_Send->isEnabled());
        // Each pass exits and settles, so the next pass opens the window again under the new
        // rights.
        click(w->frame.cmd_Exit);
        settle();
    }

    // A right given while the window is open counts when it is told.
    setRight("F_Send", false);
    // The right is off when the window opens, so Send stays off though the fax is ready.
    frm_Fax* w = ready();
    EXPECT_FALSE(w->cmd_Send->isEnabled());
    setRight("F_Send", true);
    testsupport::tellRightsChanged();
    EXPECT_TRUE(w->cmd_Send->isEnabled());
}

// Each failure the service can report is shown by its own message; the row is written before the
// hand-over, so it stays, with F_Sent 0.
TEST_F(FaxEditor, AFailedHandOverIsToldByNameAndTheLogRowStays)
{
    using plat::fax::Failure;
    using plat::fax::Outcome;
    const struct {
        Failure failure;
        const QString* prompt;
    } cases[] = {
        {Failure::NotAvailable, &texts::NoService}, {Failure::NumberRejected, &texts::NumberRejected},
        {Failure::CannotWrite, &texts::SpoolNotWritten}, {Failure::Refused, &texts::SendRefused},
        {Failure::TimedOut, &texts::SendTimedOut},
    };
    frm_Fax* w = ready();
    for (const auto& c : cases) {
        // The next submit fails with this case's failure.
        fax.submitOutcome = Outcome::failed(c.failure, "detail for the log");
        const int rows = logCount();
        // Each failure shows one box, answered with button 1.
        script.answerBox(1);
        click(w->cmd_Send);
        EXPECT_EQ(script.shown().last().prompt, *c.prompt);
        EXPECT_EQ(logCount(), rows + 1) << "the row written before the hand-over stays";
        EXPECT_EQ(logRows().last().value("F_Sent"), 0) << "marked as not handed over";
    }

    // A body or a page that cannot be written is not handed over.
    fax.submitOutcome = Outcome::success("7");
    const size_t jobs = fax.submitted.size();
    for (const auto& [path, prompt] : {std::pair{frm_Fax::bodyPath(), &texts::BodyNotSaved},
                                       std::pair{frm_Fax::pagePath(), &texts::PageNotMade}}) {
        QFile::remove(path);
        // A folder in the file's place makes writing the file fail.
        ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
        script.answerBox(1);
        click(w->cmd_Send);
        EXPECT_EQ(script.shown().last().prompt, *prompt);
        // No job is added, and the last row is marked not handed over.
        EXPECT_EQ(fax.submitted.size(), jobs);
        EXPECT_EQ(logRows().last().value("F_Sent"), 0);
        // The folder goes, so the next pass and later tests can write the file again.
        QDir().rmdir(path);
    }
}

// A file of an older version that could not take the mark's column: the fax
// goes and is logged, and the mark that cannot be written is told.
TEST_F(FaxEditor, AMarkThatCannotBeWrittenIsToldAndTheFaxStillGoes)
{
    // An older phone file whose fax table lacks F_Sent, as the check on the row's fields below
    // shows.
    testsupport::makeOlderContactsFile(*folder.phone());
    frm_Fax* w = ready();
    script.answerBox(1);
    click(w->cmd_Send);
    // Exactly one box: the one saying the mark was not written.
    ASSERT_EQ(messageBoxes(), 1);
    EXPECT_EQ(script.shown().last().prompt, texts::NotMarked);
    EXPECT_EQ(fax.submitted.size(), 1u);
    ASSERT_EQ(logCount(), 1);
    // The row has no F_Sent field at all, since the file lacks the column.
    EXPECT_FALSE(logRows()[0].contains("F_Sent"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FaxEditor, AHundredThousandCharactersGoWhole)
{
    frm_Fax* w = ready();
    QString text;
    // The phrase is repeated past 100000 characters and cut to exactly 100000, so the length does
    // not depend on the phrase.
    while (text.size() < 100000)
        text += QString::fromUtf8("متن بلند فکس ۱۲۳ ");
    text.truncate(100000);
    // putText fills the editor at once instead of typing a hundred thousand keys.
    w->putText(text);
    click(w->cmd_Send);
    EXPECT_EQ(messageBoxes(), 0);
    // The log holds the text whole, so nothing was cut.
    EXPECT_EQ(logRows().last().value("F_Matn").toString(), text);
    ASSERT_EQ(fax.submitted.size(), 1u);
    EXPECT_TRUE(fax.submitted[0].pdf.startsWith("%PDF-"));
}

TEST_F(FaxEditor, TheJobWaitsInTheSpoolFolderWithItsPdfPage)
{
    // The real spool service on a folder inside the test folder; install gives back the service it
    // replaced, and that one is put back after the send.
    plat::fax::SpoolFaxService spool(folder.file("Database/Fax"));
    plat::fax::FaxService* fake = plat::fax::install(&spool);
    // A plus and Persian digits, to see the ASCII form in the job file.
    frm_Fax* w = ready(QString::fromUtf8("+۹۸۲۱۸۸"));
    click(w->cmd_Send);
    plat::fax::install(fake);
    EXPECT_EQ(messageBoxes(), 0);

    // Hidden is included so a job folder with a hidden name is found too; exactly one is expected.
    const QStringList jobs = QDir(spool.folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_EQ(jobs.size(), 1);
    const QDir job(QDir(spool.folder()).filePath(jobs[0]));
    EXPECT_TRUE(readFile(job.filePath("page.pdf")).startsWith("%PDF-"));
    // The job's body.rtf equals the editor's body file.
    EXPECT_EQ(readFile(job.filePath("body.rtf")), readFile(frm_Fax::bodyPath()));
    const QJsonObject d = QJsonDocument::fromJson(readFile(job.filePath("job.json"))).object();
    EXPECT_EQ(d.value("number").toString(), "+982188");
    EXPECT_EQ(d.value("name").toString(), QString::fromUtf8("دفتر مرکزی"));
    EXPECT_EQ(d.value("user").toString(), folder.values().firstUserName);
}

TEST_F(FaxEditor, FormattingCommandsWorkOnTheSelection)
{
    frm_Fax* w = open();
    w->RTF_Text->setFocus();
    type(w->RTF_Text, "abc def");
    QTextDocument* doc = w->RTF_Text->document();
    // Right with AlignAbsolute means the page's right whatever the text direction.
    EXPECT_EQ(doc->firstBlock().blockFormat().alignment(), Qt::AlignRight | Qt::AlignAbsolute)
        << "the page starts aligned right";

    // A cursor one past pos gives the format of the character at pos, since
    // QTextCursor::charFormat reports the character before the cursor.
    const auto formatAt = [&](int pos) {
        QTextCursor c(doc);
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    // abc gets bold, italic and underline; def at 4 to 6 stays plain, which formatAt(5) checks.
    select(w, 0, 3);
    for (QToolButton* b : {w->cmd_Bold, w->cmd_Italic, w->cmd_Underline})
        click(b);
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(1).fontItalic());
    EXPECT_TRUE(formatAt(1).fontUnderline());
    EXPECT_NE(formatAt(5).fontWeight(), QFont::Bold);
    // Bold again on the same selection takes bold off, and italic stays.
    click(w->cmd_Bold); // twice on the same selection: as it was
    EXPECT_NE(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(1).fontItalic());

    // Left and right are absolute alignments, centre needs no flag; each button changes the first
    // block.
    const struct {
        QToolButton* button;
        Qt::Alignment alignment;
    } aligns[] = {{w->cmd_Left, Qt::AlignLeft | Qt::AlignAbsolute},
                  {w->cmd_Center, Qt::AlignHCenter},
                  {w->cmd_Right, Qt::AlignRight | Qt::AlignAbsolute}};
    for (const auto& a : aligns) {
        click(a.button);
        EXPECT_EQ(doc->firstBlock().blockFormat().alignment(), a.alignment);
    }

    // The font dialog: name, bold, italic, size and the effects it offers go
    // to the selection and to the page sent; a cancelled dialog changes nothing.
    select(w, 4, 7);
    // Italic is not set in the chosen font, and the selection is expected without it.
    QFont chosen("DejaVu Serif", 18);
    chosen.setBold(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    script.answerFont(chosen);
    click(w->cmd_Font);
    EXPECT_EQ(formatAt(5).fontFamilies().toStringList().value(0), "DejaVu Serif");
    EXPECT_EQ(formatAt(5).fontPointSize(), 18);
    EXPECT_EQ(formatAt(5).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(5).fontItalic());
    EXPECT_TRUE(formatAt(5).fontUnderline());
    EXPECT_TRUE(formatAt(5).fontStrikeOut());
    // The RTF of def carries bold, underline and strike, in that order.
    EXPECT_TRUE(plat::rtf::toRtf(*doc).contains("\\b\\ul\\strike def}"));
    select(w, 4, 7);
    // A second dialog with underline and strike unticked takes them off, so effects can be removed
    // as well as added.
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    script.answerFont(chosen);
    click(w->cmd_Font);
    EXPECT_FALSE(formatAt(5).fontUnderline());
    EXPECT_FALSE(formatAt(5).fontStrikeOut());
    // The next font dialog is cancelled; abc keeps its earlier size.
    script.cancel(Script::Kind::Font);
    select(w, 0, 3);
    click(w->cmd_Font);
    EXPECT_NE(formatAt(1).fontPointSize(), 18);
    // Every queued dialog answer was used.
    EXPECT_EQ(script.pending(), 0);
}

// The font dialog opens on the selection's own font, its Persian face first; a
// tick on underline alone underlines and changes nothing else, on the page and
// in the RTF sent.
TEST_F(FaxEditor, TheFontDialogOpensOnTheSelectionsFontAndAppliesOnlyWhatChanged)
{
    frm_Fax* w = open();
    QTextDocument* doc = w->RTF_Text->document();
    const auto formatAt = [&](int pos) {
        QTextCursor c(doc);
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    // A plain, a bold and an italic selection: the dialog must open on the selection's bold and
    // italic with Nazli at 12 points, and an answer adding only underline must keep everything
    // else.
    const struct {
        const char* selection;
        QToolButton* style;
        bool bold, italic;
    } cases[] = {{"plain", nullptr, false, false}, {"bold", w->cmd_Bold, true, false}, {"italic", w->cmd_Italic, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        // Clearing the text and the current format makes each case start plain instead of from the
        // last case's styles.
        w->RTF_Text->clear();
        w->RTF_Text->setCurrentCharFormat(QTextCharFormat());
        w->RTF_Text->setFocus();
        type(w->RTF_Text, QString::fromUtf8("متن نامه"));
        select(w, 0, 3);
        if (c.style)
            click(c.style);
        // The families before the dialog, which the dialog's face must not replace.
        const QStringList families = formatAt(1).fontFamilies().toStringList();
        QFont underlined("Nazli", 12); // the dialog as it opens, underline ticked
        underlined.setBold(c.bold);
        underlined.setItalic(c.italic);
        underlined.setUnderline(true);
        script.answerFont(underlined);
        click(w->cmd_Font);
        // The font the dialog opened with, as the script recorded it.
        const QFont opened = script.shown().last().font;
        EXPECT_EQ(opened.family(), "Nazli");
        EXPECT_EQ(opened.bold(), c.bold);
        EXPECT_EQ(opened.italic(), c.italic);
        EXPECT_EQ(opened.pointSizeF(), 12);

        EXPECT_TRUE(formatAt(1).fontUnderline());
        // Compared with >= Bold so that any heavier weight counts as bold.
        EXPECT_EQ(formatAt(1).fontWeight() >= QFont::Bold, c.bold);
        EXPECT_EQ(formatAt(1).fontItalic(), c.italic);
        EXPECT_FALSE(formatAt(1).fontStrikeOut());
        EXPECT_EQ(formatAt(1).fontFamilies().toStringList(), families);
        const QString rtf = plat::rtf::toRtf(*doc);
        EXPECT_FALSE(rtf.contains("\\strike")) << rtf.toStdString();
        // In the RTF bold is \b followed by another control word or a space; either form counts.
        EXPECT_EQ(rtf.contains("\\b\\") || rtf.contains("\\b "), c.bold) << rtf.toStdString();
        EXPECT_EQ(rtf.contains("\\i\\") || rtf.contains("\\i "), c.italic) << rtf.toStdString();
    }
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(FaxEditor, PicturesThatAreNoneOrTooWideAreRefusedOrFitted)
{
    frm_Fax* w = open();
    w->RTF_Text->setFocus();
    // A .jpg file holding plain text, which cannot be read as a picture.
    QFile letter(folder.file("letter.jpg"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("not a picture");
    letter.close();

    // Answers in order: the hint box, the open dialog with that file, then the box refusing it.
    script.answerBox(1);
    script.answerOpen(letter.fileName());
    script.answerBox(1);
    click(w->cmd_Insert);
    EXPECT_EQ(script.shown().last().prompt, texts::NotAPicture);
    EXPECT_TRUE(w->RTF_Text->document()->isEmpty());

    script.answerBox(1);
    // A cancelled open dialog inserts nothing.
    script.cancel(Script::Kind::Open);
    click(w->cmd_Insert);
    EXPECT_TRUE(w->RTF_Text->document()->isEmpty());

    // A picture wider than the page is shown at the page's 16 cm.
    script.answerBox(1);
    // 3000 x 600 pixels is wider than the page.
    script.answerOpen(pictureFile("wide.png", {3000, 600}));
    click(w->cmd_Insert);
    QTextCursor c(w->RTF_Text->document());
    c.setPosition(1);
    ASSERT_TRUE(c.charFormat().isImageFormat());
    // 16 cm at 96 px an inch is 16 / 2.54 x 96 = 604.7 px; the height keeps the 5:1 ratio, 604.7 /
    // 5 = 120.9.
    EXPECT_NEAR(c.charFormat().toImageFormat().width(), 604.7, 0.5);
    EXPECT_NEAR(c.charFormat().toImageFormat().height(), 120.9, 0.5);
    EXPECT_EQ(script.pending(), 0);
}

// The open dialog lists the formats that the editor reads, PNG among them, and
// the hint says what the editor does with a picture too large for the page.
TEST(FaxPictures, TheFilterListsWhatIsReadAndTheHintWhatIsDone)
{
    // The formats Qt's image reader supports, in lower case.
    QStringList readable;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        readable << QString::fromLatin1(f).toLower();
    // The filter is label|patterns pairs, so the parts are even; odd indexes hold ;-separated
    // patterns, and mid(2) drops the "*.", so "*.PNG" gives "png".
    const QStringList parts = texts::PictureFilter.split('|');
    ASSERT_EQ(parts.size() % 2, 0);
    QStringList listed;
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(';'))
            listed << pattern.mid(2).toLower();
    // Every listed suffix must be readable, and each common one must be listed.
    for (const QString& suffix : listed)
        EXPECT_TRUE(readable.contains(suffix)) << suffix.toStdString();
    for (const char* common : {"png", "jpg", "jpeg", "gif", "bmp"})
        EXPECT_TRUE(listed.contains(common)) << common;

    EXPECT_FALSE(texts::Hint.contains(QString::fromUtf8("گوشه"))) << "no dragging of corners";
    EXPECT_TRUE(texts::Hint.contains(QString::fromUtf8("16 سانتي متر")));
    EXPECT_TRUE(texts::Hint.contains(QString::fromUtf8("کوچک مي شود"))) << "it is made smaller";
}

TEST_F(FaxEditor, ReceivingAnswersOnTheFirstDeviceOrSaysThatNoneAnswers)
{
    frm_Fax* w = open();
    script.answerBox(1);
    // With no device the fake has none to answer on, so Start shows NoDevice.
    click(w->cmd_Start);
    EXPECT_EQ(script.shown().last().prompt, texts::NoDevice);

    // Of two devices only the first is set to auto answer and answered.
    fax.deviceNames = {"ttyS0", "ttyS1"};
    click(w->cmd_Start);
    EXPECT_EQ(fax.autoAnswered, QStringList{"ttyS0"});
    EXPECT_EQ(fax.answered, QStringList{"ttyS0"});
    // The NoDevice box is still the only dialog shown.
    EXPECT_EQ(script.shown().size(), 1) << "an answered call says nothing";

    // A failed answer is told as ReceiveFailed.
    fax.answerOutcome = plat::fax::Outcome::failed(plat::fax::Failure::Refused, "faxanswer failed");
    script.answerBox(1);
    click(w->cmd_Start);
    EXPECT_EQ(script.shown().last().prompt, texts::ReceiveFailed);
}

TEST_F(FaxEditor, ExitEmptiesThePageAndTheLockClosesEveryFaxWindow)
{
    frm_Fax* w = ready();
    // Exit and settle unload the editor; the one opened next starts empty.
    click(w->frame.cmd_Exit);
    settle();
    EXPECT_FALSE(plat::forms::find<frm_Fax>());
    w = open();
    EXPECT_TRUE(w->RTF_Text->document()->isEmpty());
    EXPECT_TRUE(w->T1->text().isEmpty());

    // A log row for the viewer to show.
    addLogRow(" 1402/05/17", " 09:00:00", " x", " 021", "t");
    auto* main = instance<frm_Main>();
    instance<frm_Fax_List>()->show();
    frm_View_Fax::openFor("1");
    // The lock closes the editor, the list and the viewer alike.
    main->lockProgram();
    settle();
    EXPECT_FALSE(plat::forms::find<frm_Fax>());
    EXPECT_FALSE(plat::forms::find<frm_Fax_List>());
    EXPECT_FALSE(plat::forms::find<frm_View_Fax>());
}
