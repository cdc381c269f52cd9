#include "platform/rtf/rtf_writer.h"

#include "platform/core/cp1256.h"
#include "platform/rtf/page.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <cmath>

namespace plat::rtf {

namespace {

constexpr int TwipsPerPixel = 15; // at 96 dots per inch
constexpr int HexLine = 128;

int twipsOfMm(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

// Text with RTF's special characters escaped, each non-ASCII character as
// \uN (a signed 16-bit number per UTF-16 unit) followed by its Windows-1256
// byte, or "?" where the code page has none; the marks that only order the
// text (the isolates of pageDocument()) without any, since they show nothing.
void appendText(QByteArray& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += char(u);
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case u'\n':
        case u'\v':
        case 0x2028: // line separator: a line break inside the paragraph
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x2066: // left-to-right isolate
        case 0x2069: // its end
            out += "{\\uc0\\u" + num(u) + "}";
            continue;
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        out += "\\u" + num(qint16(u));
        const int code = QChar::isSurrogate(u) ? -1 : cp1256Code(u);
        if (code >= 0x80)
            out += "\\'" + QByteArray::number(code, 16).rightJustified(2, '0');
        else
            out += '?';
    }
}

class FontTable {
public:
    int index(const QString& family)
    {
        const qsizetype at = names_.indexOf(family);
        if (at >= 0)
            return int(at);
        names_ << family;
        return int(names_.size() - 1);
    }
    QByteArray rtf() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < names_.size(); ++i) {
            out += "{\\f" + num(i) + "\\fnil\\fcharset178 ";
            QString name = names_[i];
            appendText(out, name.remove(u';'));
            out += ";}";
        }
        return out + "}";
    }

private:
    QStringList names_;
};

// The faces of a run: the first family of its list for Latin letters and digits, and
// the first family that holds Persian letters for the complex-script text, as Qt
// picks them on the page; the first family for both when none does.
struct Faces {
    QString latin;
    QString persian;
};

Faces facesOf(const QFont& font)
{
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    Faces faces{families.first(), families.first()};
    for (const QString& family : families) {
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Arabic)) {
            faces.persian = family;
            break;
        }
    }
    return faces;
}

// A run of text: the complex-script properties after \rtlch, the others after
// \ltrch, so that Persian and Latin text both keep font, size, bold and italic.
QByteArray run(const QTextCharFormat& format, const QFont& documentFont, QStringView text, FontTable& fonts)
{
    const QFont font = format.font().resolve(documentFont);
    const Faces faces = facesOf(font);
    const int f = fonts.index(faces.latin);
    const int af = fonts.index(faces.persian);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    const QByteArray size = num(std::lround(points > 0 ? points * 2 : 24));
    const bool bold = font.bold();
    const bool italic = font.italic();
    const bool underline = format.fontUnderline() || font.underline();
    const bool strikeOut = format.fontStrikeOut() || font.strikeOut();

    QByteArray out = "{\\rtlch\\fcs1\\af" + num(af) + "\\afs" + size;
    if (bold)
        out += "\\ab";
    if (italic)
        out += "\\ai";
    out += " \\ltrch\\fcs0\\f" + num(f) + "\\fs" + size;
    if (bold)
        out += "\\b";
    if (italic)
        out += "\\i";
    if (underline)
        out += "\\ul";
    if (strikeOut)
        out += "\\strike";
    out += ' ';
    appendText(out, text);
    return out + "}";
}

QImage imageOf(const QTextDocument& document, const QString& name)
{
    const QVariant v = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (v.userType() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.userType() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.userType() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// A picture as PNG, at the size it is shown in the document.
QByteArray picture(const QTextDocument& document, const QTextImageFormat& format)
{
    const QImage image = imageOf(document, format.name());
    if (image.isNull())
        return {};
    QSizeF shown(format.width(), format.height());
    if (shown.width() <= 0 && shown.height() <= 0)
        shown = image.size();
    else if (shown.width() <= 0)
        shown.setWidth(shown.height() * image.width() / image.height());
    else if (shown.height() <= 0)
        shown.setHeight(shown.width() * image.height() / image.width());

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    QByteArray out = "{\\pict\\pngblip\\picw" + num(image.width()) + "\\pich" + num(image.height()) + "\\picwgoal"
                     + num(std::lround(shown.width() * TwipsPerPixel)) + "\\pichgoal"
                     + num(std::lround(shown.height() * TwipsPerPixel)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += HexLine)
        out += hex.mid(at, HexLine) + "\n";
    return out + "}";
}

// The side of the page as readers take it: \ql at the left edge and \qr at the
// right edge, in paragraphs of either direction.
QByteArray alignment(const QTextBlock& block)
{
    const Qt::Alignment side = pageSide(block);
    if (side & Qt::AlignHCenter)
        return "\\qc";
    if (side & Qt::AlignJustify)
        return "\\qj";
    return side & Qt::AlignRight ? "\\qr" : "\\ql";
}

} // namespace

QByteArray toRtf(const QTextDocument& editor)
{
    const std::unique_ptr<QTextDocument> page = pageDocument(editor);
    const QTextDocument& document = *page;
    FontTable fonts;
    const QFont documentFont = document.defaultFont();
    fonts.index(documentFont.family());

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
        body += rightToLeft ? "\\pard\\rtlpar" : "\\pard\\ltrpar";
        body += alignment(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // One object character per picture; equal neighbours share a fragment.
                for (qsizetype n = 0; n < fragment.length(); ++n)
                    body += picture(document, format.toImageFormat());
                continue;
            }
            body += run(format, documentFont, fragment.text(), fonts);
        }
        if (block.next().isValid())
            body += "\\par\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1";
    out += fonts.rtf() + "\n";
    out += "\\paperw" + num(twipsOfMm(PageWidthMm)) + "\\paperh" + num(twipsOfMm(PageHeightMm)) + "\\margl"
           + num(twipsOfMm(SideMarginMm)) + "\\margr" + num(twipsOfMm(SideMarginMm)) + "\\margt"
           + num(twipsOfMm(TopMarginMm)) + "\\margb" + num(twipsOfMm(TopMarginMm)) + "\n";
    return out + body + "}\n";
}

bool writeRtf(const QTextDocument& document, const QString& path, QString* error)
{
    const QByteArray bytes = toRtf(document);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace plat::rtf
