// The RTF file read back by a real reader, LibreOffice's headless converter:
// once as a flat OpenDocument file, in which the test finds the text, the
// bold run, the faces and the picture, and once as PDF, on whose page each
// paragraph and picture must stand at the side where the fax page (page.pdf)
// puts it. LibreOffice's writer is one of the project's packages.
#include "fax_document.h"
#include "libreoffice.h"
#include "pdf_text.h"
#include "platform/core/persian_text.h"
#include "platform/rtf/page.h"
#include "platform/rtf/rtf_writer.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Span {
    QString style;
    QString text;
};

struct Paragraph {
    QString style;
    QString text;
    QList<Span> spans;
    QStringList frameWidths; // pictures in it
};

// What a flat OpenDocument text holds: the automatic styles' properties and
// the paragraphs with their spans and pictures.
struct OpenDocument {
    QHash<QString, QHash<QString, QString>> styles; // style name -> property -> value
    QHash<QString, QString> faces; // font face name -> its family
    QList<Paragraph> paragraphs;

    QString property(const QString& style, const QString& name) const { return styles.value(style).value(name); }
    // The family of a face property ("style:font-name", "style:font-name-complex").
    QString family(const QString& style, const QString& name) const
    {
        QString f = faces.value(property(style, name));
        if (f.startsWith('\'') && f.endsWith('\''))
            f = f.mid(1, f.size() - 2);
        return f;
    }
};

OpenDocument parse(const QByteArray& xml)
{
    OpenDocument doc;
    QXmlStreamReader r(xml);
    QString style;
    bool inParagraph = false, inSpan = false, inBinary = false;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.qualifiedName().toString();
        if (r.isStartElement()) {
            const QXmlStreamAttributes a = r.attributes();
            if (name == "style:font-face") {
                doc.faces[a.value("style:name").toString()] = a.value("svg:font-family").toString();
            } else if (name == "style:style") {
                style = a.value("style:name").toString();
            } else if (name == "style:paragraph-properties" || name == "style:text-properties") {
                for (const QXmlStreamAttribute& at : a)
                    doc.styles[style][at.qualifiedName().toString()] = at.value().toString();
            } else if (name == "text:p") {
                doc.paragraphs.append({a.value("text:style-name").toString(), {}, {}, {}});
                inParagraph = true;
            } else if (name == "text:span" && inParagraph) {
                doc.paragraphs.last().spans.append({a.value("text:style-name").toString(), {}});
                inSpan = true;
            } else if (name == "draw:frame" && inParagraph) {
                doc.paragraphs.last().frameWidths << a.value("svg:width").toString();
            } else if (name == "office:binary-data") {
                inBinary = true;
            } else if (name == "text:tab" && inParagraph) {
                doc.paragraphs.last().text += u'\t';
                if (inSpan)
                    doc.paragraphs.last().spans.last().text += u'\t';
            }
        } else if (r.isEndElement()) {
            inParagraph = inParagraph && name != "text:p";
            inSpan = inSpan && name != "text:span";
            inBinary = inBinary && name != "office:binary-data";
        } else if (r.isCharacters() && inParagraph && !inBinary) {
            doc.paragraphs.last().text += r.text();
            if (inSpan)
                doc.paragraphs.last().spans.last().text += r.text();
        }
    }
    return doc;
}

// A length of the document ("0.8335in", "2.117cm", "21.17mm") in centimetres.
double centimetres(const QString& length)
{
    const struct {
        const char* unit;
        double cm;
    } units[] = {{"cm", 1.0}, {"mm", 0.1}, {"in", 2.54}, {"pt", 2.54 / 72}};
    for (const auto& u : units)
        if (length.endsWith(u.unit))
            return length.chopped(2).toDouble() * u.cm;
    return -1;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(240000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// LibreOffice's conversion of an RTF file into `format` ("fodt", "pdf"), beside it.
QString convert(const testsupport::TempDir& dir, const QString& rtf, const QString& format)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    EXPECT_FALSE(soffice.isEmpty()) << "LibreOffice's writer (libreoffice-writer-nogui) is not installed";
    if (soffice.isEmpty())
        return {};
    return rtftest::convert(soffice, dir.path(), rtf, format);
}

enum class Side { Left, Centre, Right };

const char* name(Side s)
{
    return s == Side::Left ? "left" : s == Side::Right ? "right" : "centre";
}

// The side of the fax page's text width (its margins are those of page.h) that
// a span from `left` to `right` stands at, in points.
Side sideOf(double left, double right)
{
    constexpr double mm = 72 / 25.4;
    const double from = plat::rtf::SideMarginMm * mm;
    const double to = (plat::rtf::PageWidthMm - plat::rtf::SideMarginMm) * mm;
    const double toLeft = std::abs(left - from);
    const double toRight = std::abs(to - right);
    const double toCentre = std::abs((left + right) / 2 - (from + to) / 2);
    if (toCentre < toLeft && toCentre < toRight)
        return Side::Centre;
    return toLeft < toRight ? Side::Left : Side::Right;
}

// The sides of the text lines on a PDF's first page, from the top: its words
// (pdftotext -bbox) grouped by their top edge.
QList<Side> lineSides(const QString& pdf)
{
    struct Line {
        double top, left, right;
    };
    QList<Line> lines;
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">)re");
    const QString xml = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const double left = m.captured(1).toDouble(), top = m.captured(2).toDouble(), right = m.captured(3).toDouble();
        auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return std::abs(l.top - top) < 4; });
        if (line == lines.end()) {
            lines.append({top, left, right});
        } else {
            line->left = std::min(line->left, left);
            line->right = std::max(line->right, right);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    QList<Side> sides;
    for (const Line& l : lines)
        sides << sideOf(l.left, l.right);
    return sides;
}

