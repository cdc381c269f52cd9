#include "app/contacts/frm_Contacts.h"

#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_record.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/frm_Main.h"
#include "app/modMain.h"
#include "platform/core/units.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/db_error.h"
#include "platform/data/search_limit.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace plat;
using namespace contacts;

RURAR_REGISTER_FORM(frm_Contacts);

namespace {

struct Column {
    const char* field;
    const QString* caption;
    const char* flag;
    const char* width;
};

const Column kColumns[] = {
    {"V_FName", &texts::ColFName, "C_FName", "C_FName_W"},
    {"V_LName", &texts::ColLName, "C_LName", "C_LName_W"},
    {"Full_Name", &texts::ColFull, "C_Full", "C_Full_W"},
    {"V_Company", &texts::ColCompany, "C_Company", "C_Company_W"},
    {"V_Group", &texts::ColGroup, "C_Group", "C_Group_W"},
    {"V_Sex", &texts::ColSex, "C_Sex", "C_Sex_W"},
    {"V_H_Tel", &texts::ColHTel, "C_H_Tel", "C_H_Tel_W"},
    {"V_H_Tel1", &texts::ColHTel1, "C_H_Tel1", "C_H_Tel1_W"},
    {"V_W_Tel", &texts::ColWTel, "C_W_Tel", "C_W_Tel_W"},
    {"V_W_Tel1", &texts::ColWTel1, "C_W_Tel1", "C_W_Tel1_W"},
    {"V_Mobile", &texts::ColMobile, "C_Mobile", "C_Mobile_W"},
    {"V_Mobile1", &texts::ColMobile1, "C_Mobile1", "C_Mobile1_W"},
};

// The field each sort item orders by; item 0 keeps the order the rows come in.
const char* const kSortFields[] = {"", "FName", "LName", "Full_Search", "Company"};

struct ModeLook {
    const QString* option;
    const QString* find;
    double boxWidth;
};

const ModeLook kModes[] = {
    {&texts::Mode1, &texts::FindLetter, 3015},   {&texts::Mode2, &texts::FindFullName, 3015},
    {&texts::Mode3, &texts::FindFName, 3015},    {&texts::Mode4, &texts::FindLName, 3015},
    {&texts::Mode5, &texts::FindGroup, 1455},    {&texts::Mode6, nullptr, 3015},
};

// The caption of the search label for each phone column of mode 6.
const QString* const kPhoneFind[] = {
    &texts::FindHTel, &texts::FindHTel1,   &texts::FindHFax, &texts::FindWTel, &texts::FindWTel1,
    &texts::FindWFax, &texts::FindMobile, &texts::FindMobile1, &texts::FindFax, &texts::FindOtherTel,
};

constexpr double kFindLeft = 3660;
constexpr double kRowTop = 330;
constexpr double kGridTop = 2610;

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

int countOf(const data::DataControl* c)
{
    return c->recordset()->isOpen() ? c->recordset()->recordCount() : 0;
}

} // namespace

