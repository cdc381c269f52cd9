// The controls Qt lacks: masked box, digit-folding box, spinner, pictures,
// page control and selector, push button, progress bar.
#include "probe.h"

#include "platform/core/persian_text.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"
#include "support/ink.h"
#include "support/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QStyle>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace plat::forms;

namespace {

using testsupport::type;

} // namespace

// The default mask is ____/__/__: each '_' is a prompt that a digit fills, and each '/' is a fixed
// separator.
TEST(MaskEdBox, TypingKeepsThePromptCharactersAndFoldsDigits)
{
    struct Case {
        QString typed;
        QString text;
    };
    // Digits fill the prompts from left to right, jumping the separators. Persian and Arabic-Indic
    // digits are folded to ASCII, letters and '-' are dropped, and digits beyond the last prompt
    // are ignored. A typed '/' closes its section early, so in "1402/5/7" the 5 and the 7 each
    // leave a prompt after them.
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
    // Backspace at the end clears the last digit back to its prompt.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "1402/05/1_");
    box.setCursorPosition(5); // before the month
    // From position 5, just past the '/', Backspace clears the year's last digit at position 3 and
    // leaves the separator alone.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "140_/05/1_") << "Backspace skips the separator";
    box.setCursorPosition(5);
    // Delete at position 5 clears the month's first digit.
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "140_/_5/1_");
    // Positions 0 to 3, the year, are selected.
    box.setSelection(0, 4);
    type(&box, "9");
    EXPECT_EQ(box.text(), "9___/_5/1_") << "typing over a selection clears it first";
    // With the whole text selected, Backspace puts every prompt back.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "____/__/__");

    MaskEdBox time("##:##");
    QInputMethodEvent im;
    // Each '#' in this mask is a digit place, and the committed Persian digits fill those places
    // as typed digits would.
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
    // An empty text puts every prompt back.
    EXPECT_EQ(box.text(), "____/__/__");
    box.setText("1402/5/7");
    EXPECT_EQ(box.text(), "1402/5_/7_") << "another shape is taken as if typed";
    // Each of the five setText calls changed the text, and each one raised changed once.
    EXPECT_EQ(changes.count(), 5);

    // The user property is text and has a notify signal, so code that reads and writes a widget
    // through its user property reaches the mask as well. A write through it folds Persian digits
    // the way typing does.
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
    // Only the Persian and Arabic-Indic digits change; the '-', the space and the letter stay as
    // typed.
    EXPECT_EQ(box.text(), "0912-34 x");
    box.setText(QString::fromUtf8("\u06F1"));
    EXPECT_EQ(box.text(), QString::fromUtf8("\u06F1")) << "text set by code stays as it is";

    DigitEdit pasted;
    QApplication::clipboard()->setText(QString::fromUtf8("\u06F2\u06F3"));
    // The paste is checked only when the clipboard, read back, holds the text just set; otherwise
    // nothing is checked.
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
    // The signal carries the new value.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 9);

    // The arrow buttons are found by their object names, up and down, and each click moves the
    // value by one step: 9 becomes 10, then two clicks down give 8.
    ud.findChild<QToolButton*>("up")->click();
    EXPECT_EQ(ud.value(), 10);
    ud.findChild<QToolButton*>("down")->click();
    ud.findChild<QToolButton*>("down")->click();
    EXPECT_EQ(ud.value(), 8);
    ud.setValue(40);
    EXPECT_EQ(ud.value(), 23) << "brought into the range";
    ud.stepUp();
    EXPECT_EQ(ud.value(), 23) << "no wrap";
    // With an increment of 5, a step down from 23 gives 18.
    ud.setIncrement(5);
    ud.stepDown();
    EXPECT_EQ(ud.value(), 18);

    QLineEdit hour;
    hour.setGeometry(100, 50, 40, 24);
    // The buddy's right() is 100 + 40 - 1 = 139, so the spinner's left edge is 140 and its height
    // matches the box's 24.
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
    // A left press and release inside the picture emits clicked.
    QTest::mouseClick(&p, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(&p, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 1) << "a double click is no further click";
    // A right-button click is no click.
    QTest::mouseClick(&p, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1);
    // The press is inside the 20 by 20 picture, but the release at 50,50 is outside it.
    QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1) << "released away from the picture";
}

