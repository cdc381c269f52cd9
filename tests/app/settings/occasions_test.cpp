// The occasions of the settings window: the list, add, edit, delete, the
// search, and the main window showing today's occasion at its next load.
#include "app/frm_Main.h"
#include "support/rows.h"
#include "app/settings/settings_texts.h"
#include "platform/core/clock.h"
#include "platform/forms/picture.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"
#include "app/settings/settings_occasions.h"
#include "settings_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using settingstest::SettingsTest;
using testsupport::click;
namespace tx = settings::texts;
using namespace plat;

namespace {

// Each test starts from the same four occasions, inserted out of date order, so a test can tell
// the stored order from the sorted order the list shows after an add or a search.
class OccasionsTest : public SettingsTest {
protected:
    OccasionsTest() : clock(QDateTime(QDate(2024, 6, 4), QTime(10, 0))) {} // 15 Khordad 1403

    // The base set-up runs first and prepares the folder whose contacts file is then emptied and
    // refilled; 01/13 goes in first, which is why it is the first entry picked at opening.
    void SetUp() override
    {
        SettingsTest::SetUp();
        folder.phone()->execute("DELETE FROM tbl_Shamsi");
        folder.phone()->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('01/13', 'روز طبيعت'), "
                                "('01/01', 'نوروز'), ('03/14', 'رحلت امام'), ('01/12', 'روز جمهوری اسلامی')");
    }
    // Page 2 is the one whose widgets sit under Occasions; tests that leave it come back with
    // selectPage(2).
    frm_Setting* openOccasions()
    {
        auto* w = open();
        w->selectPage(2);
        return w;
    }
    static QStringList entries(const frm_Setting* w) { return settingstest::entriesOf(w->Occasions->LstMonasebat); }
    static void pick(frm_Setting* w, const QString& date) { settingstest::pickEntry(w->Occasions->LstMonasebat, date); }
    // The radio button is clicked before the text is set, and only the Return key starts the
    // search. The label LFind then tells which field was searched.
    static void search(frm_Setting* w, bool byDate, const QString& text)
    {
        click(byDate ? w->Occasions->Opt1 : w->Occasions->Opt2);
        w->Occasions->TFind->setText(text);
        QTest::keyClick(w->Occasions->TFind, Qt::Key_Return);
    }
    // True only when edit and delete are both enabled; the tests read false as "no occasion is
    // current".
    static bool canEdit(const frm_Setting* w) { return w->Occasions->cmd_Edit_M->isEnabled() && w->Occasions->cmd_Del_M->isEnabled(); }
    // Joins the Des of every row with that date, so it is empty once a date has no row, as after a
    // move to another date.
    QString des(const QString& date)
    {
        return testsupport::joined(folder.phone(), "SELECT Des FROM tbl_Shamsi WHERE Date = ?", {date});
    }
    int rows() { return folder.phone()->scalar("SELECT count(*) FROM tbl_Shamsi").toInt(); }

    plat::FakeClock clock;
};

} // namespace

// The list opens in insertion order (01/13, 01/01, 03/14, 01/12), with the first entry picked and
// its date and text in the boxes.
TEST_F(OccasionsTest, TheListOpensInStoredOrderWithTheFirstOccasionPicked)
{
    auto* w = openOccasions();
    EXPECT_EQ(entries(w), (QStringList{"01/13", "01/01", "03/14", "01/12"}));
    EXPECT_EQ(w->Occasions->T1->text(), "01/13");
    EXPECT_EQ(w->Occasions->T2->toPlainText(), "روز طبيعت");
    EXPECT_TRUE(w->Occasions->cmd_Add_M->isEnabled());
    EXPECT_TRUE(canEdit(w));
    pick(w, "03/14");
    EXPECT_EQ(w->Occasions->T2->toPlainText(), "رحلت امام");

    // An empty table: only the add button.
    folder.phone()->execute("DELETE FROM tbl_Shamsi");
    // The windows are unloaded so the next open builds the settings window again from the emptied
    // table.
    testsupport::unloadAllWindows();
    w = openOccasions();
    EXPECT_EQ(w->Occasions->LstMonasebat->count(), 0);
    EXPECT_EQ(w->Occasions->T1->text(), tx::EmptyDate);
    EXPECT_TRUE(w->Occasions->cmd_Add_M->isEnabled());
    EXPECT_FALSE(canEdit(w));
}

