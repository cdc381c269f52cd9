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
#include "app/modMain.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/frm_Pause.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "app/reports/frm_R_Report.h"
#include "app/reports/report_rules.h"
#include "contacts/contacts_fixture.h"
#include "fixture/program_folder.h"
#include "platform/data/data_combo.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "support/ui.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

void addContact(testsupport::ProgramFolder& folder, const QVariantMap& typed)
{
    contactstest::storeContact(*folder.phone(), typed);
}

void fill(testsupport::ProgramFolder& folder)
{
    for (const char* g : {"دوستان", "همکاران"})
        folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {QString::fromUtf8(g)});
    addContact(folder, {{"FName", "علی"}, {"LName", "کریمی"}, {"Company", "شرکت نفت پارس"}, {"Group", "دوستان"},
                        {"H_Tel", "021-88776655"}, {"Mobile", "09121234567"}, {"W_Tel", "021-66554433"},
                        {"Fax", "021-66554434"}, {"Email", "ali@example.ir"}, {"Website", "www.example.ir"},
                        {"H_Address", "تهران، خیابان ولیعصر، کوچه نسترن، پلاک ۱۲"}, {"H_P_Code", "1234567890"}});
    addContact(folder, {{"FName", "زهرا"}, {"LName", "احمدی"}, {"Sex", "زن"}, {"Group", "همکاران"},
                        {"Mobile", "09351112233"}});
    addContact(folder, {{"Company", "بیمارستان میلاد"}, {"Sex", "ديگر"}, {"W_Tel", "021-8233"}});
    addContact(folder, {{"FName", "رضا"}, {"LName", "محمدی‌نژاد"}, {"Group", "دوستان"}, {"Mobile1", "09190001122"}});
    folder.phone()->execute(
        "INSERT INTO tbl_Reminder (ID, Subject, Subject_V, Matn, R_Type, View_Type, R_Date, R_Hour, R_Min, R_Time, "
        "R_Pause, Count, U_Creator) VALUES (1, 'جلسه هيئت مديره', ' جلسه هيئت مديره', 'بررسي گزارش سه ماهه', "
        "'EDay', 'هر روز', '1403/03/15', '10', '30', '10:30', '10', '0', 'مدير')");
    folder.setting()->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (1, 'ON', '0')");
}

class Shots {
public:
    explicit Shots(const QString& out) : out_(out) { QDir().mkpath(out); }

    void take(plat::forms::Form* w)
    {
        w->show();
        testsupport::settle();
        const QString file = out_ + "/" + w->objectName() + ".png";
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    Shots shots(QString::fromLocal8Bit(argv[1]));
    testsupport::ProgramFolder folder;
    fill(folder);
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    modMain.User_Name = folder.values().firstUserName;

    using plat::forms::instance;
    auto* splash = instance<frm_Splash>();
    splash->Timer->setEnabled(false);
    shots.take(splash);
    splash->unload();

    auto* main = instance<frm_Main>();
    shots.take(main);
    QFile::rename(QString::fromLocal8Bit(argv[1]) + "/frm_Main.png", QString::fromLocal8Bit(argv[1]) + "/frm_Main-password.png");
    main->DCombo->setCurrentIndex(0);
    main->txtPass->setText(QString());
    QTest::keyClick(main->txtPass, Qt::Key_Return);
    shots.take(main);

    shots.take(instance<frm_Contacts>());
    modMain.Detail_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_Contacts").toString();
    shots.take(instance<frm_Details>());
    auto* add = instance<frm_Add>();
    testsupport::type(add->T1, QStringLiteral("مریم"));
    testsupport::type(add->T2, QStringLiteral("حسینی"));
    shots.take(add);
    modMain.Sel_ID = modMain.Detail_ID;
    shots.take(instance<frm_Edit>());
    shots.take(instance<frm_Export>());
    // The print chooser and the report windows: the profile of the first contact,
    // the contact list as it stands (in portrait), the reminders.
    shots.take(instance<frm_N_Print>());
    shots.take(instance<frm_R_Profile>());
    modMain.Report_Title = reports::contactListStyle(false).title;
    shots.take(instance<frm_R_Contacts>());
    modMain.Report_Title = QStringLiteral("گزارش يادآورهاي ايجاد شده");
    shots.take(instance<frm_R_Report>());
    shots.take(instance<frm_About>());
    modMain.Azan_Event = QStringLiteral("zohr");
    modMain.Azan_City = QStringLiteral("تهران");
    shots.take(instance<frm_Azan>());
    shots.take(instance<frm_Add_Reminder>());
    modMain.Edit_Rem_ID = QStringLiteral("1");
    shots.take(instance<frm_Edit_Reminder>());
    modMain.Fire_Rem_ID = QStringLiteral("1");
    shots.take(plat::forms::createNew<frm_Reminder_On>());
    modMain.Pause_Rem_ID = QStringLiteral("1");
    shots.take(plat::forms::createNew<frm_Pause>());
    testsupport::unloadAllWindows();
    return 0;
}
