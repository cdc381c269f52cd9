// The controls Qt lacks: masked box, digit-folding box, spinner, pictures,
// page control and selector, push button, progress bar.
#include "probe.h"

#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"
#include "support/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace plat::forms;

namespace {

using testsupport::type;

} // namespace

TEST(MaskEdBox, TypingKeepsThePromptCharactersAndFoldsDigits)
{
    struct Case {
        QString typed;
        QString text;
    };
    const Case cases[] = {
        {"", "____/__/__"},
        {"14020517", "1402/05/17"},
        {"140205", "1402/05/__"},
        {QString::fromUtf8("\u06F1\u06F4\u06F0\u06F2\u06F0\u06F5"), "1402/05/__"}, // Persian digits
        {QString::fromUtf8("\u0661\u0664\u0660\u0662"), "1402/__/__"},             // Arabic-Indic digits
        {"1402/5/7", "1402/5_/7_"},                                                // a separator moves on
        {"14a0-2", "1402/__/__"},                                                  // no letters
        {"1402051799", "1402/05/17"},                                              // no room left
    };
    for (const Case& c : cases) {
        MaskEdBox box;
        type(&box, c.typed);
        EXPECT_EQ(box.text(), c.text) << c.typed.toStdString();
    }
}

TEST(MaskEdBox, BackspaceDeleteAndSelectionPutPromptsBack)
{
    MaskEdBox box;
    type(&box, "14020517");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "1402/05/1_");
    box.setCursorPosition(5); // before the month
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "140_/05/1_") << "Backspace skips the separator";
    box.setCursorPosition(5);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "140_/_5/1_");
    box.setSelection(0, 4);
    type(&box, "9");
    EXPECT_EQ(box.text(), "9___/_5/1_") << "typing over a selection clears it first";
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "____/__/__");

    MaskEdBox time("##:##");
    QInputMethodEvent im;
    im.setCommitString(QString::fromUtf8("\u06F0\u06F9\u06F3\u06F0"));
    QApplication::sendEvent(&time, &im);
    EXPECT_EQ(time.text(), "09:30") << "text from an input method is folded too";
}

TEST(MaskEdBox, TextSetByCodeAndThroughItsUserProperty)
{
    MaskEdBox box;
    QSignalSpy changes(&box, &MaskEdBox::changed);
    box.setText("1402/05/17");
    EXPECT_EQ(box.text(), "1402/05/17");
    box.setText("____/__/__");
    EXPECT_EQ(box.text(), "____/__/__");
    box.setText("1402/05/__");
    EXPECT_EQ(box.text(), "1402/05/__") << "a partly filled text of the mask's shape stays as it is";
    box.setText("");
    EXPECT_EQ(box.text(), "____/__/__");
    box.setText("1402/5/7");
    EXPECT_EQ(box.text(), "1402/5_/7_") << "another shape is taken as if typed";
    EXPECT_EQ(changes.count(), 5);

    const QMetaProperty user = box.metaObject()->userProperty();
    EXPECT_STREQ(user.name(), "text");
    EXPECT_TRUE(user.hasNotifySignal());
    user.write(&box, QString::fromUtf8("\u06F1\u06F4\u06F0\u06F3/\u06F0\u06F1/\u06F0\u06F2"));
    EXPECT_EQ(user.read(&box).toString(), "1403/01/02");
}

