// The report windows print what their callers hand over: the tools window's
// choices, the message centre's lists, the contact named; an engine failure
// shows one error box naming the layout and leaves no window open.
#include "reports_fixture.h"

#include "app/contacts/contact_pictures.h"
#include "app/contacts/frm_Details.h"
#include "app/messaging/frm_Message.h"
#include "app/reports/frm_I_Report.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "app/reports/frm_R_Report.h"
#include "app/reports/report_texts.h"
#include "app/tools/frm_Tools.h"
#include "app/tools/tools_texts.h"
#include "platform/dialogs/texts.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"
#include "support/ui.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QTimer>

using namespace reportstest;
using plat::forms::find;
using plat::forms::findByName;

namespace {

// The tools window, open.
frm_Tools* tools()
{
    auto* t = plat::forms::instance<frm_Tools>();
    t->show();
    return t;
}

// Chooses a frame's date range in the tools window, as the user does.
void range(QRadioButton* option, plat::forms::MaskEdBox* from, const QString& fromText, plat::forms::MaskEdBox* to,
           const QString& toText)
{
    option->click();
    from->setText(fromText);
    to->setText(toText);
}


// The message centre, open on a folder.
frm_Message* centre(messaging::Folder folder = messaging::Folder::Inbox)
{
    auto* c = plat::forms::instance<frm_Message>();
    c->show();
    if (folder != messaging::Folder::Inbox)
        c->showFolder(folder);
    return c;
}

class ReportWindows : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        for (const auto& [date, subject] : {std::pair{"1392/02/31", "rem0001"}, std::pair{"1392/03/01", "rem0002"},
                                            std::pair{"1392/03/31", "rem0003"}, std::pair{"1392/04/01", "rem0004"}})
            insert("tbl_Reminder", {{"R_Date", date}, {"Subject", subject}, {"View_Type", "يکبار"}});
        const qint64 me = modMain.User_ID.toLongLong();
        for (const auto& [date, text, id1] : std::initializer_list<std::tuple<QString, QString, qint64>>{
                 {" 1392/02/31", "recv0001", me}, {" 1392/03/05", "recv0002", me},
                 {" 1392/03/31", "recv0003", me + 1}, {" 1392/04/01", "recv0004", me}})
            insert("tbl_Message_Receive", {{"R_Date", date}, {"Matn", text}, {"ID1", id1}, {"Frestande", " سارا"}});
        for (const auto& [text, draft] : {std::pair{"sent0001", false}, std::pair{"sent0002", false},
                                          std::pair{"draft0003", true}})
            insert("tbl_Message_Sent", {{"S_Date", " 1392/03/05"}, {"Matn", text}, {"Draft", draft},
                                        {"ID1", modMain.User_ID.toLongLong()}});
    }

    // The tools window's report button: the report window it shows, as its PDF's text.
    QString fromTools(plat::forms::XPButton* frm_Tools::*button, const QString& window)
    {
        return printedBy([button] { testsupport::click(tools()->*button); }, window);
    }

    void expectTitled(const QString& text, const QString& title)
    {
        EXPECT_TRUE(has(text, title)) << text.toStdString();
        EXPECT_TRUE(has(text, "نرم افزار دفتر تلفن")) << "the program's title";
    }
};

TEST_F(ReportWindows, TheReminderReportReadsTheLocalFileForAllDatesOrTheToolsRange)
{
    // Network mode: the contacts file in use is another one, without reminders.
    const QString server = folder.file("server.mdb");
    folder.phone()->backupTo(server);
    auto serverDb = plat::data::Database::open(plat::data::connectionText(server, folder.values().contactsDbPassword));
    serverDb->execute("DELETE FROM tbl_Reminder");
    modMain.Phone_Path = server;
    modMain.Con_Phone = plat::data::connectionText(server, folder.values().contactsDbPassword);

    QString text = fromTools(&frm_Tools::cmd_R_Print, "frm_R_Report");
    EXPECT_TRUE(inOrder(text, {"rem0001", "rem0002", "rem0003", "rem0004"}));
    expectTitled(text, "گزارش يادآورهاي ايجاد شده");

    range(tools()->Opt2, tools()->T1, "1392/03/01", tools()->T2, "1392/03/31");
    text = fromTools(&frm_Tools::cmd_R_Print, "frm_R_Report");
    EXPECT_TRUE(inOrder(text, {"rem0002", "rem0003"}));
    EXPECT_FALSE(has(text, "rem0001") || has(text, "rem0004"));
}

