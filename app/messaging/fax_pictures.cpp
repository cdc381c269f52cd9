/*
 * Draws each 20-pixel formatting-button icon with QPainter onto a transparent pixmap, with no
 * image files. formatIcon picks one of three helpers by glyph: letter for the font and style
 * buttons, lines for the three alignment buttons, and picture for the insert button. All of them
 * draw into the same Size-by-Size square.
 */
#include "app/messaging/fax_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace faxes {

namespace {

constexpr int Size = 20;

void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline, const QString& family)
{
    // A 15-pixel font centred in the 20-pixel square leaves room around the letter. If the family
    // is not installed, Qt's font matching substitutes another font.
    QFont f(family);
    f.setPixelSize(15);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, text);
}

// Four lines of a paragraph, long and short, at one edge or centred.
void lines(QPainter& p, Qt::Alignment edge)
{
    const int widths[] = {16, 10, 16, 12};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Example: the right-aligned 10-pixel line starts at 20-2-10=8 and the centred one at
        // (20-10)/2=5; left-aligned lines always start at 2. The lines sit at y 3, 7, 11 and 15,
        // each 2 pixels high.
        const int x = edge == Qt::AlignLeft ? 2 : edge == Qt::AlignRight ? Size - 2 - w : (Size - w) / 2;
        p.fillRect(x, 3 + i * 4, w, 2, Qt::black);
    }
}

void picture(QPainter& p)
{
    // A framed light-blue box 16×14 at (2,3), a yellow sun centred at (13,7), and green hills
    // whose path closes along y=16, inside the frame.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xd8, 0xe8, 0xf8));
    p.drawRect(2, 3, 16, 14);
    p.setBrush(QColor(0xf0, 0xc0, 0x30));
    p.drawEllipse(QPointF(13, 7), 2, 2);
    QPainterPath hills;
    hills.moveTo(3, 16);
    hills.lineTo(8, 9);
    hills.lineTo(12, 13);
    hills.lineTo(14, 11);
    hills.lineTo(17, 16);
    hills.closeSubpath();
    p.setBrush(QColor(0x40, 0x90, 0x40));
    p.drawPath(hills);
}

} // namespace

QIcon formatIcon(FormatGlyph glyph)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    const QString serif = QStringLiteral("DejaVu Serif");
    switch (glyph) {
    case FormatGlyph::Insert:
        picture(p);
        break;
    case FormatGlyph::Font:
        letter(p, QStringLiteral("A"), false, false, false, serif);
        break;
    case FormatGlyph::Bold:
        letter(p, QStringLiteral("B"), true, false, false, serif);
        break;
    case FormatGlyph::Italic:
        letter(p, QStringLiteral("I"), false, true, false, serif);
        break;
    case FormatGlyph::Underline:
        letter(p, QStringLiteral("U"), false, false, true, serif);
        break;
    case FormatGlyph::Left:
        lines(p, Qt::AlignLeft);
        break;
    case FormatGlyph::Center:
        lines(p, Qt::AlignHCenter);
        break;
    case FormatGlyph::Right:
        lines(p, Qt::AlignRight);
        break;
    }
    // The painter is ended before the pixmap is wrapped in the icon, so all drawing is finished on
    // it.
    p.end();
    return QIcon(pixmap);
}

} // namespace faxes
