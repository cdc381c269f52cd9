#include "app/frm_Splash.h"

#include "app/common/guard.h"
#include "app/common/settings_row.h"
#include "app/contacts_file.h"
#include "app/contacts/contact_index.h"
#include "app/database_schema.h"
#include "app/frm_Main.h"
#include "app/modMain.h"
#include "app/single_instance.h"
#include "platform/core/apart.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/super_journal.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/core/units.h"
#include "platform/forms/twips.h"

#include <QLinearGradient>
#include <QPainter>

#include <exception>

using namespace plat;

const QString frm_Splash::kSecondInstance = QStringLiteral(".برنامه در حال اجرا بوده و اجراي همزمان وجود ندارد");
const QString frm_Splash::kDatabaseBroken = QStringLiteral(".پايگاه داده دچار مشکل شده و امکان اجراي برنامه وجود ندارد");
const QString frm_Splash::kNoNetworkDatabase = QStringLiteral(".نرم افزار قادر به اجرا در محيط شبکه نمي باشد");
const QString frm_Splash::kServerNoAnswer =
    QStringLiteral(".سرور شبکه پاسخ نمي دهد و برنامه با پايگاه داده محلي اجرا مي شود");
const QString frm_Splash::kWaitingForServer = QStringLiteral("...در انتظار پاسخ سرور شبکه");

namespace {

const QString kWait = QStringLiteral("...لطفا چند لحظه صبر کنيد");

} // namespace

frm_Splash::frm_Splash() : Form(QStringLiteral("frm_Splash"))
{
    setSizeTw(7500, 4590);
    setShowInTaskbar(false);
    setBackColor(forms::DesignBackColor);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));

    Label1 = forms::caption(this, QStringLiteral("Label1"), kWait);
    Label1->setFont(forms::designFont(QStringLiteral("B Mitra"), 11.25, true));
    Label1->setForeColor(forms::Black);
    Label1->adjustSize();
    // As wide as the bar: the index build writes its progress here.
    forms::place(Label1, 300, 3560, 7500 - 300 - 360, forms::geometryTw(Label1).height());

    PB = forms::make<forms::XPProgressBar>(this, QStringLiteral("PB"), {300, 4020, 6870, 270});
    PB->setColor(49152);
    PB->setValue(0);
    PBIndex = forms::make<forms::XPProgressBar>(this, QStringLiteral("PBIndex"), {300, 4320, 6870, 120});
    PBIndex->setColor(forms::TitleBlue);
    PBIndex->setValue(0);
    PBIndex->hide();

    Timer = forms::named(new forms::Timer(this, 30, true), QStringLiteral("Timer"));
    Timer1 = forms::named(new forms::Timer(this, 30, false), QStringLiteral("Timer1"));
    connect(Timer, &forms::Timer::tick, this, &frm_Splash::Timer_Timer);
    connect(Timer1, &forms::Timer::tick, this, &frm_Splash::Timer1_Timer);

    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));
    Test = forms::named(new data::DataControl(this), QStringLiteral("Test"));
}

void frm_Splash::paintEvent(QPaintEvent* e)
{
    Form::paintEvent(e);
    // The background picture: a teal band with the program's name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect band(clientOffset(), clientOffset(), width() - 2 * clientOffset(), twipsToPx(3200));
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, storedColor(forms::DesignStripColor).lighter(125));
    g.setColorAt(1, storedColor(forms::DesignStripColor).darker(115));
    p.fillRect(band, g);
    p.setPen(Qt::white);
    p.setFont(forms::designFont(QStringLiteral("B Titr"), 26, true));
    p.drawText(band.adjusted(0, 0, 0, -twipsToPx(900)), Qt::AlignCenter, QStringLiteral("دفتر تلفن zodo"));
    p.setFont(forms::designFont(QStringLiteral("B Nazanin"), 13, true));
    p.drawText(band.adjusted(0, twipsToPx(1500), 0, 0), Qt::AlignCenter, QStringLiteral("نسخه 4.3"));
}

void frm_Splash::Timer_Timer()
{
    PB->setValue(PB->value() + 1);
    if (PB->value() == 20) {
        if (!programInstance().acquire(programFolder())) {
            dialogs::okBox(this, kSecondInstance, dialogs::texts::ErrorTitle, dialogs::Icon::Stop);
            endProgram();
        }
    } else if (PB->value() == 35) {
        removeLeftoverJournals();
        if (openSetting()) {
            Timer->setEnabled(false);
            Timer1->setEnabled(true);
        }
    }
}

void frm_Splash::Timer1_Timer()
{
    PB->setValue(PB->value() + 1);
    if (PB->value() == 60) {
        openSetting();
    } else if (PB->value() == 80) {
        chooseContactsDatabase();
    } else if (PB->value() == 90) {
        // While the splash waits anyway: the fonts of the windows read, and the
        // main window built (it loads at 100, as always).
        forms::warmFonts();
    } else if (PB->value() == 97) {
        forms::prepare<frm_Main>();
    } else if (PB->value() == 100) {
        handOver();
    }
}

// Now that this is the one running instance, no transaction, backup or
// restore of this PC can be in progress on its own two files: what a killed
// paired write left beside them goes, and so do the temporary copies of a
// killed backup or restore in the data and backup folders. A file that cannot
// be opened is left to the steps that open it.
void frm_Splash::removeLeftoverJournals()
{
    for (const QString& text : {modMain.Con_Local_Phone, modMain.Con_Setting}) {
        try {
            data::removeOrphanedSuperJournals(text);
        } catch (const std::exception&) {
            common::logFailure(this, "looking for leftover journals", std::current_exception());
        }
    }
    for (const QString& folder : {programPath(QStringLiteral("\\Database\\Data\\")),
                                  programPath(QStringLiteral("\\DataBase\\Backup\\"))})
        if (const int n = data::removeLeftoverCopies(folder))
            qWarning("start-up: %d temporary copies of a backup or restore that did not end were removed", n);
}

