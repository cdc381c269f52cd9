#include "app/settings/frm_Setting.h"

#include "app/frm_Main.h"
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/com/client.h"
#include "platform/core/units.h"
#include "platform/data/binding.h"
#include "platform/data/data_combo.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

using namespace plat;
namespace tx = settings::texts;

RURAR_REGISTER_FORM(frm_Setting);

namespace {

constexpr double PageWidthTw = 8820;
constexpr double PageHeightTw = 6180;
constexpr qint64 TitleBlue = 0x00C00000;

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A frame with its blue title at the top right.
QFrame* titledFrame(QWidget* parent, const char* name, const QString& title, double x, double y, double w, double h)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    forms::place(f, x, y, w, h);
    auto* l = new forms::Label(title, f);
    l->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Title"));
    l->setForeColor(TitleBlue);
    l->setBackColor(0x00E0E0E0);
    l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    l->adjustSize();
    l->move(f->width() - l->width() - 8, 0);
    return f;
}

forms::Label* label(QWidget* parent, const QString& text, double x, double y, double w, double h)
{
    auto* l = new forms::Label(text, parent);
    l->setReadingOrder(Qt::LeftToRight);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    forms::place(l, x, y, w, h);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, double x, double y, double w)
{
    auto* c = named(new QCheckBox(caption, parent), name);
    c->setLayoutDirection(Qt::RightToLeft);
    forms::place(c, x, y, w, 300);
    return c;
}

QLineEdit* lineBox(QWidget* parent, const char* name, double x, double y, double w, double h = 315)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    forms::place(e, x, y, w, h);
    return e;
}

forms::XPButton* button(QWidget* parent, const char* name, const QString& caption, double x, double y, double w,
                        double h = 420)
{
    auto* b = named(new forms::XPButton(caption, parent), name);
    b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    forms::place(b, x, y, w, h);
    return b;
}

// Shows a database failure of the window's own commands.
void showFailure(QWidget* owner, const QString& message, const std::exception& e)
{
    qWarning("settings: %s", e.what());
    dialogs::errorBox(owner, message);
}

} // namespace

frm_Setting::frm_Setting() : Form(QStringLiteral("frm_Setting"))
{
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(9000, 7500);
    frame = forms::buildFrame(this, tx::SettingCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Setting::cmd_Exit_Click);

    Group = named(new data::DataControl(this), "Group");
    Users = named(new data::DataControl(this), "Users");
    Users1 = named(new data::DataControl(this), "Users1");
    Setting = named(new data::DataControl(this), "Setting");
    Monasebat = named(new data::DataControl(this), "Monasebat");
    Monasebat1 = named(new data::DataControl(this), "Monasebat1");
    Ogat = named(new data::DataControl(this), "Ogat");
    Ogat1 = named(new data::DataControl(this), "Ogat1");

    buildSelectors();
    buildGeneralPage();
    buildDisplayPage();
    buildOtherPages();
    bindOptions();

    buildOccasions();
    buildCities();
    buildNetwork();
    buildBackup();
}

frm_Setting::~frm_Setting() = default;

// ---- Controls ------------------------------------------------------------------------

void frm_Setting::buildSelectors()
{
    Picture1 = named(new forms::PictureBox(this), "Picture1");
    Picture1->setBackColor(0x00C0C0C0);
    forms::place(Picture1, 45, 435, 8910, 600);
    XTab = named(new forms::XTab(5, this), "XTab");
    forms::place(XTab, 90, 1110, PageWidthTw, PageHeightTw);

    selector = new forms::TabSelector(this);
    struct Entry {
        forms::PictureBox** picture;
        forms::Label** label;
        const char* pictureName;
        const char* labelName;
        const QString* caption;
    };
    const Entry entries[] = {{&PK, &LK, "PK", "LK", &tx::PageGeneral},
                             {&PN, &LN, "PN", "LN", &tx::PageDisplay},
                             {&PM, &LM, "PM", "LM", &tx::PageOccasions},
                             {&PO, &LO, "PO", "LO", &tx::PagePrayer},
                             {&PP, &LP, "PP", "LP", &tx::PageNetwork}};
    // Page 0 stands at the right end of the strip.
    constexpr double W = 1620, Gap = 90;
    for (int i = 0; i < 5; ++i) {
        auto* p = named(new forms::PictureBox(Picture1), entries[i].pictureName);
        p->setHandCursor(true);
        forms::place(p, 8910 - (i + 1) * (W + Gap), 60, W, 480);
        auto* l = named(new forms::Label(*entries[i].caption, p), entries[i].labelName);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
        l->setCursor(Qt::PointingHandCursor);
        forms::place(l, 0, 0, W, 480);
        *entries[i].picture = p;
        *entries[i].label = l;
        selector->addTab(p, l);
    }
    connect(selector, &forms::TabSelector::selected, this, &frm_Setting::selectPage);
}

