#include "platform/report/document.h"

#include "platform/forms/fonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace plat::report {

namespace {

constexpr double kDotsPerMm = Document::Dpi / 25.4;
// Pictures go into the PDF with at most this many pixels per inch.
constexpr double kPictureDpi = 300;

double dots(double mm)
{
    return mm * kDotsPerMm;
}

QFont makeFont(const FontSpec& wanted)
{
    QFont f;
    f.setFamilies(plat::forms::printFontFamilies(wanted.family));
    f.setPixelSize(std::max(1, qRound(wanted.size * Document::Dpi / 72.0)));
    f.setBold(wanted.bold);
    f.setItalic(wanted.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// True when the text mixes Persian with numbers or Latin letters: its line holds
// runs of both directions.
bool isMixed(const QString& text)
{
    bool rtl = false, ltr = false;
    for (QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL: rtl = true; break;
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN: ltr = true; break;
        default: break;
        }
        if (rtl && ltr)
            return true;
    }
    return false;
}

// A stored value as the report prints it: line breaks become the layout's own, and
// in a text that mixes Persian with numbers, each number with its separators
// ("021-66001122", "1392/03/05") stands apart, left to right, so that it keeps the
// order it was typed in.
QString printable(const QVariant& v)
{
    if (!v.isValid())
        return {};
    QString s = v.toString();
    if (s.contains(u'\n') || s.contains(u'\r')) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        s.replace(u'\n', QChar::LineSeparator);
    }
    if (isMixed(s)) {
        static const QRegularExpression number(QStringLiteral("(\\+?\\d+(?:[-/.:]\\d+)+)"));
        s.replace(number, QStringLiteral("\u2066\\1\u2069"));
    }
    return s;
}

// Persian text runs right to left; numbers, dates and Latin text keep their typed order.
Qt::LayoutDirection directionOf(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment horizontal(Align a, Qt::LayoutDirection layoutDirection)
{
    const bool rtl = layoutDirection == Qt::RightToLeft;
    switch (a) {
    case Align::Start: return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    case Align::End: return Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    case Align::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignHCenter;
}

// Lays a text out in lines of the given width; returns the height taken.
double layOutLines(QTextLayout& tl, const QString& text, const QFont& font, double width, Qt::Alignment align)
{
    tl.setText(text);
    tl.setFont(font);
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    o.setTextDirection(directionOf(text));
    tl.setTextOption(o);
    tl.setCacheEnabled(true);
    double y = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    tl.endLayout();
    return y;
}

enum class Run { Rtl, Ltr, Other };

Run runOf(QChar c)
{
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL: return Run::Rtl;
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirAN: return Run::Ltr;
    default: return Run::Other;
    }
}

// Marks and joiners stay with the letters before them.
bool joinsPrevious(QChar c)
{
    return c.direction() == QChar::DirNSM || c.direction() == QChar::DirBN;
}

// Blanks, and the marks that only order the runs: nothing to draw.
bool isGap(QChar c)
{
    switch (c.direction()) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return c.isSpace();
    }
}

// Draws a laid-out text. A line that mixes directions is drawn piece by piece:
// each word's letters, numbers and punctuation on their own, at the place the
// layout gave their glyphs, the blanks between them left out. A recorded page (the
// preview's) lays every piece of text out again, left to right, when it is shown:
// a piece drawn with the blanks or punctuation at the edge of a right-to-left run
// would find them on its other side there.
void drawLayout(QPainter& p, const QTextLayout& tl, const QPointF& origin)
{
    const QString& text = tl.text();
    if (!isMixed(text)) {
        tl.draw(&p, origin);
        return;
    }
    p.save();
    p.setFont(tl.font());
    const Qt::LayoutDirection paragraph = tl.textOption().textDirection();
    for (int l = 0; l < tl.lineCount(); ++l) {
        const QTextLine line = tl.lineAt(l);
        const int end = line.textStart() + line.textLength();
        const double baseline = origin.y() + line.y() + line.ascent();
        int i = line.textStart();
        while (i < end) {
            if (isGap(text.at(i))) {
                ++i;
                continue;
            }
            const Run kind = runOf(text.at(i));
            int j = i + 1;
            while (j < end && !isGap(text.at(j)) && (joinsPrevious(text.at(j)) || runOf(text.at(j)) == kind))
                ++j;
            double left = std::numeric_limits<double>::max();
            for (const QGlyphRun& run : line.glyphRuns(i, j - i)) {
                for (const QPointF& at : run.positions())
                    left = std::min(left, at.x());
            }
            if (left < std::numeric_limits<double>::max()) {
                p.setLayoutDirection(kind == Run::Rtl ? Qt::RightToLeft
                                     : kind == Run::Ltr ? Qt::LeftToRight
                                                        : paragraph);
                p.drawText(QPointF(origin.x() + left, baseline), text.mid(i, j - i));
            }
            i = j;
        }
    }
    p.restore();
}

// A text wrapped inside a box, cut at the box's edges.
void drawBoxText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, Qt::Alignment align,
                 const QColor& color)
{
    if (text.isEmpty())
        return;
    QTextLayout tl;
    layOutLines(tl, text, font, box.width(), align);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setPen(color);
    drawLayout(p, tl, box.topLeft());
    p.restore();
}

