// The prayer-time cities of the settings window: the saved city, the preview
// of its times, and the city table's add, edit and delete with their checks.
#include "app/frm_Main.h"
#include "app/prayer_announcer.h"
#include "app/settings/settings_cities.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/clock.h"
#include "platform/forms/picture.h"
#include "platform/forms/xpbutton.h"
#include "settings_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::type;
namespace tx = settings::texts;
using namespace plat;

namespace {

const QString Tehran = QStringLiteral("تهران");
const QString Mashhad = QStringLiteral("مشهد");

class CitiesTest : public SettingsTest {
protected:
    // 15 Khordad 1403.
    CitiesTest() : clock(QDateTime(QDate(2024, 6, 4), QTime(10, 0))) {}

    frm_Setting* openCities()
    {
        auto* w = open();
        w->selectPage(3);
        return w;
    }
    static QStringList times(const frm_Setting* w)
    {
        QStringList t;
        for (const auto* l : w->Cities->L)
            t << l->text();
        return t;
    }
    int cityRows() { return folder.phone()->scalar("SELECT count(*) FROM tbl_City_Oghat").toInt(); }
    static void pick(frm_Setting* w, const QString& city) { settingstest::pickEntry(w->Cities->LstOgat, city); }
    void fill(frm_Setting* w, const QString& name, const QString& lon, const QString& lat)
    {
        w->Cities->T3->setText(name);
        w->Cities->T4->setText(lon);
        w->Cities->T5->setText(lat);
    }

    plat::FakeClock clock;
};

} // namespace

// The window opens on the saved city, today's month and day and that city's
// times, which are the times the main window announces today.
TEST_F(CitiesTest, TheSavedCityAndItsTimesAsTheMainWindowAnnouncesThem)
{
    auto* main = forms::instance<frm_Main>();
    main->show();
    auto* w = openCities();
    EXPECT_EQ(w->Cities->CboCity->currentText(), Tehran);
    EXPECT_EQ(w->Cities->LstOgat->currentItem()->text(), Tehran);
    EXPECT_EQ(settingstest::entriesOf(w->Cities->LstOgat).size(), cityRows());
    EXPECT_EQ(w->Cities->cmbMonth->currentIndex(), 2);
    EXPECT_EQ(w->Cities->cmbDays->currentIndex(), 14);
    EXPECT_EQ(w->Cities->cmbMonth->count(), 12);
    EXPECT_EQ(w->Cities->cmbDays->count(), 31);
    EXPECT_EQ(w->Cities->T3->text(), Tehran);
    EXPECT_DOUBLE_EQ(w->Cities->T4->text().toDouble(), 51.39);
    EXPECT_DOUBLE_EQ(w->Cities->T5->text().toDouble(), 35.69);
    EXPECT_EQ(w->Cities->LAzan->text(), tx::AnnounceAt + Tehran);
    const auto& announced = main->Announcer->times();
    EXPECT_EQ(times(w), QStringList(announced.begin(), announced.end()));
    EXPECT_FALSE(times(w).contains(tx::NoTime));

    // Another city, another day: other times; LAzan follows the city only.
    w->Cities->CboCity->setCurrentIndex(w->Cities->CboCity->findText(Mashhad));
    EXPECT_EQ(w->Cities->LAzan->text(), tx::AnnounceAt + Mashhad);
    const QStringList mashhad = times(w);
    EXPECT_NE(mashhad, QStringList(announced.begin(), announced.end()));
    w->Cities->cmbMonth->setCurrentIndex(9);
    EXPECT_NE(times(w), mashhad);
    EXPECT_EQ(w->Cities->LAzan->text(), tx::AnnounceAt + Mashhad);
    // The 31st of a month that has 30 days is computed as the library computes it.
    w->Cities->cmbDays->setCurrentIndex(30);
    EXPECT_FALSE(times(w).contains(tx::NoTime));

    // The close stores the chosen city.
    click(w->frame.cmd_Exit);
    EXPECT_EQ(setting("Ogat_City").toString(), Mashhad);
}