TEST(Pages, XTabSwitchesByCodeAndTheSelectorStylesTheChosenEntry)
{
    // The control has three pages and starts at the first.
    XTab tab(3);
    EXPECT_EQ(tab.pageCount(), 3);
    EXPECT_EQ(tab.currentPage(), 0);
    tab.setCurrentPage(2);
    EXPECT_EQ(tab.currentPage(), 2);
    EXPECT_EQ(tab.currentWidget(), tab.page(2));
    // An index beyond the last page is ignored.
    tab.setCurrentPage(7);
    EXPECT_EQ(tab.currentPage(), 2);

    TabStrip strip;
    strip.resize(300, 30);
    QList<Label*> labels;
    QList<PictureBox*> pictures;
    for (int i = 0; i < 3; ++i) {
        strip.addTab(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), QString::number(i));
        pictures.append(strip.picture(i));
        labels.append(strip.label(i));
    }
    // The strip now drives the given XTab. No tab has been chosen yet, so current() is -1.
    strip.setPages(&tab);
    EXPECT_EQ(strip.current(), -1);
    QSignalSpy selected(&strip, &TabStrip::chosen);
    // Clicking a label chooses its tab, emits chosen with the tab's index and switches the page.
    QTest::mouseClick(labels[1], Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(tab.currentPage(), 1) << "the page follows the choice";
    // The chosen tab's label turns bold with its own text colour, and its picture takes one back
    // colour; the other tabs stay plain and take another.
    EXPECT_TRUE(labels[1]->font().bold());
    EXPECT_EQ(labels[1]->palette().color(QPalette::WindowText), QColor(0xC0, 0x40, 0x00));
    EXPECT_EQ(pictures[1]->backColor(), 0x8000000F);
    EXPECT_FALSE(labels[0]->font().bold());
    EXPECT_EQ(pictures[0]->backColor(), 0x00C0C0C0);
    QTest::mouseClick(pictures[1], Qt::LeftButton);
    EXPECT_EQ(selected.count(), 2) << "choosing the chosen tab again is a choice too";
    // select() switches the page and moves the styling, but emits nothing.
    strip.select(2);
    EXPECT_EQ(selected.count(), 2) << "selecting from code raises no signal";
    EXPECT_EQ(tab.currentPage(), 2);
    EXPECT_FALSE(labels[1]->font().bold());
}

TEST(Pages, TabStripLaysItsTabsOutRightToLeftAndSkipsDisabledOnes)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    // make gives the widget its object name and places it by the rectangle given, which geometryTw
    // reads back.
    auto* strip = make<TabStrip>(&window, "Picture1", {0, 0, 4500, 435});
    for (int i = 0; i < 3; ++i)
        strip->addTab(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), QString::number(i));
    // In a right-to-left window the tabs start at the right, each one further left than the one
    // before.
    EXPECT_GT(strip->picture(0)->x(), strip->picture(1)->x()) << "the first tab stands rightmost";
    EXPECT_GT(strip->picture(1)->x(), strip->picture(2)->x());
    EXPECT_EQ(strip->label(1)->geometry(), strip->picture(1)->rect()) << "the label fills its picture";
    // geometryTw gives the third picture an x of 30.
    EXPECT_EQ(geometryTw(strip->picture(2)).x(), 30);

    QSignalSpy chosen(strip, &TabStrip::chosen);
    strip->select(0);
    // Tab 1 is disabled while tab 0 is chosen.
    strip->setTabEnabled(1, false);
    testsupport::click(strip->label(1));
    EXPECT_EQ(chosen.count(), 0) << "a disabled tab cannot be chosen";
    EXPECT_EQ(strip->current(), 0);

    // In a right-to-left row the left arrow goes on to the next tab, past the disabled one.
    testsupport::key(strip, Qt::Key_Left);
    // Left moves to index 2, past the disabled tab 1, and emits chosen once.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(strip->current(), 2);
    testsupport::key(strip, Qt::Key_Left);
    EXPECT_EQ(chosen.count(), 1) << "nothing beyond the last tab";
    // Home goes back to the first tab.
    testsupport::key(strip, Qt::Key_Home);
    EXPECT_EQ(strip->current(), 0);
    strip->setTabEnabled(1, true);
    // With tab 1 enabled again, Left stops at it.
    testsupport::key(strip, Qt::Key_Left);
    EXPECT_EQ(strip->current(), 1);

    // A vertical strip stacks its tabs from top to bottom and moves on with Down.
    auto* column = new TabStrip(Qt::Vertical, &window);
    column->resize(100, 300);
    column->addTab("PA", "LA", "a");
    column->addTab("PB", "LB", "b");
    EXPECT_LT(column->picture(0)->y(), column->picture(1)->y());
    column->select(0);
    testsupport::key(column, Qt::Key_Down);
    EXPECT_EQ(column->current(), 1);
}

