// The contact list: columns and widths of the settings row, placement, the
// command rule, the search modes and the sort, deleting, editing and adding
// from the list, mail and fax.
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/frm_Main.h"
#include "app/messaging/frm_Fax.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Profile.h"
#include "contacts_fixture.h"
#include "platform/core/units.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace contactstest;
namespace texts = contacts::texts;
using plat::forms::instance;

namespace {

class List : public ContactsTest {
protected:
    void SetUp() override
    {
        ContactsTest::SetUp();
        addGroup("دوستان");
        addGroup("همکاران");
        ali = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Group", "دوستان"}, {"Email", "ali@x.ir"},
                          {"Fax", "021-5"}, {"Mobile", "0912"}});
        zahra = addContact({{"FName", "زهرا"}, {"LName", "احمدی"}, {"Sex", texts::SexWoman}, {"Group", "همکاران"},
                            {"Company", "بانک"}});
        firm = addContact({{"Company", "آلفا"}, {"Group", "دوستان قدیم"}, {"H_Tel", "021-7"}});
    }

    frm_Contacts* open()
    {
        auto* w = instance<frm_Contacts>();
        w->show();
        return w;
    }

    QList<qlonglong> ids(frm_Contacts* w)
    {
        QList<qlonglong> out;
        const auto* rs = w->Contact->recordset();
        for (int i = 0; i < rs->recordCount(); ++i)
            out << rs->valueAt(i, rs->fieldIndex("ID")).toLongLong();
        return out;
    }

    qlonglong current(frm_Contacts* w)
    {
        const auto* rs = w->Contact->recordset();
        return rs->hasCurrentRow() ? rs->value("ID").toLongLong() : -1;
    }

    void moveTo(frm_Contacts* w, qlonglong id)
    {
        auto* rs = w->Contact->recordset();
        rs->moveFirst();
        ASSERT_TRUE(rs->find("ID", id));
    }

    qlonglong ali = 0, zahra = 0, firm = 0;
};

using Ids = QList<qlonglong>;

} // namespace

TEST_F(List, OpensBesideTheScreenEdgeWithTheFlaggedColumns)
{
    setSetting("C_LName", false);
    setSetting("C_Full", false);
    for (const char* c : {"C_Company", "C_Group", "C_Sex", "C_H_Tel", "C_H_Tel1", "C_W_Tel", "C_W_Tel1", "C_Mobile1"})
        setSetting(c, false);
    setSetting("C_LName_W", 2345.0);
    setSetting("C_Mobile_W", 1995.0);
    frm_Contacts* w = open();
    EXPECT_EQ(w->LCount->text(), "3");
    EXPECT_EQ(w->LFind->text(), texts::FindLetter);
    EXPECT_TRUE(w->Opt1->isChecked());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w->DataGrid->isColumnVisible(i), i == 0 || i == 10) << i;
    EXPECT_EQ(w->DataGrid->columnWidthTwips(1), 2345.0); // hidden, keeps its width
    EXPECT_EQ(w->DataGrid->columnWidthTwips(10), 1995.0);
    EXPECT_EQ(w->DataGrid->columnCaption(5), texts::ColSex);
    EXPECT_EQ(w->Cbo2->count(), 2);
    EXPECT_EQ(w->Cbo2->currentText(), "دوستان");
    EXPECT_FALSE(w->Cbo2->isVisible());
    // Placed beside the right edge of the screen, as if the main window stood there.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QRectF g = w->geometryTw();
    EXPECT_NEAR(g.x(), plat::pxToTwips(avail.right() + 1) - 10300, 15);
    EXPECT_NEAR(g.width(), 10140, 15);
    EXPECT_NEAR(g.height(), plat::pxToTwips(avail.height()) - 430, 15);
    EXPECT_NEAR(plat::forms::geometryTw(w->DataGrid).height(), g.height() - 3160, 15);
}

