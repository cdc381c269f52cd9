/*
 * Paints the contact windows' pictures with QPainter and reads picture files. glyph() draws each
 * command picture on a 24-unit square scaled to the requested size, passing every colour through a
 * Pen so that one flag gives the normal or the grey form. builtInPortrait() paints a fixed-size
 * portrait on a gradient, and defaultPortraitFile() prefers a portrait file read through
 * loadPicture(), falling back to the built-in one. PictureCommand shows its glyph and draws it
 * again whenever its enabled state changes; placeCommandRow() creates a row of them, stores each
 * in the caller's member pointer and connects its click.
 */
#include "app/contacts/contact_pictures.h"

#include "platform/forms/builders.h"

#include "app/contacts/contact_texts.h"
#include "platform/core/paths.h"
#include "platform/core/regular_file.h"
#include "platform/core/units.h"

#include <QEvent>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace contacts {

namespace {

// qGray gives a luminance from 0 to 255, mapped here into 160 to 223 so every grey form is light;
// blue (30, 90, 170) has gray 81, and 160 + 81 / 4 gives (180, 180, 180). Alpha is kept.
QColor grey(const QColor& c)
{
    const int g = qGray(c.rgb());
    return QColor(160 + g / 4, 160 + g / 4, 160 + g / 4, c.alpha());
}

// Applied to each colour of a glyph, so the one flag decides whether the whole picture is drawn
// normally or greyed.
struct Pen {
    bool disabled;
    QColor operator()(const QColor& c) const { return disabled ? grey(c) : c; }
};

// Head and body are sized from the rect's width alone: the head is a circle 0.4 of the width
// across, centred at the top, and the body curve runs from the bottom-left corner up to 0.45 of
// the width and back to the bottom-right. The rect's height only sets where the body ends.
void person(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double w = r.width();
    p.drawEllipse(QRectF(r.x() + w * 0.3, r.y(), w * 0.4, w * 0.4));
    QPainterPath body;
    body.moveTo(r.x(), r.bottom());
    body.cubicTo(r.x(), r.y() + w * 0.45, r.right(), r.y() + w * 0.45, r.right(), r.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

// A white page with a dark grey outline; the outline's width is 1 pixel at any glyph size, since
// it is not scaled by the unit.
void sheet(QPainter& p, const QRectF& r, const Pen& pen)
{
    p.setPen(QPen(pen(QColor(90, 90, 90)), 1));
    p.setBrush(pen(QColor(250, 250, 250)));
    p.drawRect(r);
}

} // namespace

QPixmap glyph(Glyph g, int s, bool disabled)
{
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const Pen pen{disabled};
    // Every coordinate below is in these units; for s = 48, u = 2, so P(18, 12) lands at (36, 24)
    // pixels.
    const double u = s / 24.0; // drawn on a 24-unit square
    auto R = [u](double x, double y, double w, double h) { return QRectF(x * u, y * u, w * u, h * u); };
    auto P = [u](double x, double y) { return QPointF(x * u, y * u); };
    const QColor blue(30, 90, 170), green(40, 150, 60), red(200, 40, 40), dark(60, 60, 60);

    // Add, Edit and Delete share the person on the left and differ only by the mark drawn at the
    // lower right.
    switch (g) {
    case Glyph::Add:
    case Glyph::Edit:
    case Glyph::Delete:
        person(p, R(2, 3, 14, 18), pen(blue));
        if (g == Glyph::Add) {
            p.setPen(QPen(pen(green), 3 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(P(18, 12), P(18, 22));
            p.drawLine(P(13, 17), P(23, 17));
        } else if (g == Glyph::Edit) {
            // A thick flat-ended orange stroke and a thin dark line at its lower end.
            p.setPen(QPen(pen(QColor(200, 140, 30)), 3.2 * u, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(P(12, 22), P(22, 12));
            p.setPen(QPen(pen(dark), 1.2 * u));
            p.drawLine(P(10.5, 23.5), P(12, 22));
        } else {
            p.setPen(QPen(pen(red), 3 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(P(14, 13), P(22, 21));
            p.drawLine(P(22, 13), P(14, 21));
        }
        break;
    // A page with a small person at its top and two lines of text below it.
    case Glyph::Profile:
        sheet(p, R(4, 2, 16, 20), pen);
        person(p, R(8, 5, 8, 9), pen(blue));
        p.setPen(QPen(pen(dark), 1.2 * u));
        for (double y : {16.5, 19.0})
            p.drawLine(P(7, y), P(17, y));
        break;
    case Glyph::Print:
        p.setPen(QPen(pen(dark), 1 * u));
        p.setBrush(pen(QColor(250, 250, 250)));
        p.drawRect(R(6, 2, 12, 8));
        p.setBrush(pen(QColor(120, 130, 140)));
        p.drawRoundedRect(R(2, 9, 20, 9), 2 * u, 2 * u);
        p.setBrush(pen(QColor(250, 250, 250)));
        p.drawRect(R(6, 15, 12, 7));
        p.setBrush(pen(green));
        p.drawEllipse(R(18, 11, 2, 2));
        break;
    case Glyph::Email:
        p.setPen(QPen(pen(dark), 1.2 * u));
        p.setBrush(pen(QColor(255, 240, 190)));
        p.drawRect(R(2, 5, 20, 14));
        p.drawLine(P(2, 5), P(12, 13));
        p.drawLine(P(22, 5), P(12, 13));
        break;
    case Glyph::Fax:
        sheet(p, R(8, 2, 10, 9), pen);
        p.setPen(QPen(pen(dark), 1 * u));
        p.setBrush(pen(QColor(110, 120, 130)));
        p.drawRoundedRect(R(2, 10, 20, 12), 2 * u, 2 * u);
        p.setBrush(pen(QColor(220, 225, 230)));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(R(11 + c * 3.2, 13 + r * 3.5, 2.2, 2.2));
        p.setBrush(pen(QColor(40, 40, 40)));
        p.drawRoundedRect(R(3.5, 12, 5, 9), 1.5 * u, 1.5 * u);
        break;
    case Glyph::Refresh: {
        p.setPen(QPen(pen(green), 2.6 * u, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        const QRectF arc = R(4, 4, 16, 16);
        // Angles are in sixteenths of a degree: two 150° arcs starting at 30° and 210° leave two
        // 30° gaps, where the two arrowheads are drawn.
        p.drawArc(arc, 30 * 16, 150 * 16);
        p.drawArc(arc, 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(pen(green));
        p.drawPolygon(QPolygonF({P(19, 2), P(22.5, 9.5), P(15, 9)}));
        p.drawPolygon(QPolygonF({P(5, 22), P(1.5, 14.5), P(9, 15)}));
        break;
    }
    case Glyph::Dial: {
        p.setPen(Qt::NoPen);
        p.setBrush(pen(green));
        p.drawEllipse(R(1, 1, 22, 22));
        QPainterPath h;
        h.moveTo(P(7, 5));
        h.cubicTo(P(4, 8), P(9, 17), P(16, 19));
        h.lineTo(P(18.5, 16.5));
        h.lineTo(P(15.5, 13.8));
        h.lineTo(P(13.8, 15.2));
        h.cubicTo(P(11.5, 14), P(10, 12.5), P(9, 10.2));
        h.lineTo(P(10.4, 8.4));
        h.lineTo(P(8, 4.8));
        h.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(h);
        break;
    }
    case Glyph::Website:
        p.setPen(QPen(pen(blue), 1.6 * u));
        p.setBrush(pen(QColor(220, 235, 250)));
        p.drawEllipse(R(2, 2, 20, 20));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(R(7, 2, 10, 20));
        p.drawLine(P(2, 12), P(22, 12));
        p.drawLine(P(12, 2), P(12, 22));
        p.drawLine(P(4, 7), P(20, 7));
        p.drawLine(P(4, 17), P(20, 17));
        break;
    case Glyph::RemovePicture:
        p.setPen(QPen(pen(dark), 1.2 * u));
        p.setBrush(pen(QColor(225, 235, 245)));
        p.drawRect(R(2, 4, 16, 14));
        person(p, R(6, 7, 8, 11), pen(QColor(140, 150, 160)));
        p.setPen(QPen(pen(red), 2.8 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(14, 13), P(22, 21));
        p.drawLine(P(22, 13), P(14, 21));
        break;
    }
    return pm;
}

QPixmap builtInPortrait(Sex sex)
{
    // The size is fixed in pixels whatever the caller shows it at; at 15 twips per pixel, 164 × 15
    // = 2460 and 166 × 15 = 2490.
    const int w = 164, h = 166; // 2460 x 2490 twips
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(233, 237, 241));
    back.setColorAt(1, QColor(212, 219, 226));
    p.fillRect(pm.rect(), back);
    const QColor figure(154, 165, 177), hair(124, 135, 148);
    p.setPen(Qt::NoPen);
    const bool woman = sex == Sex::Woman;
    // Painting order matters: a woman's hair is a rounded block drawn before the body and face so
    // it shows only around them, while a man's hair is a cap drawn over the top of the head
    // afterwards.
    if (woman) {
        p.setBrush(hair);
        QPainterPath locks;
        locks.addRoundedRect(QRectF(44, 26, 76, 96), 36, 36);
        p.drawPath(locks);
    }
    p.setBrush(figure);
    QPainterPath body;
    body.moveTo(14, h);
    body.cubicTo(16, 112, 148, 112, 150, h);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QRectF(54, 34, 56, 64));
    if (!woman) {
        p.setBrush(hair);
        QPainterPath top;
        top.moveTo(54, 62);
        top.cubicTo(50, 22, 114, 22, 110, 62);
        top.cubicTo(100, 44, 64, 44, 54, 62);
        p.drawPath(top);
    } else {
        p.setBrush(hair);
        QPainterPath fringe;
        fringe.moveTo(54, 60);
        fringe.cubicTo(52, 26, 112, 26, 110, 60);
        fringe.cubicTo(96, 42, 70, 46, 54, 60);
        p.drawPath(fringe);
    }
    return pm;
}

QPixmap loadPicture(const QString& path)
{
    // The path may come from a shared file: only a regular file is read.
    const std::unique_ptr<QFile> file = plat::openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    // The format is taken from the file's bytes, so a picture whose name has the wrong extension
    // still loads.
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    // An unreadable or non-picture file gives a null image and so a null pixmap.
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

QPixmap defaultPortraitFile(Sex sex)
{
    const QPixmap pm = loadPicture(plat::programPath(sex == Sex::Woman ? texts::FemalePortraitFile : texts::MalePortraitFile));
    // A null pixmap, whether the file is missing or not a picture, falls back to the painted
    // portrait.
    return pm.isNull() ? builtInPortrait(sex) : pm;
}

PictureCommand::PictureCommand(Glyph g, double sizeTw, QWidget* parent)
    : Image(parent), glyph_(g), sizePx_(plat::twipsToPx(sizeTw))
{
    setHandCursor(true);
    setStretch(true);
    refresh();
}

void PictureCommand::changeEvent(QEvent* e)
{
    // The base handler runs first; an EnabledChange then draws the picture again so the grey form
    // follows setEnabled().
    Image::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        refresh();
}

void PictureCommand::refresh()
{
    // Drawn at twice the pixel size, so the image holds four times the pixels of its box.
    setPicture(glyph(glyph_, sizePx_ * 2, !isEnabled()));
}

void placeCommandRow(QWidget* parent, const std::vector<CommandPicture>& row, QPointF first, double size, double step)
{
    // x advances by step for each command: first.x() = 100 and step = 400 place them at 100, 500,
    // 900; a negative step grows the row to the left.
    double x = first.x();
    for (const CommandPicture& c : row) {
        auto* p = plat::forms::make<PictureCommand>(parent, QString::fromLatin1(c.name), {x, first.y(), size, size},
                                                    c.glyph, size);
        // c.tip and c.member are dereferenced without a check, so every entry must carry both.
        p->setToolTip(*c.tip);
        QObject::connect(p, &plat::forms::PictureBox::clicked, parent, c.click);
        *c.member = p;
        x += step;
    }
}

} // namespace contacts