TEST(Builders, TextAtTheRightEdgeInEveryRightToLeftWidget)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    // geometryTw reads the given rectangle back unchanged.
    auto* box = make<QLineEdit>(&window, "T1", {150, 300, 2970, 315});
    EXPECT_EQ(box->objectName(), "T1");
    EXPECT_EQ(geometryTw(box), QRectF(150, 300, 2970, 315));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(QStyle::visualAlignment(box->layoutDirection(), box->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
              Qt::AlignLeft)
        << "what the rule mends: Qt mirrors a plain right alignment in a right-to-left widget";

    auto* text = new QPlainTextEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(text), static_cast<QWidget*>(combo)})
        rightToLeftText(w);
    EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    EXPECT_EQ(combo->lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(text->document()->defaultTextOption().alignment(), Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(text->document()->defaultTextOption().textDirection(), Qt::RightToLeft);

    Label* l = label(&window, "Label1", "متن", {0, 0, 1500, 300});
    // caption is right-aligned like label, but its readingOrder is left to right.
    Label* c = caption(&window, "Label2", ": نام", {0, 300, 1500, 300});
    for (Label* x : {l, c})
        EXPECT_EQ(QStyle::visualAlignment(x->layoutDirection(), x->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
                  Qt::AlignRight)
            << x->objectName().toStdString();
    EXPECT_EQ(c->readingOrder(), Qt::LeftToRight);

    // The caption's text is drawn at the right edge: its leftmost ink stands right of the middle.
    window.resize(200, 100);
    const QImage img = c->grab().toImage();
    int leftmost = img.width();
    // Columns are scanned from the left until one holds a pixel darker than gray 100; the outer
    // loop stops at the first such column.
    for (int x = 0; x < img.width() && leftmost == img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 100) {
                leftmost = x;
                break;
            }
    // The leftmost dark column lies past half the width, so the text stands at the right edge.
    EXPECT_GT(leftmost, img.width() / 2);
}

TEST(Builders, NumbersAddressesAndDatesKeepTheirOrderAtTheRightEdge)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(400, 300);
    const QString phone = QStringLiteral("0912 123-4567");
    auto* persian = make<QLineEdit>(&window, "T1", {0, 0, 2970, 315});
    auto* number = make<QLineEdit>(&window, "T2", {0, 400, 2970, 315});
    // leftToRightText makes a box read left to right while its text still sits at the right edge.
    leftToRightText(number);
    auto* digits = make<DigitEdit>(&window, "T3", {0, 800, 2970, 315});
    auto* date = make<MaskEdBox>(&window, "T4", {0, 1200, 2970, 315});
    auto* time = label(&window, "Label1", QString(), {0, 1600, 2970, 315});
    leftToRightText(time);
    auto* address = make<QPlainTextEdit>(&window, "T5", {0, 2000, 2970, 800});
    leftToRightText(address);
    window.show();

    rightToLeftText(persian);
    // A right-to-left box keeps both a Persian and a Latin name at its right edge.
    EXPECT_TRUE(testsupport::inkOf(persian, testsupport::setterOf(persian), "علی رضایی").atRightEdge());
    EXPECT_TRUE(testsupport::inkOf(persian, testsupport::setterOf(persian), "Ali Rezaei").atRightEdge());

    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(digits), static_cast<QWidget*>(time),
                       static_cast<QWidget*>(address)}) {
        const testsupport::Ink ink = testsupport::inkOf(w, testsupport::setterOf(w), phone);
        EXPECT_TRUE(ink.atRightEdge()) << w->objectName().toStdString();
        const auto [left, right] = ink.split();
        EXPECT_LT(left, right) << w->objectName().toStdString() << ": \"0912\" stands left of \"123-4567\"";
    }

    // The empty date box shows its mask where the typed date will stand.
    const auto show = [date](const QString& t) { date->QLineEdit::setText(t); };
    // show calls QLineEdit::setText directly, passing over the mask's own setText, so exactly the
    // given string is drawn.
    const testsupport::Ink blank = testsupport::inkOf(date, show, "____/__/__");
    const testsupport::Ink typed = testsupport::inkOf(date, show, "1402/05/17");
    EXPECT_TRUE(typed.atRightEdge());
    // The blank mask and a full date end within 2 pixels of each other on the right.
    EXPECT_LE(std::abs(blank.right - typed.right), 2);
    // The year typed first replaces the mask's left end, as in the filled date.
    const testsupport::Ink year = testsupport::inkOf(
        [date](const QString& t) {
            // An empty text is drawn as the blank mask rather than as an empty box.
            date->QLineEdit::setText(t.isEmpty() ? QStringLiteral("____/__/__") : t);
            return date->grab().toImage();
        },
        "1402/__/__");
    // The year's ink centre lies left of the blank mask's middle, so the date is laid out left to
    // right from the mask's left end.
    EXPECT_LT(year.centre(), (blank.left + blank.right) / 2.0);

    // A centred box stays centred.
    digits->setAlignment(Qt::AlignCenter);
    // leftToRightText keeps a centred alignment centred.
    leftToRightText(digits);
    EXPECT_TRUE(testsupport::inkOf(digits, testsupport::setterOf(digits), "10").centred());
}

