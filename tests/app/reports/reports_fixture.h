#pragma once
// What the report windows' tests share: a program folder with a logged-in user,
// scripted dialogs, a stand-in for the tools window (its options, date boxes and
// data control under the names the reports read), and the text of a report
// window's pages as a reader of its PDF finds it.
#include "app/modMain.h"
#include "app/reports/report_window.h"
#include "fixture/program_folder.h"
#include "fixture/stand_ins.h"
#include "pdf_text.h"
#include "platform/data/data_control.h"
#include "platform/dialogs/script.h"
#include "platform/forms/form.h"
#include "platform/forms/textboxes.h"

#include <QRadioButton>
#include <QVariantMap>

#include <functional>

#include <gtest/gtest.h>

namespace reportstest {

using testsupport::has;
using testsupport::inOrder;
using testsupport::pdfImages;
using testsupport::pdfText;

// The tools window as the reports read it: the range options of two frames, their
// date boxes and the sent messages it selected.
class ToolsStandIn : public plat::forms::Form {
public:
    ToolsStandIn();
    // Chooses the reminders' (Opt2) or the received messages' (Opt4) date range.
    void range(QRadioButton* option, plat::forms::MaskEdBox* from, const QString& fromText,
               plat::forms::MaskEdBox* to, const QString& toText);

    QRadioButton *Opt1, *Opt2, *Opt3, *Opt4;
    plat::forms::MaskEdBox *T1, *T2, *T3, *T4;
    plat::data::DataControl* Sent;

protected:
    void onLoad() override;
};

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override;

    qint64 insert(const QString& table, const QVariantMap& values) const;
    // Shows a report window modeless (as its callers show it modal), waits until its
    // pages are laid out and returns the text of its PDF.
    QString printed(const QString& window);
    // Runs a caller's command that shows the report window modal, and returns the
    // text of the window's PDF (empty when it did not show); `look` sees the window
    // before it is closed.
    QString printedBy(const std::function<void()>& command, const QString& window,
                      const std::function<void(reports::ReportWindow*)>& look = {});
    // The report window of that name, while it is loaded.
    static reports::ReportWindow* reportWindow(const QString& name);

    testsupport::ProgramFolder folder;
    testsupport::StandIns standIns;
    plat::dialogs::Script script;
};

} // namespace reportstest