// Where each word of a PDF's first page begins, from its left edge (pdftotext -bbox);
// the first place of a word found more than once.
QHash<QString, double> wordLefts(const QString& pdf)
{
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QHash<QString, double> out;
    const QString xml = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(2);
        text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
        if (!out.contains(text))
            out.insert(text, m.captured(1).toDouble());
    }
    return out;
}

// The side of the first page at which the picture of each colour stands, drawn by
// pdftoppm; nothing for a colour not found.
QList<std::optional<Side>> pictureSides(const QString& pdf, const QList<QColor>& colours)
{
    constexpr int dpi = 36; // half a point a pixel
    const QString png = pdf + ".page";
    run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, png});
    const QImage page(png + ".png");
    EXPECT_FALSE(page.isNull()) << png.toStdString();
    QList<std::optional<Side>> sides;
    for (const QColor& colour : colours) {
        int left = page.width(), right = -1;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue()) < 40) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        constexpr double points = 72.0 / dpi;
        sides << (right < 0 ? std::nullopt : std::optional<Side>(sideOf(left * points, right * points)));
    }
    return sides;
}

} // namespace

TEST(RtfReader, LibreOfficeFindsTheTextTheBoldRunTheFacesAndThePicture)
{
    QTextDocument doc;
    rtftest::fill(doc);
    testsupport::TempDir dir;
    const QString rtf = dir.file("rurar-fax.rtf");
    QString why;
    ASSERT_TRUE(plat::rtf::writeRtf(doc, rtf, &why)) << why.toStdString();

    QFile converted(convert(dir, rtf, "fodt"));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    OpenDocument od = parse(converted.readAll());

    // The reader may close the page with an empty paragraph of its own.
    while (!od.paragraphs.isEmpty() && od.paragraphs.last().text.isEmpty()
           && od.paragraphs.last().frameWidths.isEmpty())
        od.paragraphs.removeLast();
    ASSERT_EQ(od.paragraphs.size(), 3);
    const Paragraph& first = od.paragraphs[0];
    // As it is sent: the Latin letter and the number isolated in their typed order.
    EXPECT_EQ(first.text, plat::inTypedOrder(rtftest::Greeting + rtftest::BoldWord + rtftest::Tail));
    EXPECT_EQ(od.property(first.style, "style:writing-mode"), "rl-tb");
    bool boldFound = false;
    for (const Span& s : first.spans) {
        const bool bold = od.property(s.style, "style:font-weight-complex") == "bold";
        EXPECT_EQ(bold, s.text == rtftest::BoldWord) << s.text.toStdString();
        boldFound = boldFound || bold;
        // The Persian text in the design's Persian face, its Latin letters in the Latin one.
        EXPECT_EQ(od.family(s.style, "style:font-name-complex").toStdString(), rtftest::PersianFace.toStdString()) << s.text.toStdString();
        EXPECT_EQ(od.family(s.style, "style:font-name").toStdString(), rtftest::LatinFace.toStdString()) << s.text.toStdString();
    }
    EXPECT_TRUE(boldFound);

    const Paragraph& second = od.paragraphs[1];
    EXPECT_EQ(second.text, rtftest::Latin);
    EXPECT_EQ(od.property(second.style, "style:writing-mode"), "lr-tb") << "no Persian letters: left to right";
    ASSERT_EQ(second.spans.size(), 1);
    EXPECT_EQ(od.family(second.spans[0].style, "style:font-name"), "Nazli");
    EXPECT_EQ(od.property(second.spans[0].style, "fo:font-style"), "italic");
    EXPECT_EQ(od.property(second.spans[0].style, "style:text-underline-style"), "solid");
    EXPECT_EQ(od.property(second.spans[0].style, "fo:font-size"), "16pt");

    // The picture at its shown width: 80 pixels, 1200 twips, 2.117 cm.
    ASSERT_EQ(od.paragraphs[2].frameWidths.size(), 1);
    EXPECT_NEAR(centimetres(od.paragraphs[2].frameWidths[0]), 2.117, 0.01) << od.paragraphs[2].frameWidths[0].toStdString();
}