// Labels and the boxes of stored text draw numbers and Latin words inside
// Persian text in their typed order, as the ordered text draws; the text itself
// stays as set.
TEST(Builders, StoredTextKeepsItsNumbersAndLatinWordsInTheirTypedOrder)
{
    const QString stored = QString::fromUtf8("تماس با 0912 123-4567 و Pars Oil");
    // The ordered form must differ from the stored one, or the comparisons below would prove
    // nothing.
    const QString ordered = plat::inTypedOrder(stored);
    ASSERT_NE(ordered, stored);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.setFont(QFont(QStringLiteral("Noto Sans Arabic"), 11));
    // Two widgets match only when their grabbed images are equal pixel for pixel.
    const auto same = [](QWidget* a, QWidget* b) { return a->grab().toImage() == b->grab().toImage(); };

    Label* shown = label(&window, "Label1", stored, {0, 0, 4500, 315});
    QLabel* reference = new QLabel(ordered, &window);
    QLabel* raw = new QLabel(stored, &window);
    for (QLabel* l : {reference, raw}) {
        // The reference and the raw label get the label's geometry and alignment, so only their
        // text differs.
        l->setGeometry(shown->geometry());
        rightToLeftText(l);
    }
    window.show();
    EXPECT_FALSE(same(raw, reference)) << "the stored text alone draws its number out of order";
    // label() draws the stored text as the ordered text draws, while text() still returns the
    // stored one.
    EXPECT_TRUE(same(shown, reference));
    EXPECT_EQ(shown->text(), stored);

    auto* box = make<QPlainTextEdit>(&window, "T1", {0, 400, 4500, 900});
    auto* line = make<QLineEdit>(&window, "T2", {0, 1400, 4500, 315});
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(line)}) {
        rightToLeftText(w);
        // storedTextBox followed by setStoredText puts the ordered text into the box itself and
        // makes the box read-only.
        storedTextBox(w);
        setStoredText(w, stored);
    }
    EXPECT_EQ(box->document()->toRawText(), ordered);
    EXPECT_EQ(line->text(), ordered);
    EXPECT_TRUE(box->isReadOnly() && line->isReadOnly());

    // A text without Persian letters reads left to right whole, its full stop
    // at its end, and still stands at the box's right edge; a Persian one reads
    // right to left again.
    auto startAndEnd = [box] {
        // Grabbing lays the document out, so the first block has a line to measure.
        box->grab(); // laid out
        const QTextBlock b = box->document()->firstBlock();
        const QTextLine l = b.layout()->lineAt(0);
        // A block's length counts its closing separator, so length() - 1 is the position after the
        // last character, and its x is where the text ends on screen.
        return std::pair{l.cursorToX(0), l.cursorToX(b.length() - 1)};
    };
    setStoredText(box, "Meeting moved to Monday.");
    const auto [latinStart, latinEnd] = startAndEnd();
    EXPECT_LT(latinStart, latinEnd);
    // Ending within 20 pixels of the viewport's width puts the Latin text at the right edge.
    EXPECT_GT(latinEnd, box->viewport()->width() - 20) << "at the right edge";
    setStoredText(box, stored);
    const auto [persianStart, persianEnd] = startAndEnd();
    // A Persian text starts to the right of where it ends.
    EXPECT_GT(persianStart, persianEnd);

    // A list of stored texts draws its entries so, and keeps them as stored.
    QListWidget* list = make<QListWidget>(&window, "List1", {0, 1800, 4500, 600});
    QListWidget* orderedList = make<QListWidget>(&window, "List2", {0, 2500, 4500, 600});
    // storedTextList draws each stored item in its ordered form, while the item's text stays as
    // stored.
    storedTextList(list);
    list->addItem(stored);
    orderedList->addItem(ordered);
    EXPECT_EQ(list->grab().toImage(), orderedList->grab().toImage());
    EXPECT_EQ(list->item(0)->text(), stored);
}