// The picture of a file scaled into a box, keeping its proportions; null when the file
// is missing or cannot be read.
QImage pictureFor(const QString& path, const QSizeF& box)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    const QSize most = (box * (kPictureDpi / Document::Dpi)).toSize().expandedTo(QSize(1, 1));
    if (img.width() > most.width() || img.height() > most.height())
        img = img.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

} // namespace

// Measures and draws the texts of one font: single lines fast (widths of plain ASCII
// texts from the widths of their characters, other widths kept once measured), wrapped
// texts through a full layout.
class Document::Text {
public:
    explicit Text(const QFont& f) : font(f), fm(f)
    {
        lineHeight = fm.height();
        ascent = fm.ascent();
        for (int c = 32; c < 128; ++c)
            ascii[c] = fm.horizontalAdvance(QChar(c));
    }

    double width(const QString& s)
    {
        double w = 0;
        for (QChar c : s) {
            const ushort u = c.unicode();
            if (u < 32 || u >= 128)
                return measured(s);
            w += ascii[u];
        }
        return w;
    }

    bool fitsOneLine(const QString& s, double avail)
    {
        return !s.contains(QChar::LineSeparator) && width(s) <= avail;
    }

    double wrappedHeight(const QString& s, double avail)
    {
        QTextLayout tl;
        return layOutLines(tl, s, font, avail, Qt::AlignLeft);
    }

    void drawLine(QPainter& p, const QString& s, const QRectF& cell, Qt::Alignment align)
    {
        if (isMixed(s)) {
            drawWrapped(p, s, cell, align);
            return;
        }
        const double w = width(s);
        double x = cell.left();
        if (align & Qt::AlignRight)
            x = cell.right() - w;
        else if (align & Qt::AlignHCenter)
            x = cell.left() + (cell.width() - w) / 2;
        p.setLayoutDirection(directionOf(s));
        p.drawText(QPointF(x, cell.top() + ascent), s);
    }

    void drawWrapped(QPainter& p, const QString& s, const QRectF& cell, Qt::Alignment align)
    {
        QTextLayout tl;
        layOutLines(tl, s, font, cell.width(), align);
        drawLayout(p, tl, cell.topLeft());
    }

    QFont font;
    QFontMetricsF fm;
    double lineHeight = 0;
    double ascent = 0;

private:
    double measured(const QString& s)
    {
        auto it = widths.constFind(s);
        if (it != widths.constEnd())
            return *it;
        const double w = fm.horizontalAdvance(s);
        if (widths.size() > 500000)
            widths.clear();
        widths.insert(s, w);
        return w;
    }

    double ascii[128] = {};
    QHash<QString, double> widths;
};

Document::Document(const Report& report)
    : layout_(report.layout()), rows_(report.sharedRows()), formulas_(report.formulas())
{
    const QRectF area = layout_.pageLayout().paintRect(QPageLayout::Millimeter);
    width_ = dots(area.width());
    height_ = dots(area.height());
    headerHeight_ = dots(layout_.pageHeader.height);
    footerHeight_ = dots(layout_.pageFooter.height);
}

Document::~Document() = default;

std::shared_ptr<const Document> Document::layOut(const Report& report, const Progress& progress)
{
    std::shared_ptr<Document> d(new Document(report));
    if (d->layout_.details.kind == Details::Kind::List) {
        if (!d->layOutList(progress))
            return nullptr;
    } else {
        d->layOutForm();
    }
    if (d->pages_.empty())
        d->pages_.push_back({0, 0});
    return d;
}

