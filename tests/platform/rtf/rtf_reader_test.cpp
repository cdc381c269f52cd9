// The RTF file read back by a real reader: LibreOffice's headless converter
// turns it into a flat OpenDocument file, in which the test finds the text,
// the bold run, the alignment of each paragraph and the picture. Where
// LibreOffice is not installed the structural check of rtf_writer_test.cpp
// stands alone.
#include "fax_document.h"
#include "platform/rtf/rtf_writer.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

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
    QList<Paragraph> paragraphs;

    QString property(const QString& style, const QString& name) const { return styles.value(style).value(name); }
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
            if (name == "style:style") {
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

} // namespace

TEST(RtfReader, LibreOfficeFindsTheTextTheBoldRunThePictureAndTheAlignment)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: the structural check stands alone";

    QTextDocument doc;
    rtftest::fill(doc);
    testsupport::TempDir dir;
    const QString rtf = dir.file("rurar-fax.rtf");
    QString why;
    ASSERT_TRUE(plat::rtf::writeRtf(doc, rtf, &why)) << why.toStdString();

    QProcess convert;
    convert.setStandardInputFile(QProcess::nullDevice());
    convert.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.file("profile")).toString(),
                            "--headless", "--convert-to", "fodt", "--outdir", dir.path(), rtf});
    ASSERT_TRUE(convert.waitForFinished(240000)) << "LibreOffice did not finish";
    QFile converted(dir.file("rurar-fax.fodt"));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    OpenDocument od = parse(converted.readAll());

    // The reader may close the page with an empty paragraph of its own.
    while (!od.paragraphs.isEmpty() && od.paragraphs.last().text.isEmpty()
           && od.paragraphs.last().frameWidths.isEmpty())
        od.paragraphs.removeLast();
    ASSERT_EQ(od.paragraphs.size(), 3);
    const Paragraph& first = od.paragraphs[0];
    EXPECT_EQ(first.text, rtftest::Greeting + rtftest::BoldWord + rtftest::Tail);
    EXPECT_EQ(od.property(first.style, "style:writing-mode"), "rl-tb");
    EXPECT_EQ(od.property(first.style, "fo:text-align"), "center");
    bool boldFound = false;
    for (const Span& s : first.spans) {
        const bool bold = od.property(s.style, "style:font-weight-complex") == "bold";
        EXPECT_EQ(bold, s.text == rtftest::BoldWord) << s.text.toStdString();
        boldFound = boldFound || bold;
    }
    EXPECT_TRUE(boldFound);

    const Paragraph& second = od.paragraphs[1];
    EXPECT_EQ(second.text, rtftest::Latin);
    EXPECT_EQ(od.property(second.style, "fo:text-align"), "end"); // the left edge of a right-to-left paragraph
    ASSERT_EQ(second.spans.size(), 1);
    EXPECT_EQ(od.property(second.spans[0].style, "style:font-name"), "Nazli");
    EXPECT_EQ(od.property(second.spans[0].style, "fo:font-style"), "italic");
    EXPECT_EQ(od.property(second.spans[0].style, "style:text-underline-style"), "solid");
    EXPECT_EQ(od.property(second.spans[0].style, "fo:font-size"), "16pt");

    // The picture at its shown width: 80 pixels, 1200 twips, 2.117 cm.
    ASSERT_EQ(od.paragraphs[2].frameWidths.size(), 1);
    EXPECT_NEAR(centimetres(od.paragraphs[2].frameWidths[0]), 2.117, 0.01) << od.paragraphs[2].frameWidths[0].toStdString();
}
