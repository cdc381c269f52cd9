// Pictures of the program's windows, filled with Persian contacts and
// reminders, for looking at them: scripts/screenshots.sh OUT_DIR.
//
// Each window is shown over a fresh program folder on the offscreen
// platform and written as OUT_DIR/<window>.png.
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Azan.h"
#include "app/frm_Main.h"
#include "app/frm_Splash.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_View_Fax.h"
#include "app/messaging/frm_DRF_Sent.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/modMain.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/frm_Pause.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "app/reports/frm_R_Report.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_Setting.h"
#include "app/settings/frm_User.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "contacts/contacts_fixture.h"
#include "fixture/program_folder.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/script.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "support/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

void addContact(testsupport::ProgramFolder& folder, const QVariantMap& typed)
{
    contactstest::storeContact(*folder.phone(), typed);
}

// Fills a fresh program folder with the rows the pictures show: two groups, five contacts, one
// reminder, two more users, and received and sent messages. It runs before any window is created,
// so each window finds these rows when it first reads them.
void fill(testsupport::ProgramFolder& folder)
{
    // The groups are inserted first, so the contacts below can name them in their Group field.
    for (const char* g : {"دوستان", "همکاران"})
        folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {QString::fromUtf8(g)});
    addContact(folder, {{"FName", "علی"}, {"LName", "کریمی"}, {"Company", "شرکت نفت پارس"}, {"Group", "دوستان"},
                        {"H_Tel", "021 8877-6655"}, {"Mobile", "0912 123-4567"}, {"W_Tel", "021-66554433"},
                        {"Fax", "021-66554434"}, {"Email", "ali@example.ir"}, {"Website", "www.example.ir"},
                        {"H_Address", "تهران، خیابان ولیعصر، کوچه نسترن، پلاک ۱۲"}, {"H_P_Code", "1234567890"}});
    addContact(folder, {{"FName", "زهرا"}, {"LName", "احمدی"}, {"Sex", "زن"}, {"Group", "همکاران"},
                        {"Mobile", "0935 111-2233"}});
    // This contact has a company but no first or last name, and the next one has Latin names, so
    // the list shows both kinds of row.
    addContact(folder, {{"Company", "بیمارستان میلاد"}, {"Sex", "ديگر"}, {"W_Tel", "021 8233"}});
    addContact(folder, {{"FName", "Sara"}, {"LName", "Miller"}, {"Sex", "زن"}, {"Company", "Pars Oil Co."},
                        {"Mobile", "+98 912 765 4321"}});
    addContact(folder, {{"FName", "رضا"}, {"LName", "محمدی‌نژاد"}, {"Group", "دوستان"}, {"Mobile1", "09190001122"}});
    // The settings stay as a new installation has them: the pictures show the
    // windows as the program starts.
    folder.phone()->execute(
        "INSERT INTO tbl_Reminder (ID, Subject, Subject_V, Matn, R_Type, View_Type, R_Date, R_Hour, R_Min, R_Time, "
        "R_Pause, Count, U_Creator) VALUES (1, 'جلسه هيئت مديره', ' جلسه هيئت مديره', "
        "'بررسي گزارش سه ماهه با Pars Oil Co.، اتاق 204', 'EDay', 'هر روز', '1403/03/15', '10', '30', '10:30', "
        "'10', '0', 'مدير')");
    // The reminder's state is stored in the settings database, under the same ID 1 as the reminder
    // row in the phone database.
    folder.setting()->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (1, 'ON', '0')");
    // Two more users and messages between them and the first user.
    folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES ('سارا رحيمي', ''), ('بهرام', '')");
    // The messages are addressed to the folder's first user, the same name main() later sets as
    // modMain.User_Name.
    const QString me = folder.values().firstUserName;
    // Every date, time and name in these rows starts with one space, and each of the three bound
    // receivers gets that same leading space.
    folder.phone()->execute(
        "INSERT INTO tbl_Message_Receive (ID1, R_Date, R_Time, Frestande, Girande, Matn, M_State) VALUES "
        "(1, ' 1403/03/14', ' 09:12:40', ' سارا رحيمي', ?, 'جلسه فردا ساعت 10 در اتاق 204 برگزار مي شود.', 1), "
        "(1, ' 1403/03/15', ' 08:05:03', ' بهرام', ?, 'گزارش فروش ارديبهشت را لطفا تا ظهر بفرستيد.', 1), "
        "(1, ' 1403/03/15', ' 08:07:41', ' بهرام', ?, 'Please send the sales report of Ordibehesht by noon. Thanks.', 1)",
        {QString(u' ' + me), QString(u' ' + me), QString(u' ' + me)});
    // The second sent row has Draft = 1 and a NULL sender; main() later finds it with WHERE Draft
    // = 1 for the draft window.
    folder.phone()->execute(
        "INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft) VALUES "
        "(1, ' 1403/03/14', ' 09:30:00', ' سارا رحيمي', ?, 'بله، حضور دارم.', 0), "
        "(1, ' 1403/03/15', ' 11:45:10', ' بهرام', NULL, 'پيش نويس پاسخ به بهرام', 1)",
        {QString(u' ' + me)});
}

