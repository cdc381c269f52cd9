// The caption-strip frame: its geometry, the theme colour and the drag.
#include "probe.h"

#include "platform/core/units.h"
#include "platform/forms/fonts.h"
#include "platform/forms/builders.h"
#include "platform/forms/frame.h"
#include "platform/forms/theme.h"
#include "platform/forms/twips.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace plat;
using namespace plat::forms;
using namespace formtest;

namespace {

class FramedWindow : public Probe {
public:
    // The size is set before buildFrame runs; the default FrameStyle keeps the close picture,
    // which the first frame test requires to be non-null.
    FramedWindow(const QString& name, FrameStyle style = {}) : Probe(name)
    {
        setSizeTw(6000, 4500);
        frame = buildFrame(this, "caption", style);
    }
    // Held by value, so tests reach each widget of the frame through w->frame.
    Frame frame;
};

// Two types with different names give two separate single instances, which the two-window drag
// test needs.
struct FramedA : FramedWindow {
    FramedA() : FramedWindow("frm_A") {}
};
struct FramedB : FramedWindow {
    FramedB() : FramedWindow("frm_B") {}
};

class FrameTest : public ::testing::Test {
protected:
    // Unloading before and after each test keeps any window of another test from being found by
    // instance<> or counted.
    void SetUp() override { unloadEverything(); }
    void TearDown() override { unloadEverything(); }
};

// Sends a mouse event to w at a point given in w's pixels.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF local, QPointF global)
{
    // A release holds no button, and any other event holds the given button, so a move sent during
    // a press looks like a drag with that button down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove       ? Qt::MouseButtons(button)
                                                                    : Qt::MouseButtons(button);
    // A move event reports NoButton as its cause and carries the held button only in the buttons
    // mask, as Qt expects of move events.
    QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press at `at` (pixels on w) and a move of the pointer by the given twips.
QPoint pressAndMove(QWidget* w, Qt::MouseButton button, QPoint at, double dxTw, double dyTw)
{
    // The return value measures the top-level window's position, because a drag moves the whole
    // window and not the strip inside it.
    QWidget* window = w->window();
    const QPoint before = window->pos();
    // The press point is mapped once; the move adds the same offset to both the local and the
    // global point, so the pointer appears to travel by exactly d.
    const QPointF global = w->mapToGlobal(QPointF(at));
    mouse(w, QEvent::MouseButtonPress, button, at, global);
    // Twips are converted to pixels by dividing by TwipsPerPixel; the drag test expects 300 x 150
    // twips to give 20 x 10 pixels.
    const QPointF d(dxTw / TwipsPerPixel, dyTw / TwipsPerPixel);
    mouse(w, QEvent::MouseMove, button, QPointF(at) + d, global + d);
    // The result is zero when nothing dragged, which is what the right-button check compares
    // against.
    return window->pos() - before;
}

} // namespace

TEST_F(FrameTest, StripsCaptionAndClosePictureSitWhereTheDesignsPutThem)
{
    auto* w = instance<FramedA>();
    const Frame& f = w->frame;
    const QRect c = w->clientRect();
    // The test expects the top strip to span the client width and to be 435 twips high, starting
    // at the client origin.
    EXPECT_EQ(f.S1->geometry(), QRect(c.x(), c.y(), c.width(), twipsToPx(435)));
    // QRect::bottom() is y + height - 1, so bottom() + 1 is the bottom edge, and the bottom
    // strip's 75 twips end there.
    EXPECT_EQ(f.S3->geometry(), QRect(c.x(), c.bottom() + 1 - twipsToPx(75), c.width(), twipsToPx(75)));
    // The left strip's height leaves out the 435-twip top strip and the 75-twip bottom strip, that
    // is 510 twips.
    EXPECT_EQ(f.S2->geometry(), QRect(c.x(), c.y() + twipsToPx(435), twipsToPx(45), c.height() - twipsToPx(510)));
    EXPECT_EQ(f.S4->geometry().right(), c.right());
    EXPECT_EQ(f.S4->width(), twipsToPx(45));

    // The caption is a child of the top strip, so its position of 90 x 90 twips counts from that
    // strip and not from the window.
    EXPECT_EQ(f.LCaption->pos(), QPoint(twipsToPx(90), twipsToPx(90)));
    EXPECT_EQ(f.LCaption->parentWidget(), f.S1);
    EXPECT_TRUE(f.LCaption->font().bold());
    EXPECT_DOUBLE_EQ(f.LCaption->font().pointSizeF(), 9.75);
    EXPECT_EQ(f.LCaption->palette().color(QPalette::WindowText), QColor(Qt::white));

    ASSERT_NE(f.cmd_Exit, nullptr);
    EXPECT_EQ(f.cmd_Exit->size(), QSize(twipsToPx(240), twipsToPx(240)));
    EXPECT_EQ(f.cmd_Exit->y(), twipsToPx(100));
    // Only a rough placement is checked here; the exact x is checked after the resize below.
    EXPECT_GT(f.cmd_Exit->x(), f.S1->width() / 2) << "near the strip's right end";
    // right() is the last pixel inside the widget, so the close picture must end at or before the
    // strip's last pixel.
    EXPECT_LE(f.cmd_Exit->geometry().right(), f.S1->width() - 1);
    EXPECT_EQ(f.cmd_Exit->toolTip(), exitToolTip());
    EXPECT_EQ(f.cmd_Exit->cursor().shape(), Qt::PointingHandCursor);
    // The close picture is also found by its object name.
    EXPECT_EQ(w->findChild<QWidget*>("cmd_Exit"), f.cmd_Exit) << "found by name";

    // The strips follow the window's size.
    w->setSizeTw(7500, 6000);
    EXPECT_EQ(f.S1->width(), w->clientRect().width());
    EXPECT_EQ(f.S3->y() + f.S3->height(), w->clientRect().bottom() + 1);
    EXPECT_EQ(f.S4->geometry().right(), w->clientRect().right());
    // With the 240-twip picture, a left edge 360 twips from the strip's end leaves a 120-twip
    // margin on the right.
    EXPECT_EQ(f.cmd_Exit->x(), f.S1->width() - twipsToPx(360));

    // A style whose first field is false builds the frame without a close picture; the second
    // field is not examined here.
    FramedWindow bare("frm_Bare", FrameStyle{false, 50});
    EXPECT_EQ(bare.frame.cmd_Exit, nullptr);
    // Neither the frame's pointer nor a search by name finds a close picture.
    EXPECT_EQ(bare.findChild<QWidget*>("cmd_Exit"), nullptr);
}

TEST_F(FrameTest, ThemeColourPaintsStripsAndCaptionPictures)
{
    auto* w = instance<FramedA>();
    // Three extra children of the strip: a declared PictureBox, an Image with a caption-like name,
    // and a PictureBox that is not declared.
    auto* cmd_Min = named(new PictureBox(w->frame.S1), "cmd_Min");
    auto* cmd_Lock = named(new Image(w->frame.S1), "cmd_Lock");
    auto* other = named(new PictureBox(w->frame.S1), "Picture1");
    // Only cmd_Min is declared as themed on its back colour; Picture1 is left undeclared, to show
    // that declaration decides what is painted.
    declareThemed(w, {{"cmd_Min", ThemePart::Back}});
    // Before any theme is painted, the strip keeps the colour of its design.
    EXPECT_EQ(w->frame.S1->backColor(), DesignStripColor);
    paintTheme(w, 0x000000C0);
    // Each of the four strips, the close picture and the declared cmd_Min must take the painted
    // colour.
    for (PictureBox* p : {w->frame.S1, w->frame.S2, w->frame.S3, w->frame.S4, w->frame.cmd_Exit, cmd_Min})
        EXPECT_EQ(p->backColor(), 0x000000C0) << p->objectName().toStdString();
    EXPECT_NE(cmd_Lock->backColor(), 0x000000C0) << "an image has no back colour to paint";
    EXPECT_NE(other->backColor(), 0x000000C0) << "a picture the window did not declare";
    EXPECT_EQ(w->frame.LCaption->palette().color(QPalette::WindowText), QColor(Qt::white)) << "the caption stays white";
}

TEST_F(FrameTest, ALeftPressOnTheStripDragsTheWindowByThePointersTravel)
{
    auto* w = instance<FramedA>();
    w->show();
    // A known starting position makes the expected position after the drag exact.
    w->move(200, 150);
    // The press is at pixel (120, 12) of the strip, followed by a move of 300 x 150 twips.
    const QPoint moved = pressAndMove(w->frame.S1, Qt::LeftButton, QPoint(120, 12), 300, 150);
    EXPECT_EQ(moved, QPoint(20, 10)) << "300 x 150 twips";
    EXPECT_TRUE(isDragging(w));
    EXPECT_EQ(w->cursor().shape(), Qt::SizeAllCursor);

    // Further moves keep the pointer on the same place of the strip.
    const QPointF g = w->frame.S1->mapToGlobal(QPointF(120, 12)) + QPointF(-7, 4);
    mouse(w->frame.S1, QEvent::MouseMove, Qt::LeftButton, QPointF(113, 16), g);
    // Trace: 200 + 20 - 7 = 213 and 150 + 10 + 4 = 164, so the window follows each step of the
    // pointer.
    EXPECT_EQ(w->pos(), QPoint(200 + 20 - 7, 150 + 10 + 4));

    // The release ends the drag, and the cursor returns from the move cursor to the arrow.
    mouse(w->frame.S1, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(113, 16), g);
    EXPECT_FALSE(isDragging(w));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    const QPoint after = w->pos();
    // A move with no button after the release must leave the window where it is.
    mouse(w->frame.S1, QEvent::MouseMove, Qt::NoButton, QPointF(150, 20), g + QPointF(30, 30));
    EXPECT_EQ(w->pos(), after) << "no drag after the release";
}

TEST_F(FrameTest, NoDragOnOtherButtonsOrOnTheCaptionAndClosePicture)
{
    auto* w = instance<FramedA>();
    w->show();
    // Two shown windows at different places let the last part check that a drag on one never moves
    // the other.
    w->move(100, 100);
    auto* other = instance<FramedB>();
    other->show();
    other->move(400, 300);

    // A right-button press and move give no travel at all.
    EXPECT_EQ(pressAndMove(w->frame.S1, Qt::RightButton, QPoint(120, 12), 300, 150), QPoint(0, 0));
    EXPECT_FALSE(isDragging(w));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // This release ends the right-button press before the left-button checks begin.
    mouse(w->frame.S1, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(120, 12), QPointF());

    // A press on the caption or the close picture goes to them, not to the strip.
    for (QWidget* on : {static_cast<QWidget*>(w->frame.LCaption), static_cast<QWidget*>(w->frame.cmd_Exit)}) {
        const QPoint before = w->pos();
        const QPointF global = on->mapToGlobal(QPointF(3, 3));
        // The press is sent to the child itself, so the strip never sees it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(on, &press);
        EXPECT_FALSE(isDragging(w)) << on->objectName().toStdString();
        // A move with the left button held, sent to the strip after a press that went elsewhere,
        // must not move the window.
        mouse(w->frame.S1, QEvent::MouseMove, Qt::LeftButton, QPointF(40, 20), global + QPointF(20, 10));
        EXPECT_EQ(w->pos(), before);
        // The release goes to the same child, so no press is left pending for the next pass of the
        // loop.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(on, &release);
    }

    // Two windows never share a drag.
    const QPoint otherBefore = other->pos();
    // A horizontal drag of 150 twips on w alone.
    pressAndMove(w->frame.S1, Qt::LeftButton, QPoint(120, 12), 150, 0);
    EXPECT_TRUE(isDragging(w));
    EXPECT_FALSE(isDragging(other));
    EXPECT_EQ(other->pos(), otherBefore);
}

TEST(Twips, PlacementCountsFromTheClientArea)
{
    Probe dialog("frm_Dialog");
    Probe main("frm_Main_Like");
    auto* onDialog = new QWidget(&dialog);
    // Trace: 150/15 = 10, 540/15 = 36, 4305/15 = 287 and 1245/15 = 83; the FixedSingle probe then
    // adds one pixel of border to x and y.
    place(onDialog, 150, 540, 4305, 1245);
    EXPECT_EQ(onDialog->geometry(), QRect(10 + 1, 36 + 1, 287, 83)) << "inside the 1-pixel border";
    EXPECT_EQ(geometryTw(onDialog), QRectF(150, 540, 4305, 1245));
    auto* inner = new QWidget(onDialog);
    // Inside a plain QWidget no border offset applies: 150 twips gives 10 pixels and 300 twips
    // gives 20.
    place(inner, 150, 150, 300, 300);
    EXPECT_EQ(inner->geometry(), QRect(10, 10, 20, 20));

    // A form with no border has a client offset of zero, so twips map straight to pixels.
    plat::forms::Form borderless("frm_Borderless", Form::Border::None);
    auto* onMain = new QWidget(&borderless);
    moveTw(onMain, 150, 540);
    EXPECT_EQ(onMain->pos(), QPoint(10, 36));
    EXPECT_EQ(borderless.clientOffset(), 0);
}

TEST(Fonts, DesignNamesResolveToInstalledFamiliesAtTheirSizes)
{
    for (const char* name :
         {"Tahoma", "Verdana", "B Nazanin", "B Yekan", "B Mitra", "B Titr", "B Zar", "B Traffic", "Farnaz"}) {
        // The name is a design font, requested at 11.25 points and bold.
        const QFont f = designFont(name, 11.25, true);
        EXPECT_DOUBLE_EQ(f.pointSizeF(), 11.25);
        EXPECT_TRUE(f.bold());
        // QFontInfo reports the family actually matched, which must be one of the name's own
        // substitutes.
        const QString used = QFontInfo(f).family();
        EXPECT_TRUE(fontFamilies(name).contains(used))
            << name << " resolved to " << used.toStdString() << ", not one of its substitutes";
    }
    // A name with no substitutes gives a list that starts with that name itself.
    EXPECT_EQ(fontFamilies("Some Other").first(), "Some Other");
}

TEST(Fonts, LatinLettersAndDigitsComeFromASansSerifFaceInEveryDesignFont)
{
    const QStringList sansSerif = {"Noto Sans", "DejaVu Sans", "Noto Sans Arabic"};
    for (const char* name :
         {"Tahoma", "Verdana", "B Nazanin", "B Yekan", "B Mitra", "B Titr", "B Zar", "B Traffic", "Farnaz"}) {
        // The family that draws a character: the first of the list that has it.
        const auto drawnBy = [name](QChar c) {
            for (const QString& family : fontFamilies(name)) {
                QFont f;
                f.setFamilies({family});
                // hasFamily is checked first, so a family that is not installed cannot count
                // through whatever font Qt would fall back to.
                if (QFontDatabase::hasFamily(family) && QRawFont::fromFont(f).supportsCharacter(c))
                    return family;
            }
            return QString();
        };
        // Latin capitals and small letters, digits and a colon are each checked one by one.
        for (const QChar c : QStringLiteral("Aag019:"))
            EXPECT_TRUE(sansSerif.contains(drawnBy(c))) << name << " draws " << c.toLatin1() << " with "
                                                        << drawnBy(c).toStdString();
        // U+06CC, a Persian letter, must be drawn by some family of the list; an empty result
        // means none of them has it.
        EXPECT_FALSE(drawnBy(QChar(0x06CC)).isEmpty()) << name << " has Persian letters";
    }
}
