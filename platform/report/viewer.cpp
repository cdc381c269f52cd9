/*
 * Shows a report's laid-out pages in a print preview, with a tool bar for paging, zoom, printing,
 * PDF export and closing. Setting a report drops any laid-out document; layout then runs from a
 * zero-delay timer once the widget is visible, and the preview's paintRequested makes render draw
 * the document onto the preview's printer. Long work reports through a progress callback that
 * pumps the event loop, so each step afterwards checks an Alive guard in case the window was
 * unloaded meanwhile, and working_ keeps layout and rendering from entering each other. For
 * right-to-left layouts the horizontal scroll stays at the right edge until the user scrolls.
 */
#include "platform/report/viewer.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/core/pdf_words.h"
#include "platform/report/texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace plat::report {

namespace {

// The close picture of the tool bar: a dark cross.
QIcon closePicture()
{
    constexpr int Size = 16;
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(Size - 4, Size - 4));
    p.drawLine(QPointF(Size - 4, 4), QPointF(4, Size - 4));
    return QIcon(pm);
}

QToolButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Keeps the viewer's window alive while work of the viewer runs a nested event loop,
// and tells when that window has been unloaded meanwhile (the lock). A viewer that
// stands in no window of the program is never gone.
class Alive {
public:
    explicit Alive(QWidget* w) : keep_(w), inForm_(forms::formOf(w) != nullptr) {}
    bool gone() const { return inForm_ && keep_.gone(); }

private:
    forms::KeepAlive keep_;
    bool inForm_;
};

} // namespace

const QList<int>& Viewer::zoomLevels()
{
    static const QList<int> levels = {25, 50, 75, 100, 130, 150, 200, 300, 400};
    return levels;
}

Viewer::Viewer(QWidget* parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    printer_ = new QPrinter(QPrinter::HighResolution);
    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    // The pages are pictures: never mirrored.
    preview_->setLayoutDirection(Qt::LeftToRight);
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The combo box is filled below; setZoom(zoom_) at the end of the constructor selects the
    // matching entry.
    preview_->setZoomFactor(zoom_ / 100.0);

    auto* bar = new QWidget(this);
    cmd_First = button(bar, "cmd_First", texts::FirstPage);
    cmd_Previous = button(bar, "cmd_Previous", texts::PreviousPage);
    LPage = new QLabel(bar);
    LPage->setObjectName(QStringLiteral("LPage"));
    cmd_Next = button(bar, "cmd_Next", texts::NextPage);
    cmd_Last = button(bar, "cmd_Last", texts::LastPage);
    auto* zoomLabel = new QLabel(texts::Zoom, bar);
    for (QLabel* l : {LPage, zoomLabel})
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    CboZoom = new QComboBox(bar);
    CboZoom->setObjectName(QStringLiteral("CboZoom"));
    for (int level : zoomLevels())
        CboZoom->addItem(QStringLiteral("%1%").arg(level), level);
    cmd_Print = button(bar, "cmd_Print", texts::Print);
    cmd_Pdf = button(bar, "cmd_Pdf", texts::ExportPdf);
    ProgressBar = new QProgressBar(bar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimumWidth(260);
    ProgressBar->setFormat(texts::Preparing + QStringLiteral("  %p%"));
    // Shown only while work runs: progressFor shows it, endProgress hides it.
    ProgressBar->hide();
    // The window stands maximised, without a caption of its own to close it by.
    cmd_Close = new QToolButton(bar);
    cmd_Close->setObjectName(QStringLiteral("cmd_Close"));
    cmd_Close->setIcon(closePicture());
    cmd_Close->setToolTip(forms::exitToolTip());
    cmd_Close->setAutoRaise(true);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The window context lets Escape close from any widget in the viewer's window.
    escape->setContext(Qt::WindowShortcut);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_First, cmd_Previous, LPage, cmd_Next, cmd_Last})
        row->addWidget(w);
    row->addSpacing(16);
    row->addWidget(zoomLabel);
    row->addWidget(CboZoom);
    row->addSpacing(16);
    row->addWidget(cmd_Print);
    row->addWidget(cmd_Pdf);
    row->addSpacing(16);
    row->addWidget(ProgressBar);
    // The stretch pushes cmd_Close to the far end of the row, the left edge in this right-to-left
    // bar.
    row->addStretch(1);
    row->addWidget(cmd_Close);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(bar);
    col->addWidget(preview_, 1);

    // A right-to-left page is read from its right edge: the view stays there while the
    // window takes its size and the pages or the zoom change, until the user scrolls
    // across.
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        QScrollBar* across = view->horizontalScrollBar();
        // rangeChanged fires when the size, pages or zoom change the scroll range; actionTriggered
        // fires only for the user's scrolling, not for setValue, so showStartEdge itself never
        // clears atStartEdge_.
        connect(across, &QScrollBar::rangeChanged, this, [this] {
            if (atStartEdge_)
                showStartEdge();
        });
        connect(across, &QScrollBar::actionTriggered, this, [this] { atStartEdge_ = false; });
    }
    // updatePreview emits paintRequested with the preview's printer, which render draws the
    // document onto.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &Viewer::render);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &Viewer::updatePageLabel);
    connect(cmd_First, &QToolButton::clicked, this, [this] { setCurrentPage(1); });
    connect(cmd_Previous, &QToolButton::clicked, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(cmd_Next, &QToolButton::clicked, this, [this] { setCurrentPage(currentPage() + 1); });
    connect(cmd_Last, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount()); });
    connect(CboZoom, &QComboBox::activated, this, [this](int index) { setZoom(CboZoom->itemData(index).toInt()); });
    connect(cmd_Print, &QToolButton::clicked, this, &Viewer::askPrint);
    connect(cmd_Pdf, &QToolButton::clicked, this, &Viewer::askPdf);
    connect(cmd_Close, &QToolButton::clicked, this, &Viewer::closeWindow);
    connect(escape, &QShortcut::activated, this, &Viewer::closeWindow);
    setZoom(zoom_);
    updatePageLabel();
}

