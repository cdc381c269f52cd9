#pragma once
// What the five report windows share: an ordinary captioned window, opened
// maximised, that holds nothing but the report viewer `CrystalReport`.
//
//   class frm_R_Report : public reports::ReportWindow {
//   public:
//       frm_R_Report() : ReportWindow("frm_R_Report", texts::StatementCaption, texts::ReminderLayout) {}
//   protected:
//       std::shared_ptr<plat::report::Report> buildReport() override;   // layout, data, formulas
//   };
//
// A window that asks for a report calls the report window's opener
// (frm_R_Report::openFor(range), frm_I_Report::openForList(list), ...), which
// takes the window unloaded, hands it what the report needs (a Request, with the
// report's title) and shows it modally. Every opening runs the whole load: buildReport() opens the
// layout, gives it its data (the handed rows copied now, or a selection over the
// database file) and its formula values; the rows are read then, and the viewer
// lays them out into pages once the window shows. Nothing handed over is kept
// after the opener returns, and the window keeps no pointer into the window that
// asked, which the lock unloads first.
//
// When the engine fails (a layout missing, damaged or of an unknown version, a
// database file or a record set that cannot be read) the load shows an error box
// titled "!خطا" naming the layout and unloads the window before it shows: the
// caller's Show returns and no empty window stays open.
#include "app/reports/report_rules.h"
#include "platform/forms/form.h"
#include "platform/forms/registry.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

#include <QString>

#include <memory>
#include <optional>

namespace plat::data {
class DataControl;
}

namespace reports {

// What the window that asks for a report hands over for the report's load.
struct Request {
    QString title;                                 // the report's title formula
    const plat::data::DataControl* rows = nullptr; // the asking window's list, copied by the load
    std::optional<DateRange> range;                // the dates chosen; none: every date
    int sortIndex = 0;                             // the contact list's sort choice
    bool landscape = false;                        // the contact list's orientation
};

class ReportWindow : public plat::forms::Form {
    Q_OBJECT
public:
    plat::report::Viewer* CrystalReport;

    // The request its opener handed over (empty once the opener has returned).
    const Request& request() const { return request_; }

    // The layout the window opens (under the program folder).
    QString layoutPath() const { return layout_; }

protected:
    ReportWindow(const QString& name, const QString& caption, const QString& layout);

    // Builds the report; throws ReportError or DbError.
    virtual std::shared_ptr<plat::report::Report> buildReport() = 0;
    // The viewer's zoom in percent, read after buildReport().
    virtual int zoom() const { return 150; }
    // Chooses the layout before buildReport() (the contact list by the chooser's option).
    void setLayoutPath(const QString& layout) { layout_ = layout; }

    // The window's layout, opened.
    std::shared_ptr<plat::report::Report> openLayout() const;
    // Opens the window's own Setting on the settings row (the header and footer texts).
    void openSetting();
    // Fills the formula fields the window sets, by name: the report title, today's
    // date, the program's title, and the header and footer texts of the settings row
    // (openSetting() first).
    enum Formula { Title = 1, Date = 2, Company = 4, HeaderFooter = 8 };
    void setFormulas(plat::report::Report& report, int formulas) const;

    // The contacts database in use (Phone_Path), with its key.
    static QString contactsFile();
    // The local contacts database, which holds the reminders in network mode too.
    static QString localContactsFile();

    // For the openers: shows the report window T modally for the request.
    template <class T>
    static void open(const Request& request)
    {
        open(plat::forms::unloaded<T>(), request);
    }

    // Copies the rows handed over. Throws ReportError(DataUnreadable) when none were.
    void handOver(plat::report::Report& report) const;

    void onLoad() override;

private:
    static void open(plat::forms::Form* window, const Request& request);

    Request request_;
    QString layout_;
    plat::data::DataControl* Setting = nullptr;
};

} // namespace reports