// A long address in a left-to-right box shows its beginning whenever the user
// is not in the box: set by code (a window's load) and after the focus leaves.
TEST(Builders, ALongAddressShowsItsBeginningOutsideTheUsersEditing)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    const QString mail = QStringLiteral("ali.karimi.sales.department@pars-oil-company.example.ir");
    auto* box = make<QLineEdit>(&window, "T6", {0, 0, 1500, 315});
    auto* other = make<QLineEdit>(&window, "T7", {0, 400, 1500, 315});
    leftToRightText(box);
    box->setText(mail);
    window.show();
    // The window is made active so that setFocus gives real focus and moving the focus away sends
    // a focus-out.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Text set by code leaves the cursor at 0, so the address's beginning shows.
    EXPECT_EQ(box->cursorPosition(), 0);

    box->setFocus();
    // The cursor goes to the end without selecting anything, and the typed character leaves it
    // after the new text.
    box->end(false);
    QTest::keyClicks(box, "x");
    EXPECT_EQ(box->cursorPosition(), mail.size() + 1) << "while typing, the cursor stays where the user is";
    other->setFocus();
    ASSERT_FALSE(box->hasFocus());
    // Losing focus brings the cursor back to 0, and the typed text stays.
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(box->text(), mail + "x");
}

// A label set to elide draws a text too long for it up to an ellipsis at its
// logical end: a Persian text keeps its beginning, at the right.
TEST(Builders, ALongTextEndsWithAnEllipsisAtItsLogicalEnd)
{
    const QString city = QString::fromUtf8("اذان ظهر به افق شهرستان امامزاده عبدالله بخش مرکزی دهستان خیرآباد");
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    Label* shown = label(&window, "LAzan", city, {0, 0, 3000, 400});
    // ElideRight on a Persian text cuts at its logical end, so its start, drawn at the right, is
    // kept.
    shown->setElideMode(Qt::ElideRight);
    // The reference text is elided with the label's own font at its contents width.
    const QString elided = shown->fontMetrics().elidedText(city, Qt::ElideRight, shown->contentsRect().width());
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    ASSERT_TRUE(elided.startsWith(city.left(8))) << "the beginning is kept";
    QLabel* reference = new QLabel(elided, &window);
    reference->setGeometry(shown->geometry());
    rightToLeftText(reference);
    window.show();
    // The label draws as the pre-elided reference does, yet text() still holds the whole text.
    EXPECT_EQ(shown->grab().toImage(), reference->grab().toImage());
    EXPECT_EQ(shown->text(), city);
}

TEST(Builders, TitledFrameCarriesItsBlueTitleAtTheRightOfItsTopEdge)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    // titledFrame keeps the name and the rectangle, and gives its title label the name
    // Frame1_Title.
    TitledFrame* f = titledFrame(&window, "Frame1", " عنوان ", {195, 540, 4710, 3060});
    EXPECT_EQ(f->objectName(), "Frame1");
    EXPECT_EQ(geometryTw(f), QRectF(195, 540, 4710, 3060));
    EXPECT_EQ(f->title()->objectName(), "Frame1_Title");
    EXPECT_EQ(f->title()->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xC0));
    EXPECT_EQ(f->title()->y(), 0);
    // right() is x + width - 1, so a right edge at width - 9 leaves 8 pixels; a 300-pixel frame
    // puts the title's right at 291.
    EXPECT_EQ(f->title()->geometry().right(), f->width() - 9) << "at the right, 8 pixels in";
    f->title()->setFont(designFont("B Yekan", 14));
    // The title is placed again when its font changes.
    EXPECT_EQ(f->title()->geometry().right(), f->width() - 9) << "a new font keeps it at the right";
    // A fifth argument names the title label instead.
    EXPECT_EQ(titledFrame(&window, "Frame2", "x", {}, "Label29")->title()->objectName(), "Label29");
}

TEST(XPButton, ThemeColoursAndClick)
{
    XPButton b("caption");
    b.resize(80, 30);
    // setThemeColor sets both backColor and secondColor to the given value.
    b.setThemeColor(0x00808000);
    EXPECT_EQ(b.backColor(), 0x00808000);
    EXPECT_EQ(b.secondColor(), 0x00808000);
    QSignalSpy clicks(&b, &XPButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    b.setEnabled(false);
    // A disabled button emits no clicked.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Grabbing shows that the button paints a non-empty image.
    EXPECT_FALSE(b.grab().isNull());
}

TEST(XPProgressBar, ValueStaysInRange)
{
    XPProgressBar pb;
    EXPECT_EQ(pb.color(), 49152);
    pb.setValue(35);
    EXPECT_EQ(pb.value(), 35);
    // A value above 100 is brought down to 100.
    pb.setValue(101);
    EXPECT_EQ(pb.value(), 100);
}
