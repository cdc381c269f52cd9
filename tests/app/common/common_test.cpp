// What every window shares: the rights of the logged-in user, the colour
// theme of the settings row and the error guard.
#include "app/common/guard.h"
#include "app/common/rights.h"
#include "app/common/settings_row.h"
#include "app/contacts/contact_columns.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/script.h"
#include "platform/forms/builders.h"
#include "platform/forms/frame.h"
#include "platform/forms/registry.h"
#include "platform/forms/theme.h"
#include "platform/forms/xpbutton.h"
#include "support/ui.h"

#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

using common::Right;

namespace {

class Common : public ::testing::Test {
protected:
    // Every right column of the user's row is written, and any right missing from the map is
    // stored as false, so the row afterwards grants exactly the rights given; for example
    // {"C_Edit": true} clears all the others.
    void setUserRights(const QString& id, const QVariantMap& rights)
    {
        for (const common::RightInfo& r : common::allRights())
            folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = ? WHERE ID = ?").arg(r.field),
                                    {rights.value(r.field, false), id});
    }
    // The lowest ID in tbl_User, as text, which is the form in which modMain.User_ID holds it.
    QString firstUser() { return folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString(); }

    // Each test gets its own program folder; phone() runs SQL on the database that holds tbl_User,
    // and setting() on the one that holds tbl_Setting.
    testsupport::ProgramFolder folder;
    // Boxes are answered ahead of time with answerBox, and each box shown is recorded for shown(),
    // so a test can check its prompt and title.
    plat::dialogs::Script script;
};

// A small window with a frame and two more themed controls.
class Themed : public plat::forms::Form {
public:
    // A form registered by name, so plat::forms::instance can create it and unloadAllWindows can
    // remove it again.
    Themed() : Form(QStringLiteral("frm_Themed"))
    {
        setSizeTw(4000, 3000);
        // The frame brings S1 to S4 and cmd_Exit; themedControls lists these five first, before
        // the controls declared below.
        frame = plat::forms::buildFrame(this, QStringLiteral("caption"));
        LName = plat::forms::label(this, "LName", "x", {100, 600, 1000, 300});
        cmd_Start = plat::forms::make<plat::forms::XPButton>(this, "cmd_Start", {100, 1000, 1000, 400});
        // LName takes the theme colour as its text colour, and cmd_Start takes it for both button
        // colours.
        plat::forms::declareThemed(this, {{"LName", plat::forms::ThemePart::Fore},
                                          {"cmd_Start", plat::forms::ThemePart::Button}});
        // The painter records the colour it is given; painted stays -1 until paintTheme runs it.
        plat::forms::onTheme(this, [this](qint64 k) { painted = k; });
    }
    plat::forms::Frame frame;
    plat::forms::Label* LName;
    plat::forms::XPButton* cmd_Start;
    qint64 painted = -1;
};

} // namespace

// allRights is indexed by Right: entry i holds right i, a caption and the name of a column.
TEST_F(Common, TheRightsAreTheColumnsOfTheUserTableInTheRightsWindowsOrder)
{
    const auto& rights = common::allRights();
    QSet<QString> fields;
    for (int i = 0; i < common::RightCount; ++i) {
        EXPECT_EQ(int(rights[size_t(i)].right), i);
        EXPECT_FALSE(rights[size_t(i)].caption.isEmpty());
        fields.insert(rights[size_t(i)].field);
        // Every right is a column of tbl_User.
        EXPECT_NO_THROW(folder.phone()->scalar(QStringLiteral("SELECT %1 FROM tbl_User").arg(rights[size_t(i)].field)));
    }
    // A set as large as the list means that no two rights share a column.
    EXPECT_EQ(fields.size(), common::RightCount);
    EXPECT_EQ(common::fieldOf(Right::C_Add), "C_Add");
    EXPECT_EQ(rights.front().caption, QStringLiteral("امکان اضافه کردن مخاطب"));
    EXPECT_EQ(common::fieldOf(Right::F_Recive), "F_Recive");
    EXPECT_EQ(rights[size_t(Right::P_Network)].caption, QStringLiteral("امکان دسترسي به تنظيمات شبکه"));
}

