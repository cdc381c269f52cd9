#include "platform/rtf/page.h"

#include "platform/core/pdf_words.h"
#include "platform/core/persian_text.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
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

// Text that reads left to right: a Latin letter or a digit.
bool hasLeftToRightText(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c.direction() == QChar::DirL; });
}

// The block's text as plat::inTypedOrder() gives it, each character in the format of
// the one it stands for (that function only puts in the marks of the isolates, each
// taking the format of the character after it, and makes blanks non-breaking): the
// block's text written again, a run of one format at a time.
void putInTypedOrder(QTextDocument& document, const QTextBlock& block)
{
    const QString text = block.text();
    const QString shown = plat::inTypedOrder(text);
    if (shown == text)
        return;
    // The format of each character of the block, from its fragments.
    QList<QTextCharFormat> formats;
    formats.reserve(text.size());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        for (int k = 0; k < f.length(); ++k)
            formats.append(f.charFormat());
    }
    if (formats.size() != text.size())
        return;
    // The runs of the new text.
    QList<std::pair<QString, QTextCharFormat>> runs;
    qsizetype i = 0;
    for (const QChar ch : shown) {
        const bool same = i < text.size() && (ch == text[i] || (text[i] == u' ' && ch == QChar::Nbsp));
        const QTextCharFormat& format = formats[std::min(i, text.size() - 1)];
        if (runs.isEmpty() || runs.last().second != format)
            runs.append({QString(), format});
        runs.last().first += ch;
        if (same)
            ++i;
    }
    QTextCursor c(&document);
    c.setPosition(block.position());
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    for (const auto& [run, format] : runs)
        c.insertText(run, format);
}

} // namespace

Qt::Alignment pageSide(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    const Qt::Alignment a = format.hasProperty(QTextFormat::BlockAlignment)
                                ? format.alignment()
                                : block.document()->defaultTextOption().alignment();
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (h & Qt::AlignJustify)
        return Qt::AlignJustify;
    const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
    bool right = false;
    if (h & Qt::AlignAbsolute)
        right = (h & Qt::AlignRight) != 0;
    else
        right = (h & Qt::AlignRight) ? !rightToLeft : rightToLeft;
    return Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft);
}

std::unique_ptr<QTextDocument> pageDocument(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> page(document.clone());
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (plat::hasRightToLeftLetters(text)) {
            putInTypedOrder(*page, block);
        } else if (hasLeftToRightText(text) && block.blockFormat().layoutDirection() == Qt::LayoutDirectionAuto
                   && block.textDirection() == Qt::RightToLeft) {
            QTextBlockFormat f;
            f.setAlignment(pageSide(block));
            f.setLayoutDirection(Qt::LeftToRight);
            QTextCursor(block).mergeBlockFormat(f);
        }
    }
    return page;
}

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
        std::unique_ptr<QTextDocument> page = pageDocument(document);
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
    // Readers find the Persian words as they were typed, and whole, in every mode.
    bytes = readablePdf(pdfWithGlyphsLeftToRight(bytes));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace plat::rtf