// A date no year has, or one another occasion has, is refused with a message:
// nothing is written and the boxes keep what was typed.
TEST_F(OccasionsTest, AddRefusesBadAndTakenDates)
{
    auto* w = openOccasions();
    // Month 13, month 0, day 31 in month 7 or 12, day 0, an empty date and a one-digit date are
    // bad; 01/01 is already stored by the set-up, so it is taken.
    const std::pair<const char*, QString> refused[] = {
        {"13/01", tx::BadOccasionDate}, {"00/05", tx::BadOccasionDate}, {"07/31", tx::BadOccasionDate},
        {"12/31", tx::BadOccasionDate}, {"01/00", tx::BadOccasionDate}, {"", tx::BadOccasionDate},
        {"1", tx::BadOccasionDate},     {"01/01", tx::OccasionDateTaken},
    };
    for (const auto& [date, message] : refused) {
        w->Occasions->T1->clear();
        w->Occasions->T1->setText(QString::fromUtf8(date));
        w->Occasions->T2->setPlainText("تازه");
        // Each refusal shows an error box, answered with button 1; the row count stays at 4 and
        // the text box keeps "تازه".
        script.answerBox(1);
        click(w->Occasions->cmd_Add_M);
        EXPECT_EQ(script.shown().last().prompt, message) << date;
        EXPECT_EQ(script.shown().last().title, dialogs::texts::ErrorTitleBlanksBefore);
        EXPECT_EQ(rows(), 4) << date;
        EXPECT_EQ(w->Occasions->T2->toPlainText(), "تازه");
    }
    // After the refusals the focus is on the date box.
    EXPECT_EQ(w->focusWidget(), w->Occasions->T1);

    // Added: the list sorted by date, nothing current, the boxes as typed.
    w->Occasions->T1->setText("12/30");
    w->Occasions->T2->setPlainText("آخر سال\nدو خط");
    // A good add refills the list sorted by date; 12/30 is accepted although 12/31 was refused,
    // and no row is current afterwards.
    click(w->Occasions->cmd_Add_M);
    EXPECT_EQ(des("12/30"), "آخر سال\nدو خط");
    EXPECT_EQ(entries(w), (QStringList{"01/01", "01/12", "01/13", "03/14", "12/30"}));
    EXPECT_EQ(w->Occasions->LstMonasebat->currentRow(), -1);
    EXPECT_FALSE(canEdit(w)) << "nothing is current after a refill";
    EXPECT_EQ(w->Occasions->T1->text(), "12/30");
}

// After each edit nothing is current, so every step picks the occasion again before editing it.
TEST_F(OccasionsTest, EditChangesTheCurrentOccasionOnly)
{
    auto* w = openOccasions();
    pick(w, "01/12");
    w->Occasions->T2->setPlainText("روز جمهوري");
    click(w->Occasions->cmd_Edit_M);
    EXPECT_EQ(des("01/12"), "روز جمهوري") << "its own date kept";
    EXPECT_FALSE(canEdit(w));

    // Moving 01/12 to the free date 01/15 keeps the row count at 4; only its date changes.
    pick(w, "01/12");
    w->Occasions->T1->setText("01/15");
    click(w->Occasions->cmd_Edit_M);
    EXPECT_EQ(des("01/15"), "روز جمهوري") << "moved to a free date";
    EXPECT_EQ(des("01/12"), "");

    // Another occasion's date is refused, also after leaving the page and
    // coming back with it typed.
    pick(w, "01/15");
    // Leaving the page and coming back keeps both the picked occasion and the typed date. The edit
    // is then refused because 01/13 already belongs to another occasion.
    w->Occasions->T1->setText("01/13");
    w->selectPage(0);
    w->selectPage(2);
    script.answerBox(1);
    click(w->Occasions->cmd_Edit_M);
    EXPECT_EQ(script.shown().last().prompt, tx::OccasionDateTaken);
    EXPECT_EQ(des("01/13"), "روز طبيعت");
    EXPECT_EQ(des("01/15"), "روز جمهوري");
    EXPECT_EQ(rows(), 4);

    // Changed on another PC meanwhile: not overwritten.
    folder.phone()->execute("UPDATE tbl_Shamsi SET Des = 'دیگری' WHERE Date = '01/15'");
    w->Occasions->T1->setText("01/15");
    w->Occasions->T2->setPlainText("من");
    script.answerBox(1);
    click(w->Occasions->cmd_Edit_M);
    EXPECT_EQ(script.shown().last().prompt, tx::OccasionChanged);
    EXPECT_EQ(des("01/15"), "دیگری");
}

