// The tools window: the three report frames with their options and date
// boxes, the rights rule of the report buttons, what the buttons hand to the
// report windows, and the calendar button.
#include "app/reports/report_texts.h"
#include "app/reports/report_window.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Tools.h"
#include "app/tools/tools_texts.h"
#include "fixture/stand_ins.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/dialogs/texts.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"
#include "tools_fixture.h"

#include <QRadioButton>

using namespace toolstest;
namespace forms = plat::forms;

namespace {

// A report window standing in under its name: when it loads it notes what the
// tools window handed over, as the report windows read it.
class ReportStandIn : public reports::ReportWindow {
public:
    explicit ReportStandIn(const QString& name) : ReportWindow(name, name, QString()) { setSizeTw(3000, 2000); }

    struct Seen {
        QString window;
        QString title;
        bool rows = false; // a list handed over (else a range)
        bool modal = false;
        QStringList sent; // Matn of the Sent rows
    };
    static std::vector<Seen>& seen()
    {
        static std::vector<Seen> s;
        return s;
    }

protected:
    void onLoad() override
    {
        // modal starts false and is only set once the window is activated.
        Seen s{objectName(), request().title, request().rows != nullptr, false, {}};
        // The tools window's Sent record set is read while the report loads, so the record shows
        // whether the query ran before the report opened; an unopened set leaves sent empty.
        if (auto* tools = forms::find<frm_Tools>()) {
            const plat::data::Recordset* rs = tools->Sent->recordset();
            if (rs->isOpen())
                for (int i = 0; i < rs->recordCount(); ++i)
                    s.sent << rs->valueAt(i, rs->fieldIndex("Matn")).toString();
        }
        seen().push_back(s);
    }
    void onActivate() override
    {
        seen().back().modal = isShownModal();
        // The unload is queued so that the activate handler returns first; the modal show then
        // ends and the click that opened the report returns to the test.
        QMetaObject::invokeMethod(this, [this] { unload(); }, Qt::QueuedConnection);
    }
    std::shared_ptr<plat::report::Report> buildReport() override { return nullptr; }
};

class ToolsWindow : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        ReportStandIn::seen().clear();
        for (const char* name : {"frm_R_Report", "frm_I_Report", "frm_S_Report"}) {
            const QString n = QString::fromLatin1(name);
            standIns.replace(n, [n] { return new ReportStandIn(n); });
        }
    }

    frm_Tools* open()
    {
        auto* w = forms::instance<frm_Tools>();
        w->show();
        w->activateWindow();
        // The window must be active, because the option clicks and focus checks below depend on
        // keyboard focus landing in it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // A click on an option's caption, at the right.
    static void choose(QRadioButton* o)
    {
        QTest::mouseClick(o, Qt::LeftButton, Qt::NoModifier, QPoint(o->width() - 8, o->height() / 2));
    }

    testsupport::StandIns standIns;

    static bool boxOn(forms::MaskEdBox* t)
    {
        // A box counts as on only when it is enabled and also painted with the on colour; boxOff
        // needs the reverse of both.
        return t->isEnabled() && t->property("backColor").toLongLong() == frm_Tools::BoxOnColor;
    }
    static bool boxOff(forms::MaskEdBox* t)
    {
        return !t->isEnabled() && t->property("backColor").toLongLong() == frm_Tools::BoxOffColor;
    }
};

TEST_F(ToolsWindow, EachFrameSwitchesItsOwnDateBoxes)
{
    auto* w = open();
    for (QRadioButton* o : {w->Opt1, w->Opt3, w->Opt5})
        EXPECT_TRUE(o->isChecked()) << o->objectName().toStdString();
    for (forms::MaskEdBox* t : {w->T1, w->T2, w->T3, w->T4, w->T5, w->T6}) {
        EXPECT_TRUE(boxOff(t)) << t->objectName().toStdString();
        EXPECT_EQ(t->text(), "____/__/__");
    }
    EXPECT_EQ(w->Opt5->text(), tools::texts::Opt5);

    struct Frame {
        QRadioButton* all;
        QRadioButton* range;
        forms::MaskEdBox* from;
        forms::MaskEdBox* to;
    };
    const Frame frames[] = {{w->Opt1, w->Opt2, w->T1, w->T2}, {w->Opt3, w->Opt4, w->T3, w->T4},
                            {w->Opt5, w->Opt6, w->T5, w->T6}};
    for (const Frame& f : frames) {
        // A non-zero idle count makes the check below show that choosing the range option resets
        // it.
        modMain.Idle_Count = 9;
        choose(f.range);
        EXPECT_EQ(modMain.Idle_Count, 0);
        EXPECT_TRUE(boxOn(f.from));
        EXPECT_TRUE(boxOn(f.to));
        EXPECT_EQ(QApplication::focusWidget(), f.from);
        // Boxes of the other frames follow only their own range option, so a choice in one frame
        // leaves the others as they were.
        for (const Frame& other : frames) {
            if (other.from != f.from) {
                EXPECT_EQ(boxOn(other.from), other.range->isChecked());
            }
        }
        // Switching to all and back to range shows that the boxes turn off and on again, not only
        // on the first choice.
        choose(f.all);
        EXPECT_TRUE(boxOff(f.from));
        EXPECT_TRUE(boxOff(f.to));
        choose(f.range);
        EXPECT_TRUE(boxOn(f.from));
    }

    // Typing: Persian digits become the stored ones; Enter in a from box moves on,
    // in a to box it does nothing.
    w->T1->setFocus();
    // Eight digits fill the mask ____/__/__: ۱۴۰۵۰۹۲۳ becomes 1405/09/23, with the slashes taken
    // from the mask.
    type(w->T1, QStringLiteral("۱۴۰۵۰۹۲۳"));
    EXPECT_EQ(w->T1->text(), "1405/09/23");
    key(w->T1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->T2);
    key(w->T2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->T2);
}