Viewer::~Viewer()
{
    // The preview is deleted before the printer it draws on; printer_ has no parent, so it is
    // freed only here.
    delete preview_;
    delete printer_;
}

void Viewer::setReport(std::shared_ptr<const Report> report)
{
    report_ = std::move(report);
    document_.reset();
    if (isVisible() && !scheduled_) {
        scheduled_ = true;
        // The layout waits for the event loop; scheduled_ keeps one pending call at most, and the
        // document_ check skips the work when exportPdf or printTo laid out first. While hidden,
        // showEvent schedules it instead.
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            if (!document_)
                layOutNow();
        });
    }
}

void Viewer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (report_ && !document_ && !scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            if (!document_)
                layOutNow();
        });
    }
}

Progress Viewer::progressFor(const QString& label)
{
    ProgressBar->setFormat(label + QStringLiteral("  %p%"));
    ProgressBar->setValue(0);
    ProgressBar->show();
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    auto keep = std::make_shared<Alive>(this);
    // Redraws at most every 50 ms, and the first call within 50 ms of the start draws nothing; a
    // total of 0 still gives a range of one step. Processing events outside user input lets
    // repaints and timers run, so the window may be unloaded meanwhile; the callback then answers
    // false.
    return [this, since, keep](int done, int total) {
        if (keep->gone())
            return false;
        if (since->elapsed() < 50)
            return true;
        since->restart();
        ProgressBar->setRange(0, std::max(total, 1));
        ProgressBar->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !keep->gone();
    };
}

void Viewer::endProgress()
{
    ProgressBar->hide();
}

bool Viewer::layOutNow()
{
    // working_ refuses a second layout started from events processed by the progress callback
    // while one runs.
    if (!report_ || working_)
        return false;
    Alive keep(this);
    working_ = true;
    document_ = Document::layOut(*report_, progressFor(texts::Preparing));
    working_ = false;
    if (keep.gone())
        return false;
    endProgress();
    if (!document_)
        return false;
    // The printer takes the document's page layout before updatePreview, so the preview's pages
    // have the report's size and orientation; updatePreview runs render, which processes events
    // again, hence the second check.
    printer_->setPageLayout(document_->pageLayout());
    preview_->updatePreview();
    if (keep.gone())
        return false;
    setCurrentPage(1);
    updatePageLabel();
    emit laidOut();
    return true;
}

void Viewer::render(QPrinter* printer)
{
    // Skipped while a layout is running: the document is not ready then, and render would nest
    // inside it.
    if (!document_ || working_)
        return;
    Alive keep(this);
    working_ = true;
    document_->print(*printer, progressFor(texts::Preparing));
    working_ = false;
    if (!keep.gone())
        endProgress();
}

void Viewer::setZoom(int percent)
{
    // A percentage absent from the list, say 110, is inserted before the first larger entry (130),
    // keeping the list ascending.
    if (percent <= 0)
        return;
    zoom_ = percent;
    int index = CboZoom->findData(percent);
    if (index < 0) {
        int at = 0;
        while (at < CboZoom->count() && CboZoom->itemData(at).toInt() < percent)
            ++at;
        CboZoom->insertItem(at, QStringLiteral("%1%").arg(percent), percent);
        index = at;
    }
    CboZoom->setCurrentIndex(index);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(percent / 100.0);
    atStartEdge_ = true;
    showStartEdge();
}

