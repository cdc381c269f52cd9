#include "app/frm_Main.h"

#include "app/common/guard.h"
#include "app/common/rights.h"
#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Azan.h"
#include "app/main_pictures.h"
#include "app/main_texts.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/modMain.h"
#include "app/modSecurity.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/reminder_changes.h"
#include "app/settings/frm_Setting.h"
#include "app/settings/settings_rules.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "app/week_strip.h"
#include "platform/com/client.h"
#include "platform/core/clock.h"
#include "platform/core/units.h"
#include "platform/data/binding.h"
#include "platform/data/data_combo.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/data_grid.h"
#include "platform/data/db_error.h"
#include "platform/data/search_limit.h"
#include "platform/dialogs/messagebox.h"
#include "platform/fax/fax.h"
#include "platform/forms/builders.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtDebug>

#include <exception>

using namespace plat;
namespace mt = mainTexts;

namespace {

constexpr double WindowWidthTw = 4605;
constexpr double PageWidthTw = 4305;
constexpr double PassPanelHeightTw = 1875;
constexpr double OccasionHeightTw = 1395;


// How long a message poll waits for a file that another PC holds locked.
constexpr int kPollWaitMs = 100;

const QString kAllUsers = QStringLiteral("SELECT * FROM tbl_User");

// The words of the five moments, in the order of the times.
const std::array<QString, 5> kAzanEvents = {QStringLiteral("sobh"), QStringLiteral("tkhorshid"),
                                            QStringLiteral("zohr"), QStringLiteral("gkhorshid"),
                                            QStringLiteral("magreb")};

QLineEdit* hiddenBox(QWidget* parent, const char* name)
{
    auto* t = forms::make<QLineEdit>(parent, QString::fromLatin1(name), {});
    t->setReadOnly(true);
    t->hide();
    return t;
}

} // namespace

MainPlacement MainPlacementFor(const QRectF& a)
{
    MainPlacement p;
    p.window = QRectF(a.x() + a.width() - 4610, a.y(), WindowWidthTw, a.height() - 430);
    p.stabHeight = a.height() - 4680;
    return p;
}

// ---- Building the window ------------------------------------------------------

frm_Main::frm_Main() : Form(QStringLiteral("frm_Main"), Border::None)
{
    setWindowTitle(mt::MainTitle);
    setWindowIcon(ProgramIcon());
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    setStartPosition(StartPosition::Manual);
    setSizeTw(WindowWidthTw, 9000);

    buildCaptionStrip();
    buildWeekStrip();
    buildToolbar();
    buildQuickSearch();
    buildPasswordPage();
    buildListPages();
    buildHidden();
    buildData();
    buildTimers();
    connect(&reminders::reminderChanges(), &reminders::ReminderChanges::changed, this, &frm_Main::remindersChanged);
}

void frm_Main::buildCaptionStrip()
{
    frame = forms::buildFrame(this, mt::MainCaption, forms::FrameStyle{true, 50});
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Main::cmd_Exit_Click);

    cmd_Min = forms::stripPictureBox(this, frame, QStringLiteral("cmd_Min"), {3960, 100, 240, 240},
                                     MinimiseGlyph(twipsToPx(forms::StripPictureTw)), mt::MinToolTip);
    connect(cmd_Min, &forms::PictureBox::clicked, this, &frm_Main::cmd_Min_Click);

    cmd_Lock = forms::make<forms::Image>(frame.S1, QStringLiteral("cmd_Lock"), {3540, 40, 360, 360});
    cmd_Lock->setPicture(LockGlyph(twipsToPx(360)));
    cmd_Lock->setToolTip(mt::LockToolTip);
    cmd_Lock->setHandCursor(true);
    cmd_Lock->hide();
    connect(cmd_Lock, &forms::PictureBox::clicked, this, &frm_Main::lockProgram);

    // The theme paints the strips, the close and minimise pictures and today's day label.
    forms::onTheme(this, [this](qint64 colour) { paintWeekStrip(colour); });
}

void frm_Main::buildData()
{
    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));
    Users = forms::named(new data::DataControl(this), QStringLiteral("Users"));
    Contact = forms::named(new data::DataControl(this), QStringLiteral("Contact"));
    Message = forms::named(new data::DataControl(this), QStringLiteral("Message"));
    Reminder = forms::named(new data::DataControl(this), QStringLiteral("Reminder"));
    Ogat = forms::named(new data::DataControl(this), QStringLiteral("Ogat"));
    Monasebat = forms::named(new data::DataControl(this), QStringLiteral("Monasebat"));

    data::bind(T3, Setting, common::setting::Ogat_City.name());
    data::bind(T4, Ogat, QStringLiteral("Tol"));
    data::bind(T5, Ogat, QStringLiteral("Arz"));
    data::bind(LMonasebat, Monasebat, QStringLiteral("Des"));
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));
    S_DataGrid->setDataSource(Contact);
    R_DataGrid->setDataSource(Reminder);
}

