#pragma once
// The report viewer: the pages of a report on Qt's print preview, with page moves,
// zoom, printing through the print dialog and an export to PDF.
//
//     auto* viewer = new plat::report::Viewer(window);
//     viewer->setReport(report);    // a fetched Report; laid out when the viewer shows
//     viewer->setZoom(150);         // percent
//
// A right-to-left page wider than the preview shows its right edge, where its lines
// begin, when it opens, when the window takes its size, on a page move and a new zoom;
// where the user scrolls across to, it stays. A print to a PDF file gives a file whose
// Persian words readers find as typed, as the export does.
//
// While the report is laid out into pages and drawn on the preview a progress bar
// stands in the viewer's tool bar. The work is stopped when the window that holds the
// viewer is unloaded meanwhile (the lock). The close picture at the tool bar's end and
// the Esc key close the window that holds the viewer (unload it, for a window of the
// program). Controls by name: cmd_First, cmd_Previous, cmd_Next, cmd_Last, LPage,
// CboZoom, cmd_Print, cmd_Pdf, ProgressBar, cmd_Close, Preview.
//
// The export asks for a file through the dialog service (a script answers in tests)
// and shows an error box naming the file when it cannot be written.
#include "platform/report/document.h"
#include "platform/report/report.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QProgressBar;
class QToolButton;

namespace plat::report {

class Viewer : public QWidget {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The report to show (Report::fetch() has run). It is laid out when the viewer is
    // shown, or at once by layOutNow().
    void setReport(std::shared_ptr<const Report> report);
    // Lays the report out and draws the preview now; false when the work was stopped.
    bool layOutNow();
    bool isLaidOut() const { return document_ != nullptr; }
    const Document* document() const { return document_.get(); }

    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The page shown (from 1) and the number of pages.
    int currentPage() const;
    int pageCount() const;
    void setCurrentPage(int page);

    // Writes the pages to a PDF file; shows an error box on failure. False when not written.
    bool exportPdf(const QString& path);
    // Prints every page on the printer as it is set up.
    bool printTo(QPrinter* printer);

    QPrintPreviewWidget* preview() const { return preview_; }

    // The zoom levels the viewer offers, in percent.
    static const QList<int>& zoomLevels();

signals:
    // The report has been laid out and the preview drawn.
    void laidOut();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void render(QPrinter* printer);
    void askPdf();
    void askPrint();
    void closeWindow();
    void updatePageLabel();
    void showStartEdge();
    Progress progressFor(const QString& label);
    void endProgress();

    std::shared_ptr<const Report> report_;
    std::shared_ptr<const Document> document_;
    bool scheduled_ = false;
    bool working_ = false;
    bool atStartEdge_ = true; // the view keeps to the page's start edge until the user scrolls across
    int zoom_ = 100;

    QPrinter* printer_;
    QPrintPreviewWidget* preview_;
    QToolButton* cmd_First;
    QToolButton* cmd_Previous;
    QToolButton* cmd_Next;
    QToolButton* cmd_Last;
    QLabel* LPage;
    QComboBox* CboZoom;
    QToolButton* cmd_Print;
    QToolButton* cmd_Pdf;
    QProgressBar* ProgressBar;
    QToolButton* cmd_Close;
};

} // namespace plat::report