frm_Contacts::frm_Contacts() : Form(QStringLiteral("frm_Contacts"))
{
    setStartPosition(StartPosition::Manual);
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    setSizeTw(10140, 9000);
    frame = forms::buildFrame(this, texts::ListCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Contacts::cmd_Exit_Click);

    Contact = named(new data::DataControl(this), "Contact");
    Group = named(new data::DataControl(this), "Group");
    Users = named(new data::DataControl(this), "Users");
    Setting = named(new data::DataControl(this), "Setting");

    // Search and sort.
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    forms::place(Frame1, 120, 540, 9900, 1470);
    Label12 = named(new forms::Label(texts::FrameSearch, Frame1), "Label12");
    Label12->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25, true));
    Label12->setForeColor(0x00C00000);
    Label12->setBackColor(0x00E0E0E0);
    Label12->adjustSize();
    Label12->move(Frame1->width() - Label12->width() - 8, 0);

    TFind = named(new QLineEdit(Frame1), "TFind");
    TFind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TFind->setMaxLength(data::MaxSearchLength);
    forms::place(TFind, kFindLeft, kRowTop, 3015, 315);
    TFind->installEventFilter(this);
    LFind = named(new forms::Label(texts::FindLetter, Frame1), "LFind");
    LFind->setReadingOrder(Qt::LeftToRight);
    LFind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(LFind, 6735, kRowTop, 3000, 315);
    Cbo2 = named(new QComboBox(Frame1), "Cbo2");
    forms::place(Cbo2, kFindLeft + 1455 + 60, kRowTop, 1500, 330);
    Cbo2->hide();

    Cbo = named(new QComboBox(Frame1), "Cbo");
    for (const QString* item : {&texts::NoGroup, &texts::SortFName, &texts::SortLName, &texts::SortFull,
                                &texts::SortCompany})
        Cbo->addItem(*item);
    forms::place(Cbo, 150, kRowTop, 2250, 330);
    Label10 = named(new forms::Label(texts::LblSort, Frame1), "Label10");
    Label10->setReadingOrder(Qt::LeftToRight);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label10, 2430, kRowTop, 1140, 315);

    Line1 = named(new QFrame(Frame1), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    forms::place(Line1, 150, 780, 9600, 30);

    QRadioButton** opts[] = {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5, &Opt6};
    const double optX[] = {8850, 7560, 6750, 5160, 4290, 3420};
    const double optW[] = {900, 1200, 720, 1500, 780, 780};
    for (int i = 0; i < 6; ++i) {
        QRadioButton* o = new QRadioButton(*kModes[i].option, Frame1);
        o->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        forms::place(o, optX[i], 960, optW[i], 315);
        *opts[i] = o;
        connect(o, &QRadioButton::clicked, this, [this, i] { modeChosen(i + 1); });
    }
    Opt1->setChecked(true);
    Cbo1 = named(new QComboBox(Frame1), "Cbo1");
    for (const FieldItem& f : phoneFields())
        Cbo1->addItem(f.caption);
    forms::place(Cbo1, 150, 960, 2250, 330);
    Cbo1->setEnabled(false);

    // The commands, left to right.
    struct Cmd {
        contacts::PictureCommand** member;
        Glyph glyph;
        const char* name;
        const QString* tip;
        void (frm_Contacts::*click)();
    };
    const Cmd cmds[] = {
        {&cmd_Add, Glyph::Add, "cmd_Add", &texts::TipAdd, &frm_Contacts::cmd_Add_Click},
        {&cmd_Edit, Glyph::Edit, "cmd_Edit", &texts::TipEdit, &frm_Contacts::cmd_Edit_Click},
        {&cmd_Del, Glyph::Delete, "cmd_Del", &texts::TipDelete, &frm_Contacts::cmd_Del_Click},
        {&cmd_Profile, Glyph::Profile, "cmd_Profile", &texts::TipProfile, &frm_Contacts::cmd_Profile_Click},
        {&cmd_Print, Glyph::Print, "cmd_Print", &texts::TipPrint, &frm_Contacts::cmd_Print_Click},
        {&cmd_Email, Glyph::Email, "cmd_Email", &texts::TipEmail, &frm_Contacts::cmd_Email_Click},
        {&cmd_Fax, Glyph::Fax, "cmd_Fax", &texts::TipFax, &frm_Contacts::cmd_Fax_Click},
        {&cmd_Ref, Glyph::Refresh, "cmd_Ref", &texts::TipRefresh, &frm_Contacts::cmd_Ref_Click},
    };
    double x = 240;
    for (const Cmd& c : cmds) {
        auto* p = named(new PictureCommand(c.glyph, 360, this), c.name);
        p->setToolTip(*c.tip);
        forms::place(p, x, 2130, 360, 360);
        connect(p, &forms::PictureBox::clicked, this, c.click);
        *c.member = p;
        x += 480;
    }

    // The grid: the twelve columns, hidden until an activation shows the flagged ones.
    DataGrid = named(new data::DataGrid(this), "DataGrid");
    DataGrid->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75, true));
    DataGrid->horizontalHeader()->setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    for (const Column& c : kColumns)
        DataGrid->addColumn(QString::fromLatin1(c.field), *c.caption, 1500, false);
    DataGrid->setDataSource(Contact);
    forms::place(DataGrid, 120, kGridTop, 9900, 9000 - 3160);
    connect(DataGrid, &data::DataGrid::ColResize, this, &frm_Contacts::DataGrid_ColResize);
    connect(DataGrid, &data::DataGrid::DblClick, this, &frm_Contacts::DataGrid_DblClick);
    connect(DataGrid, &data::DataGrid::RowColChange, this, &frm_Contacts::DataGrid_RowColChange);

    LC = named(new forms::Label(texts::LblCount, this), "LC");
    LC->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LC->setForeColor(0x00000000);
    LC->setReadingOrder(Qt::LeftToRight);
    LC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LCount = named(new forms::Label(QStringLiteral("0"), this), "LCount");
    LCount->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LCount->setForeColor(0x00C00000);
    LCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The search box and the pickers.
    connect(TFind, &QLineEdit::textChanged, this, [this] { Search_Contacts(); });
    connect(TFind, &QLineEdit::returnPressed, this, [this] { Search_Contacts(); });
    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });
    connect(Cbo1, &QComboBox::activated, this, [this] { Cbo1_Click(); });
    connect(Cbo2, &QComboBox::activated, this, [this] { Cbo2_Click(); });
}