TEST_F(ReportWindows, ReceivedMessagesComeFromTheToolsRangeOrTheCentresList)
{
    range(tools()->Opt4, tools()->T3, "1392/03/01", tools()->T4, "1392/03/31");
    QString text = fromTools(&frm_Tools::cmd_I_Print, "frm_I_Report");
    // Both ends included, the stored blank counted, every user's messages.
    EXPECT_TRUE(inOrder(text, {"recv0002", "recv0003"}));
    EXPECT_FALSE(has(text, "recv0001") || has(text, "recv0004"));
    expectTitled(text, "گزارش پيام هاي دريافت شده");

    // From the centre's print: its list (the logged-in user's messages), the tools window ignored.
    frm_Message* c = centre();
    text = printedBy([c] { testsupport::click(c->cmd_Print); }, "frm_I_Report");
    EXPECT_TRUE(inOrder(text, {"recv0001", "recv0002", "recv0004"}));
    EXPECT_FALSE(has(text, "recv0003"));

    // The next report from the tools window uses the tools window again.
    tools()->Opt3->click();
    text = fromTools(&frm_Tools::cmd_I_Print, "frm_I_Report");
    EXPECT_TRUE(inOrder(text, {"recv0001", "recv0002", "recv0003", "recv0004"}));
}

TEST_F(ReportWindows, SentMessagesComeFromTheToolsSelectionOrTheCentresList)
{
    // Every sent message of every user, no drafts.
    insert("tbl_Message_Sent", {{"S_Date", " 1392/04/05"}, {"Matn", "sent0004"}, {"Draft", false}, {"ID1", 99}});
    QString text = fromTools(&frm_Tools::cmd_S_Print, "frm_S_Report");
    EXPECT_TRUE(inOrder(text, {"sent0001", "sent0002", "sent0004"}));
    EXPECT_FALSE(has(text, "draft0003"));
    expectTitled(text, "گزارش پيام هاي ارسال شده");

    // A range: the tools window's own selection.
    range(tools()->Opt6, tools()->T5, "1392/04/01", tools()->T6, "1392/04/30");
    text = fromTools(&frm_Tools::cmd_S_Print, "frm_S_Report");
    EXPECT_TRUE(has(text, "sent0004"));
    EXPECT_FALSE(has(text, "sent0001"));

    // The centre's Draft folder: the drafts, under the sent messages' title.
    frm_Message* c = centre(messaging::Folder::Draft);
    text = printedBy([c] { testsupport::click(c->cmd_Print); }, "frm_S_Report");
    EXPECT_TRUE(has(text, "draft0003"));
    EXPECT_FALSE(has(text, "sent0001"));
    EXPECT_TRUE(has(text, "گزارش پيام هاي ارسال شده"));
}

// One rule for the three reports of a range: a date box still holding "_" (typed
// in part, or left unfilled) is told as an incomplete date, the focus goes to it,
// and no report opens.
TEST_F(ReportWindows, AnIncompleteDateIsToldAndOpensNoReport)
{
    using Box = plat::forms::MaskEdBox* frm_Tools::*;
    const struct {
        QRadioButton* frm_Tools::*option;
        Box from;
        Box to;
        plat::forms::XPButton* frm_Tools::*button;
        const char* window;
        const char* rows; // what each of its rows prints
    } reports[] = {
        {&frm_Tools::Opt2, &frm_Tools::T1, &frm_Tools::T2, &frm_Tools::cmd_R_Print, "frm_R_Report", "rem000"},
        {&frm_Tools::Opt4, &frm_Tools::T3, &frm_Tools::T4, &frm_Tools::cmd_I_Print, "frm_I_Report", "recv000"},
        {&frm_Tools::Opt6, &frm_Tools::T5, &frm_Tools::T6, &frm_Tools::cmd_S_Print, "frm_S_Report", "sent000"},
    };
    const std::pair<const char*, const char*> ranges[] = {
        {"1392/01/01", "1403/05/__"}, {"1392/01/01", "1392/1_/__"}, {"1392/__/__", "1392/12/29"}, {"____/__/__", "____/__/__"}};
    for (const auto& r : reports) {
        frm_Tools* t = tools();
        // The whole year first: the report has rows to print.
        range(t->*r.option, t->*r.from, "1392/01/01", t->*r.to, "1392/12/29");
        ASSERT_TRUE(has(fromTools(r.button, r.window), r.rows)) << r.window;
        for (const auto& [from, to] : ranges) {
            SCOPED_TRACE(std::string(r.window) + " " + from + " " + to);
            range(tools()->*r.option, tools()->*r.from, from, tools()->*r.to, to);
            ASSERT_EQ((tools()->*r.to)->text(), to);
            const auto before = script.shown().size();
            script.answerBox(1);
            testsupport::click(tools()->*r.button);
            testsupport::settle();
            ASSERT_EQ(script.shown().size(), before + 1);
            EXPECT_EQ(script.shown().last().prompt, tools::texts::DateIncomplete);
            EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::ErrorTitle);
            EXPECT_FALSE(findByName(r.window)) << "no report opened";
            const Box unfinished = QString(from).contains('_') ? r.from : r.to;
            EXPECT_EQ(QApplication::focusWidget(), tools()->*unfinished);
        }
    }
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(ReportWindows, TheProfilePrintsTheContactOfSelIdWithItsPictureAndTheSettingsTexts)
{
    QImage photo(600, 800, QImage::Format_RGB32);
    photo.fill(Qt::darkRed);
    ASSERT_TRUE(photo.save(folder.file("photo.jpg")));
    insert("tbl_Contacts", {{"Full_Name", "other0001"}});
    const qint64 id = insert("tbl_Contacts", {{"Full_Name", "خانم پروین احمدی"}, {"Mobile", "09121110002"},
                                              {"Picture", folder.file("photo.jpg")}});
    folder.setting()->execute("UPDATE tbl_Setting SET R_Header = ?, R_Foter = ?",
                              {"دفتر 'مرکزي' \"تهران\"", "نشاني: خيابان آزادي"});
    auto* profile = dynamic_cast<frm_R_Profile*>(plat::forms::unloaded<frm_R_Profile>());
    profile->contactId = QString::number(id);
    QString text = printed("frm_R_Profile");
    EXPECT_TRUE(has(text, "پروین احمدی"));
    EXPECT_TRUE(has(text, "09121110002"));
    EXPECT_FALSE(has(text, "other0001"));
    EXPECT_TRUE(has(text, "دفتر 'مرکزي' \"تهران\"")) << "a header with quotes prints as stored";
    EXPECT_TRUE(has(text, "خيابان آزادي"));
    EXPECT_EQ(pdfImages(folder.file("frm_R_Profile.pdf")).size(), 1);

    auto* w = reportWindow("frm_R_Profile");
    EXPECT_EQ(w->windowTitle(), reports::texts::ProfileCaption);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->CrystalReport->zoom(), 130);
    w->unload();

    // From the contact card, once the picture's file is deleted: an empty picture.
    QFile::remove(folder.file("photo.jpg"));
    frm_Details::openFor(QString::number(id));
    auto* card = plat::forms::find<frm_Details>();
    ASSERT_TRUE(card);
    text = printedBy([card] { testsupport::click(card->cmd_Profile); }, "frm_R_Profile");
    EXPECT_TRUE(has(text, "پروین احمدی"));
    EXPECT_TRUE(pdfImages(folder.file("frm_R_Profile.pdf")).isEmpty());
}