TEST(DigitEdit, TypedPersianDigitsBecomeAscii)
{
    DigitEdit box;
    type(&box, QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2-\u0663\u0664 x"));
    EXPECT_EQ(box.text(), "0912-34 x");
    box.setText(QString::fromUtf8("\u06F1"));
    EXPECT_EQ(box.text(), QString::fromUtf8("\u06F1")) << "text set by code stays as it is";

    DigitEdit pasted;
    QApplication::clipboard()->setText(QString::fromUtf8("\u06F2\u06F3"));
    if (QApplication::clipboard()->text() == QString::fromUtf8("\u06F2\u06F3")) {
        QTest::keyClick(&pasted, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pasted.text(), "23");
    }
}

TEST(UpDown, RangeIncrementAndChangeEvent)
{
    UpDown ud;
    ud.setRange(0, 23);
    QSignalSpy changed(&ud, &UpDown::changed);
    ud.setValue(9);
    ud.setValue(9);
    ASSERT_EQ(changed.count(), 1) << "only a different value is a change";
    EXPECT_EQ(changed.at(0).at(0).toInt(), 9);

    ud.findChild<QToolButton*>("up")->click();
    EXPECT_EQ(ud.value(), 10);
    ud.findChild<QToolButton*>("down")->click();
    ud.findChild<QToolButton*>("down")->click();
    EXPECT_EQ(ud.value(), 8);
    ud.setValue(40);
    EXPECT_EQ(ud.value(), 23) << "brought into the range";
    ud.stepUp();
    EXPECT_EQ(ud.value(), 23) << "no wrap";
    ud.setIncrement(5);
    ud.stepDown();
    EXPECT_EQ(ud.value(), 18);

    QLineEdit hour;
    hour.setGeometry(100, 50, 40, 24);
    ud.setBuddy(&hour);
    EXPECT_EQ(ud.geometry().left(), hour.geometry().right() + 1);
    EXPECT_EQ(ud.height(), hour.height());
}

TEST(PictureBox, ClickAndDoubleClick)
{
    PictureBox p;
    p.resize(20, 20);
    QSignalSpy clicks(&p, &PictureBox::clicked);
    QSignalSpy doubles(&p, &PictureBox::doubleClicked);
    QTest::mouseClick(&p, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(&p, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 1) << "a double click is no further click";
    QTest::mouseClick(&p, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1) << "released away from the picture";
}

TEST(Pages, XTabSwitchesByCodeAndTheSelectorStylesTheChosenEntry)
{
    XTab tab(3);
    EXPECT_EQ(tab.pageCount(), 3);
    EXPECT_EQ(tab.currentPage(), 0);
    tab.setCurrentPage(2);
    EXPECT_EQ(tab.currentPage(), 2);
    EXPECT_EQ(tab.currentWidget(), tab.page(2));
    tab.setCurrentPage(7);
    EXPECT_EQ(tab.currentPage(), 2);

    QWidget strip;
    TabSelector selector;
    QList<Label*> labels;
    QList<PictureBox*> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.append(new PictureBox(&strip));
        labels.append(new Label(QString::number(i), pictures.last()));
        labels.last()->resize(20, 20);
        selector.addTab(pictures.last(), labels.last());
    }
    EXPECT_EQ(selector.current(), -1);
    QSignalSpy selected(&selector, &TabSelector::selected);
    QTest::mouseClick(labels[1], Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(labels[1]->font().bold());
    EXPECT_EQ(labels[1]->palette().color(QPalette::WindowText), QColor(0xC0, 0x40, 0x00));
    EXPECT_EQ(pictures[1]->backColor(), 0x8000000F);
    EXPECT_FALSE(labels[0]->font().bold());
    EXPECT_EQ(pictures[0]->backColor(), 0x00C0C0C0);
    selector.select(2);
    EXPECT_EQ(selected.count(), 1) << "selecting from code raises no signal";
    EXPECT_FALSE(labels[1]->font().bold());
}

TEST(XPButton, ThemeColoursAndClick)
{
    XPButton b("caption");
    b.resize(80, 30);
    b.setThemeColor(0x00808000);
    EXPECT_EQ(b.backColor(), 0x00808000);
    EXPECT_EQ(b.secondColor(), 0x00808000);
    QSignalSpy clicks(&b, &XPButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    b.setEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(b.grab().isNull());
}

TEST(XPProgressBar, ValueStaysInRange)
{
    XPProgressBar pb;
    EXPECT_EQ(pb.color(), 49152);
    pb.setValue(35);
    EXPECT_EQ(pb.value(), 35);
    pb.setValue(101);
    EXPECT_EQ(pb.value(), 100);
}