SearchMode frm_Contacts::mode() const
{
    const QRadioButton* opts[] = {Opt1, Opt2, Opt3, Opt4, Opt5, Opt6};
    for (int i = 0; i < 6; ++i)
        if (opts[i]->isChecked())
            return SearchMode(i + 1);
    return SearchMode::Letter;
}

// --- load, activation, unload ---------------------------------------------------------

void frm_Contacts::onLoad()
{
    Contact->setConnectionString(modMain.Con_Phone);
    Contact->setRecordSource(AllContacts);
    Contact->refresh();
    Group->setConnectionString(modMain.Con_Phone);
    Group->setRecordSource(QStringLiteral("SELECT * FROM tbl_Group"));
    Group->refresh();
    Users->setConnectionString(modMain.Con_Phone);
    readRights();
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    data::Recordset* set = Setting->recordset();
    if (set->hasCurrentRow())
        forms::paintFrame(this, set->value(QStringLiteral("Color_Theme")).toLongLong());

    const data::Recordset* groups = Group->recordset();
    const int g = groups->fieldIndex(QStringLiteral("G_Name"));
    for (int i = 0; i < groups->recordCount(); ++i)
        Cbo2->addItem(groups->valueAt(i, g).toString());
    Cbo2->setCurrentIndex(Cbo2->count() > 0 ? 0 : -1);

    // The stored sort order; the list was read just now, so order 0 needs no second reading.
    const int sortId = set->hasCurrentRow() ? set->value(QStringLiteral("Sort_ID")).toInt() : 0;
    Cbo->setCurrentIndex(sortId >= 0 && sortId < Cbo->count() ? sortId : 0);
    if (Cbo->currentIndex() > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[Cbo->currentIndex()]));
    if (set->hasCurrentRow())
        set->setValue(QStringLiteral("Sort_ID"), Cbo->currentIndex());

    Cbo1->setCurrentIndex(0);
    placeBesideMainWindow();
    LFind->setText(texts::FindLetter);
}

void frm_Contacts::placeBesideMainWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    double mainLeft = pxToTwips(avail.x() + avail.width());
    if (const auto* main = forms::find<frm_Main>())
        mainLeft = main->geometryTw().x();
    const double height = pxToTwips(avail.height()) - 430;
    setSizeTw(10140, height);
    moveTw(mainLeft - 10300, pxToTwips(avail.y()));
    forms::resizeTw(DataGrid, 9900, height - 3160);
    const double s3 = forms::geometryTw(frame.S3).y();
    forms::place(LC, 7890, s3 - 325, 2100, 255);
    forms::place(LCount, 6390, s3 - 320, 1470, 255);
}

void frm_Contacts::readRights()
{
    bool ok = false;
    const qlonglong id = modMain.User_ID.trimmed().toLongLong(&ok);
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {ok ? id : qlonglong(-1)});
    Users->refresh();
}

void frm_Contacts::onActivate()
{
    guard(this, [this] {
        readRights();
        const data::Recordset* set = Setting->recordset();
        for (int i = 0; i < DataGrid->columnCount(); ++i) {
            if (!set->hasCurrentRow())
                break;
            if (set->value(QString::fromLatin1(kColumns[i].flag)).toBool())
                DataGrid->setColumnVisible(i, true);
            DataGrid->setColumnWidthTwips(i, set->value(QString::fromLatin1(kColumns[i].width)).toDouble());
        }
        Apply_Command_Rule();
        showCount();
        if (!modMain.Last_Contact_ID.isEmpty()) {
            const QString id = modMain.Last_Contact_ID;
            modMain.Last_Contact_ID.clear();
            // Read again with the current query, in the chosen order, and move to
            // the contact saved meanwhile (none when the query leaves it out).
            ResetIdle();
            rereadList();
            data::Recordset* set = Setting->recordset();
            if (set->hasCurrentRow())
                set->setValue(QStringLiteral("Sort_ID"), Cbo->currentIndex());
            data::Recordset* rs = Contact->recordset();
            rs->moveFirst();
            rs->find(QStringLiteral("ID"), id);
        }
    });
}

void frm_Contacts::onUnload()
{
    for (data::DataControl* c : {Contact, Group, Users, Setting})
        c->recordset()->close();
}

