#include "platform/report/document.h"

#include "platform/forms/fonts.h"
#include "platform/core/pdf_words.h"
#include "platform/core/persian_text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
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

// A stored value as the report prints it: line breaks become the layout's own, and
// the text is drawn as the screen draws it (plat::inTypedOrder): inside Persian text,
// numbers and Latin words keep the order they were typed in, each run on one line,
// and a line without Persian letters reads left to right as a whole.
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
    return plat::inTypedOrder(s);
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

// True for Persian words with single blanks between them and nothing else: a text
// that a recorded page lays out the same when it is replayed left to right.
bool isPlainRightToLeft(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    QChar before;
    for (QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirNSM:
        case QChar::DirBN: break;
        default:
            if (c != u' ' || before == u' ')
                return false;
        }
        before = c;
    }
    return true;
}

// True when a text can be drawn as one piece, the same on every device.
bool drawsWhole(const QString& text)
{
    return !plat::hasRightToLeftLetters(text) || isPlainRightToLeft(text);
}

// A run of blanks, punctuation or brackets as it stands on the page, left to right:
// in a right-to-left run its characters in reverse order, each as its mirror image
// ("(" drawn as ")").
QString leftToRightForm(QStringView run, bool rightToLeft)
{
    QString out = run.toString();
    if (!rightToLeft)
        return out;
    std::reverse(out.begin(), out.end());
    for (QChar& c : out)
        c = c.mirroredChar();
    return out;
}

// Glyph runs of a laid-out line drawn from `origin`, the layout's top-left corner,
// those of a right-to-left run in the order they stand on the page, left to right,
// each where the line puts it. On a PDF, readers that keep the order a page draws
// its text in (pdftotext -raw and -bbox, a viewer's copy) then find the words whole,
// where QPainter would draw such a run one glyph at a time leftwards (pdf_words.h).
void drawGlyphsLeftToRight(QPainter& p, const QList<QGlyphRun>& runs, const QPointF& origin)
{
    for (QGlyphRun run : runs) {
        if (run.isRightToLeft()) {
            QList<quint32> glyphs = run.glyphIndexes();
            QList<QPointF> places = run.positions();
            std::reverse(glyphs.begin(), glyphs.end());
            std::reverse(places.begin(), places.end());
            run.setGlyphIndexes(glyphs);
            run.setPositions(places);
        }
        p.drawGlyphRun(origin, run);
    }
}

bool onPdf(QPainter& p)
{
    return p.paintEngine()->type() == QPaintEngine::Pdf;
}

// A laid-out line drawn from `origin`, the layout's top-left corner: on a PDF a text
// with right-to-left letters through drawGlyphsLeftToRight(), elsewhere (the
// preview) as Qt draws it.
void drawTextLine(QPainter& p, const QTextLine& line, const QPointF& origin, bool rightToLeftLetters)
{
    if (onPdf(p) && rightToLeftLetters)
        drawGlyphsLeftToRight(p, line.glyphRuns(), origin);
    else
        line.draw(&p, origin);
}

// A text on one line from `at`, the left end of its baseline, in the painter's
// direction, as QPainter::drawText() draws it; on a PDF through drawTextLine().
void drawOneLine(QPainter& p, const QPointF& at, const QString& text)
{
    const bool rightToLeftLetters = plat::hasRightToLeftLetters(text);
    if (!onPdf(p) || !rightToLeftLetters) {
        p.drawText(at, text);
        return;
    }
    QTextLayout tl(text, p.font());
    QTextOption o(Qt::AlignLeft | Qt::AlignAbsolute);
    o.setTextDirection(p.layoutDirection());
    o.setWrapMode(QTextOption::NoWrap);
    tl.setTextOption(o);
    tl.beginLayout();
    QTextLine line = tl.createLine();
    line.setLineWidth(1e6);
    tl.endLayout();
    drawTextLine(p, line, QPointF(at.x(), at.y() - line.ascent()), rightToLeftLetters);
}