void frm_Setting::buildGeneralPage()
{
    QWidget* page = XTab->page(0);

    fram_User = titledFrame(page, "fram_User", tx::UsersFrame, 4500, 0, 4320, 3780);
    label(fram_User, tx::UserNameLabel, 3000, 450, 1200, 330);
    DCombo = named(new data::DataCombo(fram_User), "DCombo");
    DCombo->setEditable(false);
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9));
    forms::place(DCombo, 180, 450, 2760, 345);
    label(fram_User, tx::PasswordLabel, 3000, 900, 1200, 330);
    txtPass = lineBox(fram_User, "txtPass", 180, 900, 2760);
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setReadOnly(true);
    Label6 = label(fram_User, tx::PasswordKept, 180, 1320, 4020, 300);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label5 = label(fram_User, tx::PasswordCare, 180, 1620, 4020, 300);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setForeColor(0x000000C0);
    cmd_U_Edit = button(fram_User, "cmd_U_Edit", tx::EditUser, 180, 2070, 3960, 450);
    cmd_U_Add = button(fram_User, "cmd_U_Add", tx::AddUser, 180, 2610, 3960, 450);
    cmd_Access = button(fram_User, "cmd_Access", tx::SetRights, 180, 3150, 3960, 450);
    connect(DCombo, &data::DataCombo::Click, this, [this] {
        ResetIdle();
        pickerChanged();
    });
    connect(cmd_U_Edit, &forms::XPButton::clicked, this, &frm_Setting::cmd_U_Edit_Click);
    connect(cmd_U_Add, &forms::XPButton::clicked, this, &frm_Setting::cmd_U_Add_Click);
    connect(cmd_Access, &forms::XPButton::clicked, this, &frm_Setting::cmd_Access_Click);

    fram_Group = titledFrame(page, "fram_Group", tx::GroupsFrame, 0, 0, 4380, 3780);
    label(fram_Group, tx::GroupNameLabel, 3180, 450, 1020, 330);
    txtGroup = lineBox(fram_Group, "txtGroup", 180, 450, 2940);
    ListBox = named(new QListWidget(fram_Group), "ListBox");
    ListBox->setLayoutDirection(Qt::RightToLeft);
    forms::place(ListBox, 180, 900, 4020, 2160);
    cmd_Add = button(fram_Group, "cmd_Add", tx::Create, 2880, 3180, 1320);
    cmd_Edit = button(fram_Group, "cmd_Edit", tx::Edit, 1530, 3180, 1320);
    cmd_Del = button(fram_Group, "cmd_Del", tx::Delete, 180, 3180, 1320);
    connect(txtGroup, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(ListBox, &QListWidget::itemClicked, this, &frm_Setting::ListBox_Click);
    connect(cmd_Add, &forms::XPButton::clicked, this, &frm_Setting::cmd_Add_Click);
    connect(cmd_Edit, &forms::XPButton::clicked, this, &frm_Setting::cmd_Edit_Click);
    connect(cmd_Del, &forms::XPButton::clicked, this, &frm_Setting::cmd_Del_Click);

    Frame2 = titledFrame(page, "Frame2", tx::BackupFrame, 0, 3900, PageWidthTw, 2280);
    cmd_Backup = button(Frame2, "cmd_Backup", tx::Backup, 6420, 480, 2220, 480);
    cmd_Restore = button(Frame2, "cmd_Restore", tx::Restore, 6420, 1260, 2220, 480);
}