bool Document::layOutList(const Progress& progress)
{
    const Details& det = layout_.details;
    headText_ = std::make_unique<Text>(makeFont(det.headerFont));
    cellText_ = std::make_unique<Text>(makeFont(det.font));
    padding_ = dots(det.padding);

    double total = 0;
    for (const Column& c : det.columns)
        total += c.width;
    for (const Column& c : det.columns) {
        columnWidths_.push_back(width_ * c.width / total);
        columnFields_.push_back(int(rows_->fields.indexOf(c.field)));
    }

    double head = headText_->lineHeight;
    for (int c = 0; c < int(det.columns.size()); ++c) {
        const QString t = printable(det.columns[c].title);
        const double avail = columnWidths_[c] - 2 * padding_;
        if (!headText_->fitsOneLine(t, avail))
            head = std::max(head, headText_->wrappedHeight(t, avail));
    }
    columnHeaderHeight_ = head + 2 * padding_;

    const std::vector<QVariantList>& rows = rows_->rows;
    const int n = int(rows.size());
    rowHeights_.resize(size_t(n));
    wrapped_.assign(size_t(n), 0);
    const int step = std::max(1, n / 100);
    for (int r = 0; r < n; ++r) {
        double h = cellText_->lineHeight;
        quint32 bits = 0;
        for (int c = 0; c < int(columnFields_.size()); ++c) {
            const QString t = printable(rows[size_t(r)][columnFields_[size_t(c)]]);
            if (t.isEmpty())
                continue;
            const double avail = columnWidths_[c] - 2 * padding_;
            if (!cellText_->fitsOneLine(t, avail)) {
                bits |= 1u << c;
                h = std::max(h, cellText_->wrappedHeight(t, avail));
            }
        }
        rowHeights_[size_t(r)] = float(h + 2 * padding_);
        wrapped_[size_t(r)] = bits;
        if (progress && r % step == 0 && !progress(r, n))
            return false;
    }

    const double avail = height_ - headerHeight_ - footerHeight_ - columnHeaderHeight_;
    Page page;
    double y = 0;
    for (int r = 0; r < n; ++r) {
        const double h = rowHeights_[size_t(r)];
        if (page.count > 0 && y + h > avail) {
            pages_.push_back(page);
            page = Page{r, 0};
            y = 0;
        }
        y += h;
        ++page.count;
    }
    pages_.push_back(page);
    return !progress || progress(n, n);
}

void Document::layOutForm()
{
    for (const Item& it : layout_.details.items)
        itemFields_.push_back(it.field.isEmpty() ? -1 : int(rows_->fields.indexOf(it.field)));
    const int n = int(rows_->rows.size());
    const double avail = height_ - headerHeight_ - footerHeight_;
    const int perPage = std::max(1, int(avail / dots(layout_.details.height)));
    for (int first = 0; first < n; first += perPage)
        pages_.push_back({first, std::min(perPage, n - first)});
}

std::pair<int, int> Document::rowsOn(int page) const
{
    if (page < 0 || page >= pageCount())
        return {0, 0};
    return {pages_[size_t(page)].first, pages_[size_t(page)].count};
}

QRectF Document::boxRect(const QRectF& mm, double bandTop) const
{
    const double w = dots(mm.width());
    const double x = layout_.direction == Qt::RightToLeft ? width_ - dots(mm.x()) - w : dots(mm.x());
    return QRectF(x, bandTop + dots(mm.y()), w, dots(mm.height()));
}

double Document::columnX(int column) const
{
    double x = 0;
    for (int c = 0; c < column; ++c)
        x += columnWidths_[size_t(c)];
    return layout_.direction == Qt::RightToLeft ? width_ - x - columnWidths_[size_t(column)] : x;
}