TEST_F(Common, TheLoggedInUsersRowGivesTheRightsAndAMissingRowGivesNone)
{
    const QString id = firstUser();
    setUserRights(id, {{"C_Edit", true}, {"F_View", true}, {"P_Network", true}});
    // A NULL in a right column, not only a false, is read as not granted.
    folder.phone()->execute("UPDATE tbl_User SET C_Del = NULL WHERE ID = ?", {id});

    modMain.User_ID = id;
    common::UserRights r = common::readUserRights();
    EXPECT_TRUE(r.has(Right::C_Edit));
    EXPECT_TRUE(r.has(Right::P_Network));
    EXPECT_FALSE(r.has(Right::C_Add));
    EXPECT_FALSE(r.has(Right::C_Del)) << "a null right is not granted";
    EXPECT_TRUE(r.any({Right::F_Send, Right::F_Recive, Right::F_View}));
    EXPECT_FALSE(r.any({Right::F_Send, Right::F_Recive}));

    // An empty ID, a non-number, an ID with no row and an ID with a letter after it all give no
    // rights at all.
    for (const QString& user : {QString(), QStringLiteral("abc"), QStringLiteral("999"), QStringLiteral(" ") + id + "x"}) {
        modMain.User_ID = user;
        EXPECT_TRUE(common::readUserRights().none()) << user.toStdString();
    }
    modMain.User_ID = QStringLiteral(" ") + id; // blanks around the number are no other user
    EXPECT_TRUE(common::readUserRights().has(Right::C_Edit));

    // The rights are read anew on each call, so a row deleted after the login grants nothing.
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {id});
    modMain.User_ID = id;
    EXPECT_TRUE(common::readUserRights().none()) << "a user deleted meanwhile";
}

// applyGates enables each control exactly when the user has at least one of its rights: fax starts
// disabled and is enabled through F_View, while add starts enabled and is disabled for lack of
// C_Add.
TEST_F(Common, GatesEnableTheirControlsByAnyOfTheirRights)
{
    const QString id = firstUser();
    setUserRights(id, {{"F_View", true}});
    modMain.User_ID = id;
    QWidget window;
    auto* fax = plat::forms::named(new QPushButton(&window), "cmd_Fax");
    auto* add = plat::forms::named(new QPushButton(&window), "cmd_Add");
    add->setEnabled(true);
    fax->setEnabled(false);
    const common::UserRights rights = common::readUserRights();
    common::applyGates({{fax, {Right::F_Send, Right::F_Recive, Right::F_View}}, {add, {Right::C_Add}}}, rights);
    EXPECT_TRUE(fax->isEnabled());
    EXPECT_FALSE(add->isEnabled());
    // A gate whose control is not built yet fails, and changes nothing.
    EXPECT_THROW(common::applyGates({{add, {Right::F_View}}, {nullptr, {Right::C_Add}}}, rights), std::logic_error);
    // The first gate alone would enable add through F_View, so add still being disabled shows that
    // every gate is checked before any is applied.
    EXPECT_FALSE(add->isEnabled());
}