bool frm_Splash::openSetting()
{
    try {
        common::openSettingRow(Setting);
        return true;
    } catch (const std::exception&) {
        endWithBrokenDatabase("opening the settings database");
        return false;
    }
}

void frm_Splash::useLocalContacts()
{
    modMain.Con_Phone = modMain.Con_Local_Phone;
    modMain.Phone_Path = programPath(QStringLiteral("\\Database\\Data\\rurar-phone.mdb"));
}

void frm_Splash::showNoNetworkDatabase(QWidget* owner)
{
    dialogs::okBox(owner, kNoNetworkDatabase, dialogs::texts::ErrorTitleBlanksBefore, dialogs::Icon::Stop);
}

void frm_Splash::chooseContactsDatabase()
{
    try {
        const common::SettingRow row(Setting);
        if (row.get(common::setting::R_Network)) {
            openServer(row.get(common::setting::Server_Path));
            return;
        }
        useLocalContacts();
        Test->setConnectionString(modMain.Con_Phone);
        Test->setRecordSource(QStringLiteral("SELECT * FROM tbl_Shamsi"));
        Test->refresh();
    } catch (const std::exception&) {
        // This PC's own file is the last one to try: a missing or broken one ends the program.
        endWithBrokenDatabase("opening the local contacts database");
        return;
    }
    contactsChosen();
}

// The server's file is opened, rid of objects that are not the program's own
// and probed on a thread of its own, which may wait without end for a share
// that does not answer: the count waits meanwhile, the splash paints and says
// so, and the start goes on when the file has opened or failed, or at the limit.
void frm_Splash::openServer(const QString& serverPath)
{
    modMain.Con_Phone = data::connectionText(serverPath, ServerDbPassword());
    modMain.Phone_Path = serverPath;
    const QString text = modMain.Con_Phone;
    waitingForServer_ = true;
    Timer1->setEnabled(false);
    Label1->setText(kWaitingForServer);
    plat::runApart<std::shared_ptr<data::Database>>(
        contactsFile::noAnswerLimitMs(), this,
        [text] {
            auto db = data::Database::openSeparate(text);
            contacts::removeForeignObjects(*db);
            db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Shamsi"));
            return db;
        },
        [this](plat::Apart<std::shared_ptr<data::Database>> r) {
            serverOpened(r.value.value_or(nullptr), r.failure, r.noAnswer);
        },
        [] { contactsFile::serverAnsweredLate(); });
}

void frm_Splash::serverOpened(std::shared_ptr<data::Database> db, std::exception_ptr failure, bool noAnswer)
{
    waitingForServer_ = false;
    Label1->setText(kWait);
    if (db) {
        // The connection is this thread's now, the file's shared one.
        data::Database::adopt(std::move(db));
    } else {
        if (noAnswer)
            qWarning("frm_Splash: the server's file did not answer within %d ms", contactsFile::noAnswerLimitMs());
        else
            common::logFailure(this, "opening the contacts database in use", failure);
        setEnabled(false);
        if (noAnswer)
            dialogs::okBox(this, kServerNoAnswer, dialogs::texts::ErrorTitleBlanksBefore, dialogs::Icon::Stop);
        else
            showNoNetworkDatabase(this);
        setEnabled(true);
        useLocalContacts();
    }
    if (contactsChosen())
        Timer1->setEnabled(true);
}

bool frm_Splash::contactsChosen()
{
    if (refusesContacts())
        return false;
    prepareFiles();
    return true;
}

// A contacts file whose tables are not the program's own is not used: the
// program ends, as it does when its settings file is unusable. Whatever else
// is wrong with the file is left to the main window's load.
bool frm_Splash::refusesContacts()
{
    try {
        contacts::removeForeignObjects(*data::Database::open(modMain.Con_Phone));
        return false;
    } catch (const contacts::FileRefused&) {
        endWithBrokenDatabase("checking the contacts database");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void frm_Splash::prepareFiles()
{
    // While the steps wait: the files chosen get the columns of this version,
    // and a file without the search index gets it now, once.
    const bool running = Timer1->isEnabled();
    Timer1->setEnabled(false);
    schema::upgradeFilesInUse(this);
    contacts::buildSearchIndexShowing(modMain.Con_Phone, PBIndex, Label1);
    Timer1->setEnabled(running);
}

void frm_Splash::handOver()
{
    Timer1->setEnabled(false);
    unload();
    // The main window's load opens its record sets on the contacts database in
    // use; when that fails on the server file, the local file is tried once
    // more, and a failure on the local file ends the program.
    for (;;) {
        try {
            forms::instance<frm_Main>()->show();
            return;
        } catch (const std::exception&) {
            common::logFailure(this, "loading the main window", std::current_exception());
            if (modMain.Con_Phone == modMain.Con_Local_Phone) {
                dialogs::errorBox(nullptr, kDatabaseBroken);
                break;
            }
            showNoNetworkDatabase(nullptr);
            useLocalContacts();
        }
    }
    endProgram();
}

// The failure being handled logged, the "database broken" box, and the end.
void frm_Splash::endWithBrokenDatabase(const char* what)
{
    common::logFailure(this, what, std::current_exception());
    setEnabled(false);
    dialogs::errorBox(this, kDatabaseBroken);
    endProgram();
}

void frm_Splash::endProgram()
{
    Timer->setEnabled(false);
    Timer1->setEnabled(false);
    EndProgram(EndProgramFailed);
}