void Document::paintItem(QPainter& p, const Item& item, const QRectF& box, const QVariantList* row, int page) const
{
    const Qt::Alignment align = horizontal(item.align, layout_.direction);
    QString text;
    switch (item.kind) {
    case Item::Kind::Text: text = item.text; break;
    case Item::Kind::Formula: text = formulas_.value(item.name); break;
    case Item::Kind::PageNumber:
        text = QString(item.text)
                   .replace(QStringLiteral("{page}"), QString::number(page + 1))
                   .replace(QStringLiteral("{pages}"), QString::number(pageCount()));
        break;
    case Item::Kind::Field: {
        const int f = int(rows_->fields.indexOf(item.field));
        if (item.visible && row && f >= 0)
            text = row->at(f).toString();
        break;
    }
    case Item::Kind::Picture: {
        const int f = int(rows_->fields.indexOf(item.field));
        if (!row || f < 0)
            break;
        const QImage img = pictureFor(row->at(f).toString(), box.size());
        if (!img.isNull()) {
            QSizeF size = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), size);
            target.moveCenter(box.center());
            p.drawImage(target, img);
        }
        break;
    }
    case Item::Kind::Line:
        p.setPen(QPen(item.color, dots(0.25)));
        p.drawLine(QPointF(box.left(), box.top()), QPointF(box.right(), box.top()));
        return;
    }
    if (item.frame) {
        p.setPen(QPen(item.color, dots(0.25)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    if (!text.isEmpty())
        drawBoxText(p, printable(text), makeFont(item.font), box, align, item.color);
}

void Document::paintBand(QPainter& p, const Band& band, double top, int page) const
{
    for (const Item& it : band.items)
        paintItem(p, it, boxRect(it.box, top), nullptr, page);
}

void Document::paintList(QPainter& p, int page) const
{
    const Details& det = layout_.details;
    const Page& pg = pages_[size_t(page)];
    const double top = headerHeight_;
    const QPen grid(Qt::black, dots(0.2));

    // Column headings.
    p.setFont(headText_->font);
    p.setPen(Qt::NoPen);
    p.setBrush(det.headerFill);
    p.drawRect(QRectF(0, top, width_, columnHeaderHeight_));
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    for (int c = 0; c < int(det.columns.size()); ++c) {
        const QString t = printable(det.columns[c].title);
        const QRectF cell(columnX(c) + padding_, top + padding_, columnWidths_[size_t(c)] - 2 * padding_,
                          columnHeaderHeight_ - 2 * padding_);
        if (headText_->fitsOneLine(t, cell.width()))
            headText_->drawLine(p, t, cell, Qt::AlignHCenter);
        else
            headText_->drawWrapped(p, t, cell, Qt::AlignHCenter);
    }

    // Rows; one taller than the page is cut at the page's end.
    const double bodyTop = top + columnHeaderHeight_;
    const double bodyBottom = height_ - footerHeight_;
    p.save();
    p.setClipRect(QRectF(0, bodyTop, width_, bodyBottom - bodyTop));
    p.setFont(cellText_->font);
    double y = bodyTop;
    std::vector<Qt::Alignment> aligns;
    for (const Column& c : det.columns)
        aligns.push_back(horizontal(c.align, layout_.direction));
    for (int r = pg.first; r < pg.first + pg.count; ++r) {
        const QVariantList& row = rows_->rows[size_t(r)];
        const double h = rowHeights_[size_t(r)];
        const quint32 bits = wrapped_[size_t(r)];
        for (int c = 0; c < int(columnFields_.size()); ++c) {
            const QString t = printable(row[columnFields_[size_t(c)]]);
            if (t.isEmpty())
                continue;
            const QRectF cell(columnX(c) + padding_, y + padding_, columnWidths_[size_t(c)] - 2 * padding_,
                              h - 2 * padding_);
            if (bits & (1u << c))
                cellText_->drawWrapped(p, t, cell, aligns[size_t(c)]);
            else
                cellText_->drawLine(p, t, cell, aligns[size_t(c)]);
        }
        y += h;
        if (det.grid) {
            p.setPen(grid);
            p.drawLine(QPointF(0, y), QPointF(width_, y));
            p.setPen(Qt::black);
        }
    }
    p.restore();

    if (det.grid) {
        const double bottom = std::min(y, bodyBottom);
        p.setPen(grid);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, top, width_, bottom - top));
        p.drawLine(QPointF(0, bodyTop), QPointF(width_, bodyTop));
        const bool rtl = layout_.direction == Qt::RightToLeft;
        for (int c = 0; c + 1 < int(columnWidths_.size()); ++c) {
            const double x = rtl ? columnX(c) : columnX(c) + columnWidths_[size_t(c)];
            p.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
    }
}

void Document::paintForm(QPainter& p, int page) const
{
    const Page& pg = pages_[size_t(page)];
    const double section = dots(layout_.details.height);
    for (int i = 0; i < pg.count; ++i) {
        const QVariantList& row = rows_->rows[size_t(pg.first + i)];
        const double top = headerHeight_ + i * section;
        for (const Item& it : layout_.details.items)
            paintItem(p, it, boxRect(it.box, top), &row, page);
    }
}

void Document::paintPage(QPainter& p, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    p.save();
    const QPaintDevice* dev = p.device();
    p.scale(dev->logicalDpiX() / Dpi, dev->logicalDpiY() / Dpi);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintBand(p, layout_.pageHeader, 0, page);
    if (layout_.details.kind == Details::Kind::List)
        paintList(p, page);
    else
        paintForm(p, page);
    paintBand(p, layout_.pageFooter, height_ - footerHeight_, page);
    p.restore();
}

bool Document::print(QPagedPaintDevice& device, const Progress& progress) const
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(p, i);
        if (progress && !progress(i + 1, pageCount())) {
            p.end();
            return false;
        }
    }
    return p.end();
}

bool Document::writePdf(const QString& path, const Progress& progress) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(ReportError::Kind::OutputFailed, path, file.errorString());
    bool stopped = false;
    bool ok = false;
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(int(Dpi));
        pdf.setPageLayout(pageLayout());
        pdf.setCreator(QStringLiteral("Rurar Phone"));
        const Progress watch = [&](int done, int total) {
            stopped = progress && !progress(done, total);
            return !stopped;
        };
        ok = print(pdf, watch);
    }
    if (stopped) {
        file.cancelWriting();
        return false;
    }
    if (!ok || !file.commit())
        throw ReportError(ReportError::Kind::OutputFailed, path, file.errorString());
    return true;
}

} // namespace plat::report