void frm_Main::buildTimers()
{
    TOgat = forms::named(new forms::Timer(this, 1000, true), QStringLiteral("TOgat"));
    TReminder = forms::named(new forms::Timer(this, 10000, true), QStringLiteral("TReminder"));
    TLock = forms::named(new forms::Timer(this, 1000, false), QStringLiteral("TLock"));
    TMessage = forms::named(new forms::Timer(this, 5000, false), QStringLiteral("TMessage"));
    connect(TOgat, &forms::Timer::tick, this, &frm_Main::TOgat_Timer);
    connect(TReminder, &forms::Timer::tick, this, [this] {
        if (plat::today() == todayShown_ || contactsFileFree())
            followToday();
        if (reminderEngine())
            reminderEngine()(*this);
    });
    connect(TLock, &forms::Timer::tick, this, &frm_Main::TLock_Timer);
    connect(TMessage, &forms::Timer::tick, this, &frm_Main::TMessage_Timer);
}

frm_Main::~frm_Main()
{
    releaseComObjects();
}

void frm_Main::buildWeekStrip()
{
    PTagvim = forms::make<forms::PictureBox>(this, QStringLiteral("PTagvim"), {150, 540, PageWidthTw, 1245});
    PTagvim->setBackColor(forms::White);

    static const char* headerNames[7] = {"Label4", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16"};
    static const char* dayNames[7] = {"W1", "W2", "W3", "W4", "W5", "W6", "W7"};
    const QString headers[7] = {mt::HeadSat, mt::HeadSun, mt::HeadMon, mt::HeadTue,
                                mt::HeadWed, mt::HeadThu, mt::HeadFri};
    constexpr double column = PageWidthTw / 7;
    for (int k = 0; k < 7; ++k) {
        // Position 1 (Saturday) stands rightmost.
        const double x = PageWidthTw - (k + 1) * column;
        auto* h = forms::make<forms::Label>(PTagvim, QString::fromLatin1(headerNames[k]), {x, 90, column, 285},
                                             headers[k]);
        h->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25, true));
        h->setAlignment(Qt::AlignCenter);
        h->setForeColor(k == 6 ? forms::DarkRed : forms::DarkGrey);
        WeekHeaders[k] = h;

        auto* w = forms::make<forms::Label>(PTagvim, QString::fromLatin1(dayNames[k]),
                                             {x + (column - 375) / 2, 420, 375, 345});
        w->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12, true));
        w->setAlignment(Qt::AlignCenter);
        w->setBackColor(forms::White);
        W[k] = w;
    }

    Line1 = forms::make<QFrame>(PTagvim, QStringLiteral("Line1"), {120, 855, PageWidthTw - 240, 15});
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette linePal = Line1->palette();
    linePal.setColor(QPalette::Window, storedColor(forms::SilverGrey));
    Line1->setPalette(linePal);

    LDate = forms::label(PTagvim, QStringLiteral("LDate"), mt::TodayPrefix, {90, 900, PageWidthTw - 180, 300});
    LDate->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LDate->setForeColor(forms::DarkBlue);
}

void frm_Main::buildToolbar()
{
    struct ButtonDef {
        forms::XPButton** button;
        const char* name;
        const QString& caption;
    };
    const ButtonDef row1[5] = {{&cmd_Add, "cmd_Add", mt::CapAdd},
                          {&cmd_Contact, "cmd_Contact", mt::CapContact},
                          {&cmd_Export, "cmd_Export", mt::CapExport},
                          {&cmd_Fax, "cmd_Fax", mt::CapFax},
                          {&cmd_Setting, "cmd_Setting", mt::CapSetting}};
    const ButtonDef row2[5] = {{&cmd_Reminder, "cmd_Reminder", mt::CapReminder},
                          {&cmd_Message, "cmd_Message", mt::CapMessage},
                          {&cmd_Tools, "cmd_Tools", mt::CapTools},
                          {&cmd_Need, "cmd_Need", mt::CapNeed},
                          {&cmd_About, "cmd_About", mt::CapAbout}};
    constexpr double step = (PageWidthTw - 840) / 4;
    auto build = [this](const ButtonDef (&row)[5], double top) {
        for (int i = 0; i < 5; ++i) {
            // right to left: the first of a row stands rightmost
            auto* b = forms::make<forms::XPButton>(this, QString::fromLatin1(row[i].name),
                                                    {150 + PageWidthTw - 840 - i * step, top, 840, 795}, row[i].caption);
            b->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
            b->setEnabled(false);
            *row[i].button = b;
        }
    };
    build(row1, 1920);
    build(row2, 2790);
    cmd_About->setEnabled(true);

    // Each button opens its window; a window that cannot open says why.
    const std::pair<forms::XPButton*, std::function<void()>> commands[] = {
        {cmd_Add, [] { frm_Add::open(false); }},
        {cmd_Contact, [this] { frm_Contacts::openBeside(geometryTw().x()); }},
        {cmd_Export, [] { forms::show<frm_Export>(); }},
        {cmd_Setting, [this] { openSettings(); }},
        {cmd_Reminder, [] { forms::show<frm_Add_Reminder>(); }},
        {cmd_Message, [] { forms::show<frm_Message>(); }},
        {cmd_Tools, [] { forms::show<frm_Tools>(); }},
        {cmd_Need, [] { forms::show<frm_Need>(); }},
        {cmd_About, [] { forms::show<frm_About>(); }}};
    for (const auto& [button, open] : commands) {
        connect(button, &forms::XPButton::clicked, this, [this, open] {
            ResetIdle();
            common::guard(this, open);
        });
    }
    connect(cmd_Fax, &forms::XPButton::clicked, this, &frm_Main::cmd_Fax_Click);
}