// The search compares the trimmed text, both sides folded (ی and ي, Persian
// digits); the list then holds the results until the window closes.
TEST_F(OccasionsTest, SearchByDateAndByTitle)
{
    auto* w = openOccasions();
    // byDate true searches through Opt1 by date, false through Opt2 by title. The found dates are
    // in sorted order.
    const struct {
        bool byDate;
        const char* text;
        QStringList found;
    } cases[] = {
        {true, "01/", {"01/01", "01/12", "01/13"}},
        {true, " ۰۱/۱ ", {"01/12", "01/13"}},
        {true, "", {"01/01", "01/12", "01/13", "03/14"}},
        {true, "02", {}},
        {false, "روز", {"01/01", "01/12", "01/13"}}, // نوروز too
        {false, "جمهوري", {"01/12"}}, // Arabic yeh finds the Persian one
        {false, "طبیعت", {"01/13"}},  // and the other way round
        {false, "%", {}}, // "%" and "_" match themselves
        {false, "_", {}},
        {false, "\\", {}},
        {false, "عاشورا", {}},
    };
    for (const auto& c : cases) {
        search(w, c.byDate, QString::fromUtf8(c.text));
        EXPECT_EQ(entries(w), c.found) << c.text << " got " << entries(w).join(",").toStdString();
        EXPECT_EQ(w->Occasions->LFind->text(), c.byDate ? tx::FindByDate : tx::FindByTitle);
        EXPECT_FALSE(canEdit(w));
        // With no results, the date box shows the empty mask and the text box is empty. Otherwise
        // the date box holds one of the dates found.
        if (c.found.isEmpty()) {
            EXPECT_EQ(w->Occasions->T1->text(), tx::EmptyDate) << c.text;
            EXPECT_TRUE(w->Occasions->T2->toPlainText().isEmpty());
        } else {
            EXPECT_EQ(c.found.contains(w->Occasions->T1->text()), true) << c.text;
        }
    }

    // Deleting the last occasion of a search empties the list.
    search(w, false, "امام");
    pick(w, "03/14");
    EXPECT_TRUE(canEdit(w));
    script.answerBox(dialogs::texts::YesCaption);
    click(w->Occasions->cmd_Del_M);
    EXPECT_EQ(script.shown().last().prompt, tx::DeleteQuestion);
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(entries(w).isEmpty());
    EXPECT_FALSE(canEdit(w));
    EXPECT_TRUE(w->Occasions->cmd_Add_M->isEnabled());
    EXPECT_TRUE(w->isEnabled());
}

// Dates sort as plain text, also a stored date that holds its
// prompt characters.
TEST_F(OccasionsTest, TheListSortsByTheDateText)
{
    // As plain text, '_' sorts after every digit, so "1_/05" comes after "03/14" and before
    // "__/__". The delete after that works on such a date too, taking the rows from 6 to 5.
    folder.phone()->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('__/__', 'old'), ('1_/05', 'older')");
    auto* w = openOccasions();
    search(w, true, "");
    EXPECT_EQ(entries(w), (QStringList{"01/01", "01/12", "01/13", "03/14", "1_/05", "__/__"}));
    pick(w, "__/__");
    script.answerBox(dialogs::texts::YesCaption);
    click(w->Occasions->cmd_Del_M);
    EXPECT_EQ(rows(), 5);
}

// Under the fake clock today is 03/15. The occasion added for that date shows in a main window
// created after the settings close, with Monasebat_View switched on.
TEST_F(OccasionsTest, TheMainWindowShowsTodaysOccasionAtItsNextLoad)
{
    setSetting("Monasebat_View", true);
    auto* w = openOccasions();
    w->Occasions->T1->setText("03/15");
    w->Occasions->T2->setPlainText("قيام پانزده خرداد");
    click(w->Occasions->cmd_Add_M);
    click(w->frame.cmd_Exit);
    auto* main = forms::instance<frm_Main>();
    main->show();
    EXPECT_EQ(main->LMonasebat->text(), "قيام پانزده خرداد");
}
