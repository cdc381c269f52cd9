// The colour theme: the swatches, the colour dialog, the repaint of the loaded
// windows and of the main window's week strip.
#include "app/common/theme.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Main.h"
#include "app/settings/settings_rules.h"
#include "platform/core/clock.h"
#include "platform/core/units.h"
#include "platform/forms/frame.h"
#include "platform/forms/picture.h"
#include "platform/forms/theme.h"
#include "platform/forms/xpbutton.h"
#include "settings_fixture.h"

using settingstest::SettingsTest;
using testsupport::click;

namespace {

constexpr qint64 White = 0x00FFFFFF;
constexpr qint64 Black = 0x00000000;
constexpr qint64 DarkRed = 0x000000C0;

qint64 back(const QWidget* w)
{
    return plat::toStoredColor(w->palette().color(QPalette::Window));
}
qint64 fore(const QWidget* w)
{
    return plat::toStoredColor(w->palette().color(QPalette::WindowText));
}

// A window that no part of the program knows: it declares its themed parts
// and paints them at its load, as every themed window does.
class NewWindow : public plat::forms::Form {
public:
    NewWindow() : Form(QStringLiteral("NewWindow"))
    {
        setSizeTw(3000, 2000);
        frame = plat::forms::buildFrame(this, QStringLiteral("پنجره تازه"));
        plat::forms::onTheme(this, [this](qint64 k) { painted = k; });
    }
    plat::forms::Frame frame;
    qint64 painted = -1;

protected:
    void onLoad() override { common::paintTheme(this); }
};

class ThemeTest : public SettingsTest {
protected:
    // Tuesday 15 Khordad 1403.
    plat::FakeClock clock{QDateTime(QDate(2024, 6, 4), QTime(10, 0))};
};

} // namespace

TEST_F(ThemeTest, ASwatchRepaintsTheLoadedWindowsAndIsStoredAtOnce)
{
    auto* about = plat::forms::instance<frm_About>();
    auto* main = plat::forms::instance<frm_Main>();
    auto* w = open();
    EXPECT_EQ(w->Display->Select_Color->x(), w->Display->C[11]->x() - 2) << "the marker on C12";

    click(w->LN);
    click(w->Display->C[12]); // C13, blue
    const qint64 k = 0x00FF0000;
    EXPECT_EQ(setting("Color_Theme").toLongLong(), k) << "stored before the close";
    EXPECT_FALSE(w->Display->Select_Color->isHidden());
    EXPECT_EQ(w->Display->Select_Color->x(), w->Display->C[12]->x() - 2);

    for (plat::forms::Form* f : {static_cast<plat::forms::Form*>(about), static_cast<plat::forms::Form*>(main),
                                 static_cast<plat::forms::Form*>(w)}) {
        for (const char* strip : {"S1", "S2", "S3", "S4", "cmd_Exit"})
            EXPECT_EQ(f->findChild<plat::forms::PictureBox*>(strip)->backColor(), k)
                << f->objectName().toStdString() << " " << strip;
    }
    EXPECT_EQ(main->cmd_Min->backColor(), k);
    EXPECT_EQ(fore(about->LSoftware), k);
    EXPECT_EQ(about->cmd_Update->backColor(), k);
    EXPECT_EQ(about->cmd_Update->secondColor(), k);
    EXPECT_EQ(w->Display->cmd_Color->backColor(), k);
    EXPECT_EQ(w->Display->cmd_Color->secondColor(), k);
    EXPECT_EQ(back(main->W[3]), k) << "today, a Tuesday";

    // A window that was not loaded is not loaded by the repaint; it takes the
    // stored colour when it loads.
    EXPECT_FALSE(plat::forms::isLoaded<frm_Export>());
    auto* exp = plat::forms::instance<frm_Export>();
    EXPECT_EQ(exp->frame.S1->backColor(), k);

    // C12 brings back the design colour everywhere.
    click(w->Display->C[11]);
    EXPECT_EQ(about->frame.S1->backColor(), 0x00808000);
    EXPECT_EQ(exp->frame.S1->backColor(), 0x00808000);
    EXPECT_EQ(setting("Color_Theme").toLongLong(), 0x00808000);
}