// A restore made there locks the program and opens the databases again.
void frm_Main::openSettings()
{
    if (frm_Setting* settings = forms::open<frm_Setting>())
        connect(settings, &frm_Setting::databasesRestored, this, &frm_Main::reopenAfterRestore, Qt::UniqueConnection);
}

void frm_Main::buildQuickSearch()
{
    TFind = forms::make<QLineEdit>(this, QStringLiteral("TFind"), {150, 3690, PageWidthTw, 360});
    forms::rightToLeftText(TFind);
    TFind->setMaxLength(data::MaxSearchLength);
    setFindPlaceholder();
    TFind->setEnabled(false);
    TFind->installEventFilter(this);
    connect(TFind, &QLineEdit::textChanged, this, &frm_Main::TFind_Change);
}

void frm_Main::buildPasswordPage()
{
    STab = forms::make<forms::XTab>(this, QStringLiteral("STab"), {150, 4110, PageWidthTw, 4000}, 3);
    STab->setCurrentPage(0);

    QWidget* p0 = STab->page(0);
    Shape = forms::make<QFrame>(p0, QStringLiteral("Shape"), {});
    Shape->setFrameShape(QFrame::Box);
    Shape->setStyleSheet(QStringLiteral("QFrame#Shape { border: 1px solid #808080; }"));
    Pic_Pass = forms::make<forms::PictureBox>(p0, QStringLiteral("Pic_Pass"), {0, 0, PageWidthTw, PassPanelHeightTw});
    Pic_Pass->setBackColor(forms::DesignBackColor);
    Shape1 = forms::make<QFrame>(Pic_Pass, QStringLiteral("Shape1"),
                                 {60, 60, PageWidthTw - 120, PassPanelHeightTw - 120});
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: white; border: 1px solid #A0A0A0; }"));
    Label1 = forms::label(Pic_Pass, QStringLiteral("Label1"), mt::PassLine1, {150, 150, PageWidthTw - 300, 300});
    Label3 = forms::caption(Pic_Pass, QStringLiteral("Label3"), mt::PassLine2, {150, 450, PageWidthTw - 300, 300});
    Image1 = forms::make<forms::Image>(Pic_Pass, QStringLiteral("Image1"), {240, 870, 720, 720});
    Image1->setPicture(KeyPicture(twipsToPx(720)));

    DCombo = forms::make<data::DataCombo>(Pic_Pass, QStringLiteral("DCombo"), {1140, 840, 2940, 375});
    DCombo->setEditable(false); // the picker chooses from the list only
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    DCombo->installEventFilter(this);
    connect(DCombo, &data::DataCombo::Click, this, &frm_Main::pickerChanged);
    connect(DCombo, &data::DataCombo::Change, this, &frm_Main::pickerChanged);

    txtPass = forms::make<QLineEdit>(Pic_Pass, QStringLiteral("txtPass"), {1140, 1320, 2940, 360});
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    txtPass->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75, true));
    txtPass->installEventFilter(this);
}

void frm_Main::buildListPages()
{
    // Page 1: the search results.
    S_DataGrid = forms::make<data::DataGrid>(STab->page(1), QStringLiteral("S_DataGrid"), {});
    // The columns fill the grid but for the room of a vertical scroll bar.
    S_DataGrid->addColumn(QStringLiteral("QFull_Name"), mt::SearchGridHeader, PageWidthTw - 270);
    connect(S_DataGrid, &data::DataGrid::Click, this, [] { ResetIdle(); });
    connect(S_DataGrid, &data::DataGrid::DblClick, this, &frm_Main::S_DataGrid_DblClick);

    // Page 2: the reminders and the day's occasion.
    R_DataGrid = forms::make<data::DataGrid>(STab->page(2), QStringLiteral("R_DataGrid"), {});
    R_DataGrid->horizontalHeader()->setMinimumSectionSize(twipsToPx(300));
    R_DataGrid->addColumn(QStringLiteral("Subject_V"), mt::ReminderGridHeader, PageWidthTw - 270 - 840);
    R_DataGrid->addColumn(QStringLiteral("State"), mt::StateGridHeader, 840);
    connect(R_DataGrid, &data::DataGrid::Click, this, [] { ResetIdle(); });
    connect(R_DataGrid, &data::DataGrid::DblClick, this, &frm_Main::R_DataGrid_DblClick);
    PMonasebat = forms::make<forms::PictureBox>(STab->page(2), QStringLiteral("PMonasebat"), {});
    PMonasebat->setBackColor(forms::White);
    PMonasebat->hide();
    LMonasebat = forms::label(PMonasebat, QStringLiteral("LMonasebat"), QString(), {105, 105, 4095, 1185});
    LMonasebat->setFont(forms::designFont(QStringLiteral("B Mitra"), 12, true));
    LMonasebat->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    LMonasebat->setWordWrap(true);
}

