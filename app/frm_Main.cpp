/*
 * Builds the program's main bar and runs it from load to exit. The constructor lays out the
 * caption strip, week strip, toolbar, quick search and a three-page tab (password, search results,
 * reminders with the day's occasion), then binds the data controls and starts the timers. onLoad
 * opens the data, paints the theme, shows today, docks the bar on the desktop's right edge and
 * picks the first user. login turns to the reminders page and enables the toolbar by the user's
 * rights; lockProgram returns to the password page. TOgat (each second) and TReminder (each ten
 * seconds) follow the date and try again any read that failed.
 */
#include "app/frm_Main.h"

#include "app/common/guard.h"
#include "app/common/rights.h"
#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/contacts_file.h"
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/main_pictures.h"
#include "app/main_texts.h"
#include "app/main_tray.h"
#include "app/message_poll.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Message.h"
#include "app/modMain.h"
#include "app/modSecurity.h"
#include "app/prayer_announcer.h"
#include "app/prayer_place.h"
#include "app/program_lock.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/reminder_changes.h"
#include "app/reminders/reminder_engine.h"
#include "app/settings/frm_Setting.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "app/week_strip.h"
#include "platform/core/clock.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/looks.h"
#include "platform/data/storage/row_copy.h"
#include "platform/data/search/search_limit.h"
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
#include <QTimer>

#include <exception>

using namespace plat;
namespace mt = mainTexts;

namespace {

// All sizes are twips. A 4305-wide page column with a 150-twip margin on each side gives the
// 4605-wide window.
constexpr double WindowWidthTw = 4605;
constexpr double PageWidthTw = 4305;
constexpr double PassPanelHeightTw = 1875;
constexpr double OccasionHeightTw = 1395;

// Both openData and readAllUsers use this query. login narrows Users to the logged-in user, so a
// lock must read every user back.
const QString kAllUsers = QStringLiteral("SELECT * FROM tbl_User");

// A read-only, hidden line edit that only holds text. applyDay writes the day's strings into T1
// and TShamsi, and the occasion query takes its key from TShamsi.
QLineEdit* hiddenBox(QWidget* parent, const char* name)
{
    auto* t = forms::make<QLineEdit>(parent, QString::fromLatin1(name), {});
    t->setReadOnly(true);
    t->hide();
    return t;
}

} // namespace

// For a free area of (0, 0, 19200, 11000), the window sits at x 14590 (5 twips to the right of its
// own width), with width 4605 and height 10570 (430 above the bottom). The tab control gets 11000
// - 4680 = 6320.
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
    // 9000 is only a first height. placeOnDesktop sets the real size and place at load.
    setSizeTw(WindowWidthTw, 9000);

    // The order matters: buildData binds LMonasebat, DCombo and both grids, so those widgets must
    // exist first. buildTimers creates Announcer, Lock and TrayIcon, which onLoad uses.
    buildCaptionStrip();
    buildWeekStrip();
    buildToolbar();
    buildQuickSearch();
    buildPasswordPage();
    buildListPages();
    buildHidden();
    buildData();
    buildTimers();
    // Other windows report changes through these two signals. Both handlers return early until the
    // form is loaded and after it is unloaded.
    connect(&reminders::reminderChanges(), &reminders::ReminderChanges::changed, this, &frm_Main::remindersChanged);
    connect(&common::settingChanges(), &common::SettingChanges::changed, this, &frm_Main::settingsChanged);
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
    // The lock picture shows only while a user is logged in: login shows it and lockProgram hides
    // it.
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
    Reminder = forms::named(new data::DataControl(this), QStringLiteral("Reminder"));
    Monasebat = forms::named(new data::DataControl(this), QStringLiteral("Monasebat"));

    // LMonasebat shows the Des field of the current occasion row. The picker lists Users by
    // U_Name.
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
    connect(TOgat, &forms::Timer::tick, this, &frm_Main::TOgat_Timer);
    // TReminder ticks every 10 seconds. It first follows the date, because the reminder engine's
    // tick reads the window's current day.
    connect(TReminder, &forms::Timer::tick, this, [this] {
        followToday();
        // A reminder list that could not be read after a change (told then) is
        // read again at each tick until it reads.
        if (reminderListUnread_)
            common::logOnly(this, "reading the reminder list again",
                            [this] { readReminderList(*reminderListUnread_); });
        reminders::ReminderEngine::of(*this).tick();
    });

    // Each of these helpers has this form as its parent. Lock's due signal goes straight to
    // lockProgram, the same path the lock picture takes.
    Poll = new MessagePoll(this);
    Announcer = new PrayerAnnouncer(this);
    Lock = new ProgramLock(this);
    connect(Lock, &ProgramLock::due, this, &frm_Main::lockProgram);
    TrayIcon = new MainTray(this);
    connect(TrayIcon, &MainTray::leftMouseUp, this, &frm_Main::Tray_LeftMouseUp);
}