// A themed window open when the colour changes is repainted with no list of
// windows anywhere.
TEST_F(ThemeTest, EveryOpenWindowThatDeclaresThemedPartsIsRepainted)
{
    auto* fresh = plat::forms::instance<NewWindow>();
    fresh->show();
    auto* w = open();
    click(w->LN);
    click(w->Display->C[12]); // C13, blue
    const qint64 k = 0x00FF0000;
    for (const char* part : {"S1", "S2", "S3", "S4", "cmd_Exit"})
        EXPECT_EQ(fresh->findChild<plat::forms::PictureBox*>(part)->backColor(), k) << part;
    EXPECT_EQ(fresh->painted, k) << "its painter ran";
}

TEST_F(ThemeTest, TheColourDialog)
{
    auto* about = plat::forms::instance<frm_About>();
    auto* w = open();
    click(w->LN);

    // A cancel changes nothing.
    script.cancel(plat::dialogs::Script::Kind::Color);
    w->Display->cmd_Color->click();
    EXPECT_EQ(script.shown().last().title, "انتخاب رنگ پوسته"); // in Persian, as the program speaks
    EXPECT_EQ(script.shown().last().color, QColor(0x00, 0x80, 0x80)) << "it opens on the skin's colour, not white";
    EXPECT_EQ(about->frame.S1->backColor(), 0x00808000);
    EXPECT_FALSE(w->Display->Select_Color->isHidden());
    EXPECT_EQ(setting("Color_Theme").toLongLong(), 0x00808000);

    // A chosen colour, even a swatch's, hides the marker.
    script.answerColor(QColor(0, 0, 255));
    w->Display->cmd_Color->click();
    EXPECT_EQ(about->frame.S1->backColor(), 0x00FF0000);
    EXPECT_TRUE(w->Display->Select_Color->isHidden());
    EXPECT_EQ(setting("Color_Theme").toLongLong(), 0x00FF0000);

    script.cancel(plat::dialogs::Script::Kind::Color);
    w->Display->cmd_Color->click();
    EXPECT_EQ(script.shown().last().color, QColor(0, 0, 255)) << "the colour chosen last";

    // The next opening marks that swatch.
    w->unload();
    testsupport::settle();
    auto* again = open();
    EXPECT_FALSE(again->Display->Select_Color->isHidden());
    EXPECT_EQ(again->Display->Select_Color->x(), again->Display->C[12]->x() - 2);
}

// The week strip after a swatch click: today in the theme colour with white
// text, Friday's text dark red, and on a Friday no label in the theme colour.
TEST_F(ThemeTest, WeekStripColoursByWeekdayAndTheme)
{
    struct Case {
        QDate date;
        int today; // 1 Saturday .. 7 Friday
    };
    const Case days[] = {{QDate(2024, 6, 1), 1}, {QDate(2024, 6, 4), 4}, {QDate(2024, 6, 6), 6}, {QDate(2024, 6, 7), 7}};
    const int swatchesUsed[] = {11, 1, 12}; // C12 (design), C2 (dark red, as Friday), C13
    for (const Case& d : days) {
        clock.set(QDateTime(d.date, QTime(10, 0)));
        auto* main = plat::forms::instance<frm_Main>();
        auto* w = open();
        for (int s : swatchesUsed) {
            const qint64 k = settings::swatches()[size_t(s)].color;
            click(w->Display->C[size_t(s)]);
            for (int label = 1; label <= 7; ++label) {
                qint64 b = White, f = Black;
                if (label == d.today)
                    b = d.today == 7 ? DarkRed : k, f = White;
                else if (label == 7)
                    f = DarkRed;
                EXPECT_EQ(back(main->W[size_t(label - 1)]), b) << d.date.toString().toStdString() << " W" << label;
                EXPECT_EQ(fore(main->W[size_t(label - 1)]), f) << d.date.toString().toStdString() << " W" << label;
            }
        }
        testsupport::unloadAllWindows();
    }
}

TEST_F(ThemeTest, WithoutTheSkinRightTheSwatchesCannotBeUsed)
{
    const qint64 id = addUser("رضا", {"P_Lock"});
    loginAs(id);
    setSetting("Color_Theme", 0x00C000C0);
    auto* w = open();
    click(w->LN);
    click(w->Display->C[0]);
    EXPECT_FALSE(w->Display->cmd_Color->isEnabled());
    EXPECT_EQ(setting("Color_Theme").toLongLong(), 0x00C000C0);
    EXPECT_EQ(w->frame.S1->backColor(), 0x00C000C0) << "another user's colour still paints";
}