// A new installation's phone columns, home and work as the mobile ones, hold
// common numbers whole, as the cell draws them (the grid's bold font, the
// cell's margins and grid line).
TEST_F(List, ThePhoneColumnsHoldCommonNumbersAtTheirDefaultWidth)
{
    // The width the view's own delegate asks for its cells (QTableView keeps it protected).
    struct Measure : QTableView {
        using QTableView::sizeHintForColumn;
    };
    for (const char* n : {"+98 912 123 4567", "+98 (21) 8877 1234", "0912 123-4567"})
        addContact({{"FName", "مریم"}, {"H_Tel", n}, {"H_Tel1", n}, {"W_Tel", n}, {"W_Tel1", n}, {"Mobile", n},
                    {"Mobile1", n}});
    frm_Contacts* w = open();
    for (int c = 6; c <= 11; ++c) {
        const QString field = w->DataGrid->columnField(c);
        ASSERT_TRUE(field.contains("Tel") || field.contains("Mobile")) << field.toStdString();
        EXPECT_GE(w->DataGrid->columnWidth(c), (w->DataGrid->*&Measure::sizeHintForColumn)(c)) << field.toStdString();
    }
}

TEST_F(List, OpensBesideTheMainWindow)
{
    auto* main = instance<frm_Main>();
    main->moveTw(9000, 0);
    frm_Contacts::openBeside(main->geometryTw().x());
    auto* w = plat::forms::find<frm_Contacts>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_NEAR(w->geometryTw().x(), main->geometryTw().x() - 10300, 15);
}