// Draws the lines of a laid-out text that lie inside [visibleTop, visibleBottom].
// Texts that drawsWhole() accepts are drawn line by line. The others are drawn
// piece by piece: each word's letters, numbers and punctuation on their own, at the
// place the layout gave their glyphs, the blanks between them left out; punctuation
// and brackets that the layout ran right to left are drawn as they stand on the page,
// left to right (leftToRightForm). A recorded page (the preview's) lays every piece
// out again, left to right, when it is shown: a piece drawn with blanks or
// punctuation at the edge of a right-to-left run, or a bracket that the run turned
// round, would come out on its other side or facing the other way there.
void drawLayout(QPainter& p, const QTextLayout& tl, const QPointF& origin,
                double visibleTop = -std::numeric_limits<double>::infinity(),
                double visibleBottom = std::numeric_limits<double>::infinity())
{
    const QString& text = tl.text();
    const bool whole = drawsWhole(text) && (tl.lineCount() == 1 || !plat::hasRightToLeftLetters(text));
    constexpr double Slack = 0.5;
    p.save();
    p.setFont(tl.font());
    for (int l = 0; l < tl.lineCount(); ++l) {
        const QTextLine line = tl.lineAt(l);
        const double top = origin.y() + line.y();
        if (top < visibleTop - Slack || top + line.height() > visibleBottom + Slack)
            continue;
        if (whole) {
            drawTextLine(p, line, origin, plat::hasRightToLeftLetters(text));
            continue;
        }
        const int end = line.textStart() + line.textLength();
        const double baseline = top + line.ascent();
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
            bool turned = false;
            const QList<QGlyphRun> runs = line.glyphRuns(i, j - i);
            for (const QGlyphRun& run : runs) {
                turned = turned || run.isRightToLeft();
                for (const QPointF& at : run.positions())
                    left = std::min(left, at.x());
            }
            if (left < std::numeric_limits<double>::max()) {
                QString piece = text.mid(i, j - i);
                Qt::LayoutDirection direction = kind == Run::Rtl ? Qt::RightToLeft : Qt::LeftToRight;
                if (kind == Run::Other) {
                    piece = leftToRightForm(piece, turned);
                    direction = Qt::LeftToRight;
                }
                // On a PDF a word's glyphs go in left to right, where the line put them.
                if (kind == Run::Rtl && onPdf(p)) {
                    drawGlyphsLeftToRight(p, runs, origin);
                } else {
                    p.setLayoutDirection(direction);
                    p.drawText(QPointF(origin.x() + left, baseline), piece);
                }
            }
            i = j;
        }
    }
    p.restore();
}