bool frm_Contacts::eventFilter(QObject* o, QEvent* e)
{
    if (o == TFind && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TFind, [this] { TFind->selectAll(); });
    return Form::eventFilter(o, e);
}

// --- the command rule -------------------------------------------------------------

bool frm_Contacts::hasRows() const
{
    return countOf(Contact) > 0;
}

bool frm_Contacts::currentHasEmail() const
{
    const data::Recordset* rs = Contact->recordset();
    return rs->isOpen() && rs->hasCurrentRow() && !rs->value(QStringLiteral("Email")).toString().isEmpty();
}

QString frm_Contacts::currentId() const
{
    const data::Recordset* rs = Contact->recordset();
    return rs->isOpen() && rs->hasCurrentRow() ? rs->value(QStringLiteral("ID")).toString() : QString();
}

void frm_Contacts::Apply_Command_Rule()
{
    const bool rows = hasRows();
    cmd_Add->setEnabled(right(Users, "C_Add"));
    cmd_Edit->setEnabled(rows && right(Users, "C_Edit"));
    cmd_Del->setEnabled(rows && right(Users, "C_Del"));
    cmd_Print->setEnabled(rows && right(Users, "C_Print"));
    cmd_Profile->setEnabled(rows && right(Users, "C_Print"));
    cmd_Email->setEnabled(rows && right(Users, "S_Email") && currentHasEmail());
    cmd_Ref->setEnabled(rows);
    cmd_Fax->setEnabled(true);
}

void frm_Contacts::showCount()
{
    LCount->setText(QString::number(countOf(Contact)));
}

// --- search and sort -------------------------------------------------------------------

void frm_Contacts::readList(const Statement& s)
{
    modMain.Temp_SQL = s.sql;
    Contact->setRecordSource(s.sql, s.params);
    rereadList();
}

void frm_Contacts::rereadList()
{
    Contact->refresh();
    const int i = Cbo->currentIndex();
    if (i > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[i]));
}

void frm_Contacts::Apply_Sort()
{
    const int i = Cbo->currentIndex();
    if (i > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[i]));
    else
        Contact->refresh();
}

void frm_Contacts::Search_Contacts()
{
    ResetIdle();
    const QString s = TFind->text();
    guard(this, [&] {
        readList(searchStatement(mode(), s, Cbo1->currentIndex(), Cbo2->currentText()));
        if (!s.isEmpty())
            readRights();
    });
    showCount();
    Apply_Command_Rule();
}

void frm_Contacts::Cbo_Click()
{
    ResetIdle();
    guard(this, [this] {
        Apply_Sort();
        data::Recordset* set = Setting->recordset();
        if (set->hasCurrentRow())
            set->setValue(QStringLiteral("Sort_ID"), Cbo->currentIndex());
    });
}

void frm_Contacts::Cbo1_Click()
{
    ResetIdle();
    const int i = Cbo1->currentIndex();
    if (i >= 0 && i < int(std::size(kPhoneFind)))
        LFind->setText(*kPhoneFind[i]);
}

void frm_Contacts::Cbo2_Click()
{
    ResetIdle();
    if (!Opt5->isChecked())
        return;
    guard(this, [this] {
        readList(searchStatement(SearchMode::Group, TFind->text(), 0, Cbo2->currentText()));
        readRights();
    });
    showCount();
    Apply_Command_Rule();
}

void frm_Contacts::modeChosen(int m)
{
    ResetIdle();
    const ModeLook& look = kModes[m - 1];
    if (look.find) {
        LFind->setText(*look.find);
    } else {
        const int i = Cbo1->currentIndex();
        LFind->setText(*kPhoneFind[i >= 0 && i < int(std::size(kPhoneFind)) ? i : 0]);
    }
    Cbo1->setEnabled(m == 6);
    Cbo2->setVisible(m == 5);
    forms::place(TFind, kFindLeft, kRowTop, look.boxWidth, 315);
    TFind->setFocus();
}

// --- commands -----------------------------------------------------------------------

void frm_Contacts::cmd_Add_Click()
{
    ResetIdle();
    modMain.Add_From_List = true;
    guard(this, [] { forms::instance<frm_Add>()->show(); });
}

void frm_Contacts::cmd_Edit_Click()
{
    ResetIdle();
    const QString id = currentId();
    if (id.isEmpty())
        return;
    modMain.Sel_ID = id;
    modMain.Add_From_List = true;
    modMain.Last_Contact_ID.clear();
    guard(this, [] { forms::instance<frm_Edit>()->showModal(); });
}