TEST_F(List, PicturesFollowTheRowsTheCurrentRowAndTheRights)
{
    frm_Contacts* w = open();
    auto state = [w] {
        QString s;
        for (QWidget* p : {(QWidget*)w->cmd_Add, (QWidget*)w->cmd_Edit, (QWidget*)w->cmd_Del, (QWidget*)w->cmd_Profile,
                           (QWidget*)w->cmd_Print, (QWidget*)w->cmd_Email, (QWidget*)w->cmd_Fax, (QWidget*)w->cmd_Ref})
            s += p->isEnabled() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(current(w), ali);
    EXPECT_EQ(state(), "11111111");
    moveTo(w, zahra); // no e-mail address
    EXPECT_EQ(state(), "11111011");
    moveTo(w, ali);
    EXPECT_EQ(state(), "11111111");

    setRight("C_Print", false);
    setRight("S_Email", false);
    setRight("C_Del", false);
    w->hide();
    w->show();
    EXPECT_EQ(state(), "11111111") << "an activation reads nothing";
    testsupport::tellRightsChanged(); // as the rights window does when it saves
    EXPECT_EQ(state(), "11000011");
    moveTo(w, zahra);
    moveTo(w, ali);
    EXPECT_EQ(w->cmd_Email->isEnabled(), false);

    // No rows: only the add (by its right) and fax pictures.
    setRight("C_Add", false);
    type(w->TFind, "nobody");
    EXPECT_EQ(w->LCount->text(), "0");
    EXPECT_EQ(state(), "00000010");
}

TEST_F(List, TheRowTheCommandsActOnIsTheHighlightedOne)
{
    const qlonglong sara = addContact({{"FName", "Sara"}, {"LName", "Miller"}});
    const auto highlighted = [](frm_Contacts* w) {
        const QModelIndexList rows = w->DataGrid->selectionModel()->selectedRows();
        return rows.size() == 1 && rows[0].row() == w->DataGrid->currentIndex().row()
                   ? w->Contact->recordset()->valueAt(rows[0].row(), w->Contact->recordset()->fieldIndex("ID")).toLongLong()
                   : -1;
    };
    // Opened afresh, and again after the lock: the first row, highlighted.
    for (int opening = 0; opening < 2; ++opening) {
        frm_Contacts* w = open();
        EXPECT_EQ(current(w), ali) << opening;
        EXPECT_EQ(highlighted(w), ali) << opening;
        testsupport::unloadAllWindows();
    }
    frm_Contacts* w = open();
    moveTo(w, sara);
    EXPECT_EQ(highlighted(w), sara);
    script.answerBox(plat::dialogs::texts::NoCaption);
    click(w->cmd_Del);
    EXPECT_EQ(script.shown().last().prompt,
              texts::DeletePromptNamed.arg(QChar(0x2068) + QString("Sara Miller") + QChar(0x2069)));
    // An organisation without names is named by the organisation; a contact
    // with neither is "this contact".
    moveTo(w, firm);
    script.answerBox(plat::dialogs::texts::NoCaption);
    click(w->cmd_Del);
    EXPECT_EQ(script.shown().last().prompt, texts::DeletePromptNamed.arg(QChar(0x2068) + QString("آلفا") + QChar(0x2069)));
    EXPECT_EQ(contacts::deletePrompt(" ", "", ""), texts::DeletePrompt);
}

TEST_F(List, SearchModesAndTheirControls)
{
    frm_Contacts* w = open();
    type(w->TFind, "كريم"); // Arabic spelling finds the Persian one
    EXPECT_EQ(ids(w), Ids{ali});
    EXPECT_EQ(w->LCount->text(), "1");
    EXPECT_FALSE(w->Contact->recordSource().contains(QStringLiteral("كريم"))) << "the text goes in as a parameter";

    w->Opt4->click();
    EXPECT_EQ(w->LFind->text(), texts::FindLName);
    EXPECT_EQ(ids(w), Ids{ali}); // a mode applies from the next search
    EXPECT_EQ(w->focusWidget(), w->TFind);
    w->TFind->setText("احمد");
    EXPECT_EQ(ids(w), Ids{zahra});

    w->Opt5->click();
    EXPECT_TRUE(w->Cbo2->isVisible());
    EXPECT_FALSE(w->Cbo1->isEnabled());
    EXPECT_NEAR(plat::forms::geometryTw(w->TFind).width(), 1455, 15);
    EXPECT_NEAR(plat::forms::geometryTw(w->TFind).x(), 3660, 15);
    w->TFind->clear();
    EXPECT_EQ(ids(w), Ids{ali}); // "دوستان قدیم" is another group, as in the export
    w->Cbo2->setCurrentIndex(1);
    emit w->Cbo2->activated(1);
    EXPECT_EQ(ids(w), Ids{zahra});

    w->Opt6->click();
    EXPECT_FALSE(w->Cbo2->isVisible());
    EXPECT_TRUE(w->Cbo1->isEnabled());
    EXPECT_EQ(w->LFind->text(), texts::FindHTel);
    w->Cbo1->setCurrentIndex(6);
    emit w->Cbo1->activated(6);
    EXPECT_EQ(w->LFind->text(), texts::FindMobile);
    w->TFind->setText(QString::fromUtf8("\u06F0\u06F9 "));
    EXPECT_EQ(ids(w), Ids{ali});
    // A number typed without the dash stored in it.
    w->Cbo1->setCurrentIndex(8);
    emit w->Cbo1->activated(8);
    testsupport::retype(w->TFind, "0215");
    EXPECT_EQ(ids(w), Ids{ali});
    w->Cbo1->setCurrentIndex(6);
    emit w->Cbo1->activated(6);
    w->Opt1->click();
    w->Opt6->click();
    EXPECT_EQ(w->LFind->text(), texts::FindMobile);

    // Quotes, wildcards and a very long text: no error, no injection.
    w->Opt1->click();
    for (const QString& text : {QString("'"), QString("\"; DROP TABLE tbl_Contacts; --"), QString("%"),
                                QString("_"), QString(30000, QChar(0x4E00))})
        w->TFind->setText(text);
    EXPECT_EQ(contactCount(), 3);
    w->TFind->setText("%");
    EXPECT_EQ(ids(w).size(), 3);
    EXPECT_TRUE(script.shown().isEmpty());
}

// A search that no index answers (a LIKE wildcard) reads the whole table: the
// list shows its first screen at once and counts the rest as it reads it while idle.
TEST_F(List, AWildcardSearchShowsItsFirstScreenAndCountsTheRestAsItComes)
{
    folder.phone()->executeScript("BEGIN");
    for (int i = 0; i < 3000; ++i)
        addContact({{"FName", QStringLiteral("n%1").arg(i)}, {"LName", "کریمی"}});
    folder.phone()->executeScript("COMMIT");
    frm_Contacts* w = open();
    w->Opt1->click();
    w->TFind->setText("%");
    const plat::data::Recordset* rs = w->Contact->recordset();
    EXPECT_TRUE(rs->isFetching()) << "the rest is read while idle";
    EXPECT_GT(rs->fetchedCount(), 0);
    EXPECT_EQ(w->LCount->text().toInt(), rs->fetchedCount());
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    for (int i = 0; i < 100000 && rs->isFetching(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w->LCount->text().toInt(), 3003);
    EXPECT_EQ(ids(w).size(), 3003);
}

TEST_F(List, SortIsKeptInTheSettingsByTheClosePicture)
{
    frm_Contacts* w = open();
    EXPECT_EQ(w->Cbo->currentIndex(), 0);
    const Ids readOrder = ids(w);
    w->Cbo->setCurrentIndex(2);
    emit w->Cbo->activated(2);
    EXPECT_EQ(ids(w), (Ids{firm, zahra, ali})); // by LName: none first, then احمدی, کریمی
    w->Cbo->setCurrentIndex(4);
    emit w->Cbo->activated(4);
    EXPECT_EQ(ids(w), (Ids{ali, firm, zahra})); // by Company: none, آلفا, بانک
    // "No sort" gives back the order read, without reading the list again.
    folder.phone()->execute("INSERT INTO tbl_Contacts (FName) VALUES ('later')");
    w->Cbo->setCurrentIndex(0);
    emit w->Cbo->activated(0);
    EXPECT_EQ(ids(w), readOrder);
    folder.phone()->execute("DELETE FROM tbl_Contacts WHERE FName = 'later'");
    w->Cbo->setCurrentIndex(4);
    emit w->Cbo->activated(4);
    w->DataGrid->horizontalHeader()->resizeSection(0, 123);
    click(w->frame.cmd_Exit);
    EXPECT_FALSE(plat::forms::find<frm_Contacts>());
    EXPECT_EQ(setting("Sort_ID").toInt(), 4);
    EXPECT_NEAR(setting("C_FName_W").toDouble(), 123 * 15, 1);
    EXPECT_EQ(setting("C_Sex_W").toDouble(), 900); // stored with the others, unchanged

    // The next opening is sorted that way at once; closed by the lock, nothing is stored.
    w = open();
    EXPECT_EQ(w->Cbo->currentIndex(), 4);
    EXPECT_EQ(ids(w), (Ids{ali, firm, zahra}));
    w->Cbo->setCurrentIndex(1);
    emit w->Cbo->activated(1);
    testsupport::unloadAllWindows();
    EXPECT_EQ(setting("Sort_ID").toInt(), 4);

    // The settings window changed the row meanwhile: both changes are kept.
    w = open();
    w->Cbo->setCurrentIndex(3);
    emit w->Cbo->activated(3);
    setSetting("Color_Theme", 255);
    click(w->frame.cmd_Exit);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(setting("Sort_ID").toInt(), 3);
    EXPECT_EQ(setting("Color_Theme").toInt(), 255);
}

TEST_F(List, DeleteAsksFirstNamingTheContactAndAFailureIsShown)
{
    frm_Contacts* w = open();
    moveTo(w, zahra);
    script.answerBox(plat::dialogs::texts::NoCaption);
    click(w->cmd_Del);
    const QString isolatedZahra = QChar(0x2068) + QString("زهرا احمدی") + QChar(0x2069);
    EXPECT_EQ(script.shown().last().prompt, texts::DeletePromptNamed.arg(isolatedZahra));
    EXPECT_EQ(script.shown().last().title, texts::DeleteTitle);
    EXPECT_EQ(contactCount(), 3);
    EXPECT_TRUE(w->isEnabled());

    script.answerBox(plat::dialogs::texts::YesCaption);
    click(w->cmd_Del);
    EXPECT_EQ(contactCount(), 2);
    EXPECT_EQ(w->LCount->text(), "2");
    EXPECT_TRUE(w->isEnabled());
    // The first row is current again, highlighted, with its own pictures.
    EXPECT_EQ(current(w), ali);
    EXPECT_EQ(w->DataGrid->currentIndex().row(), 0);
    EXPECT_TRUE(w->cmd_Email->isEnabled());

    // Deleted on another PC meanwhile.
    moveTo(w, firm);
    folder.phone()->execute("DELETE FROM tbl_Contacts WHERE ID = ?", {firm});
    script.answerBox(plat::dialogs::texts::YesCaption);
    script.answerBox(1);
    click(w->cmd_Del);
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::RowChanged);
    EXPECT_EQ(ids(w), Ids{ali});
    EXPECT_EQ(w->LCount->text(), "1");
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(List, EditFromTheListMovesToTheSavedContact)
{
    frm_Contacts* w = open();
    w->Cbo->setCurrentIndex(3);
    emit w->Cbo->activated(3);
    moveTo(w, zahra);
    QTimer::singleShot(0, [] {
        auto* e = plat::forms::find<frm_Edit>();
        ASSERT_TRUE(e);
        e->T1->setText("آذر");
        e->cmd_Save->click();
    });
    click(w->cmd_Edit);
    settle();
    EXPECT_FALSE(plat::forms::find<frm_R_Profile>() || plat::forms::find<frm_N_Print>());
    EXPECT_EQ(stored(zahra, "FName"), QVariant("آذر"));
    EXPECT_EQ(ids(w), (Ids{firm, zahra, ali})); // read again and sorted by Full_Search
    EXPECT_EQ(current(w), zahra);
    // It moves there once: the next activation leaves the row chosen.
    moveTo(w, firm);
    w->hide();
    w->show();
    EXPECT_EQ(current(w), firm);

    // A cancelled editor moves nothing.
    moveTo(w, ali);
    QTimer::singleShot(0, [] { plat::forms::find<frm_Edit>()->cmd_Cancel->click(); });
    click(w->cmd_Edit);
    settle();
    EXPECT_EQ(current(w), ali);
}

TEST_F(List, AfterASaveTheSearchLeavesOutTheCountAndPicturesFollowTheRowsListed)
{
    frm_Contacts* w = open();
    type(w->TFind, "ر"); // علی کریمی and زهرا احمدی
    ASSERT_EQ(ids(w), (Ids{ali, zahra}));
    const auto pictures = [w] {
        QString s;
        for (QWidget* p : {(QWidget*)w->cmd_Edit, (QWidget*)w->cmd_Del, (QWidget*)w->cmd_Profile,
                           (QWidget*)w->cmd_Print})
            s += p->isEnabled() ? '1' : '0';
        return s;
    };
    // Each contact edited so that the search leaves it out.
    const struct {
        qlonglong contact;
        const char* first;
        const char* last;
        Ids listed;
        const char* pictures;
    } edits[] = {
        {ali, "سینا", "کاظمی", {zahra}, "1111"},
        {zahra, "مهسا", "نادی", {}, "0000"},
    };
    for (const auto& e : edits) {
        moveTo(w, e.contact);
        QTimer::singleShot(0, [&e] {
            auto* editor = plat::forms::find<frm_Edit>();
            ASSERT_TRUE(editor);
            editor->T1->setText(e.first);
            editor->T2->setText(e.last);
            editor->cmd_Save->click();
        });
        click(w->cmd_Edit);
        settle();
        EXPECT_EQ(stored(e.contact, "FName"), QVariant(e.first));
        EXPECT_EQ(ids(w), e.listed);
        EXPECT_EQ(w->LCount->text(), QString::number(e.listed.size()));
        EXPECT_EQ(pictures(), e.pictures);
    }
    // The print picture of the empty list opens nothing.
    click(w->cmd_Print);
    settle();
    EXPECT_FALSE(plat::forms::find<frm_N_Print>());
}

TEST_F(List, AddFromTheListMovesToTheNewContactUnlessTheSearchLeavesItOut)
{
    frm_Contacts* w = open();
    click(w->cmd_Add);
    auto* add = plat::forms::find<frm_Add>();
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->forList);
    add->T1->setText("بهرام");
    add->cmd_Save->click();
    settle();
    w->hide();
    w->show();
    EXPECT_EQ(w->LCount->text(), "4");
    EXPECT_EQ(stored(current(w), "FName"), QVariant("بهرام"));

    type(w->TFind, "زهرا");
    click(w->cmd_Add);
    add = plat::forms::find<frm_Add>();
    add->T1->setText("کاوه");
    add->cmd_Save->click();
    w->hide();
    w->show();
    EXPECT_EQ(ids(w), Ids{zahra});
    EXPECT_EQ(current(w), zahra); // none chosen: the first row
    EXPECT_EQ(w->DataGrid->currentIndex().row(), 0);
}

TEST_F(List, MailFaxProfilePrintAndTheCard)
{
    frm_Contacts* w = open();
    folder.phone()->execute("UPDATE tbl_Contacts SET Email = ? WHERE ID = ?", {"a@x.ir?cc=evil@y.ir", ali});
    click(w->cmd_Ref);
    moveTo(w, ali);
    click(w->cmd_Email);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0].scheme(), "mailto");
    EXPECT_FALSE(shell.opened[0].hasQuery()); // the address cannot add a header
    // A desktop without a mail program: said in a box.
    shell.openSucceeds = false;
    script.answerBox(1);
    click(w->cmd_Email);
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::MailFailed);
    shell.openSucceeds = true;

    click(w->cmd_Fax);
    auto* fax = plat::forms::find<frm_Fax>();
    ASSERT_TRUE(fax);
    EXPECT_TRUE(fax->isVisible());
    EXPECT_EQ(fax->T1->text(), "علی کریمی");
    EXPECT_EQ(fax->T2->text(), "021-5");
    moveTo(w, zahra); // no fax number: the box is emptied
    click(w->cmd_Fax);
    EXPECT_EQ(fax->T1->text(), "زهرا احمدی");
    EXPECT_EQ(fax->T2->text(), "");

    // The current contact's profile, shown modally; then the print chooser.
    QString profileOf;
    testsupport::soon([&] {
        auto* profile = plat::forms::find<frm_R_Profile>();
        ASSERT_TRUE(profile && profile->isShownModal());
        profileOf = profile->contactId;
        profile->unload();
    });
    click(w->cmd_Profile);
    settle();
    EXPECT_EQ(profileOf, QString::number(zahra));
    click(w->cmd_Print);
    auto* chooser = plat::forms::find<frm_N_Print>();
    EXPECT_TRUE(chooser && chooser->isVisible() && !chooser->isShownModal());

    // The card opens on a double-click, for a user with the right; the
    // double-click and a column resize leave the idle count alone.
    modMain.Idle_Count = 7;
    w->DataGrid->horizontalHeader()->resizeSection(0, 90);
    EXPECT_EQ(modMain.Idle_Count, 7);
    emit w->DataGrid->DblClick();
    auto* card = plat::forms::find<frm_Details>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->contactId, QString::number(zahra));
    card->unload();
    setRight("P_Detail", false);
    modMain.Idle_Count = 7;
    emit w->DataGrid->DblClick();
    EXPECT_FALSE(plat::forms::find<frm_Details>());
    EXPECT_EQ(modMain.Idle_Count, 7);
    type(w->TFind, "a");
    EXPECT_EQ(modMain.Idle_Count, 0);
}