frm_Main::~frm_Main()
{
    // releaseComObjects also runs in onUnload, so TrayIcon->release and Announcer->release must
    // accept a second call.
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
    // column is 4305 / 7 = 615 twips. k = 0 gets x = 3690 (rightmost) and k = 6 gets x = 0.
    constexpr double column = PageWidthTw / 7;
    for (int k = 0; k < 7; ++k) {
        // Position 1 (Saturday) stands rightmost.
        const double x = PageWidthTw - (k + 1) * column;
        auto* h = forms::make<forms::Label>(PTagvim, QString::fromLatin1(headerNames[k]), {x, 90, column, 285},
                                             headers[k]);
        h->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25, true));
        h->setAlignment(Qt::AlignCenter);
        // The seventh header, Friday, is dark red; the rest are dark grey.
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
    // button points at the member to fill, so one loop both builds each button and stores it.
    // caption is a reference to the text, which is not copied.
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
    // step is (4305 - 840) / 4 = 866.25. A row's first button starts at 150 + 3465 = 3615, and its
    // fifth at 3615 - 3465 = 150, inside the margins.
    constexpr double step = (PageWidthTw - 840) / 4;
    auto build = [this](const ButtonDef (&row)[5], double top) {
        for (int i = 0; i < 5; ++i) {
            // right to left: the first of a row stands rightmost
            auto* b = forms::make<forms::XPButton>(this, QString::fromLatin1(row[i].name),
                                                    {150 + PageWidthTw - 840 - i * step, top, 840, 795}, row[i].caption);
            b->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
            // Every button starts disabled. The rights turn them on at login, and only About is
            // available while locked.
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
        // Every click counts as activity for the idle lock before its window opens.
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
    // openSettings can run again while the same settings window is open. UniqueConnection keeps a
    // single connection, so one restore reopens the data once.
    if (frm_Setting* settings = forms::open<frm_Setting>())
        connect(settings, &frm_Setting::databasesRestored, this, &frm_Main::reopenAfterRestore, Qt::UniqueConnection);
}

void frm_Main::buildQuickSearch()
{
    TFind = forms::make<QLineEdit>(this, QStringLiteral("TFind"), {150, 3690, PageWidthTw, 360});
    forms::rightToLeftText(TFind);
    TFind->setMaxLength(data::MaxSearchLength);
    // The box starts with the grey placeholder. The event filter clears it on focus and puts it
    // back when focus leaves an empty box.
    setFindPlaceholder();
    // The box stays disabled until login's gates enable it; RightsTable ties it to P_Detail.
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
    forms::storedTextPicker(DCombo);
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    // The filter turns Enter in the picker into a move to the password box.
    DCombo->installEventFilter(this);
    // Both signals keep the current Users row on the user the picker shows.
    connect(DCombo, &data::DataCombo::Click, this, &frm_Main::pickerChanged);
    connect(DCombo, &data::DataCombo::Change, this, &frm_Main::pickerChanged);

    txtPass = forms::make<QLineEdit>(Pic_Pass, QStringLiteral("txtPass"), {1140, 1320, 2940, 360});
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    txtPass->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75, true));
    // Enter in the password box logs in, through the event filter.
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
    // 4305 - 270 - 840 = 3195 for the subject, with 840 left for State.
    R_DataGrid->addColumn(QStringLiteral("Subject_V"), mt::ReminderGridHeader, PageWidthTw - 270 - 840);
    R_DataGrid->addColumn(QStringLiteral("State"), mt::StateGridHeader, 840);
    connect(R_DataGrid, &data::DataGrid::Click, this, [] { ResetIdle(); });
    connect(R_DataGrid, &data::DataGrid::DblClick, this, &frm_Main::R_DataGrid_DblClick);
    PMonasebat = forms::make<forms::PictureBox>(STab->page(2), QStringLiteral("PMonasebat"), {});
    PMonasebat->setBackColor(forms::White);
    // The occasion panel stays hidden until showOccasionPanel finds rows to show.
    PMonasebat->hide();
    LMonasebat = forms::label(PMonasebat, QStringLiteral("LMonasebat"), QString(), {105, 105, 4095, 1185});
    LMonasebat->setFont(forms::designFont(QStringLiteral("B Mitra"), 12, true));
    LMonasebat->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    LMonasebat->setWordWrap(true);
}