// Writes widget pictures into one output folder: take() shows a form, lets it settle and grabs it,
// and save() grabs any widget as it stands.
class Shots {
public:
    // mkpath also creates any missing parent folders. Its result is not checked, so an unwritable
    // folder shows up only as the messages printed by save().
    explicit Shots(const QString& out) : out_(out) { QDir().mkpath(out); }

    // With no name given, the picture is named after the form's objectName. Taking the same form
    // twice writes over one file unless a name is passed or the file is renamed in between.
    void take(plat::forms::Form* w, const QString& name = {})
    {
        w->show();
        // The grab comes after settle, so whatever the show has queued is processed before the
        // picture is taken.
        testsupport::settle();
        save(w, name.isEmpty() ? w->objectName() : name);
    }

    void save(QWidget* w, const QString& name)
    {
        const QString file = out_ + "/" + name + ".png";
        // A failed write prints to stderr and the run goes on; each written path goes to stdout,
        // one per line.
        if (!w->grab().save(file))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        else
            std::printf("%s\n", qPrintable(file));
    }

private:
    QString out_;
};

} // namespace

int main(int argc, char** argv)
{
    // The variable is set only when QT_QPA_PLATFORM is unset or empty, so a caller can choose
    // another platform. It must be set before QApplication is built, because the platform is
    // chosen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Right-to-left layout is set before any form is created, so every window is built with it.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    plat::dialogs::installPersianQtTexts();
    // The argument check comes after QApplication is built, which removes the options Qt itself
    // recognises from argc and argv, so argv[1] is the first argument left.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        // Exit code 2 means a usage error; once the pictures start, main returns 0 even if some
        // files could not be written.
        return 2;
    }
    Shots shots(QString::fromLocal8Bit(argv[1]));
    testsupport::ProgramFolder folder;
    fill(folder);
    // The session uses the user with the lowest ID, whose name is the folder's first user name.
    // Both are set before any form opens, so windows that read the current user find it.
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    modMain.User_Name = folder.values().firstUserName;

    using plat::forms::instance;
    auto* splash = instance<frm_Splash>();
    // The splash timer is switched off before the splash is shown, so it cannot fire while the
    // picture is taken.
    splash->Timer->setEnabled(false);
    shots.take(splash);
    splash->unload();

    auto* main = instance<frm_Main>();
    shots.take(main);
    // The first picture of main is renamed at once, because the next take(main) writes
    // frm_Main.png again.
    QFile::rename(QString::fromLocal8Bit(argv[1]) + "/frm_Main.png", QString::fromLocal8Bit(argv[1]) + "/frm_Main-password.png");
    // Picks the first entry of the user list and presses Return in an empty password box; the
    // second picture of main is taken after this login attempt.
    main->DCombo->setCurrentIndex(0);
    main->txtPass->setText(QString());
    QTest::keyClick(main->txtPass, Qt::Key_Return);
    shots.take(main);

    shots.take(instance<frm_Contacts>());
    const QString firstContact = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_Contacts").toString();
    // The details window is fetched unloaded, so contactId is set before take() shows it. The
    // editor, profile, access and user windows below follow the same order.
    auto* card = dynamic_cast<frm_Details*>(plat::forms::unloaded<frm_Details>());
    card->contactId = firstContact;
    shots.take(card);
    auto* add = instance<frm_Add>();
    // Fields are filled but no save button is pressed, so the new contact is not stored.
    testsupport::type(add->T1, QStringLiteral("مریم"));
    testsupport::type(add->T2, QStringLiteral("حسینی"));
    testsupport::type(add->T4, QStringLiteral("Pars Oil Co."));
    add->T5->setText(QStringLiteral("1360/04/12"));
    testsupport::type(add->T6, QStringLiteral("maryam@example.ir"));
    testsupport::type(add->T9, QStringLiteral("0912 345-6789"));
    add->T13->setPlainText(QStringLiteral("تهران، خیابان آزادی، پلاک 25"));
    shots.take(add);
    // The picture's open dialog, in Persian with its path left to right.
    plat::dialogs::Script script;
    script.showReal(plat::dialogs::Script::Kind::Open);
    // The timer is queued before the click because the click opens a modal dialog that runs its
    // own event loop. After 500 ms, inside that loop, the callback grabs the active modal widget
    // and closes it, which lets the click return; with no modal widget active, nothing is written.
    QTimer::singleShot(500, [&shots] {
        if (auto* d = QApplication::activeModalWidget()) {
            shots.save(d, QStringLiteral("open-dialog"));
            d->close();
        }
    });
    add->cmd_Pic->click();
    auto* editor = dynamic_cast<frm_Edit*>(plat::forms::unloaded<frm_Edit>());
    editor->contactId = firstContact;
    shots.take(editor);
    shots.take(instance<frm_Export>());
    // The print chooser and the report windows: the profile of the first contact,
    // the contact list as it stands (in portrait), the reminders.
    shots.take(instance<frm_N_Print>());
    auto* profile = dynamic_cast<frm_R_Profile*>(plat::forms::unloaded<frm_R_Profile>());
    profile->contactId = firstContact;
    shots.take(profile);
    // The capture is queued before openFor is called, so it runs from the event loop once the
    // report window exists. find returns null otherwise, and then no picture is written; the
    // window is unloaded right after its picture.
    testsupport::soon([&shots] {
        if (auto* r = plat::forms::find<frm_R_Contacts>()) {
            shots.take(r);
            r->unload();
        }
    });
    auto* list = instance<frm_Contacts>();
    frm_R_Contacts::openFor(list->Contact, list->Cbo->currentIndex(), false);
    testsupport::soon([&shots] {
        if (auto* r = plat::forms::find<frm_R_Report>()) {
            shots.take(r);
            r->unload();
        }
    });
    frm_R_Report::openFor(std::nullopt);
    shots.take(instance<frm_About>());
    // The announcement is made before the Azan window is created, so that window shows it.
    frm_Azan::announce(2, QStringLiteral("تهران"));
    shots.take(instance<frm_Azan>());
    auto* newReminder = instance<frm_Add_Reminder>();
    testsupport::type(newReminder->T1, QStringLiteral("تماس با Sara Miller"));
    newReminder->T2->setPlainText(QStringLiteral("شماره 0912 123-4567، درباره قرارداد"));
    shots.take(newReminder);
    auto* reminderEditor = dynamic_cast<frm_Edit_Reminder*>(plat::forms::unloaded<frm_Edit_Reminder>());
    // The reminder windows all use ID 1, the reminder fill() wrote to both databases. createNew
    // gives a fresh window each time.
    reminderEditor->reminderId = QStringLiteral("1");
    shots.take(reminderEditor);
    auto* fired = plat::forms::createNew<frm_Reminder_On>();
    fired->setReminderId(QStringLiteral("1"));
    shots.take(fired);
    auto* snooze = plat::forms::createNew<frm_Pause>();
    snooze->reminderId = QStringLiteral("1");
    shots.take(snooze);

    // The settings window, one picture per page, and the user windows.
    auto* setting = instance<frm_Setting>();
    // There are five pages, 0 to 4. After each take, frm_Setting.png is renamed with the page
    // number, so page 3 becomes frm_Setting-3.png and the next page does not write over it.
    for (int page = 0; page < 5; ++page) {
        setting->selectPage(page);
        shots.take(setting);
        QFile::rename(QString::fromLocal8Bit(argv[1]) + "/frm_Setting.png",
                      QStringLiteral("%1/frm_Setting-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(page));
    }
    auto* access = dynamic_cast<frm_Access*>(plat::forms::unloaded<frm_Access>());
    access->userId = modMain.User_ID;
    shots.take(access);
    auto* user = dynamic_cast<frm_User*>(plat::forms::unloaded<frm_User>());
    user->userId = modMain.User_ID;
    shots.take(user);
    shots.take(instance<frm_New_User>());

    auto* fax = instance<frm_Fax>();
    fax->T1->setText(QStringLiteral("علی کریمی"));
    fax->T2->setText(QStringLiteral("02166554434"));
    fax->putText(QStringLiteral("با سلام\nفهرست قیمت‌های سه ماهه پیوست است. لطفا پس از بررسی با شماره 021-88776655 تماس بگیرید."));
    shots.take(fax);
    // The picture hint, a real box; the open dialog after it is cancelled.
    script.showReal(plat::dialogs::Script::Kind::MessageBox);
    script.cancel(plat::dialogs::Script::Kind::Open);
    QTimer::singleShot(500, [&shots] {
        if (auto* d = QApplication::activeModalWidget()) {
            shots.save(d, QStringLiteral("fax-picture-hint"));
            d->close();
        }
    });
    fax->cmd_Insert->click();
    // Each row is name|number|date|time|sent flag. split gives f[0] to f[4]; the text fields get a
    // leading space, and f[4] is stored as an integer.
    for (const char* row : {"علی کریمی|02166554434|1403/03/14|09:12:40|1", "شرکت نفت پارس|02188001122|1403/03/15|11:02:05|0",
                            "بیمارستان میلاد|+982182330000|1403/03/15|16:45:31|1"}) {
        const QStringList f = QString::fromUtf8(row).split('|');
        folder.phone()->execute(
            "INSERT INTO tbl_Fax (F_Date, F_Time, Girande, Fax_No, F_Matn, F_Sent) VALUES (?, ?, ?, ?, ?, ?)",
            {" " + f[2], " " + f[3], " " + f[0], " " + f[1], QStringLiteral("با سلام\nمتن فکس"), f[4].toInt()});
    }
    // The fax rows are inserted before the list window is created, so the window shows them.
    shots.take(instance<frm_Fax_List>());
    auto* faxView = dynamic_cast<frm_View_Fax*>(plat::forms::unloaded<frm_View_Fax>());
    faxView->recordId = QStringLiteral("2");
    shots.take(faxView);
    auto* centre = instance<frm_Message>();
    shots.take(centre);
    // The same window is switched to the sent folder, and its second picture gets its own name so
    // it does not replace frm_Message.png.
    centre->showFolder(messaging::Folder::Sent);
    shots.take(centre, QStringLiteral("frm_Message-Sent"));
    auto* composer = instance<frm_New_Msg>();
    composer->DCombo->setCurrentIndex(1);
    composer->T1->setPlainText(QStringLiteral("سلام، فايل قرارداد شماره 1403/52 را در پوشه مشترک گذاشتم."));
    shots.take(composer);
    auto* draft = dynamic_cast<frm_DRF_Sent*>(plat::forms::unloaded<frm_DRF_Sent>());
    // The draft ID comes from the one sent row with Draft = 1 that fill() wrote.
    draft->draftId = folder.phone()->scalar("SELECT ID FROM tbl_Message_Sent WHERE Draft = 1").toString();
    shots.take(draft);
    auto* viewer = dynamic_cast<frm_View_Msg*>(plat::forms::unloaded<frm_View_Msg>());
    viewer->recordId = QStringLiteral("1");
    shots.take(viewer);
    auto* popup = plat::forms::createNew<frm_Msg_View>();
    popup->setMessageId(2);
    shots.take(popup);
    // A second popup is created for message 3 and given its own picture name; otherwise take()
    // would name it after the form's objectName and write over the previous picture.
    auto* latinPopup = plat::forms::createNew<frm_Msg_View>();
    latinPopup->setMessageId(3);
    shots.take(latinPopup, QStringLiteral("frm_Msg_View-latin"));

    auto* toolsWindow = instance<frm_Tools>();
    toolsWindow->Opt4->click();
    shots.take(toolsWindow);
    auto* calendar = instance<frm_Calander>();
    shots.take(calendar, QStringLiteral("frm_Calander-today"));
    // The month combo is set to its first entry, then only the enabled day cells whose text is 1
    // are clicked before the picture.
    calendar->calendarWidget()->findChild<QComboBox*>("cmbMonth")->setCurrentIndex(0);
    for (auto* cell : calendar->calendarWidget()->findChildren<QRadioButton*>())
        if (cell->isEnabled() && cell->text() == QStringLiteral("1"))
            cell->click();
    shots.take(calendar);
    auto* need = instance<frm_Need>();
    shots.take(need, QStringLiteral("frm_Need-numbers"));
    // The first Need picture shows the default tab; the second shows the cities tab after a search
    // is typed.
    need->chooseTab(tools::NeedTab::Cities);
    testsupport::type(need->TFind, QStringLiteral("تهران"));
    shots.take(need);
    // All windows are unloaded before main returns and the QApplication on the stack is destroyed.
    testsupport::unloadAllWindows();
    return 0;
}