TEST_F(Common, ThemeColourFallsBackToTheDesignColour)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        qint64 colour;
    };
    // The cases run in order on one settings database, each from the state the previous one left;
    // only the last one makes the file unreadable.
    const Case cases[] = {
        {"the stored colour", [&] { folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = 255"); }, 255},
        {"a null colour", [&] { folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = NULL"); },
         plat::forms::DesignStripColor},
        {"no settings row", [&] { folder.setting()->execute("DELETE FROM tbl_Setting"); },
         plat::forms::DesignStripColor},
        {"an unreadable settings file",
         [&] {
             // The connection text now carries a wrong password, so opening the settings file
             // fails and a box is shown, answered here with button 1.
             modMain.Con_Setting = plat::data::connectionText(folder.settingPath(), "wrong password");
             script.answerBox(1);
         },
         plat::forms::DesignStripColor},
    };
    for (const Case& c : cases) {
        c.arrange();
        // With no window given, the colour comes from the stored Color_Theme, or from
        // DesignStripColor when there is no usable value.
        EXPECT_EQ(common::themeColor(nullptr), c.colour) << c.what;
    }
    // Only the unreadable file is told.
    ASSERT_EQ(script.shown().size(), 1);
    // The failure is told with the shared DataFailure text; a null colour or a missing row falls
    // back silently.
    EXPECT_EQ(script.shown().last().prompt, common::DataFailure);
}

// Every column of tbl_Setting is declared once, and a new installation's row
// holds each declared default.
TEST_F(Common, TheSettingsFieldsAreDeclaredWithTheValuesOfANewInstallation)
{
    // The declared fields are the settings fields plus a shown and a width field for each grid
    // column, each paired with its default value.
    auto declared = common::settingFields();
    for (const contacts::GridColumn& c : contacts::gridColumns()) {
        declared.emplace_back(c.shown.name(), c.shown.byDefault);
        declared.emplace_back(c.width.name(), c.width.byDefault);
    }
    plat::data::Recordset row;
    row.open(modMain.Con_Setting, "SELECT * FROM tbl_Setting");
    ASSERT_TRUE(row.hasCurrentRow());
    // The count of declared fields must equal the count of the row's columns, so no column can go
    // undeclared.
    EXPECT_EQ(int(declared.size()), row.fieldCount());
    QSet<QString> names;
    for (const auto& [name, byDefault] : declared) {
        names.insert(name);
        const int f = row.fieldIndex(name);
        ASSERT_GE(f, 0) << name.toStdString() << " is no column of tbl_Setting";
        QVariant stored = row.value(f);
        // The stored value is converted to the type of the default before comparing, so a column
        // stored as another type is still compared by its value.
        ASSERT_TRUE(stored.convert(byDefault.metaType())) << name.toStdString();
        EXPECT_EQ(stored, byDefault) << name.toStdString();
    }
    // Equal counts with a smaller set of names would mean a name declared twice.
    EXPECT_EQ(int(names.size()), row.fieldCount()) << "a field declared twice";
}

TEST_F(Common, TheSettingsRowReadsTheDefaultWhereItHoldsNoValue)
{
    using namespace common::setting;
    // The NULL columns must read as their defaults; Sort_ID, Ogat_City and the width column hold
    // stored values that must win over theirs.
    folder.setting()->execute("UPDATE tbl_Setting SET Monasebat_View = NULL, Time_Lock = NULL, Sort_ID = 3, "
                              "Ogat_City = 'قم', R_Header = NULL, C_Sex_W = 1234.5");
    common::SettingRow row = common::SettingRow::read();
    ASSERT_TRUE(row.exists());
    EXPECT_TRUE(row.get(Monasebat_View));
    EXPECT_EQ(row.get(Time_Lock), 1);
    EXPECT_EQ(row.get(Sort_ID), 3);
    EXPECT_EQ(row.get(Ogat_City), "قم");
    EXPECT_EQ(row.get(R_Header), QString());
    // The sixth grid column's width is the C_Sex_W column set above to 1234.5.
    EXPECT_EQ(row.get(contacts::gridColumns()[5].width), 1234.5);

    // Typed values go into the row and are written by the record set.
    row.set(Auto_Lock, true);
    row.set(Time_Lock, 12);
    row.set(Server_Path, "/srv/share/a.mdb");
    // set only changes the record set, and update writes it; Auto_Lock true counts as 1 in SQL, so
    // 1 + 12 gives 13.
    row.recordset()->update();
    EXPECT_EQ(folder.setting()->scalar("SELECT Auto_Lock + Time_Lock FROM tbl_Setting").toInt(), 13);
    EXPECT_EQ(common::SettingRow::read().get(Server_Path), "/srv/share/a.mdb");

    // With no row, get still answers with each field's default, but set throws a DbError, because
    // there is no row to write to.
    folder.setting()->execute("DELETE FROM tbl_Setting");
    row = common::SettingRow::read();
    EXPECT_FALSE(row.exists());
    EXPECT_EQ(row.get(Ogat_City), Ogat_City.byDefault);
    EXPECT_EQ(row.get(Color_Theme), plat::forms::DesignStripColor);
    EXPECT_THROW(row.set(Sort_ID, 1), plat::data::DbError);
    // A settings row built on no data control also reports that it has no row.
    EXPECT_FALSE(common::SettingRow(static_cast<plat::data::DataControl*>(nullptr)).exists());
}

TEST_F(Common, PaintThemePaintsTheDeclaredControlsAndRunsThePainters)
{
    // Color_Theme keeps red in its low byte: 0x000040C0 has red 0xC0, green 0x40 and blue 0x00, as
    // the QColor of LName shows below.
    folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = ?", {0x000040C0});
    auto* w = plat::forms::instance<Themed>();
    common::paintTheme(w);
    for (plat::forms::PictureBox* p : {w->frame.S1, w->frame.S2, w->frame.S3, w->frame.S4, w->frame.cmd_Exit})
        EXPECT_EQ(p->backColor(), 0x000040C0) << p->objectName().toStdString();
    EXPECT_EQ(w->LName->palette().color(QPalette::WindowText), QColor(0xC0, 0x40, 0x00));
    EXPECT_EQ(w->cmd_Start->backColor(), 0x000040C0);
    EXPECT_EQ(w->cmd_Start->secondColor(), 0x000040C0);
    EXPECT_EQ(w->painted, 0x000040C0);
    QStringList names;
    for (const plat::forms::Themed& t : plat::forms::themedControls(w))
        names << t.name;
    // The frame's five controls come first, then the declared ones in the order declareThemed was
    // given them.
    EXPECT_EQ(names, (QStringList{"S1", "S2", "S3", "S4", "cmd_Exit", "LName", "cmd_Start"}));
    // The Themed instance is unloaded, so the next test creates its own.
    testsupport::unloadAllWindows();
}

// guard runs the command, and on any exception it shows an error box and returns false instead of
// passing the exception on.
TEST_F(Common, TheGuardShowsTheFailuresTextAndGoesOn)
{
    using plat::data::DbError;
    using plat::data::ErrorKind;
    auto* w = plat::forms::instance<Themed>();
    struct Case {
        std::function<void()> fails;
        common::FailureText text;
        QString shown;
    };
    // A second text is chosen only for the DbError kinds RowChanged and RowGone; every other
    // failure, and any failure when only one text is given, shows the first text.
    const Case cases[] = {
        {[] { throw DbError(ErrorKind::WriteFailed, "disk full"); }, {"save failed"}, "save failed"},
        {[] { throw DbError(ErrorKind::RowChanged, "changed"); }, {"save failed", "row changed"}, "row changed"},
        {[] { throw DbError(ErrorKind::RowGone, "gone"); }, {"save failed", "row changed"}, "row changed"},
        {[] { throw DbError(ErrorKind::RowGone, "gone"); }, {"save failed"}, "save failed"},
        {[] { throw std::runtime_error("other"); }, {"read failed", "row changed"}, "read failed"},
        {[] { throw 7; }, {"read failed"}, "read failed"},
    };
    for (const Case& c : cases) {
        // Each case pre-answers its box, so the box never waits.
        script.answerBox(plat::dialogs::texts::OkCaption);
        EXPECT_FALSE(common::guard(w, c.fails, c.text));
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().prompt, c.shown);
        EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::ErrorTitle);
    }
    // From here on, the count of boxes shows that a command that succeeds, logOnly and an unloaded
    // window show no box, and only the failure with the default text adds one.
    const qsizetype boxes = script.shown().size();
    bool ran = false;
    EXPECT_TRUE(common::guard(w, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    script.answerBox(plat::dialogs::texts::OkCaption);
    EXPECT_FALSE(common::guard(w, [] { throw DbError(ErrorKind::WriteFailed, "x"); }));
    EXPECT_EQ(script.shown().last().prompt, common::DataFailure) << "the default text";
    // logOnly still returns false when the step throws, but it only logs.
    EXPECT_FALSE(common::logOnly(w, "reading", [] { throw DbError(ErrorKind::WriteFailed, "x"); }));
    EXPECT_EQ(script.shown().size(), boxes + 1) << "a step that only logs shows nothing";

    // The window unloaded during the command (the lock in a nested loop): nothing is shown.
    EXPECT_FALSE(common::guard(w, [&] {
        w->unload();
        throw DbError(ErrorKind::WriteFailed, "x");
    }));
    // The count stays at boxes + 1, because the window unloaded during the command showed no box.
    EXPECT_EQ(script.shown().size(), boxes + 1);
    testsupport::unloadAllWindows();
}