void frm_Setting::buildDisplayPage()
{
    QWidget* page = XTab->page(1);

    fram_Skin = titledFrame(page, "fram_Skin", tx::SkinFrame, 0, 0, PageWidthTw, 1680);
    Select_Color = named(new forms::PictureBox(fram_Skin), "Select_Color");
    Select_Color->setBackColor(0x00FFFFFF);
    Select_Color->hide();
    for (int i = 0; i < settings::SwatchCount; ++i) {
        const settings::Swatch& s = settings::swatches()[i];
        auto* c = new forms::PictureBox(fram_Skin);
        c->setObjectName(QStringLiteral("C%1").arg(i + 1));
        c->setBackColor(s.color);
        c->setHandCursor(true);
        forms::place(c, s.leftTw, settings::SwatchTopTw, settings::SwatchSizeTw, settings::SwatchSizeTw);
        connect(c, &forms::PictureBox::clicked, this, [this, i] { swatchClick(i); });
        C[size_t(i)] = c;
    }
    cmd_Color = button(fram_Skin, "cmd_Color", tx::OtherColor, PageWidthTw - 150 - 3600, 960, 3600, 480);
    cmd_Color->setForeColor(0x00FFFFFF);
    connect(cmd_Color, &forms::XPButton::clicked, this, &frm_Setting::cmd_Color_Click);

    fram_Lock = titledFrame(page, "fram_Lock", tx::LockFrame, 0, 1800, PageWidthTw, 1560);
    Auto_Lock = checkBox(fram_Lock, "Auto_Lock", tx::AutoLock, 5700, 420, 2940);
    txtTime = named(new forms::DigitEdit(fram_Lock), "txtTime");
    txtTime->setAlignment(Qt::AlignCenter);
    txtTime->setText(QStringLiteral("1"));
    forms::place(txtTime, 4920, 420, 720, 315);
    label(fram_Lock, tx::Minutes, 4020, 420, 840, 315)->setAlignment(Qt::AlignCenter);
    Startup = checkBox(fram_Lock, "Startup", tx::Startup, 4020, 900, 4620);

    fram_Col = titledFrame(page, "fram_Col", tx::ColumnsFrame, 0, 3480, PageWidthTw, 2700);
    // Three columns of four, read from the right, in the order of the grid's columns.
    struct Col {
        QCheckBox** box;
        const char* name;
        const QString* caption;
    };
    const Col cols[] = {{&Check3, "Check3", &tx::ColFName},   {&Check1, "Check1", &tx::ColLName},
                        {&Check4, "Check4", &tx::ColFull},    {&Check6, "Check6", &tx::ColCompany},
                        {&Check7, "Check7", &tx::ColGroup},   {&Check5, "Check5", &tx::ColSex},
                        {&Check8, "Check8", &tx::ColHTel},    {&Check9, "Check9", &tx::ColHTel1},
                        {&Check10, "Check10", &tx::ColWTel},  {&Check11, "Check11", &tx::ColWTel1},
                        {&Check12, "Check12", &tx::ColMobile}, {&Check13, "Check13", &tx::ColMobile1}};
    for (int i = 0; i < 12; ++i) {
        const int column = i / 4, row = i % 4;
        *cols[i].box = checkBox(fram_Col, cols[i].name, *cols[i].caption, PageWidthTw - 180 - (column + 1) * 2820,
                                420 + row * 540, 2760);
    }
}