void frm_Main::buildHidden()
{
    T1 = hiddenBox(this, "T1");
    T2 = hiddenBox(this, "T2");
    T3 = hiddenBox(this, "T3");
    T4 = hiddenBox(this, "T4");
    T5 = hiddenBox(this, "T5");
    T6 = hiddenBox(this, "T6");
    TShamsi = hiddenBox(this, "TShamsi");
}

// ---- The reminder list ------------------------------------------------------------

std::function<void(frm_Main&)>& frm_Main::reminderEngine()
{
    static std::function<void(frm_Main&)> engine;
    return engine;
}

void frm_Main::refreshReminders()
{
    Reminder->refresh();
    Reminder->recordset()->setSort(QStringLiteral("R_Date"));
}

void frm_Main::remindersChanged(const QString& current)
{
    if (!isLoaded() || isUnloaded())
        return;
    common::logged(this, "reading the reminder list again", [&] {
        refreshReminders();
        if (!current.isEmpty()) {
            data::Recordset* list = Reminder->recordset();
            list->moveFirst();
            list->find(QStringLiteral("ID"), current);
        }
    });
}

void frm_Main::paintWeekStrip(qint64 theme)
{
    colourWeek(TodayTextsOf(plat::today()).position, theme);
}

void frm_Main::colourWeek(int p, qint64 theme)
{
    theme_ = theme;
    for (int k = 1; k <= 7; ++k) {
        const DayColors c = DayLabelColors(k, p, theme);
        W[k - 1]->setBackColor(c.back);
        W[k - 1]->setForeColor(c.fore);
    }
}

const QList<common::Gate>& frm_Main::RightsTable()
{
    using common::Right;
    static const QList<common::Gate> table = {
        {QStringLiteral("cmd_Add"), {Right::C_Add}},
        {QStringLiteral("cmd_Contact"), {Right::P_Detail}},
        {QStringLiteral("TFind"), {Right::P_Detail}},
        {QStringLiteral("cmd_Export"), {Right::P_Export}},
        {QStringLiteral("cmd_Fax"), {Right::F_Send, Right::F_Recive, Right::F_View}},
        {QStringLiteral("cmd_Setting"), {Right::S_Window}},
        {QStringLiteral("cmd_Reminder"), {Right::R_Add}},
        {QStringLiteral("cmd_Message"), {Right::M_Window}},
        {QStringLiteral("cmd_Tools"), {Right::P_Tools}},
        {QStringLiteral("cmd_Need"), {Right::P_Need}},
    };
    return table;
}

const QStringList& frm_Main::LockOrder()
{
    static const QStringList order = {
        "frm_About",      "frm_Access",     "frm_Add",        "frm_Add_Reminder", "frm_Azan",     "frm_Calander",
        "frm_Contacts",   "frm_Details",    "frm_DRF_Sent",   "frm_Edit",         "frm_Edit_Reminder",
        "frm_Export",     "frm_Fax",        "frm_Fax_List",   "frm_I_Report",     "frm_Message",  "frm_Msg_View",
        "frm_N_Print",    "frm_Need",       "frm_New_Msg",    "frm_New_User",     "frm_Pause",    "frm_R_Contacts",
        "frm_R_Profile",  "frm_R_Report",   "frm_Reminder_On", "frm_S_Report",    "frm_Setting",  "frm_Tools",
        "frm_User",       "frm_View_Fax",   "frm_View_Msg"};
    return order;
}


// ---- Load and activation ----------------------------------------------------------

void frm_Main::onLoad()
{
    // The prayer-time object. Without it there is nothing to announce; the
    // program runs on.
    Prayer_Calc = NewPrayerCalc();

    openData();
    selectCity();
    // The theme comes before the week strip, which marks today with it.
    theme_ = common::themeColor();
    forms::paintTheme(this, theme_);
    applyToday(plat::today());
    placeOnDesktop();
    pickFirstUser();
    createTray();

    modMain.Contacts_Open = false;
    STab->setCurrentPage(0);
    txtPass->setFocus();
}

