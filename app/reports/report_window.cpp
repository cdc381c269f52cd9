/*
 * Shared base of the report windows. The static open stores a Request on an unloaded window, shows
 * it modally and clears the request afterwards. The modal show runs onLoad, which calls the
 * subclass's buildReport, fetches the rows and hands the report and zoom to the viewer. Helpers
 * give subclasses the layout opened from the program folder, the two contacts files, the settings
 * row and the formula fields. A DbError during the build is turned into a ReportError, and any
 * ReportError shows an error box and unloads the window instead of showing it.
 */
#include "app/reports/report_window.h"

#include "app/common/guard.h"
#include "app/common/settings_row.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reports/report_texts.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/frame.h"
#include "platform/forms/twips.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

namespace reports {

using plat::report::Report;
using plat::report::ReportError;

void ReportWindow::open(plat::forms::Form* window, const Request& request)
{
    // QPointer becomes null if the window is destroyed during the modal show, so the clear after
    // it never touches a deleted window.
    QPointer<ReportWindow> report = dynamic_cast<ReportWindow*>(window);
    if (report)
        report->request_ = request;
    // The load runs inside this call, while request_ still holds the title, rows and range.
    window->showModal();
    // The rows belong to the window that asked: none is kept past the opening.
    if (report)
        report->request_ = {};
}

ReportWindow::ReportWindow(const QString& name, const QString& caption, const QString& layout)
    : Form(name, Border::Sizable), layout_(layout)
{
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setBackColor(plat::forms::DesignBackColor);
    setFont(plat::forms::designFont(QStringLiteral("Tahoma"), 9));
    setStartPosition(StartPosition::CenterScreen);
    // Maximised; the desktop's free area also where no window manager maximises it.
    setGeometry(plat::forms::desktopArea());
    setWindowState(Qt::WindowMaximized);

    // The viewer fills the window whatever its size: the design's sizing rule took
    // the title bar and the borders off the window's outer size.
    CrystalReport = plat::forms::named(new plat::report::Viewer(this), QStringLiteral("CrystalReport"));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(CrystalReport);
}

std::shared_ptr<Report> ReportWindow::openLayout() const
{
    // A layout that cannot be opened throws here, inside onLoad's guard, which turns it into the
    // error box.
    return std::make_shared<Report>(Report::open(plat::programPath(layout_)));
}

QString ReportWindow::contactsFile()
{
    // Phone_Path with its key (the server file in network mode has its own).
    return modMain.Con_Phone;
}

QString ReportWindow::localContactsFile()
{
    return modMain.Con_Local_Phone;
}

void ReportWindow::openSetting()
{
    // The control is created on first use only, so repeated calls reuse one control.
    if (!Setting)
        Setting = plat::forms::named(new plat::data::DataControl(this), QStringLiteral("Setting"));
    common::openSettingRow(Setting);
}

void ReportWindow::setFormulas(Report& report, int formulas) const
{
    if (formulas & Title)
        report.setFormula(texts::FormulaTitle, request_.title);
    if (formulas & Date)
        report.setFormula(texts::FormulaDate, ToShamsi(plat::today(), 0));
    if (formulas & Company)
        report.setFormula(texts::FormulaCompany, modMain.App_Title);
    if (formulas & HeaderFooter) {
        // This needs openSetting() to have run first, as frm_R_Contacts and frm_R_Profile do
        // before building.
        const common::SettingRow row(Setting);
        report.setFormula(texts::FormulaHeader, row.get(common::setting::R_Header));
        report.setFormula(texts::FormulaFooter, row.get(common::setting::R_Foter));
    }
}

void ReportWindow::handOver(Report& report) const
{
    const plat::data::DataControl* rows = request().rows;
    // Rows are required here. A missing list is reported as unreadable data that names the layout,
    // so the window closes with an error box.
    if (!rows)
        throw ReportError(ReportError::Kind::DataUnreadable, report.layoutName(),
                          QStringLiteral("no rows were handed over"));
    report.setRows(*rows->recordset());
}

void ReportWindow::onLoad()
{
    // Computed up front so that an error raised before any Report exists can still name the layout
    // file.
    const QString layoutName = QFileInfo(plat::programPath(layout_)).fileName();
    std::shared_ptr<Report> report;
    try {
        // The inner try converts a DbError into a ReportError, so one handler covers both kinds of
        // failure.
        try {
            report = buildReport();
            // fetch reads the rows now, so read errors surface inside this guard rather than after
            // the window shows.
            report->fetch();
        } catch (const plat::data::DbError& e) {
            throw ReportError(ReportError::Kind::DataUnreadable, layoutName, QString::fromUtf8(e.what()));
        }
    } catch (const ReportError& e) {
        common::logFailure(this, "opening its report", std::current_exception());
        // Over the window that asked: this one never shows.
        plat::forms::Form* over = plat::forms::activeForm();
        // Falls back to this window as the parent when no form is active.
        plat::dialogs::errorBox(over ? static_cast<QWidget*>(over) : this, e.prompt());
        // Unloading inside the load keeps the window from appearing, so the modal show in open
        // returns at once.
        unload();
        return;
    }
    CrystalReport->setReport(report);
    // zoom() is read only after buildReport, so frm_R_Contacts' orientation choice has already set
    // it.
    CrystalReport->setZoom(zoom());
}

} // namespace reports
