#pragma once
// A small fax page as the editor makes it: right to left, in a font of the
// designs (a Latin face first, then the Persian one), a centred Persian
// paragraph with a bold word, a paragraph at the left edge in another font,
// italic and underlined, and a picture shown at twice its width.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace rtftest {

inline const QString BoldWord = QString::fromUtf8("دوست");
inline const QString Greeting = QString::fromUtf8("سلام ");
inline const QString Tail = QString::fromUtf8(" عزیز {x}\\ ۱۲۳\t.");
inline const QString Latin = QStringLiteral("Fax 021");

inline void rightToLeft(QTextDocument& doc)
{
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    doc.setDefaultTextOption(option);
}

// The editor's font: Latin letters and digits from the first family, Persian
// letters from the second.
inline const QString LatinFace = QStringLiteral("Noto Sans");
inline const QString PersianFace = QStringLiteral("Nazli");

inline QFont designFont()
{
    QFont f;
    f.setFamilies({LatinFace, PersianFace, QStringLiteral("DejaVu Sans")});
    f.setPointSize(12);
    return f;
}

inline void fill(QTextDocument& doc)
{
    rightToLeft(doc);
    doc.setDefaultFont(designFont());
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(Greeting, QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(BoldWord, bold);
    c.insertText(Tail, QTextCharFormat());

    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    c.insertBlock(left, QTextCharFormat());
    QTextCharFormat other;
    other.setFontFamilies({QStringLiteral("Nazli")});
    other.setFontPointSize(16);
    other.setFontItalic(true);
    other.setFontUnderline(true);
    c.insertText(Latin, other);

    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture-1")), picture);
    QTextImageFormat shown;
    shown.setName(QStringLiteral("picture-1"));
    shown.setWidth(80);
    c.insertImage(shown);
}

} // namespace rtftest