// Where no times can be had the preview shows "00:00:00" and goes on.
TEST_F(CitiesTest, TimesThatCannotBeComputedShowZeros)
{
    folder.phone()->execute("INSERT INTO tbl_City_Oghat (City, Tol, Arz) VALUES ('Pole', 0, 89), ('Bad', 'x', 'y'),"
                            " ('Old', '۵۰٫۸۸', '34٫64')");
    setSetting("Ogat_City", "Nowhere");
    auto* w = openCities();
    // A saved city that is no city: the first city in both lists.
    EXPECT_EQ(w->Cities->CboCity->currentIndex(), 0);
    EXPECT_EQ(w->Cities->LstOgat->currentRow(), 0);
    EXPECT_FALSE(times(w).contains(tx::NoTime));
    for (const char* city : {"Pole", "Bad"}) {
        w->Cities->CboCity->setCurrentIndex(w->Cities->CboCity->findText(city));
        EXPECT_EQ(times(w), QStringList(5, tx::NoTime)) << city;
    }
    // Coordinates that an older file keeps as text show with "." as the point.
    pick(w, "Old");
    EXPECT_EQ(w->Cities->T4->text(), "50.88");
    EXPECT_EQ(w->Cities->T5->text(), "34.64");
    pick(w, "Bad");
    EXPECT_EQ(w->Cities->T4->text(), "x");
    // No cities at all.
    folder.phone()->execute("DELETE FROM tbl_City_Oghat");
    testsupport::unloadAllWindows();
    w = openCities();
    EXPECT_EQ(w->Cities->CboCity->currentIndex(), -1);
    w->Cities->cmbDays->setCurrentIndex(3);
    EXPECT_EQ(times(w), QStringList(5, tx::NoTime));
    EXPECT_TRUE(w->Cities->cmd_Add_O->isEnabled());
    EXPECT_FALSE(w->Cities->cmd_Edit_O->isEnabled());
    EXPECT_FALSE(w->Cities->cmd_Del_O->isEnabled());
    click(w->frame.cmd_Exit);
    EXPECT_EQ(setting("Ogat_City").toString(), "");
}