// A text wrapped inside a box, cut at the box's edges. A text whose lines the box
// cannot hold at its font (a long e-mail or web address in a one-line box) is drawn
// smaller until they fit, down to half the font's size; one line stays as it is.
void drawBoxText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, Qt::Alignment align,
                 const QColor& color)
{
    if (text.isEmpty())
        return;
    constexpr double Slack = 0.5;
    QFont f = font;
    QTextLayout tl;
    double height = layOutLines(tl, text, f, box.width(), align);
    while (tl.lineCount() > 1 && height > box.height() + Slack && f.pixelSize() * 2 > font.pixelSize() * 1.1) {
        f.setPixelSize(std::max(1, int(f.pixelSize() * 0.92)));
        tl.clearLayout();
        height = layOutLines(tl, text, f, box.width(), align);
    }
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
        if (!drawsWhole(s)) {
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
        drawOneLine(p, QPointF(x, cell.top() + ascent), s);
    }

    // Draws the lines that lie inside [visibleTop, visibleBottom].
    void drawWrapped(QPainter& p, const QString& s, const QRectF& cell, Qt::Alignment align,
                     double visibleTop = -std::numeric_limits<double>::infinity(),
                     double visibleBottom = std::numeric_limits<double>::infinity())
    {
        QTextLayout tl;
        layOutLines(tl, s, font, cell.width(), align);
        drawLayout(p, tl, cell.topLeft(), visibleTop, visibleBottom);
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
    const auto nextPage = [&](int first, double from) {
        pages_.push_back(page);
        page = Page{first, 0, from, -1};
        y = 0;
    };
    for (int r = 0; r < n; ++r) {
        const double h = rowHeights_[size_t(r)];
        if (h <= avail) {
            if (page.count > 0 && y + h > avail)
                nextPage(r, 0);
            y += h;
            ++page.count;
            continue;
        }
        // Taller than a page: from here on over the pages it needs.
        double from = 0;
        for (;;) {
            double to = h <= from + (avail - y) ? h : breakIn(r, from, from + (avail - y));
            if (to <= from) {
                if (page.count > 0) {
                    nextPage(r, from);
                    continue;
                }
                to = std::min(h, from + avail); // a line taller than a page is cut
            }
            ++page.count;
            y += to - from;
            if (to >= h)
                break;
            page.to = to;
            nextPage(r, to);
            from = to;
        }
    }
    pages_.push_back(page);
    return !progress || progress(n, n);
}

double Document::breakIn(int row, double from, double most) const
{
    // The lines of the row's cells, dots from the row's top.
    std::vector<std::pair<double, double>> lines;
    const QVariantList& values = rows_->rows[size_t(row)];
    for (int c = 0; c < int(columnFields_.size()); ++c) {
        const QString t = printable(values[columnFields_[size_t(c)]]);
        if (t.isEmpty())
            continue;
        if (!(wrapped_[size_t(row)] & (1u << c))) {
            lines.emplace_back(padding_, padding_ + cellText_->lineHeight);
            continue;
        }
        QTextLayout tl;
        layOutLines(tl, t, cellText_->font, columnWidths_[size_t(c)] - 2 * padding_, Qt::AlignLeft);
        for (int l = 0; l < tl.lineCount(); ++l) {
            const QTextLine line = tl.lineAt(l);
            lines.emplace_back(padding_ + line.y(), padding_ + line.y() + line.height());
        }
    }
    // The lowest line end above `most` that cuts no line of any cell.
    constexpr double Slack = 0.5;
    double best = from;
    for (const auto& [top, bottom] : lines) {
        const double at = bottom;
        if (at <= best || at > most)
            continue;
        const bool cutsNone = std::none_of(lines.cbegin(), lines.cend(), [&](const auto& l) {
            return l.first < at - Slack && l.second > at + Slack;
        });
        if (cutsNone)
            best = at;
    }
    return best;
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
        if (!item.unfilled.isEmpty() && text.trimmed() == item.unfilled)
            text.clear();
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

    // Rows; of one that goes on from the page before or on to the next, the lines of
    // this page's part.
    const double bodyTop = top + columnHeaderHeight_;
    const double bodyBottom = height_ - footerHeight_;
    p.save();
    p.setClipRect(QRectF(0, bodyTop, width_, bodyBottom - bodyTop));
    p.setFont(cellText_->font);
    double y = bodyTop;
    std::vector<Qt::Alignment> aligns;
    for (const Column& c : det.columns)
        aligns.push_back(horizontal(c.align, layout_.direction));
    const int last = pg.first + pg.count - 1;
    for (int r = pg.first; r <= last; ++r) {
        const QVariantList& row = rows_->rows[size_t(r)];
        const double h = rowHeights_[size_t(r)];
        const quint32 bits = wrapped_[size_t(r)];
        const double from = r == pg.first ? pg.from : 0;
        const double to = r == last && pg.to >= 0 ? pg.to : h;
        const double rowTop = y - from;
        for (int c = 0; c < int(columnFields_.size()); ++c) {
            const QString t = printable(row[columnFields_[size_t(c)]]);
            if (t.isEmpty())
                continue;
            const QRectF cell(columnX(c) + padding_, rowTop + padding_, columnWidths_[size_t(c)] - 2 * padding_,
                              h - 2 * padding_);
            if (bits & (1u << c))
                cellText_->drawWrapped(p, t, cell, aligns[size_t(c)], y, y + to - from);
            else if (from == 0)
                cellText_->drawLine(p, t, cell, aligns[size_t(c)]);
        }
        y += to - from;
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
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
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
    // Readers find the Persian words as they were typed, and whole.
    if (ok)
        bytes = readablePdf(bytes);
    if (!ok || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(ReportError::Kind::OutputFailed, path, file.errorString());
    return true;
}

} // namespace plat::report