void frm_Main::openData()
{
    Contact->setConnectionString(modMain.Con_Phone);
    Contact->recordset()->setCursorType(data::CursorType::Keyset);
    Users->setConnectionString(modMain.Con_Phone);
    Users->setRecordSource(kAllUsers);
    Users->refresh();
    Monasebat->setConnectionString(modMain.Con_Phone);
    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(QStringLiteral("SELECT * FROM tbl_Reminder"));
    refreshReminders();
    Message->setConnectionString(modMain.Con_Phone);
    common::openSettingRow(Setting);
    Ogat->setConnectionString(modMain.Con_Phone);
}

// The bar's size and place on the desktop's free area, and the page heights that follow it.
void frm_Main::placeOnDesktop()
{
    const MainPlacement placement = MainPlacementFor(forms::desktopAreaTw());
    setSizeTw(placement.window.width(), placement.window.height());
    moveTw(placement.window.x(), placement.window.y());
    stabHeightTw_ = placement.stabHeight;
    forms::resizeTw(STab, PageWidthTw, stabHeightTw_);
    forms::place(Shape, 0, 0, PageWidthTw, stabHeightTw_ - 18);
    forms::place(S_DataGrid, 0, 0, PageWidthTw, stabHeightTw_ - 18);
    showOccasionPanel();
}

void frm_Main::onActivate()
{
    followToday();
    // The logged-in user's rights, withdrawn ones too.
    if (STab->currentPage() > 0) {
        common::selectLoggedInUser(Users);
        Users->refresh();
        common::applyGates(this, RightsTable(), common::rightsOf(*Users->recordset()));
    }
    // The settings that may have changed meanwhile: the occasion panel and the automatic lock.
    Setting->refresh();
    showOccasionPanel();
    TLock->setEnabled(settingRow().get(common::setting::Auto_Lock));
    lockSeconds_ = lockSecondsSetting();
    T6->setText(TShamsi->text().left(TShamsi->text().size() - 3));
    // A changed city setting selects its row again, so the times and the
    // city's name agree.
    if (!citySelected_ || T3->text() != citySelectedFor_)
        selectCity();
    computePrayerTimes();
    modMain.Azan_City = T3->text();
}

void frm_Main::onUnload()
{
    releaseComObjects();
}

void frm_Main::releaseComObjects()
{
    if (trayControl_)
        trayControl_->Advise(nullptr);
    if (Tray && trayAdded_)
        Tray->Remove();
    trayAdded_ = false;
    trayControl_.reset();
    traySink_.reset();
    Tray.reset();
    Prayer_Calc.reset();
}