void frm_Main::buildHidden()
{
    T1 = hiddenBox(this, "T1");
    TShamsi = hiddenBox(this, "TShamsi");
}

// ---- The reminder list ------------------------------------------------------------

void frm_Main::refreshReminders()
{
    Reminder->refresh();
    Reminder->recordset()->setSort(QStringLiteral("R_Date"));
    // The unread mark clears only when the refresh returns. If the refresh throws, the mark stays
    // and the next TReminder tick reads the list again.
    reminderListUnread_.reset();
}

// The list read again and moved to `current`; until that has happened, the
// list (which shows no rows when its reading failed) is due to be read.
void frm_Main::readReminderList(const QString& current)
{
    // The mark is set before the refresh, so a failed refresh leaves it set with the row to return
    // to.
    reminderListUnread_ = current;
    refreshReminders();
    // An empty id leaves the cursor where the refresh put it.
    if (!current.isEmpty()) {
        data::Recordset* list = Reminder->recordset();
        list->moveFirst();
        list->find(QStringLiteral("ID"), current);
    }
}

void frm_Main::remindersChanged(const QString& current)
{
    // The data controls are opened only in onLoad, so changes reported before load or after unload
    // are dropped.
    if (!isLoaded() || isUnloaded())
        return;
    common::guard(this, [&] { readReminderList(current); });
}

void frm_Main::paintWeekStrip(qint64 theme)
{
    colourWeek(TodayTextsOf(plat::today()).position, theme);
}

void frm_Main::colourWeek(int p, qint64 theme)
{
    // The theme is stored so that applyDay can later repaint the week with the same colour.
    theme_ = theme;
    for (int k = 1; k <= 7; ++k) {
        // DayLabelColors takes positions 1 to 7 and today's position p; W is zero-based, hence k -
        // 1.
        const DayColors c = DayLabelColors(k, p, theme);
        W[k - 1]->setBackColor(c.back);
        W[k - 1]->setForeColor(c.fore);
    }
}

// cmd_About is not in the table, so the gates never change it.
QList<common::Gate> frm_Main::RightsTable() const
{
    using common::Right;
    const QList<common::Gate> table = {
        {cmd_Add, {Right::C_Add}},
        {cmd_Contact, {Right::P_Detail}},
        {TFind, {Right::P_Detail}},
        {cmd_Export, {Right::P_Export}},
        {cmd_Fax, {Right::F_Send, Right::F_Recive, Right::F_View}},
        {cmd_Setting, {Right::S_Window}},
        {cmd_Reminder, {Right::R_Add}},
        {cmd_Message, {Right::M_Window}},
        {cmd_Tools, {Right::P_Tools}},
        {cmd_Need, {Right::P_Need}},
    };
    return table;
}