void frm_Setting::buildOtherPages()
{
    Frame6 = titledFrame(XTab->page(2), "Frame6", tx::OccasionsFrame, 0, 0, PageWidthTw, PageHeightTw);
    Check14 = checkBox(Frame6, "Check14", tx::ShowOccasions, 180, PageHeightTw - 480, PageWidthTw - 360);

    Frame8 = titledFrame(XTab->page(3), "Frame8", tx::CoordinatesFrame, 4500, 0, 4320, PageHeightTw);
    Frame7 = titledFrame(XTab->page(3), "Frame7", tx::CityFrame, 0, 0, 4380, PageHeightTw);
    LAzan = label(Frame7, tx::AnnounceAt, 180, PageHeightTw - 480, 3660, 300);
    LAzan->setObjectName(QStringLiteral("LAzan"));
    LAzan->setReadingOrder(Qt::RightToLeft);
    Azan = checkBox(Frame7, "Azan", QString(), 3900, PageHeightTw - 480, 300);

    fram_Network = titledFrame(XTab->page(4), "fram_Network", tx::NetworkFrame, 0, 0, PageWidthTw, 3300);
    label(fram_Network, tx::CurrentUser, 6960, 2760, 1680, 360);
    T9 = label(fram_Network, QString(), 3000, 2700, 3900, 480);
    T9->setObjectName(QStringLiteral("T9"));
    T9->setReadingOrder(Qt::RightToLeft);
    T9->setFont(forms::designFont(QStringLiteral("B Yekan"), 14, true));
    T9->setForeColor(0x00FF0000);

    fram_Print = titledFrame(XTab->page(4), "fram_Print", tx::PrintFrame, 0, 3420, PageWidthTw, 2760);
    label(fram_Print, tx::HeaderTitle, 180, 360, 8460, 300)->setForeColor(TitleBlue);
    label(fram_Print, tx::HeaderLabel, 6960, 720, 1680, 315);
    T10 = lineBox(fram_Print, "T10", 180, 720, 6720);
    label(fram_Print, tx::FooterTitle, 180, 1200, 8460, 300)->setForeColor(TitleBlue);
    label(fram_Print, tx::FooterLabel, 6960, 1560, 1680, 315);
    T11 = lineBox(fram_Print, "T11", 180, 1560, 6720);
    label(fram_Print, tx::PrintNote, 180, 2100, 8460, 300)->setForeColor(0x000000C0);
}

void frm_Setting::bindOptions()
{
    const std::pair<QWidget*, const char*> bound[] = {
        {Auto_Lock, "Auto_Lock"}, {Startup, "Auto_Start"}, {Check3, "C_FName"},   {Check1, "C_LName"},
        {Check4, "C_Full"},       {Check6, "C_Company"},   {Check7, "C_Group"},   {Check5, "C_Sex"},
        {Check8, "C_H_Tel"},      {Check9, "C_H_Tel1"},    {Check10, "C_W_Tel"},  {Check11, "C_W_Tel1"},
        {Check12, "C_Mobile"},    {Check13, "C_Mobile1"},  {Check14, "Monasebat_View"},
        {Azan, "Elame_Azan"},     {T10, "R_Header"},       {T11, "R_Foter"}};
    for (const auto& [w, field] : bound) {
        data::bind(w, Setting, QString::fromLatin1(field));
        if (auto* c = qobject_cast<QCheckBox*>(w))
            connect(c, &QCheckBox::clicked, this, [] { ResetIdle(); });
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    }
    connect(txtTime, &QLineEdit::textEdited, this, [] { ResetIdle(); });
}

// ---- Load, activation, pages ------------------------------------------------------------

void frm_Setting::onLoad()
{
    com::HRESULT hr = com::S_OK;
    Prayer_Calc = com::createInstance<revoduzu::_Rozudo_Revoduzu>(revoduzu::CLSID_Rozudo_Revoduzu,
                                                                  revoduzu::IID__Rozudo_Revoduzu, &hr);
    if (!Prayer_Calc)
        qWarning("prayer-time class not available (0x%08x)", unsigned(hr));

    openDataControls();
    paintTheme();
    refillGroups();
    pickFirstUser();
    loadOccasions();
    loadCities();
    loadBackup();
    T9->setText(modMain.User_Name);

    XTab->setCurrentPage(0);
    selector->select(0);
}