void frm_Contacts::cmd_Del_Click()
{
    ResetIdle();
    if (currentId().isEmpty())
        return;
    setEnabled(false);
    const dialogs::Answer a = dialogs::question(this, texts::DeletePrompt, texts::DeleteTitle);
    if (a == dialogs::Answer::OwnerGone)
        return;
    if (a == dialogs::Answer::Yes) {
        data::Recordset* rs = Contact->recordset();
        try {
            rs->deleteRow();
        } catch (const data::DbError& e) {
            showDbError(this, e, messages::DeleteFailed);
            if (isUnloaded())
                return;
            // Show what is stored now.
            guard(this, [this] { rereadList(); });
        }
        guard(this, [this] { readRights(); });
        Apply_Command_Rule();
        showCount();
    }
    setEnabled(true);
}

void frm_Contacts::cmd_Profile_Click()
{
    ResetIdle();
    const QString id = currentId();
    if (id.isEmpty())
        return;
    modMain.Sel_ID = id;
    guard(this, [] { forms::showByName(QStringLiteral("frm_R_Profile"), forms::ShowMode::Modal); });
}

void frm_Contacts::cmd_Print_Click()
{
    ResetIdle();
    guard(this, [] { forms::showByName(QStringLiteral("frm_N_Print")); });
}

void frm_Contacts::cmd_Email_Click()
{
    ResetIdle();
    if (!currentHasEmail())
        return;
    shell::openMailAddress(Contact->recordset()->value(QStringLiteral("Email")).toString());
}

void frm_Contacts::cmd_Fax_Click()
{
    ResetIdle();
    QString name, number;
    const data::Recordset* rs = Contact->recordset();
    if (rs->isOpen() && rs->hasCurrentRow()) {
        name = rs->value(QStringLiteral("Full_Search")).toString();
        number = rs->value(QStringLiteral("Fax")).toString();
    }
    guard(this, [&] {
        if (!forms::showByName(QStringLiteral("frm_Fax")))
            return;
        if (forms::Form* fax = forms::instanceByName(QStringLiteral("frm_Fax"))) {
            if (auto* t1 = fax->findChild<QLineEdit*>(QStringLiteral("T1")))
                t1->setText(name);
            if (auto* t2 = fax->findChild<QLineEdit*>(QStringLiteral("T2")))
                t2->setText(number);
        }
    });
}

void frm_Contacts::cmd_Ref_Click()
{
    ResetIdle();
    guard(this, [this] { rereadList(); });
    showCount();
    Apply_Command_Rule();
    DataGrid->setFocus();
}

void frm_Contacts::saveSettingsCopy()
{
    data::Recordset* set = Setting->recordset();
    if (!set->isOpen() || !set->hasCurrentRow())
        return;
    try {
        set->updateBatch();
        return;
    } catch (const data::DbError& e) {
        if (e.kind() != data::ErrorKind::RowChanged && e.kind() != data::ErrorKind::RowGone) {
            showDbError(this, e, messages::SaveFailed);
            return;
        }
    }
    // The settings window wrote the row meanwhile: keep its values and put
    // this window's own ones (the widths and the sort order) on top.
    QStringList fields{QStringLiteral("Sort_ID")};
    for (const Column& c : kColumns)
        fields << QString::fromLatin1(c.width);
    QVariantList mine;
    for (const QString& f : fields)
        mine << set->value(f);
    guard(
        this,
        [&] {
            Setting->refresh();
            for (int i = 0; i < fields.size(); ++i)
                set->setValue(fields[i], mine[i]);
            set->updateBatch();
        },
        messages::SaveFailed);
}

void frm_Contacts::cmd_Exit_Click()
{
    ResetIdle();
    saveSettingsCopy();
    if (isUnloaded())
        return;
    modMain.Contacts_Open = false;
    unload();
}

// --- grid events ----------------------------------------------------------------------

void frm_Contacts::DataGrid_ColResize()
{
    data::Recordset* set = Setting->recordset();
    if (!set->isOpen() || !set->hasCurrentRow())
        return;
    for (int i = 0; i < DataGrid->columnCount(); ++i)
        set->setValue(QString::fromLatin1(kColumns[i].width), float(DataGrid->columnWidthTwips(i)));
}

void frm_Contacts::DataGrid_DblClick()
{
    guard(this, [this] {
        readRights();
        const QString id = currentId();
        if (!hasRows() || !right(Users, "P_Detail") || id.isEmpty())
            return;
        modMain.Detail_ID = id;
        forms::instance<frm_Details>()->show();
    });
}

void frm_Contacts::DataGrid_RowColChange()
{
    ResetIdle();
    cmd_Email->setEnabled(right(Users, "S_Email") && currentHasEmail());
}