TEST_F(CitiesTest, BadCitiesAreRefusedAndNothingChanges)
{
    const struct {
        QString name, lon, lat, message;
    } refused[] = {
        {"", "50", "30", tx::CityNameRequired},
        {"   ", "50", "30", tx::CityNameRequired},
        {QString(200, u'ش'), "50", "30", tx::CityNameTooLong},
        {"قم", "abc", "30", tx::BadLongitude},
        {"قم", "-181", "30", tx::BadLongitude},
        {"قم", "", "30", tx::BadLongitude},
        {"قم", "50", "91", tx::BadLatitude},
        {"قم", "50", "35,7", tx::BadLatitude},
        {" " + Mashhad + " ", "50", "30", tx::CityNameTaken},
    };
    auto* w = openCities();
    const int rows = cityRows();
    for (const auto& c : refused) {
        fill(w, c.name, c.lon, c.lat);
        script.answerBox(1);
        click(w->Cities->cmd_Add_O);
        EXPECT_EQ(script.shown().last().prompt, c.message) << c.name.left(8).toStdString() << c.lon.toStdString();
        EXPECT_EQ(cityRows(), rows);
    }
    // The edit refuses the same, and another city's name.
    pick(w, Tehran);
    fill(w, Mashhad, "50", "30");
    script.answerBox(1);
    click(w->Cities->cmd_Edit_O);
    EXPECT_EQ(script.shown().last().prompt, tx::CityNameTaken);
    fill(w, Tehran, "50", "91");
    script.answerBox(1);
    click(w->Cities->cmd_Edit_O);
    EXPECT_EQ(script.shown().last().prompt, tx::BadLatitude);
    EXPECT_EQ(folder.phone()->scalar("SELECT Arz FROM tbl_City_Oghat WHERE City = ?", {Tehran}).toDouble(), 35.69);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(CitiesTest, AddEditAndDelete)
{
    auto* w = openCities();
    w->Cities->CboCity->setCurrentIndex(w->Cities->CboCity->findText(Mashhad)); // a choice not stored yet

    // Added with the trimmed name, Persian digits and the Persian decimal
    // point, which the box shows as ".".
    fill(w, " کاشان ", "", "34.64");
    w->Cities->T4->setFocus();
    type(w->Cities->T4, QString::fromUtf8("۵۰٫۸۸"));
    EXPECT_EQ(w->Cities->T4->text(), "50.88");
    click(w->Cities->cmd_Add_O);
    EXPECT_EQ(folder.phone()->scalar("SELECT Tol FROM tbl_City_Oghat WHERE City = 'کاشان'").toDouble(), 50.88);
    EXPECT_EQ(w->Cities->LstOgat->currentItem()->text(), "کاشان");
    EXPECT_TRUE(settingstest::entriesOf(w->Cities->LstOgat).contains("کاشان"));
    EXPECT_EQ(settingstest::entriesOf(w->Cities->LstOgat), [&] {
        QStringList c;
        for (int i = 0; i < w->Cities->CboCity->count(); ++i)
            c << w->Cities->CboCity->itemText(i);
        return c;
    }());
    EXPECT_EQ(w->Cities->CboCity->currentText(), Tehran) << "the combo goes back to the saved city";

    // Edited: the picked row, its name kept or changed.
    pick(w, "کاشان");
    fill(w, "کاشان", "50.9", "34.6");
    click(w->Cities->cmd_Edit_O);
    EXPECT_EQ(folder.phone()->scalar("SELECT Arz FROM tbl_City_Oghat WHERE City = 'کاشان'").toDouble(), 34.6);
    pick(w, "کاشان");
    fill(w, "کاشان قديم", "50.9", "34.6");
    click(w->Cities->cmd_Edit_O);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_City_Oghat WHERE City LIKE 'کاشان%'").toInt(), 1);
    EXPECT_EQ(w->Cities->LstOgat->currentItem()->text(), "کاشان قديم");

    // A city changed on another PC meanwhile is not overwritten.
    pick(w, Mashhad);
    folder.phone()->execute("UPDATE tbl_City_Oghat SET Tol = 1 WHERE City = ?", {Mashhad});
    fill(w, Mashhad, "59", "36");
    script.answerBox(1);
    click(w->Cities->cmd_Edit_O);
    EXPECT_EQ(script.shown().last().prompt, tx::CityChanged);
    EXPECT_EQ(folder.phone()->scalar("SELECT Tol FROM tbl_City_Oghat WHERE City = ?", {Mashhad}).toDouble(), 1);

    // Deleting the saved city leaves the first city in both lists, which the close stores.
    pick(w, Tehran);
    script.answerBox(dialogs::texts::NoCaption);
    click(w->Cities->cmd_Del_O);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_City_Oghat WHERE City = ?", {Tehran}).toInt(), 1);
    script.answerBox(dialogs::texts::YesCaption);
    click(w->Cities->cmd_Del_O);
    EXPECT_EQ(script.shown().last().prompt, tx::DeleteQuestion);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_City_Oghat WHERE City = ?", {Tehran}).toInt(), 0);
    EXPECT_EQ(w->Cities->CboCity->currentIndex(), 0);
    EXPECT_EQ(w->Cities->LstOgat->currentRow(), 0);
    EXPECT_EQ(w->Cities->T3->text(), w->Cities->CboCity->itemText(0));
    EXPECT_TRUE(w->isEnabled());
    click(w->frame.cmd_Exit);
    EXPECT_EQ(setting("Ogat_City").toString(), w->Cities->CboCity->itemText(0));
}

// A city name too long for the picker and the announcement's label shows its
// beginning and ends with an ellipsis in both.
TEST_F(CitiesTest, ALongCityNameShowsItsBeginningAndAnEllipsis)
{
    const QString name = QStringLiteral("شهرستان امام‌زاده عبدالله بخش مرکزی دهستان کوهپایه");
    ASSERT_LE(name.size(), settings::MaxCityNameLength);
    folder.phone()->execute("INSERT INTO tbl_City_Oghat (City, Tol, Arz) VALUES (?, 51.4, 35.7)", {name});
    setSetting("Ogat_City", name);
    auto* w = openCities();
    testsupport::settle();
    QComboBox* picker = w->Cities->CboCity;
    ASSERT_EQ(picker->currentText(), name);
    ASSERT_EQ(w->Cities->LAzan->text(), tx::AnnounceAt + name);

    // The picker draws as a plain combo box that holds the shortened name (both
    // grabbed as a right-to-left program draws them).
    const Qt::LayoutDirection programDirection = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    auto* reference = new QComboBox(picker->parentWidget());
    reference->setLayoutDirection(picker->layoutDirection());
    reference->setGeometry(picker->geometry());
    QStyleOptionComboBox opt;
    opt.initFrom(reference);
    const int field =
        reference->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, reference).width();
    const QString shortened = reference->fontMetrics().elidedText(name, Qt::ElideRight, field - 2);
    ASSERT_TRUE(shortened.endsWith(QChar(0x2026)));
    ASSERT_TRUE(shortened.startsWith(name.left(8)));
    reference->addItem(shortened);
    reference->show();
    EXPECT_EQ(picker->grab().toImage(), reference->grab().toImage());
    QApplication::setLayoutDirection(programDirection);

    // The label draws as it draws the shortened text.
    forms::Label* label = w->Cities->LAzan;
    const QString full = label->text();
    ASSERT_GT(label->fontMetrics().horizontalAdvance(full), label->contentsRect().width()) << "too long to fit";
    const QImage drawn = label->grab().toImage();
    label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, label->contentsRect().width()));
    ASSERT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(drawn, label->grab().toImage());
}
