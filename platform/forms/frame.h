#pragma once
// The caption-strip frame of the program's windows, built once per window.
//
//   frm_About::frm_About() : Form("frm_About") {
//       setSizeTw(6000, 4000);
//       frame_ = plat::forms::buildFrame(this, caption);          // S1..S4, LCaption, cmd_Exit
//       connect(frame_.cmd_Exit, &plat::forms::PictureBox::clicked, this, [this] { unload(); });
//   }
//   void frm_About::onLoad() { plat::forms::paintTheme(this, colorTheme); }   // theme.h
//
// S1 is the caption strip along the top (435 twips high) with LCaption at
// 90, 90 (white, Tahoma 9.75 bold) and the close picture cmd_Exit (240 x 240
// twips, 100 from the top, near the strip's right end, tooltip exitToolTip(),
// hand pointer); S2 and S4 are the left and right edge strips (45 twips wide, 50 on
// the main window), S3 the bottom strip (75 twips high). The strips follow the
// window's size. A left press on S1 drags the window (one drag state per
// window); presses on LCaption and on pictures lying on S1 go to them instead.
//
// buildFrame() gives the window the one background of the framed windows
// (DesignBackColor, light grey) and declares S1..S4 and cmd_Exit as themed
// (theme.h): the colour theme paints their back colour. A window declares the further pictures it
// puts on S1 (cmd_Min, cmd_Pause) itself.
#include "platform/forms/colours.h"
#include "platform/forms/picture.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace plat::forms {

class Form;

struct FrameStyle {
    bool closePicture = true; // cmd_Exit; false on the windows that have none
    double edgeTw = 45;       // S2 and S4 width; 50 on the main window
};

struct Frame {
    PictureBox* S1 = nullptr;
    PictureBox* S2 = nullptr;
    PictureBox* S3 = nullptr;
    PictureBox* S4 = nullptr;
    Label* LCaption = nullptr;
    PictureBox* cmd_Exit = nullptr; // nullptr without a close picture
};

Frame buildFrame(Form* window, const QString& caption, FrameStyle style = {});

// A picture of the caption strip (the close, minimise and snooze pictures):
// `sizePx` square and transparent, in the white rounded frame that every such
// picture has, with the sign that `sign` draws into it (antialiased; `size` is
// `sizePx`).
QPixmap stripPicture(int sizePx, const std::function<void(QPainter& p, double size)>& sign);

// A picture box on the caption strip: named, placed at `at` (twips on S1), in
// the strip's colour and painted by the colour theme, with the hand pointer and
// its tooltip.
PictureBox* stripPictureBox(Form* window, const Frame& frame, const QString& name, const QRectF& at,
                            const QPixmap& picture, const QString& toolTip);

// The size of the pictures on the caption strip (twips, square).
constexpr double StripPictureTw = 240;

// True while a drag on the window's caption strip is under way.
bool isDragging(const QWidget* window);

// The text of the close picture's tooltip.
inline const QString& exitToolTip()
{
    static const QString t = QStringLiteral(" خروج ");
    return t;
}

} // namespace plat::forms
