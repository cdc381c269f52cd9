#pragma once
// A report laid out into pages: painted on the screen's preview, a printer or a PDF file.
//
//     report.fetch();
//     auto doc = plat::report::Document::layOut(report, [&](int done, int total) { bar->setValue(...); });
//     doc->writePdf("/tmp/contacts.pdf");        // throws ReportError(OutputFailed)
//     doc->print(printer);                         // every page, a new page between them
//
// Every page carries the layout's page header and footer (formula values, page numbers
// "{page}" of "{pages}"); a list repeats its column headings under the header. Rows and
// form sections are not split across pages: one that does not fit goes to the next
// page. A row taller than a whole page (a long message) starts where it stands and goes
// on over as many pages as it needs, broken between lines of its text. Texts
// are shaped and laid out right to left where they hold Persian; numbers, dates and
// Latin texts keep the order they were typed in. Pictures are scaled into their box.
//
// Painting works in the layout's own unit, the dot (1/1200 inch), on any device: the
// painter is scaled to the device's resolution, so the pages look the same on the
// preview, the printer and in the PDF.
#include "platform/report/layout.h"
#include "platform/report/report.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace plat::report {

// Called now and then while work goes on: `done` of `total` steps. Returning false stops the work.
using Progress = std::function<bool(int done, int total)>;

class Document {
public:
    static constexpr double Dpi = 1200;

    // Lays out the report's rows (Report::fetch() must have run); nullptr when stopped.
    static std::shared_ptr<const Document> layOut(const Report& report, const Progress& progress = {});

    ~Document();

    const Layout& layout() const { return layout_; }
    int pageCount() const { return int(pages_.size()); }
    QPageLayout pageLayout() const { return layout_.pageLayout(); }
    // The rows (or form sections) printed on a page, whole or in part: the first one's
    // index and how many.
    std::pair<int, int> rowsOn(int page) const;

    // Paints one page (from 0). The painter's origin is the top-left corner of the
    // page's printable area (inside the margins) and its unit is the device pixel.
    void paintPage(QPainter& painter, int page) const;
    // Paints every page on the device (a printer or a PDF writer), whose page layout
    // is set to this document's first. Returns false when the device fails or the
    // work was stopped.
    bool print(QPagedPaintDevice& device, const Progress& progress = {}) const;
    // Writes the pages to a PDF file (replacing it only when written whole).
    // Throws ReportError(OutputFailed) naming the file; returns false when stopped.
    bool writePdf(const QString& path, const Progress& progress = {}) const;

private:
    struct Page {
        int first = 0;
        int count = 0;
        double from = 0; // where the first row goes on from, dots from its top
        double to = -1;  // where the last row breaks off, dots from its top; below 0: its end
    };
    class Text;

    Document(const Report& report);
    bool layOutList(const Progress& progress);
    void layOutForm();
    double breakIn(int row, double from, double most) const;
    void paintBand(QPainter& p, const Band& band, double top, int page) const;
    void paintItem(QPainter& p, const Item& item, const QRectF& box, const QVariantList* row, int page) const;
    void paintList(QPainter& p, int page) const;
    void paintForm(QPainter& p, int page) const;
    QRectF boxRect(const QRectF& mmBox, double bandTop) const;
    double columnX(int column) const;

    Layout layout_;
    std::shared_ptr<const Rows> rows_;
    QHash<QString, QString> formulas_;
    std::vector<int> itemFields_;   // field index of each form item, -1 for none
    std::vector<int> columnFields_; // field index of each list column
    std::vector<double> columnWidths_;
    std::vector<float> rowHeights_;
    std::vector<quint32> wrapped_;  // per row: bit c set when column c's text wraps
    double width_ = 0;              // printable area, dots
    double height_ = 0;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    double columnHeaderHeight_ = 0;
    double padding_ = 0;
    std::vector<Page> pages_;
    std::unique_ptr<Text> headText_;
    std::unique_ptr<Text> cellText_;
};

} // namespace plat::report