TEST_F(ReportWindows, AnEngineFailureShowsOneErrorBoxNamingTheLayoutAndLeavesNoWindow)
{
    struct Case {
        const char* what;
        QString window;
        QString layout;
        std::function<void()> breakIt;
        std::function<void()> open; // as the window's callers open it
    };
    const QString reminder = plat::programPath("\\Report\\Reminder.rpt");
    const QString inbox = plat::programPath("\\Report\\Inbox.rpt");
    const QString profile = plat::programPath("\\Report\\Profile.rpt");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto allReceived = [] { frm_I_Report::openForRange(std::nullopt); };
    const Case cases[] = {
        {"database unreadable", "frm_I_Report", "Inbox.rpt",
         [&] {
             modMain.Phone_Path = folder.file("gone.mdb");
             modMain.Con_Phone = plat::data::connectionText(modMain.Phone_Path, folder.values().contactsDbPassword);
         },
         allReceived},
        {"layout missing", "frm_R_Report", "Reminder.rpt", [&] { QFile::remove(reminder); },
         [] { frm_R_Report::openFor(std::nullopt); }},
        {"layout damaged", "frm_I_Report", "Inbox.rpt", [&] { write(inbox, "{\"format\": \"rurar-report-layout\""); },
         allReceived},
        {"unknown version", "frm_R_Profile", "Profile.rpt",
         [&] {
             QFile f(profile);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             QByteArray b = f.readAll().replace("\"version\": 1", "\"version\": 7");
             f.close();
             write(profile, b);
         },
         [] { frm_R_Profile::openFor(QStringLiteral("1")); }},
        // The contact list closed while its print chooser stayed open.
        {"no rows handed over", "frm_R_Contacts", "TelBook.rpt", [] {},
         [] { frm_R_Contacts::openFor(nullptr, 0, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        const int before = int(script.shown().size());
        script.answerBox(1);
        // Should the window show after all, the test goes on instead of waiting in its modal loop.
        bool shown = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (auto* w = findByName(c.window)) {
                shown = true;
                w->unload();
            }
        });
        watchdog.start(3000);
        c.open();
        EXPECT_FALSE(shown) << "the window showed";
        ASSERT_EQ(script.shown().size(), before + 1);
        EXPECT_EQ(script.shown().last().title, "!خطا");
        EXPECT_TRUE(script.shown().last().prompt.contains(c.layout)) << script.shown().last().prompt.toStdString();
        EXPECT_FALSE(findByName(c.window)) << "no empty window stays open";
    }
}

} // namespace