// ---- Load and activation ----------------------------------------------------------

void frm_Main::onLoad()
{
    // The prayer-time object. Without it there is nothing to announce; the
    // program runs on.
    Announcer->load();

    openData();
    Announcer->setPlace(readPrayerPlace());
    // The theme comes before the week strip, which marks today with it.
    theme_ = common::themeColor(this);
    forms::paintTheme(this, theme_);
    // applyToday must come before placeOnDesktop, whose showOccasionPanel tests the occasion rows
    // that applyToday has read.
    applyToday(plat::today());
    placeOnDesktop();
    pickFirstUser();
    // The tray icon starts with today's date text, which applyToday has just written to LDate.
    TrayIcon->create(LDate->text());
    Lock->configure(settingRow());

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
    // Users now holds every user, so TOgat does not need to read them again while the program is
    // locked.
    allUsersShown_ = true;
    Monasebat->setConnectionString(modMain.Con_Phone);
    // Reminders come from the local connection; everything else comes from Con_Phone.
    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(QStringLiteral("SELECT * FROM tbl_Reminder"));
    refreshReminders();
    Poll->open(modMain.Con_Phone);
    common::openSettingRow(Setting);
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
    // The reminder grid's height depends on the tab height that was just set, so the occasion
    // panel is placed again here.
    showOccasionPanel();
}

void frm_Main::onActivate()
{
    // The rights and the settings are read when told that they changed
    // (settingsChanged), never here.
    followToday();
}

// The logged-in user's rights on the toolbar; none while they cannot be read.
void frm_Main::applyUserRights()
{
    // Page 0 means no one is logged in. The toolbar stays as the lock left it.
    if (STab->currentPage() == 0)
        return;
    common::UserRights rights;
    try {
        common::selectLoggedInUser(Users);
        Users->refresh();
        rights = common::rightsOf(*Users->recordset());
    } catch (...) {
        // If the rights cannot be read, every gated control is turned off before the error goes on
        // to the caller's guard.
        common::applyGates(RightsTable(), {});
        throw;
    }
    common::applyGates(RightsTable(), rights);
}

void frm_Main::settingsChanged(common::Changes what)
{
    using common::Change;
    if (!isLoaded() || isUnloaded())
        return;
    common::guard(this, [&] {
        // Setting is read again first, because the occasion panel and the lock both read
        // settingRow.
        if (what & (Change::Occasions | Change::Lock))
            Setting->refresh();
        if (what & Change::Occasions) {
            Monasebat->refresh();
            showOccasionPanel();
        }
        if (what & Change::Lock)
            Lock->configure(settingRow());
        // The place again, read once: its city, that city's coordinates (a
        // city's row may have changed) and the switch.
        if (what & (Change::PrayerCity | Change::Announcement | Change::Cities))
            Announcer->setPlace(readPrayerPlace());
        if (what & Change::Rights)
            applyUserRights();
    });
}

void frm_Main::onUnload()
{
    releaseComObjects();
}

void frm_Main::releaseComObjects()
{
    TrayIcon->release();
    Announcer->release();
}

void frm_Main::applyToday(const QDate& day)
{
    applyDay(day);
    Monasebat->refresh();
    // Here the occasions were read in the same call, so the day counts as read. followToday
    // instead reads them later through a look.
    occasionsOf_ = day;
}