void frm_Setting::openDataControls()
{
    const auto open = [](data::DataControl* c, const QString& connection, const QString& sql,
                         const QVariantList& params = {}) {
        c->setConnectionString(connection);
        c->setRecordSource(sql, params);
        c->refresh();
    };
    open(Group, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_Group"));
    open(Users, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_User"));
    open(Users1, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {modMain.User_ID});
    open(Setting, modMain.Con_Setting, QStringLiteral("SELECT * FROM tbl_Setting"));
    open(Monasebat, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_Shamsi"));
    open(Monasebat1, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_Shamsi"));
    open(Ogat, modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_City_Oghat"));
    Ogat->recordset()->setSort(QStringLiteral("City"));
    // The saved city's rows: the first n characters of City against the trimmed name.
    const QString city = Setting->recordset()->value(QStringLiteral("Ogat_City")).toString();
    open(Ogat1, modMain.Con_Phone,
         QStringLiteral("SELECT * FROM tbl_City_Oghat WHERE Left(City, %1) = ?").arg(city.size()), {city.trimmed()});

    const QVariant minutes = Setting->recordset()->value(QStringLiteral("Time_Lock"));
    txtTime->setText(minutes.isValid() ? minutes.toString() : QString());
    lockTimeShown_ = txtTime->text();
    snapshot_ = rowValues();
}

void frm_Setting::onActivate()
{
    try {
        Users->refresh();
        pickFirstUser();
        Users1->refresh();
    } catch (const std::exception& e) {
        qWarning("settings: reading the users failed: %s", e.what());
    }
    applyRights();
}

void frm_Setting::onUnload()
{
    Prayer_Calc.reset();
}

QList<frm_Setting::RightRule> frm_Setting::rightsTable() const
{
    return {{"P_Group", {fram_Group}},   {"P_User", {fram_User}},     {"P_Backup", {cmd_Backup}},
            {"P_Restore", {cmd_Restore}}, {"P_Skin", {fram_Skin}},     {"P_Lock", {fram_Lock}},
            {"P_Column", {fram_Col}},    {"P_Monasebat", {LM, PM}},   {"P_Ogat", {LO, PO}},
            {"P_Network", {fram_Network}}, {"P_Print", {fram_Print}}};
}

void frm_Setting::applyRights()
{
    const data::Recordset* rs = Users1->recordset();
    for (const RightRule& rule : rightsTable()) {
        const QString field = QString::fromLatin1(rule.right);
        const bool on = rs->isOpen() && rs->hasCurrentRow() && rs->value(field).toBool();
        for (QWidget* w : rule.controls)
            w->setEnabled(on);
    }
}

void frm_Setting::selectPage(int page)
{
    ResetIdle();
    XTab->setCurrentPage(page);
    selector->select(page);
    if (page == 2)
        occasionsPageShown();
    else if (page == 4)
        networkPageShown();
}

// The picker lists every user; the user shown and the current row of Users
// are always the same one.
void frm_Setting::pickFirstUser()
{
    Users->recordset()->moveFirst();
    DCombo->setCurrentIndex(DCombo->count() > 0 ? 0 : -1);
    pickerChanged();
}

void frm_Setting::pickerChanged()
{
    const auto b = DCombo->selectedItem();
    if (!b)
        return;
    try {
        Users->recordset()->setBookmark(*b);
    } catch (const std::exception&) {
        // a bookmark of an older reading: the list is being rebuilt with the rows
    }
}

// ---- Close and the settings row --------------------------------------------------------

QVariantMap frm_Setting::rowValues() const
{
    QVariantMap m;
    const data::Recordset* rs = Setting->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return m;
    for (int i = 0; i < rs->fieldCount(); ++i)
        m.insert(rs->field(i).name, rs->value(i));
    return m;
}

bool frm_Setting::stageLockMinutes()
{
    if (txtTime->text() == lockTimeShown_)
        return true;
    const std::optional<int> minutes = settings::lockMinutes(txtTime->text());
    if (!minutes)
        return false;
    Setting->recordset()->setValue(QStringLiteral("Time_Lock"), *minutes);
    return true;
}

bool frm_Setting::writeRow()
{
    data::Recordset* rs = Setting->recordset();
    try {
        try {
            rs->update();
        } catch (const data::DbError& e) {
            if (e.kind() != data::ErrorKind::RowChanged)
                throw;
            // Another window wrote other fields of the row since it was read
            // (the contact list its column widths): read it again and write
            // this window's changes over it.
            QVariantMap mine;
            const QVariantMap now = rowValues();
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (it.value() != snapshot_.value(it.key()))
                    mine.insert(it.key(), it.value());
            Setting->refresh();
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                rs->setValue(it.key(), it.value());
            rs->update();
        }
    } catch (const std::exception& e) {
        showFailure(this, tx::SettingsNotSaved, e);
        return false;
    }
    snapshot_ = rowValues();
    lockTimeShown_ = txtTime->text();
    return true;
}

void frm_Setting::cmd_Exit_Click()
{
    ResetIdle();
    if (!stageLockMinutes()) {
        if (!dialogs::errorBox(this, tx::BadLockMinutes).ownerGone)
            txtTime->setFocus();
        return;
    }
    networkBeforeSave();
    citiesBeforeSave();
    if (!writeRow())
        return;
    if (!shell::current().setAutostart(Startup->isChecked())) {
        dialogs::errorBox(this, tx::AutostartNotSaved);
        return;
    }
    unload();
}

// ---- Colour theme ------------------------------------------------------------------------

const QStringList& frm_Setting::ThemedWindows()
{
    static const QStringList names = {"frm_Tools",  "frm_Calander", "frm_About",   "frm_Add",
                                      "frm_Add_Reminder", "frm_Contacts", "frm_Details", "frm_Export",
                                      "frm_Fax",    "frm_Fax_List", "frm_Main",    "frm_Message",
                                      "frm_Need",   "frm_New_Msg",  "frm_Setting", "frm_View_Msg"};
    return names;
}

void frm_Setting::Apply_Theme(qint64 k)
{
    for (const QString& name : ThemedWindows()) {
        forms::Form* w = forms::findByName(name);
        if (!w)
            continue;
        forms::paintFrame(w, k);
        for (const char* label : {"LSoftware", "LName"})
            if (auto* l = w->findChild<forms::Label*>(QString::fromLatin1(label)))
                l->setForeColor(k);
        for (const char* b : {"cmd_Update", "cmd_Calander", "cmd_Start", "cmd_Color"})
            if (auto* x = w->findChild<forms::XPButton*>(QString::fromLatin1(b)))
                x->setThemeColor(k);
    }
    if (auto* main = forms::find<frm_Main>())
        main->paintWeekStrip(k);
}

void frm_Setting::paintTheme()
{
    const QVariant stored = Setting->recordset()->value(QStringLiteral("Color_Theme"));
    theme_ = stored.isValid() ? stored.toLongLong() : forms::DesignStripColor;
    forms::paintFrame(this, theme_);
    cmd_Color->setThemeColor(theme_);
    placeMarker(settings::swatchOf(theme_));
}

void frm_Setting::placeMarker(int swatch)
{
    if (swatch < 0) {
        Select_Color->hide();
        return;
    }
    const double left = settings::swatches()[size_t(swatch)].leftTw - settings::MarkerInsetTw;
    forms::place(Select_Color, left, settings::SwatchTopTw - settings::MarkerInsetTw, settings::MarkerSizeTw,
                 settings::MarkerSizeTw);
    Select_Color->show();
    Select_Color->lower();
}

void frm_Setting::swatchClick(int index)
{
    ResetIdle();
    const qint64 k = settings::swatches()[size_t(index)].color;
    Apply_Theme(k);
    placeMarker(index);
    storeColor(k);
}

void frm_Setting::cmd_Color_Click()
{
    ResetIdle();
    const dialogs::Choice<QColor> c = dialogs::chooseColor(this, tx::ColorDialogTitle);
    if (!c)
        return;
    const qint64 k = toStoredColor(c.value);
    Apply_Theme(k);
    placeMarker(-1);
    storeColor(k);
}

void frm_Setting::storeColor(qint64 k)
{
    theme_ = k;
    Setting->recordset()->setValue(QStringLiteral("Color_Theme"), k);
    stageLockMinutes();
    writeRow();
}

// ---- Users ------------------------------------------------------------------------------------

void frm_Setting::showUserWindow(const QString& name, bool withSelection)
{
    ResetIdle();
    if (withSelection) {
        const data::Recordset* rs = Users->recordset();
        if (!DCombo->selectedItem() || !rs->hasCurrentRow())
            return;
        modMain.Sel_ID = QString::number(rs->value(QStringLiteral("ID")).toLongLong());
    }
    try {
        forms::showByName(name, forms::ShowMode::Modal);
    } catch (const std::exception& e) {
        showFailure(this, tx::NotSaved, e);
    }
}

void frm_Setting::cmd_U_Edit_Click()
{
    showUserWindow(QStringLiteral("frm_User"), true);
}

void frm_Setting::cmd_U_Add_Click()
{
    showUserWindow(QStringLiteral("frm_New_User"), false);
}

void frm_Setting::cmd_Access_Click()
{
    showUserWindow(QStringLiteral("frm_Access"), true);
}

// ---- Groups ------------------------------------------------------------------------------------

void frm_Setting::refillGroups()
{
    ListBox->clear();
    Group->refresh();
    const data::Recordset* rs = Group->recordset();
    const int f = rs->fieldIndex(QStringLiteral("G_Name"));
    for (int i = 0; i < rs->recordCount(); ++i)
        ListBox->addItem(rs->valueAt(i, f).toString());
    ListBox->setCurrentRow(-1);
    ListBox->clearSelection();
    cmd_Edit->setEnabled(false);
    cmd_Del->setEnabled(false);
}

void frm_Setting::ListBox_Click()
{
    ResetIdle();
    const int i = ListBox->currentRow();
    data::Recordset* rs = Group->recordset();
    if (i < 0 || i >= rs->recordCount())
        return;
    rs->setAbsolutePosition(i + 1);
    txtGroup->setText(rs->value(QStringLiteral("G_Name")).toString());
    cmd_Edit->setEnabled(true);
    cmd_Del->setEnabled(true);
}

bool frm_Setting::groupNameTaken(const QString& name) const
{
    const auto db = data::Database::open(modMain.Con_Phone);
    return db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Group WHERE G_Name = ?"), {name}).toLongLong() > 0;
}

void frm_Setting::cmd_Add_Click()
{
    ResetIdle();
    const QString name = txtGroup->text().trimmed();
    try {
        switch (settings::checkGroupName(name, !name.isEmpty() && groupNameTaken(name))) {
        case settings::GroupNameCheck::Empty: dialogs::errorBox(this, tx::GroupNameRequired); return;
        case settings::GroupNameCheck::Taken: dialogs::errorBox(this, tx::GroupNameTaken); return;
        case settings::GroupNameCheck::Ok: break;
        }
        data::Recordset* rs = Group->recordset();
        rs->addNew();
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
        refillGroups();
    } catch (const std::exception& e) {
        Group->recordset()->cancelUpdate();
        showFailure(this, tx::NotSaved, e);
        return;
    }
    txtGroup->clear();
    ListBox->setFocus();
}

void frm_Setting::cmd_Edit_Click()
{
    ResetIdle();
    data::Recordset* rs = Group->recordset();
    if (!rs->hasCurrentRow())
        return;
    const QString name = txtGroup->text().trimmed();
    try {
        const bool mine = name == rs->value(QStringLiteral("G_Name")).toString();
        switch (settings::checkGroupName(name, !name.isEmpty() && !mine && groupNameTaken(name))) {
        case settings::GroupNameCheck::Empty: dialogs::errorBox(this, tx::GroupNameRequired); return;
        case settings::GroupNameCheck::Taken: dialogs::errorBox(this, tx::GroupNameTaken); return;
        case settings::GroupNameCheck::Ok: break;
        }
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
    } catch (const data::DbError& e) {
        rs->cancelUpdate();
        const bool changed = e.kind() == data::ErrorKind::RowChanged || e.kind() == data::ErrorKind::RowGone;
        showFailure(this, changed ? tx::GroupChanged : tx::NotSaved, e);
    } catch (const std::exception& e) {
        rs->cancelUpdate();
        showFailure(this, tx::NotSaved, e);
    }
    try {
        refillGroups();
    } catch (const std::exception& e) {
        showFailure(this, tx::NotSaved, e);
    }
    ListBox->setFocus();
}

void frm_Setting::cmd_Del_Click()
{
    ResetIdle();
    if (!Group->recordset()->hasCurrentRow())
        return;
    const dialogs::Answer a = dialogs::question(this, tx::DeleteQuestion, dialogs::texts::QuestionTitle);
    if (a != dialogs::Answer::Yes)
        return;
    try {
        Group->recordset()->deleteRow();
    } catch (const data::DbError& e) {
        const bool changed = e.kind() == data::ErrorKind::RowChanged || e.kind() == data::ErrorKind::RowGone;
        showFailure(this, changed ? tx::GroupChanged : tx::NotSaved, e);
    }
    try {
        refillGroups();
    } catch (const std::exception& e) {
        showFailure(this, tx::NotSaved, e);
    }
}