TEST_F(ToolsWindow, ReportButtonsFollowThePrintRightAsToldOfIt)
{
    // The right is cleared before the window opens, so the button state is set at load; the
    // calendar button does not follow the print right.
    setRight("C_Print", false);
    auto* w = open();
    for (forms::XPButton* b : {w->cmd_R_Print, w->cmd_I_Print, w->cmd_S_Print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmd_Calander->isEnabled());

    setRight("C_Print", true);
    // The stored change is announced so that the open window takes it without being reopened.
    testsupport::tellRightsChanged();
    for (forms::XPButton* b : {w->cmd_R_Print, w->cmd_I_Print, w->cmd_S_Print})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ToolsWindow, ReportButtonsHandOverTitleAndRowsBeforeTheReportOpens)
{
    // Three sent messages across two users, plus one draft inside the later range, which must
    // never reach a report.
    folder.phone()->execute(
        "INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft) VALUES "
        "(1, ' 1405/09/01', '10:00', 'b', 'a', 'm1', 0), (1, ' 1405/09/23', '10:00', 'b', 'a', 'm2', 0), "
        "(2, ' 1405/10/01', '10:00', 'a', 'b', 'm3', 0), (1, ' 1405/09/10', '10:00', 'b', NULL, 'draft', 1)");
    auto* w = open();
    click(w->cmd_R_Print);
    click(w->cmd_I_Print);
    click(w->cmd_S_Print);
    choose(w->Opt6);
    // The range 1405/09/10 to 1405/09/30 keeps only m2: m1 falls before it, m3 after it, and the
    // draft is left out.
    type(w->T5, "14050910");
    type(w->T6, "14050930");
    click(w->cmd_S_Print);
    // The to box left unfilled: the date is incomplete, no report
    w->T6->clear();
    // The message box is answered in advance so the incomplete-date message does not block the
    // click.
    script.answerBox(1);
    click(w->cmd_S_Print);
    settle();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).prompt, tools::texts::DateIncomplete);

    using Seen = ReportStandIn::Seen;
    const auto& s = ReportStandIn::seen();
    // Four loads: one for each of the three first clicks and one for the valid range; the
    // incomplete range opens no report.
    ASSERT_EQ(s.size(), 4u);
    const Seen expected[] = {
        {"frm_R_Report", reports::texts::ReminderReportTitle, false, true, {}},
        {"frm_I_Report", reports::texts::ReceivedReportTitle, false, true, {}},
        {"frm_S_Report", reports::texts::SentReportTitle, true, true, {"m1", "m2", "m3"}},
        {"frm_S_Report", reports::texts::SentReportTitle, true, true, {"m2"}},
    };
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].window, expected[i].window) << i;
        EXPECT_EQ(s[i].title, expected[i].title) << i;
        EXPECT_EQ(s[i].rows, expected[i].rows) << i;
        EXPECT_TRUE(s[i].modal) << i;
        EXPECT_EQ(s[i].sent, expected[i].sent) << i;
    }
    // The last query stays with the window.
    EXPECT_EQ(w->Sent->recordset()->recordCount(), 1);
}

TEST_F(ToolsWindow, TheCalendarButtonOpensTheCalendarModeless)
{
    auto* w = open();
    click(w->cmd_Calander);
    auto* cal = forms::find<frm_Calander>();
    ASSERT_TRUE(cal);
    EXPECT_TRUE(cal->isVisible());
    // Unlike the reports, the calendar is not shown modally, and the tools window stays visible
    // beside it.
    EXPECT_FALSE(cal->isShownModal());
    EXPECT_TRUE(w->isVisible());
}

} // namespace

TEST_F(ToolsWindow, WithoutTheCalendarControlTheCalendarButtonSaysSo)
{
    const QByteArray registry = qgetenv("RURAR_COM_REGISTRY");
    // A registry file that does not exist leaves the calendar control unavailable for the next
    // click.
    qputenv("RURAR_COM_REGISTRY", folder.file("no-such-registry.tsv").toLocal8Bit());
    auto* w = open();
    script.answerBox(1);
    click(w->cmd_Calander);
    // The previous value is put back straight after the click, so the final click can find the
    // control again.
    qputenv("RURAR_COM_REGISTRY", registry);
    EXPECT_FALSE(forms::find<frm_Calander>());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).title, plat::dialogs::texts::ErrorTitle);
    EXPECT_EQ(script.shown().at(0).prompt, tools::texts::CalendarMissing);
    // After the error the tools window is still shown and no calendar window was left behind.
    EXPECT_TRUE(w->isVisible());
    click(w->cmd_Calander);
    EXPECT_TRUE(forms::find<frm_Calander>()) << "the next click finds the control again";
}