void Viewer::showStartEdge()
{
    if (!document_ || document_->layout().direction != Qt::RightToLeft)
        return;
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        QScrollBar* bar = view->horizontalScrollBar();
        bar->setValue(bar->maximum());
    }
}

int Viewer::currentPage() const
{
    return preview_->currentPage();
}

int Viewer::pageCount() const
{
    return document_ ? preview_->pageCount() : 0;
}

void Viewer::setCurrentPage(int page)
{
    // Without pages nothing is clamped, since the range 1 to 0 would be empty; otherwise Previous
    // on page 1 asks for 0 and stays on 1.
    if (pageCount() == 0)
        return;
    preview_->setCurrentPage(std::clamp(page, 1, pageCount()));
    atStartEdge_ = true;
    showStartEdge();
    updatePageLabel();
}

void Viewer::updatePageLabel()
{
    const int pages = pageCount();
    // With no document the label reads page 0 of 0 and every button but Close is disabled.
    LPage->setText(texts::PageOf.arg(pages ? currentPage() : 0).arg(pages));
    cmd_First->setEnabled(pages > 0 && currentPage() > 1);
    cmd_Previous->setEnabled(pages > 0 && currentPage() > 1);
    cmd_Next->setEnabled(pages > 0 && currentPage() < pages);
    cmd_Last->setEnabled(pages > 0 && currentPage() < pages);
    cmd_Print->setEnabled(pages > 0);
    cmd_Pdf->setEnabled(pages > 0);
}

bool Viewer::exportPdf(const QString& path)
{
    // Lays the report out first when no document exists yet; a failed layout exports nothing.
    if (!document_ && !layOutNow())
        return false;
    Alive keep(this);
    try {
        const bool written = document_->writePdf(path, progressFor(texts::Preparing));
        if (!keep.gone())
            endProgress();
        return written;
    } catch (const ReportError& e) {
        qWarning() << "report export:" << e.what();
        // The error box appears only while the viewer's window still stands; a false result
        // without a throw shows nothing here.
        if (!keep.gone()) {
            endProgress();
            dialogs::errorBox(this, e.prompt());
        }
        return false;
    }
}

bool Viewer::printTo(QPrinter* printer)
{
    if (!document_ && !layOutNow())
        return false;
    Alive keep(this);
    const bool printed = document_->print(*printer, progressFor(texts::Preparing));
    if (!keep.gone())
        endProgress();
    // Printed to a PDF file: readers find the Persian words as they were typed, and whole.
    if (printed && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        QFile in(printer->outputFileName());
        const QByteArray written = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        const QByteArray typed = readablePdf(written);
        if (typed != written) {
            QSaveFile out(printer->outputFileName());
            if (!out.open(QIODevice::WriteOnly) || out.write(typed) != typed.size() || !out.commit())
                qWarning() << "report print: cannot rewrite" << printer->outputFileName() << out.errorString();
        }
    }
    return printed;
}

void Viewer::askPdf()
{
    if (!document_)
        return;
    dialogs::FileDialog d;
    d.title = texts::ExportTitle;
    d.filter = texts::PdfFilter;
    d.initDir = dialogs::documentsFolder();
    d.fileName = QFileInfo(document_->layout().fileName).completeBaseName() + QStringLiteral(".pdf");
    const dialogs::Choice<QString> c = dialogs::saveFile(this, d);
    if (!c)
        return;
    QString path = c.value;
    // A name without a suffix gets ".pdf": "TelBook" becomes "TelBook.pdf", while "TelBook.txt" is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    exportPdf(path);
}

void Viewer::closeWindow()
{
    // A viewer inside a program window unloads it through its form; otherwise its top-level window
    // is closed.
    if (forms::Form* f = forms::formOf(this))
        f->unload();
    else
        window()->close();
}

void Viewer::askPrint()
{
    if (!document_)
        return;
    Alive keep(this);
    QPrintDialog dialog(printer_, this);
    // Printing to a file is offered here; printTo handles the PDF that results.
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    // The lock unloads the window: the dialog goes with it.
    if (forms::Form* f = forms::formOf(this))
        connect(f, &forms::Form::aboutToUnload, &dialog, &QDialog::reject);
    // After the dialog, the guard keeps a viewer whose window was unloaded from printing.
    if (dialog.exec() == QDialog::Accepted && !keep.gone())
        printTo(printer_);
}

} // namespace plat::report