TEST(RtfReader, ParagraphsAndPicturesStandAtTheSidesOfTheFaxPage)
{
    // The editor's page: right to left, each paragraph aligned by the buttons or
    // left as it starts (at the right edge).
    const Qt::Alignment none{};
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignAbsolute;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;
    const struct {
        QString text;
        Qt::Alignment alignment;
        Side side;
    } paragraphs[] = {
        {QString::fromUtf8("سلام دوست عزیز"), none, Side::Right},
        {QString::fromUtf8("سلام دوست عزیز"), left, Side::Left},
        {QString::fromUtf8("سلام دوست عزیز"), Qt::AlignHCenter, Side::Centre},
        {QString::fromUtf8("سلام دوست عزیز"), right, Side::Right},
        {QStringLiteral("Fax page 021"), none, Side::Right},
        {QStringLiteral("Fax page 021"), left, Side::Left},
        {QStringLiteral("Fax page 021"), Qt::AlignHCenter, Side::Centre},
        {QStringLiteral("Fax page 021"), right, Side::Right},
        // As the recipient reads them: left to right with the full stop at the end,
        // and the Latin run of a Persian line in its typed order.
        {QStringLiteral("Line 01: call 0912 123 4567 or (021) 6600 1122 before noon."), none, Side::Right},
        {QString::fromUtf8("جلسه در دفتر (Tehran HQ) 12"), none, Side::Right},
    };
    const struct {
        QColor colour;
        Qt::Alignment alignment;
        Side side;
    } pictures[] = {
        {QColor(220, 0, 0), left, Side::Left},
        {QColor(0, 170, 0), Qt::AlignHCenter, Side::Centre},
        {QColor(0, 0, 220), none, Side::Right},
    };

    QTextDocument doc;
    rtftest::rightToLeft(doc);
    doc.setDefaultFont(rtftest::designFont());
    QTextCursor c(&doc);
    bool first = true;
    const auto paragraph = [&](Qt::Alignment a) {
        QTextBlockFormat f;
        f.setAlignment(a);
        if (first)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
        first = false;
    };
    for (const auto& p : paragraphs) {
        paragraph(p.alignment);
        c.insertText(p.text);
    }
    QList<QColor> colours;
    for (const auto& p : pictures) {
        paragraph(p.alignment);
        QImage picture(60, 30, QImage::Format_RGB32);
        picture.fill(p.colour);
        const QString name = "picture-" + p.colour.name();
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat shown;
        shown.setName(name);
        c.insertImage(shown);
        colours << p.colour;
    }

    testsupport::TempDir dir;
    const QString rtf = dir.file("body.rtf");
    const QString page = dir.file("page.pdf");
    ASSERT_TRUE(plat::rtf::writeRtf(doc, rtf));
    ASSERT_TRUE(plat::rtf::writePdf(doc, page));
    const QString read = convert(dir, rtf, "pdf");
    ASSERT_FALSE(read.isEmpty());

    const QList<Side> onPage = lineSides(page);
    const QList<Side> inReader = lineSides(read);
    ASSERT_EQ(onPage.size(), std::size(paragraphs));
    ASSERT_EQ(inReader.size(), std::size(paragraphs));
    for (size_t i = 0; i < std::size(paragraphs); ++i) {
        SCOPED_TRACE(paragraphs[i].text.toStdString() + " " + std::to_string(int(paragraphs[i].alignment)));
        EXPECT_STREQ(name(onPage[i]), name(paragraphs[i].side)) << "page.pdf";
        EXPECT_STREQ(name(inReader[i]), name(paragraphs[i].side)) << "LibreOffice";
    }

    for (const QString& pdf : {page, read}) {
        SCOPED_TRACE(pdf.toStdString());
        const QString text = testsupport::pdfTypedText(pdf, 1);
        EXPECT_TRUE(text.split('\n').contains("Line 01: call 0912 123 4567 or (021) 6600 1122 before noon."))
            << text.toStdString();
        // Read on the page from the right: the Persian words, then the run left to right.
        QString office = QString::fromUtf8("دفتر");
        std::reverse(office.begin(), office.end()); // its letters as they stand, left to right
        const QStringList standing = {"(Tehran", "HQ)", "12", office};
        const QHash<QString, double> left = wordLefts(pdf);
        for (qsizetype i = 0; i + 1 < standing.size(); ++i)
            EXPECT_LT(left.value(standing[i], -1), left.value(standing[i + 1], -1))
                << standing[i].toStdString() << " stands left of " << standing[i + 1].toStdString();
    }

    const auto picturesOnPage = pictureSides(page, colours);
    const auto picturesInReader = pictureSides(read, colours);
    for (size_t i = 0; i < std::size(pictures); ++i) {
        SCOPED_TRACE(pictures[i].colour.name().toStdString());
        ASSERT_TRUE(picturesOnPage[i] && picturesInReader[i]);
        EXPECT_STREQ(name(*picturesOnPage[i]), name(pictures[i].side)) << "page.pdf";
        EXPECT_STREQ(name(*picturesInReader[i]), name(pictures[i].side)) << "LibreOffice";
    }

    // The reader sets the Persian text in the design's Persian face.
    EXPECT_TRUE(run("pdffonts", {read}).contains(rtftest::PersianFace));
}