void frm_Main::applyDay(const QDate& day)
{
    todayShown_ = day;
    const TodayTexts t = TodayTextsOf(day);
    todayPosition_ = t.position;
    T1->setText(t.T1);
    for (int k = 0; k < 7; ++k)
        W[k]->setText(t.captions[k]);
    colourWeek(t.position, theme_);
    LDate->setText(t.LDate);
    TShamsi->setText(t.TShamsi);
    Announcer->setDay(day);
    // The day's occasions: the first n characters of Date against "mm/dd".
    const QString key = TShamsi->text();
    // The key's length sets how many characters of Date are compared; for the key "01/02",
    // Left(Date, 5) must equal "01/02".
    Monasebat->setRecordSource(
        QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Left(Date, %1) = ?").arg(key.size()), {key.trimmed()});
}

// A new day moves the window at once (the reminder engine reads its weekday
// and day of month); its occasions come from a look at the contacts file,
// tried again at each tick until one has read them.
void frm_Main::followToday()
{
    const QDate day = plat::today();
    if (!isLoaded())
        return;
    // A new day shows its texts at once, and the tray balloon follows LDate.
    if (day != todayShown_) {
        applyDay(day);
        // Closing the old day's rows hides the panel until the new day's occasions arrive.
        Monasebat->recordset()->close();
        showOccasionPanel();
        TrayIcon->setBalloonText(LDate->text());
    }
    // Occasions are read until occasionsOf_ catches up with the day shown.
    if (occasionsOf_ != todayShown_)
        readOccasions();
}

void frm_Main::readOccasions()
{
    data::Looks& looks = contactsFile::looks();
    // Only one look runs at a time. While one is pending, this tick leaves it alone.
    if (looks.pending(occasionsLook_))
        return;
    const QDate day = todayShown_;
    const QString sql = Monasebat->recordSource();
    const QVariantList params = Monasebat->parameters();
    occasionsLook_ = looks.look<std::shared_ptr<data::Database>>(
        this, [sql, params](const data::Looks::Db& db) { return data::copyRows(*db, sql, params); },
        [this, day](std::shared_ptr<data::Database>& copy) {
            // A result that arrives after the day has changed again is dropped; the newer day
            // reads its own rows.
            if (day != todayShown_)
                return;
            Monasebat->recordset()->open(copy, data::CopiedRows);
            occasionsOf_ = day;
            showOccasionPanel();
        },
        // Tried again at the next tick of TOgat or TReminder (followToday).
        [this](std::exception_ptr failure) { common::logUnlessHeld(this, "reading the day's occasions", failure); });
    looks.await(occasionsLook_, contactsFile::MomentMs);
}

void frm_Main::showOccasionPanel()
{
    // The panel shows only when the setting is on and the occasion rows are open with at least one
    // row.
    const bool show = settingRow().get(common::setting::Monasebat_View) && Monasebat->recordset()->isOpen() &&
                      Monasebat->recordset()->recordCount() > 0;
    // With a tab height of 6320, the grid takes 4830, and the panel starts at 4910 and runs 1395
    // twips to 6305. Without the panel, the grid takes 6302.
    const double gridHeight = show ? stabHeightTw_ - 1490 : stabHeightTw_ - 18;
    forms::place(R_DataGrid, 0, 0, PageWidthTw, gridHeight);
    forms::place(PMonasebat, 0, gridHeight + 80, PageWidthTw, OccasionHeightTw);
    PMonasebat->setVisible(show);
    LMonasebat->setVisible(show);
}

// ---- Settings and rights ----------------------------------------------------------

common::SettingRow frm_Main::settingRow() const
{
    return common::SettingRow(Setting);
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
    // With no users, the picker shows no entry (-1).
    DCombo->setCurrentIndex(DCombo->count() > 0 ? 0 : -1);
    // pickerChanged is called directly, so the Users row follows the picker now.
    pickerChanged();
}

void frm_Main::pickerChanged()
{
    // With nothing selected, the Users row stays where it is.
    if (const auto b = DCombo->selectedItem())
        common::guard(this, [&] { Users->recordset()->setBookmark(*b); });
}

// ---- Login and lock -----------------------------------------------------------------

void frm_Main::login()
{
    const auto picked = DCombo->selectedItem();
    // If nothing is chosen, Enter in the password box does nothing.
    if (DCombo->text().isEmpty() || !picked)
        return;
    data::Recordset* rs = Users->recordset();
    rs->setBookmark(*picked);
    if (!Verify_Password(txtPass->text(), rs->value(QStringLiteral("Password")).toString())) {
        // If the form went away while the box was open, nothing more may touch it.
        if (dialogs::errorBox(this, mt::WrongPassword, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
            return;
        // The wrong password is selected, so the next typing replaces it.
        txtPass->setSelection(0, int(txtPass->text().size()));
        txtPass->setFocus();
        return;
    }
    modMain.User_Name = rs->value(QStringLiteral("U_Name")).toString();
    modMain.User_ID = QString::number(rs->value(QStringLiteral("ID")).toLongLong());
    // userRights reads the current Users row, so Users must be left on the logged-in user before
    // the gates are applied.
    common::selectLoggedInUser(Users);
    Users->refresh();
    refreshReminders();
    cmd_Lock->show();
    txtPass->clear();
    // Turning to page 2 also marks the program as logged in for applyUserRights.
    STab->setCurrentPage(2);
    common::applyGates(RightsTable(), userRights());
    Poll->start();
    if (settingRow().get(common::setting::Auto_Lock))
        Lock->TLock->setEnabled(true);
    ResetIdle();
    Lock->setIdleTime(settingRow());
    R_DataGrid->setFocus();
}

void frm_Main::lockProgram()
{
    ResetIdle();
    STab->setCurrentPage(0);
    ProgramLock::unloadWindows(this);
    Poll->stop();
    Lock->stop();
    // The placeholder's setText raises textChanged. The flag keeps TFind_Change from turning away
    // from the password page.
    findResetting_ = true;
    setFindPlaceholder();
    findResetting_ = false;
    TFind->setEnabled(false);
    cmd_Lock->hide();
    setToolbarLocked();
    // Cleared so that TOgat keeps calling readAllUsers until the full list has come.
    allUsersShown_ = false;
    readAllUsers();
}

// Every user in the picker again, read by a look: a lock (the automatic one
// too) never waits for the contacts file. Until they come, the picker keeps
// the user it holds; the timer's ticks try again.
void frm_Main::readAllUsers()
{
    data::Looks& looks = contactsFile::looks();
    // A look still pending is left to finish; the timer's next tick tries again after it.
    if (looks.pending(usersLook_))
        return;
    usersLook_ = looks.look<std::shared_ptr<data::Database>>(
        this, [](const data::Looks::Db& db) { return data::copyRows(*db, kAllUsers); },
        [this](std::shared_ptr<data::Database>& copy) {
            if (STab->currentPage() != 0)
                return; // logged in meanwhile
            Users->setRecordSource(kAllUsers);
            Users->recordset()->open(copy, data::CopiedRows);
            allUsersShown_ = true;
            pickFirstUser();
        },
        [this](std::exception_ptr failure) { common::logUnlessHeld(this, "reading the users", failure); });
    looks.await(usersLook_, contactsFile::MomentMs);
}

void frm_Main::reopenAfterRestore()
{
    // The lock comes first, so no one is logged in while the databases are closed and opened
    // again.
    lockProgram();
    for (data::DataControl* c : {Setting, Users, Contact, Reminder, Monasebat})
        c->recordset()->close();
    Poll->close();
    // Every recordset and connection is closed before the restored files are opened.
    data::Database::closeAll();
    // A restored contacts file without the search index gets it now, its
    // progress shown at the foot of the password page.
    {
        // The bar is temporary: it is deleted as soon as buildSearchIndexShowing returns.
        auto* bar = forms::make<forms::XPProgressBar>(Pic_Pass, QStringLiteral("PBIndex"),
                                                      {0, PassPanelHeightTw - 120, PageWidthTw, 120});
        bar->setColor(forms::TitleBlue);
        bar->hide();
        contacts::buildSearchIndexShowing(modMain.Con_Phone, bar, Label3);
        delete bar;
    }
    common::guard(this, [this] {
        // The same steps as onLoad, except that the announcer, the tray icon and the lock are
        // already set up and the window is already placed.
        openData();
        Announcer->setPlace(readPrayerPlace());
        theme_ = common::themeColor(this);
        forms::paintTheme(this, theme_);
        applyToday(plat::today());
        showOccasionPanel();
        pickFirstUser();
    });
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
    // The tray icon is removed before the program ends.
    TrayIcon->remove();
    EndProgram();
}

void frm_Main::cmd_Min_Click()
{
    ResetIdle();
    Form* contacts = forms::loaded<frm_Contacts>();
    // A panel started after the program, or started anew, is found now.
    if (!TrayIcon->lookForArea()) {
        minimiseToTaskbar();
        if (contacts)
            contacts->hide();
        return;
    }
    TrayIcon->Tray->PopupBalloon();
    hide();
    // TOgat watches this flag and moves the window to the task bar if the notification area goes
    // away.
    hiddenInTray_ = true;
    if (contacts)
        contacts->hide();
}

// No notification area to come back from: minimise to the task bar, and bring
// the contact list back with the window.
void frm_Main::minimiseToTaskbar()
{
    // changeEvent reads this flag to restore the window like a tray click when it comes back.
    minimisedToTaskbar_ = true;
    showMinimized();
}

void frm_Main::Tray_LeftMouseUp()
{
    ResetIdle();
    restoreWindows();
}

void frm_Main::restoreWindows()
{
    hiddenInTray_ = false;
    common::guard(this, [this] {
        // A minimised window must return to normal before show.
        if (isMinimized())
            showNormal();
        show();
        // The list comes back when it is open (its close and the lock unload it).
        if (forms::loaded<frm_Contacts>())
            frm_Contacts::showBeside(geometryTw().x());
    });
}

void frm_Main::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // Only a restore after minimiseToTaskbar counts; other state changes only pass to Form.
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
        // Users is read again so that the R_Edit check sees the user's current rights.
        Users->refresh();
        // The grid needs at least one row and a current row, and the user must hold R_Edit.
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
        // The contact rows are not opened at load, so this first checks that they are open.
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
    // This setText raises textChanged. Unless findResetting_ is set, TFind_Change treats the
    // placeholder like empty text and shows page 2.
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
    // Typed text turns to the results page. Empty text or the placeholder returns to the
    // reminders.
    if (!text.isEmpty() && text != mt::FindPlaceholder) {
        STab->setCurrentPage(1);
        // Full_Name or Company contains the text, both sides folded: the
        // contact list's letter search, through the search index when the file has it.
        common::guard(this, [&] {
            // A search that meets a damaged index lists its rows again by the scan.
            contacts::listSearch(
                Contact,
                [&](bool indexed) {
                    return contacts::searchStatement(contacts::SearchMode::Letter, text, 0, {}, indexed);
                },
                [this] { TFind_Change(TFind->text()); });
        });
    } else {
        STab->setCurrentPage(2);
    }
}

bool frm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TFind) {
        // Clearing the placeholder on focus raises textChanged with empty text, which keeps page
        // 2.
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
        // Enter goes from the picker to the password box, and from the password box to login. true
        // consumes the key.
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

void frm_Main::TOgat_Timer()
{
    // TOgat ticks every second: it follows the date and tries again any read of the users that is
    // still missing.
    followToday();
    // Only while locked, and only until readAllUsers has shown every user.
    if (STab->currentPage() == 0 && !allUsersShown_)
        readAllUsers();
    if (contactsFile::takeLateAnswer()) {
        // Told once, from the event loop, so that the box does not hold this tick.
        QTimer::singleShot(0, this, [this] {
            dialogs::okBox(this, mt::ServerAnswersNow, mt::NoticeTitle, dialogs::Icon::Information);
        });
    }
    // Hidden behind its tray icon, the window needs the notification area:
    // when the panel has gone, the window waits on the task bar instead.
    if (hiddenInTray_ && isHidden() && !TrayIcon->lookForArea()) {
        hiddenInTray_ = false;
        minimiseToTaskbar();
    }
    // The announcer is ticked each second, after followToday has given it the current day.
    Announcer->tick();
}
