#pragma once
// What the report windows' tests share: a program folder with a logged-in user,
// scripted dialogs, and the text of a report window's pages as a reader of its
// PDF finds it.
#include "app/modMain.h"
#include "app/reports/report_window.h"
#include "fixture/program_folder.h"
#include "pdf_text.h"
#include "platform/dialogs/script.h"

#include <QVariantMap>

#include <functional>

#include <gtest/gtest.h>

namespace reportstest {

using testsupport::has;
using testsupport::inOrder;
using testsupport::pdfImages;
using testsupport::pdfText;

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
    plat::dialogs::Script script;
};

} // namespace reportstest
