#include "platform/rtf/page.h"

#include "platform/core/pdf_words.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <memory>

namespace plat::rtf {

namespace {

constexpr int Resolution = 600;

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool writePdf(const QTextDocument& document, const QString& path, QString* error)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Resolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(SideMarginMm, TopMarginMm, SideMarginMm, TopMarginMm),
                                      QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Rurar Phone 4"));

        // A copy laid out for the PDF's resolution over the usable width;
        // the editor's own layout stays as it is.
        std::unique_ptr<QTextDocument> page(document.clone());
        page->setDocumentMargin(0);
        page->documentLayout()->setPaintDevice(&pdf);
        const QRectF body = pdf.pageLayout().paintRectPixels(Resolution);
        page->setPageSize(body.size());

        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(error, QStringLiteral("cannot render the page as PDF"));
        const int pages = page->pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            const QRectF shown(0, i * body.height(), body.width(), body.height());
            painter.save();
            painter.translate(0, -shown.top());
            painter.setClipRect(shown);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = shown;
            context.palette.setColor(QPalette::Text, Qt::black);
            page->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        if (!painter.end())
            return fail(error, QStringLiteral("cannot render the page as PDF"));
    }
    bytes = readablePdf(bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace plat::rtf