void frm_Main::applyToday(const QDate& day)
{
    todayShown_ = day;
    const TodayTexts t = TodayTextsOf(day);
    todayPosition_ = t.position;
    T1->setText(t.T1);
    T2->setText(t.T2);
    for (int k = 0; k < 7; ++k)
        W[k]->setText(t.captions[k]);
    colourWeek(t.position, theme_);
    LDate->setText(t.LDate);
    TShamsi->setText(t.TShamsi);
    // The day's occasions: the first n characters of Date against "mm/dd".
    const QString key = TShamsi->text();
    Monasebat->setRecordSource(
        QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Left(Date, %1) = ?").arg(key.size()), {key.trimmed()});
    Monasebat->refresh();
}

void frm_Main::followToday()
{
    const QDate day = plat::today();
    if (!isLoaded() || day == todayShown_)
        return;
    applyToday(day);
    T6->setText(TShamsi->text().left(TShamsi->text().size() - 3));
    showOccasionPanel();
    if (Tray) {
        com::Bstr text(LDate->text());
        Tray->put_BalloonText(text.get());
    }
    computePrayerTimes();
}

void frm_Main::selectCity()
{
    const QString city = T3->text();
    SelectCityRows(Ogat, city);
    citySelectedFor_ = city;
    citySelected_ = true;
}

void frm_Main::computePrayerTimes()
{
    // Whatever fails below leaves the day without announcements.
    prayerTimes_ = {};
    bool okMonth = false, okDay = false;
    const int month = T6->text().toInt(&okMonth);
    const int day = T2->text().toInt(&okDay);
    // Read as the cities page reads them: an older file may hold them as text.
    const auto lon = settings::coordinate(T4->text(), 180);
    const auto lat = settings::coordinate(T5->text(), 90);
    if (!okMonth || !okDay || !lon || !lat)
        return;
    prayerTimes_ = PrayerTimesOnLocalClock(Prayer_Calc.get(), month, day, *lon, *lat, todayShown_);
}

void frm_Main::showOccasionPanel()
{
    const bool show = settingRow().get(common::setting::Monasebat_View) && Monasebat->recordset()->isOpen() &&
                      Monasebat->recordset()->recordCount() > 0;
    const double gridHeight = show ? stabHeightTw_ - 1490 : stabHeightTw_ - 18;
    forms::place(R_DataGrid, 0, 0, PageWidthTw, gridHeight);
    forms::place(PMonasebat, 0, gridHeight + 80, PageWidthTw, OccasionHeightTw);
    PMonasebat->setVisible(show);
    LMonasebat->setVisible(show);
}

void frm_Main::createTray()
{
    com::HRESULT hr = com::S_OK;
    Tray = com::createInstance<rerizez::_Tray>(rerizez::CLSID_Tray, rerizez::IID__Tray, &hr);
    if (!Tray) {
        qWarning("tray-icon control not available (0x%08x)", unsigned(hr));
        return;
    }
    if (com::Succeeded(Tray.as(com::IID_IControl, &trayControl_))) {
        traySink_ = com::EventSink::create([this](com::DISPID id, const com::DispParams&) {
            if (id == rerizez::DISPID_LeftMouseUp)
                Tray_LeftMouseUp();
        });
        trayControl_->Advise(traySink_.get());
    }
    const QIcon icon = ProgramIcon();
    Tray->putref_Icon(&icon);
    com::Bstr title(mt::BalloonTitle);
    Tray->put_BalloonTitle(title.get());
    Tray->put_BalloonIcon(rerizez::enumBalIcon::SystrayIcon);
    trayAdded_ = lookForTray();
    com::Bstr text(LDate->text());
    Tray->put_BalloonText(text.get());
}

// ---- Settings and rights ----------------------------------------------------------

common::SettingRow frm_Main::settingRow() const
{
    return common::SettingRow(Setting);
}

bool frm_Main::announcementsOn() const
{
    try {
        return common::SettingRow::read().get(common::setting::Elame_Azan);
    } catch (const data::DbError& e) {
        // The row as last read, when the file cannot be read now.
        qWarning("the announcement setting could not be read: %s", qPrintable(e.message()));
        return settingRow().get(common::setting::Elame_Azan);
    }
}

double frm_Main::lockSecondsSetting() const
{
    return settingRow().get(common::setting::Time_Lock) * 60.0;
}

common::UserRights frm_Main::userRights() const
{
    return common::rightsOf(*Users->recordset());
}

void frm_Main::setToolbarLocked()
{
    for (forms::XPButton* b : {cmd_Add, cmd_Contact, cmd_Export, cmd_Fax, cmd_Setting, cmd_Reminder, cmd_Message,
                               cmd_Tools, cmd_Need})
        b->setEnabled(false);
    cmd_About->setEnabled(true);
}

// The picker and the current user row always name the same user.
void frm_Main::pickFirstUser()
{
    data::Recordset* rs = Users->recordset();
    rs->moveFirst();
    DCombo->setCurrentIndex(DCombo->count() > 0 ? 0 : -1);
    pickerChanged();
}

void frm_Main::pickerChanged()
{
    if (const auto b = DCombo->selectedItem()) {
        try {
            Users->recordset()->setBookmark(*b);
        } catch (const std::exception&) {
            // a bookmark of an older reading: the list is rebuilt with the rows
        }
    }
}

// ---- Login and lock -----------------------------------------------------------------

void frm_Main::login()
{
    const auto picked = DCombo->selectedItem();
    if (DCombo->text().isEmpty() || !picked)
        return;
    data::Recordset* rs = Users->recordset();
    rs->setBookmark(*picked);
    if (!Verify_Password(txtPass->text(), rs->value(QStringLiteral("Password")).toString())) {
        if (dialogs::errorBox(this, mt::WrongPassword, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
            return;
        txtPass->setSelection(0, int(txtPass->text().size()));
        txtPass->setFocus();
        return;
    }
    modMain.User_Name = rs->value(QStringLiteral("U_Name")).toString();
    modMain.User_ID = QString::number(rs->value(QStringLiteral("ID")).toLongLong());
    common::selectLoggedInUser(Users);
    Users->refresh();
    refreshReminders();
    cmd_Lock->show();
    txtPass->clear();
    STab->setCurrentPage(2);
    common::applyGates(this, RightsTable(), userRights());
    TMessage->setEnabled(true);
    if (settingRow().get(common::setting::Auto_Lock))
        TLock->setEnabled(true);
    ResetIdle();
    lockSeconds_ = lockSecondsSetting();
    ClearHandOverOnLogin();
    R_DataGrid->setFocus();
}

void frm_Main::lockProgram()
{
    ResetIdle();
    common::guard(this, [this] {
        Users->setRecordSource(kAllUsers);
        Users->refresh();
        pickFirstUser();
    });
    STab->setCurrentPage(0);
    forms::unloadOthers(this, LockOrder(), {QStringLiteral("frm_Reminder_On"), QStringLiteral("frm_Pause")});
    TMessage->setEnabled(false);
    TLock->setEnabled(false);
    findResetting_ = true;
    setFindPlaceholder();
    findResetting_ = false;
    TFind->setEnabled(false);
    cmd_Lock->hide();
    setToolbarLocked();
    common::guard(this, [this] {
        Users->refresh();
        pickFirstUser();
    });
    modMain.Contacts_Open = false;
}

void frm_Main::reopenAfterRestore()
{
    lockProgram();
    for (data::DataControl* c : {Setting, Users, Contact, Message, Reminder, Ogat, Monasebat})
        c->recordset()->close();
    data::Database::closeAll();
    // A restored contacts file without the search index gets it now, its
    // progress shown at the foot of the password page.
    {
        auto* bar = forms::make<forms::XPProgressBar>(Pic_Pass, QStringLiteral("PBIndex"),
                                                      {0, PassPanelHeightTw - 120, PageWidthTw, 120});
        bar->setColor(forms::TitleBlue);
        bar->hide();
        contacts::buildSearchIndexShowing(modMain.Con_Phone, bar, Label3);
        delete bar;
    }
    common::guard(this, [this] {
        openData();
        selectCity();
        theme_ = common::themeColor();
        forms::paintTheme(this, theme_);
        applyToday(plat::today());
        T6->setText(TShamsi->text().left(TShamsi->text().size() - 3));
        showOccasionPanel();
        computePrayerTimes();
        modMain.Azan_City = T3->text();
        pickFirstUser();
    });
}

void frm_Main::TLock_Timer()
{
    CountIdle();
    if (lockSeconds_ == modMain.Idle_Count) {
        // The lock reads the users' list from the file: while another PC
        // holds it, the lock falls due again at the next tick.
        if (!contactsFileFree()) {
            --modMain.Idle_Count;
            return;
        }
        TLock->setEnabled(false);
        ResetIdle();
        lockProgram();
    }
}

// ---- Commands ------------------------------------------------------------------------

void frm_Main::cmd_Fax_Click()
{
    ResetIdle();
    if (fax::isFaxServiceInstalled()) {
        common::guard(this, [] { forms::show<frm_Fax>(); });
        return;
    }
    dialogs::errorBox(this, mt::NoFaxService, dialogs::texts::ErrorTitleBlanksBefore);
}

void frm_Main::cmd_Exit_Click()
{
    if (Tray)
        Tray->Remove();
    EndProgram();
}

void frm_Main::cmd_Min_Click()
{
    ResetIdle();
    Form* contacts = forms::loaded<frm_Contacts>();
    // A panel started after the program, or started anew, is found now.
    trayAdded_ = lookForTray();
    if (!trayAdded_) {
        minimiseToTaskbar();
        if (contacts)
            contacts->hide();
        return;
    }
    Tray->PopupBalloon();
    hide();
    hiddenInTray_ = true;
    if (contacts)
        contacts->hide();
}

// No notification area to come back from: minimise to the task bar, and bring
// the contact list back with the window.
void frm_Main::minimiseToTaskbar()
{
    minimisedToTaskbar_ = true;
    showMinimized();
}

bool frm_Main::lookForTray()
{
    if (!Tray)
        return false;
    // The icon still there answers an update; else it is put there anew.
    com::VARIANT_BOOL ok = com::VARIANT_FALSE;
    if (com::Succeeded(Tray->Update(&ok)) && ok != com::VARIANT_FALSE)
        return true;
    com::VARIANT_BOOL added = com::VARIANT_FALSE;
    return com::Succeeded(Tray->Add(&added)) && added != com::VARIANT_FALSE;
}

void frm_Main::Tray_LeftMouseUp()
{
    ResetIdle();
    restoreWindows();
}

void frm_Main::restoreWindows()
{
    hiddenInTray_ = false;
    common::logged(this, "showing the main window", [this] {
        if (isMinimized())
            showNormal();
        show();
    });
    common::logged(this, "showing the contact list", [this] {
        if (modMain.Contacts_Open) {
            frm_Contacts::showBeside(geometryTw().x());
        } else if (Form* contacts = forms::loaded<frm_Contacts>()) {
            contacts->hide();
        }
    });
}

void frm_Main::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && minimisedToTaskbar_ && !isMinimized()) {
        // Brought back from the task bar: as from the notification area.
        minimisedToTaskbar_ = false;
        ResetIdle();
        restoreWindows();
    }
}

void frm_Main::R_DataGrid_DblClick()
{
    ResetIdle();
    common::guard(this, [this] {
        Users->refresh();
        if (Reminder->recordset()->recordCount() > 0 && Reminder->recordset()->hasCurrentRow() &&
            userRights().has(common::Right::R_Edit)) {
            frm_Edit_Reminder::openFor(
                QString::number(Reminder->recordset()->value(QStringLiteral("ID")).toLongLong()));
        }
    });
}

void frm_Main::S_DataGrid_DblClick()
{
    ResetIdle();
    common::guard(this, [this] {
        Users->refresh();
        if (Contact->recordset()->isOpen() && Contact->recordset()->recordCount() > 0 &&
            Contact->recordset()->hasCurrentRow() && userRights().has(common::Right::P_Detail)) {
            frm_Details::openFor(QString::number(Contact->recordset()->value(QStringLiteral("ID")).toLongLong()));
        }
    });
}

// ---- Quick search ----------------------------------------------------------------------

void frm_Main::setFindPlaceholder()
{
    QFont f = TFind->font();
    f.setItalic(true);
    TFind->setFont(f);
    QPalette pal = TFind->palette();
    pal.setColor(QPalette::Text, storedColor(forms::Grey));
    TFind->setPalette(pal);
    TFind->setText(mt::FindPlaceholder);
}

void frm_Main::setFindTyping()
{
    QFont f = TFind->font();
    f.setItalic(false);
    TFind->setFont(f);
    QPalette pal = TFind->palette();
    pal.setColor(QPalette::Text, storedColor(forms::Black));
    TFind->setPalette(pal);
}

void frm_Main::TFind_Change(const QString& text)
{
    if (findResetting_)
        return; // the lock's reset keeps the password page
    ResetIdle();
    if (!text.isEmpty() && text != mt::FindPlaceholder) {
        STab->setCurrentPage(1);
        // Full_Name or Company contains the text, both sides folded: the
        // contact list's letter search, through the search index when the file has it.
        common::guard(this, [&] {
            const contacts::Statement st = contacts::searchStatement(contacts::SearchMode::Letter, text, 0, {},
                                                                     contacts::searchIndexReady(modMain.Con_Phone));
            Contact->setRecordSource(st.sql, st.params, st.keys);
            Contact->refresh();
        });
    } else {
        STab->setCurrentPage(2);
    }
}

bool frm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TFind) {
        if (event->type() == QEvent::FocusIn && TFind->text() == mt::FindPlaceholder) {
            setFindTyping();
            TFind->clear();
        }
        if (event->type() == QEvent::FocusIn)
            TFind->end(false);
        if (event->type() == QEvent::FocusOut && TFind->text().isEmpty())
            setFindPlaceholder();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DCombo) {
                txtPass->setFocus();
                return true;
            }
            if (watched == txtPass) {
                common::guard(this, [this] { login(); });
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- Timers ----------------------------------------------------------------------------

bool frm_Main::contactsFileFree()
{
    // A look of the program's own: a moment's wait for another PC's lock at most.
    try {
        auto db = data::Database::open(modMain.Con_Phone);
        const data::QuietWait shortWait(*db, kPollWaitMs);
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const data::DbError& e) {
        return e.kind() != data::ErrorKind::Busy; // another failure is the work's to report
    }
    return true;
}

void frm_Main::TOgat_Timer()
{
    // A new day reads its occasions from the file: a tick that finds another
    // PC holding it leaves the day to the next one.
    if (plat::today() == todayShown_ || contactsFileFree())
        followToday();
    // Hidden behind its tray icon, the window needs the notification area:
    // when the panel has gone, the window waits on the task bar instead.
    if (hiddenInTray_ && isHidden() && !(trayAdded_ = lookForTray())) {
        hiddenInTray_ = false;
        minimiseToTaskbar();
    }
    // A moment that is due passes whether or not it is announced; the
    // announcement box of this PC's settings (Elame_Azan), as stored now,
    // switches the pop-ups off and on.
    const auto due = azanSchedule_.due(plat::now(), prayerTimes_);
    if (due.empty() || !announcementsOn())
        return;
    for (int i : due) {
        modMain.Azan_Event = kAzanEvents[i];
        // A pop-up still open gives way to the new announcement.
        if (frm_Azan* open = forms::find<frm_Azan>())
            open->unload();
        forms::instance<frm_Azan>()->show();
    }
}

void frm_Main::TMessage_Timer()
{
    // The poll is the program's own work: a tick that finds the file locked by
    // another PC waits only a moment, says nothing and leaves the messages to
    // the next tick, so the window never freezes; what the user starts keeps
    // the long wait.
    try {
        const data::QuietWait shortWait(*data::Database::open(modMain.Con_Phone), kPollWaitMs);
        Message->setRecordSource(QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE M_State = 0 AND ID1 = ?"),
                                 {modMain.User_ID});
        Message->refresh();
    } catch (const data::DbError& e) {
        if (e.kind() == data::ErrorKind::Busy)
            return;
        throw;
    }
    data::Recordset* rs = Message->recordset();
    if (rs->recordCount() == 0)
        return;
    rs->moveFirst();
    while (!rs->eof()) {
        // A message whose pop-up could not mark it read is still announced once.
        const qint64 id = rs->value(QStringLiteral("ID")).toLongLong();
        if (!announced_.contains(id)) {
            announced_.insert(id);
            frm_Msg_View::popUp(id);
        }
        rs->moveNext();
    }
}
