// Every shipped layout printed to PDF from a small fixture: the rows, their order and
// the formula values as a reader of the PDF finds them.
#include "report_fixture.h"

#include "platform/data/storage/recordset.h"
#include "platform/core/pdf_words.h"
#include "platform/core/persian_text.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>

using plat::report::Document;
using plat::report::Report;
using plat::report::Selection;
using reporttest::has;
using reporttest::inOrder;
using reporttest::pdfImages;
using reporttest::pdfText;
using reporttest::pdfTypedText;
using reporttest::ReportTest;
using testsupport::pdfBoxWords;
using testsupport::pdfRawWords;

namespace {

// These formula values are what setFormulas hands to every layout. The tests look for parts of
// them in the printed text.
const QString kCompany = "نرم افزار دفتر تلفن zodo *** گروه نرم افزاري zodo";
const QString kHeader = "دفتر 'مرکزي' شرکت";
const QString kFooter = "نشاني: تهران، خيابان آزادي";

class RenderTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The rows below go into the fixture's tables after its own setup. The Profile cases
        // expect ID 2 to be the second contact inserted here.
        ReportTest::SetUp();
        // Contacts: names whose Persian order differs from their code-point order.
        insert("tbl_Contacts", {{"FName", "تینا"}, {"LName", "کریمی"}, {"Full_Search", "تینا کریمی"},
                                {"Full_Name", "خانم تینا کریمی"}, {"Mobile", "09121110001"}, {"Company", "آریا"}});
        insert("tbl_Contacts", {{"FName", "پروین"}, {"LName", "احمدی"}, {"Full_Search", "پروین احمدی"},
                                {"Full_Name", "خانم پروین احمدی"}, {"Mobile", "09121110002"}, {"Company", "زاگرس"},
                                {"H_Tel", "021-22223333"}, {"Email", "parvin@example.ir"}, {"Group", "دوستان"},
                                {"H_Address", "تهران، خيابان ولیعصر، پلاک 12"}});
        insert("tbl_Contacts", {{"FName", "چنگیز"}, {"LName", "بهرامی"}, {"Full_Search", "چنگیز بهرامی"},
                                {"Full_Name", "آقاي چنگیز بهرامی"}, {"Mobile", "09121110003"}, {"Company", "البرز"}});
        // The dates and times keep a leading blank, as do the selection bounds the Inbox case
        // uses, so stored values and bounds are written alike. The third message is a draft with
        // no sender: its null QString becomes a null QVariant.
        for (const auto& [date, time, from, text, draft] :
             std::initializer_list<std::tuple<QString, QString, QString, QString, bool>>{
                 {" 1392/03/05", " 10:00:00", " مریم", "sent0001", false},
                 {" 1392/03/07", " 11:00:00", " مریم", "sent0002", false},
                 {" 1392/03/08", " 12:00:00", QString(), "draft0003", true}}) {
            insert("tbl_Message_Sent", {{"S_Date", date}, {"S_Time", time}, {"Girande", " سارا"},
                                        {"Frestande", from.isNull() ? QVariant() : QVariant(from)},
                                        {"Matn", text}, {"Draft", draft}});
        }
        for (const auto& [date, text] : std::initializer_list<std::pair<QString, QString>>{
                 {" 1392/02/31", "recv0001"}, {" 1392/03/01", "recv0002"}, {" 1392/03/31", "recv0003"},
                 {" 1392/04/01", "recv0004"}}) {
            // These are four received messages around one month. The Inbox case selects "
            // 1392/03/01" to " 1392/03/31" and expects only the two messages inside that range.
            insert("tbl_Message_Receive", {{"R_Date", date}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"},
                                           {"Girande", " مریم"}, {"Matn", text}});
        }
        insert("tbl_Reminder", {{"Subject", "rem0001"}, {"Matn", "جلسه هيئت مديره"}, {"View_Type", "يکبار"},
                                {"R_Date", "1392/05/01"}, {"R_Time", "08:30"}, {"U_Creator", "مدير"}});
        insert("tbl_Reminder", {{"Subject", "rem0002"}, {"Matn", "تمديد بيمه"}, {"View_Type", "هر ماه"},
                                {"R_Date", "1392/06/01"}, {"R_Time", "17:05"}, {"U_Creator", "مدير"}});
    }

    // Each formula the layout names gets its value. A name missing from the table gets an empty
    // string from QHash::value, so an empty title leaves the title formula blank.
    void setFormulas(Report& r, const QString& title)
    {
        const QHash<QString, QString> values = {{"Name-Gozaresh", title}, {"Date", "1403/01/15"},
                                                {"Company", kCompany},    {"Header", kHeader},
                                                {"Foter", kFooter}};
        for (const QString& f : r.layout().formulas)
            r.setFormula(f, values.value(f));
    }

    // The layout gets its rows from a recordset opened on the given SQL, instead of selecting its
    // own. The Sent case uses this to leave out drafts.
    Report handedOver(const QString& layout, const QString& sql)
    {
        Report r = open(layout);
        plat::data::Recordset rs;
        rs.open(conn(), sql);
        r.setRows(rs);
        return r;
    }
};

TEST_F(RenderTest, EveryShippedLayoutPrintsItsRowsInOrderWithItsFormulaValues)
{
    struct Case {
        QString layout;
        std::function<Report()> make;
        QString title;          // empty: the layout prints no title
        QStringList rows;       // in the order printed
        QStringList absent;     // rows the data leaves out
        bool headerAndFooter;
    };
    // Each case builds its report in one of three ways: handed rows plus a sort, a selection, or
    // the layout's own rows.
    const QList<Case> cases = {
        {"Sent.rpt",
         [&] { return handedOver("Sent.rpt", "SELECT * FROM tbl_Message_Sent WHERE Draft=0"); },
         "گزارش پيام هاي ارسال شده", {"sent0001", "sent0002"}, {"draft0003"}, false},
        {"Inbox.rpt",
         [&] {
             Report r = open("Inbox.rpt");
             r.setSelection(Selection::between("R_Date", " 1392/03/01", " 1392/03/31"));
             return r;
         },
         "گزارش پيام هاي دريافت شده", {"recv0002", "recv0003"}, {"recv0001", "recv0004"}, false},
        {"Reminder.rpt", [&] { return open("Reminder.rpt"); }, "گزارش يادآورهاي ايجاد شده",
         {"1392/05/01", "17:05"}, {}, false},
        {"Profile.rpt",
         [&] {
             Report r = open("Profile.rpt");
             r.setSelection(Selection::equals("ID", "2"));
             return r;
         },
         {}, {"پروین", "احمدی", "09121110002", "021-22223333", "parvin@example.ir", "ولیعصر"},
         {"09121110001", "09121110003"}, true},
        {"TelBook.rpt",
         [&] {
             Report r = handedOver("TelBook.rpt", "SELECT * FROM tbl_Contacts");
             r.addSortField(4); // LName: احمدی, بهرامی, کریمی
             return r;
         },
         "چاپ ليست مخاطبين - چاپ به صورت عمودي", {"09121110002", "09121110003", "09121110001"}, {}, true},
        {"TelBook-Landscape.rpt",
         [&] {
             Report r = handedOver("TelBook-Landscape.rpt", "SELECT * FROM tbl_Contacts");
             r.addSortField(2); // FName: پروین, تینا, چنگیز
             return r;
         },
         "چاپ ليست مخاطبين - چاپ به صورت افقي", {"parvin@example.ir", "09121110001", "09121110003"},
         {}, true},
    };
    // Each layout is checked for its rows in order, no absent row, the company text and the
    // single-page number line. The title and date are checked only when a title is set, and the
    // header and footer only where the case asks for them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        Report r = c.make();
        setFormulas(r, c.title);
        const QString text = pdfText(pdfOf(r, c.layout + ".pdf"));
        QString missing;
        EXPECT_TRUE(inOrder(text, c.rows, &missing)) << "missing or out of order: " << missing.toStdString() << "\n"
                                                     << text.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(has(text, a)) << a.toStdString();
        EXPECT_TRUE(has(text, "نرم افزار دفتر تلفن")) << "Company";
        EXPECT_TRUE(has(text, "صفحه 1 از 1")) << text.toStdString();
        if (!c.title.isEmpty()) {
            EXPECT_TRUE(has(text, c.title)) << text.toStdString();
            EXPECT_TRUE(has(text, "1403/01/15"));
        }
        if (c.headerAndFooter) {
            EXPECT_TRUE(has(text, kHeader)) << text.toStdString();
            EXPECT_TRUE(has(text, "خيابان آزادي"));
        }
    }
}

TEST_F(RenderTest, LongListsRepeatTheirHeadingsOnEveryPageAndNeverSplitARow)
{
    // The test starts from no contacts, so row i of the report is the i-th contact inserted below.
    db->execute("DELETE FROM tbl_Contacts");
    QStringList words;
    for (int w = 0; w < 14; ++w)
        words << "شرکت";
    // Mobile numbers are padded to seven digits, so all are eleven characters long and none is
    // contained in another: row 7 prints 09120000007. The markers first005 and last005 are padded
    // the same way.
    for (int i = 0; i < 120; ++i) {
        // Every fifth organisation's name wraps over several lines.
        const QString company =
            i % 5 == 0 ? QString("first%1 %2 last%1").arg(i, 3, 10, QChar('0')).arg(words.join(' ')) : "البرز";
        insert("tbl_Contacts", {{"FName", "نام"}, {"LName", QString("بهرامی")}, {"Company", company},
                                {"Mobile", QString("0912%1").arg(i, 7, 10, QChar('0'))}});
    }
    Report r = handedOver("TelBook.rpt", "SELECT * FROM tbl_Contacts");
    setFormulas(r, "چاپ ليست مخاطبين - چاپ به صورت عمودي");
    // The page count and rows per page come from the document laid out here, while the PDF is
    // printed separately. The test relies on both breaking pages alike.
    r.fetch();
    auto doc = Document::layOut(r);
    const QString pdf = pdfOf(r, "long.pdf");
    const int pages = doc->pageCount();
    // At least three pages are needed so that some middle page has rows both before and after it.
    ASSERT_GE(pages, 3);

    int next = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        for (const char* heading : {"چاپ ليست مخاطبين", "نام خانوادگي", "تلفن همراه"})
            EXPECT_TRUE(has(text, heading)) << heading;
        EXPECT_TRUE(has(text, QString("صفحه %1 از %2").arg(page).arg(pages)));
        // rowsOn counts pages from 0, while the PDF and the page labels count from 1. Each page
        // must start where the previous one ended, so no row is split, repeated or skipped.
        const auto [first, count] = doc->rowsOn(page - 1);
        EXPECT_EQ(first, next);
        ASSERT_GT(count, 0);
        QStringList mobiles;
        for (int i = first; i < first + count; ++i) {
            mobiles << QString("0912%1").arg(i, 7, 10, QChar('0'));
            if (i % 5 == 0) { // both ends of a wrapped name on the row's page
                EXPECT_TRUE(has(text, QString("first%1").arg(i, 3, 10, QChar('0')))) << i;
                EXPECT_TRUE(has(text, QString("last%1").arg(i, 3, 10, QChar('0')))) << i;
            }
        }
        QString missing;
        EXPECT_TRUE(inOrder(text, mobiles, &missing)) << missing.toStdString();
        // Nothing of the rows before or after this page.
        if (first > 0) {
            EXPECT_FALSE(has(text, QString("0912%1").arg(first - 1, 7, 10, QChar('0'))));
        }
        // For example, a page with first 40 and count 20 must show neither 09120000039 nor
        // 09120000060.
        EXPECT_FALSE(has(text, QString("0912%1").arg(first + count, 7, 10, QChar('0'))));
        next = first + count;
    }
    // Every one of the 120 rows was placed on some page.
    EXPECT_EQ(next, 120);
}

TEST_F(RenderTest, TheProfilePictureIsScaledIntoItsBoxOrLeftEmpty)
{
    // The picture has a 2:1 shape and is far larger than its box, so printing must scale it down.
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QString picture = dir.file("wide.png");
    ASSERT_TRUE(wide.save(picture));
    const qint64 with = insert("tbl_Contacts", {{"Full_Name", "withpicture"}, {"Picture", picture}});
    // This stored path points to a file that was never written, so the profile must print without
    // a picture.
    const qint64 gone = insert("tbl_Contacts", {{"Full_Name", "gonepicture"}, {"Picture", dir.file("deleted.jpg")}});
    const qint64 none = insert("tbl_Contacts", {{"Full_Name", "nopicture"}});

    struct Case {
        qint64 id;
        QString name;
        int images;
    };
    for (const Case& c : {Case{with, "withpicture", 1}, Case{gone, "gonepicture", 0}, Case{none, "nopicture", 0}}) {
        SCOPED_TRACE(c.name.toStdString());
        Report r = open("Profile.rpt");
        r.setSelection(Selection::equals("ID", c.id));
        const QString pdf = pdfOf(r, c.name + ".pdf");
        EXPECT_TRUE(has(pdfText(pdf), c.name));
        const QStringList images = pdfImages(pdf);
        ASSERT_EQ(images.size(), c.images) << images.join(' ').toStdString();
        if (c.images) {
            // At most 300 pixels an inch over the box's 36 mm, proportions kept.
            const QStringList wh = images[0].split('x');
            // 36 mm at 300 pixels an inch is 36 / 25.4 × 300 ≈ 425.2, so 426 allows for rounding
            // up. The height must be about half the width, within 2 pixels.
            EXPECT_LE(wh[0].toInt(), 426);
            EXPECT_NEAR(wh[0].toInt(), 2 * wh[1].toInt(), 2);
        }
    }
}

// A page device that keeps the texts drawn on it, as a recorded page (the preview's)
// keeps them: each piece of text with the place it was drawn at.
class TextRecorder : public QPaintDevice {
    // The engine records every text item and the x it was drawn at. Pixmaps are ignored, and the
    // other required members do nothing.
    class Engine : public QPaintEngine {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            texts << item.text();
            xs << at.x();
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        QList<double> xs;
    };

public:
    // A const member hands out the engine, which is why the engine is declared mutable.
    QPaintEngine* paintEngine() const override { return &engine; }
    QStringList texts() const { return engine.texts; }
    // Where the piece was drawn from, left to right.
    double x(const QString& text) const { return engine.xs.value(engine.texts.indexOf(text), -1); }

protected:
    // 2480 × 3508 pixels at 300 dpi is an A4 page: 210 mm / 25.4 × 300 ≈ 2480, and 297 mm gives ≈
    // 3508.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2480;
        case PdmHeight: return 3508;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        default: return QPaintDevice::metric(m);
        }
    }

private:
    mutable Engine engine;
};

TEST_F(RenderTest, TextsMixingDirectionsAreDrawnInPiecesThatKeepTheirPlaceWhenReplayed)
{
    // The company and the home address mix Persian with Latin, a number and a grouped fax number,
    // so the profile must draw them in pieces.
    db->execute("UPDATE tbl_Contacts SET Company = ?, H_Address = ? WHERE ID = 2",
                {"شرکت zodo پارس", "تهران، پلاک 12، نمابر 021-66001122"});
    Report r = open("Profile.rpt");
    r.setSelection(Selection::equals("ID", 2));
    setFormulas(r, {});
    r.fetch();
    auto doc = Document::layOut(r);
    TextRecorder page;
    QPainter p(&page);
    // The first page is painted straight onto the recorder, and no PDF is involved.
    doc->paintPage(p, 0);
    p.end();
    const QStringList texts = page.texts();
    // A piece never carries a blank at an edge, where a replay laying it out left to
    // right would move it to the other side.
    for (const QString& t : texts)
        EXPECT_EQ(t, t.trimmed()) << t.toStdString();
    // Each of these must arrive as a piece of its own, not merged with its neighbours.
    for (const char* piece : {"zodo", "شرکت", "12", "همراه", "1", ":"})
        EXPECT_TRUE(texts.contains(piece)) << piece << " in " << texts.join("|").toStdString();
    // A number with its separators keeps its typed order inside Persian text.
    EXPECT_LT(page.x("021"), page.x("-"));
    // x() looks up the first piece with that text. A piece that was never drawn gives -1, because
    // indexOf returns -1 and value() then falls back to -1.
    EXPECT_LT(page.x("-"), page.x("66001122"));
    EXPECT_LT(page.x("66001122"), page.x("نمابر")) << "the number stands after the word, to its left";
}

} // namespace

namespace {

// A page painted straight onto a picture, as the PDF gets it, and painted through a
// recorded page that is then replayed, as the preview shows it.
QImage paintedPage(const Document& doc, int page, bool recorded)
{
    // 794 × 1123 pixels is A4 at 96 dpi: 210 mm / 25.4 × 96 ≈ 793.7, and 297 mm gives ≈ 1122.5.
    QImage img(QSize(794, 1123), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    if (!recorded) {
        doc.paintPage(p, page);
        return img;
    }
    QPicture picture;
    QPainter rec(&picture);
    doc.paintPage(rec, page);
    // The recording painter must end before the picture is replayed, because until then the
    // QPicture is not complete.
    rec.end();
    p.drawPicture(0, 0, picture);
    return img;
}

} // namespace

// Lone brackets, bracketed numbers, numbers in groups and punctuation at the ends of
// Persian texts: the preview replays each piece of text left to right.
TEST_F(RenderTest, ThePreviewDrawsMixedTextsAsThePdfDoes)
{
    // The four fields hold lone and paired brackets, numbers in groups, a Persian digit, a plus
    // sign and a final full stop.
    db->execute("UPDATE tbl_Contacts SET Company = ?, H_Address = ?, W_Address = ?, Other_Address = ? WHERE ID = 2",
                {"شرکت (zodo", "دفتر zodo) پارس، تلفن 0912 123 4567", "نمابر: (021) 6600 1122 داخلی [12]",
                 "ساختمان (الف) طبقه ۳، شماره +98 912 000 1111."});
    Report r = open("Profile.rpt");
    r.setSelection(Selection::equals("ID", 2));
    setFormulas(r, {});
    r.fetch();
    auto doc = Document::layOut(r);
    pdfOf(r, "mixed.pdf");
    const QImage direct = paintedPage(*doc, 0, false);
    const QImage replayed = paintedPage(*doc, 0, true);
    // RURAR_REPORT_PDFS=folder keeps both to look at.
    const QString keep = qEnvironmentVariable("RURAR_REPORT_PDFS");
    if (!keep.isEmpty()) {
        direct.save(keep + "/mixed-direct.png");
        replayed.save(keep + "/mixed-preview.png");
    }
    // Any pixel that differs between the direct page and the replayed page fails the test; there
    // is no tolerance.
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            differing += direct.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, PersianTextsPrintAsTypedWithTheirPhoneNumbersWhole)
{
    db->execute("DELETE FROM tbl_Message_Receive");
    // The filler is repeated 0 to 11 times, which pushes the numbers to different places in the
    // line and across wraps, so each of the 12 messages breaks differently.
    const QString filler = "پیام کوتاه برای همکاران ";
    for (int k = 0; k < 12; ++k) {
        insert("tbl_Message_Receive",
               {{"R_Date", " 1403/01/15"}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"}, {"Girande", " مریم"},
                {"Matn", filler.repeated(k) + "سلام، لطفا با شماره 0912 123 4567 یا +98 912 000 1111 یا (021) 6600 1122 "
                         "تماس بگیرید."}});
    }
    Report r = handedOver("Inbox.rpt", "SELECT * FROM tbl_Message_Receive");
    setFormulas(r, "گزارش پيام هاي دريافت شده");
    const QString text = pdfTypedText(pdfOf(r, "phones.pdf"));

    // Each number in its typed order, its groups on one line.
    EXPECT_EQ(text.count("0912 123 4567"), 12) << text.toStdString();
    EXPECT_EQ(text.count("+98 912 000 1111"), 12) << text.toStdString();
    EXPECT_EQ(text.count("(021) 6600 1122"), 12) << text.toStdString();
    // The Persian words as they were typed: letters, not their joined forms.
    EXPECT_EQ(text.count("سلام"), 12) << text.toStdString();
    EXPECT_EQ(text.count("تماس"), 12) << text.toStdString();
    EXPECT_TRUE(text.contains("گزارش"));
    // U+FB50 to U+FDFF and U+FE70 to U+FEFF are the Arabic presentation-form blocks. Any character
    // from them means the reader got shaped glyph forms instead of letters.
    const bool joinedForms = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF) || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF);
    });
    EXPECT_FALSE(joinedForms);
}

TEST_F(RenderTest, ALongMessageGoesOnOverTheNextPages)
{
    db->execute("DELETE FROM tbl_Message_Receive");
    QStringList words;
    // There are 700 words, each a Persian word plus a marker from k001 to k700. The fixed width of
    // the markers keeps one from matching inside another.
    for (int i = 1; i <= 700; ++i)
        words << QString("متن k%1").arg(i, 3, 10, QChar('0'));
    // There are three messages: the long one is row 1, between two short ones.
    for (const QString& matn : {QString("before0001"), words.join(' '), QString("after0001")})
        insert("tbl_Message_Receive",
               {{"R_Date", " 1403/01/15"}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"}, {"Matn", matn}});
    Report r = handedOver("Inbox.rpt", "SELECT * FROM tbl_Message_Receive");
    setFormulas(r, "گزارش پيام هاي دريافت شده");
    r.fetch();
    auto doc = Document::layOut(r);
    const QString pdf = pdfOf(r, "long-message.pdf");
    const int pages = doc->pageCount();
    ASSERT_GE(pages, 3);

    QString all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        EXPECT_TRUE(has(text, "متن پيام")) << "the headings on every page";
        EXPECT_TRUE(has(text, QString("صفحه %1 از %2").arg(page).arg(pages)));
        // The text of all pages is joined, so the order check below runs across page breaks.
        all += text;
    }
    // Every word once, in order, from the message before it to the one after it.
    QStringList expected{"before0001"};
    for (int i = 1; i <= 700; ++i) {
        const QString word = QString("k%1").arg(i, 3, 10, QChar('0'));
        // Each word must appear exactly once: none lost at a break and none printed on two pages.
        EXPECT_EQ(all.count(word), 1) << word.toStdString();
        expected << word;
    }
    expected << "after0001";
    QString missing;
    EXPECT_TRUE(inOrder(all, expected, &missing)) << missing.toStdString();
    // The long message on the first page after the short one, and on every page.
    for (int page = 0; page < pages; ++page) {
        // Row 1 must be on every page. No page starts after it and every page ends at or after it,
        // so the long message fills each page from the first one.
        const auto [first, count] = doc->rowsOn(page);
        EXPECT_LE(first, 1);
        EXPECT_GE(first + count - 1, 1);
    }
}

TEST_F(RenderTest, TheContactListsPhoneColumnsHoldCommonNumbersOnOneLine)
{
    db->execute("DELETE FROM tbl_Contacts");
    // These are four common forms of a phone number, each stored in all four phone fields of one
    // contact.
    const QStringList numbers = {"+98 912 000 1111", "0912 123 4567", "021-66001122", "+982188776655"};
    for (const QString& n : numbers)
        insert("tbl_Contacts", {{"FName", "سارا"}, {"LName", "کریمی"}, {"Company", "آریا"}, {"Mobile", n},
                                {"W_Tel", n}, {"H_Tel", n}, {"Fax", n}});
    // The portrait layout prints three of these fields and the landscape layout four. Each number
    // must be found that many times, each time whole on one line.
    for (const auto& [layout, columns] : {std::pair<QString, int>{"TelBook.rpt", 3}, {"TelBook-Landscape.rpt", 4}}) {
        SCOPED_TRACE(layout.toStdString());
        Report r = handedOver(layout, "SELECT * FROM tbl_Contacts");
        setFormulas(r, "چاپ ليست مخاطبين");
        const QString text = pdfTypedText(pdfOf(r, layout + ".pdf"));
        for (const QString& n : numbers)
            EXPECT_EQ(text.count(n), columns) << n.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(RenderTest, TheProfilePrintsNoBirthDateWhereNoneWasEntered)
{
    // The unfilled date mask must print as nothing while its label stays, and a real date prints
    // as stored. Both passes write birth.pdf.
    for (const auto& [stored, printed] : {std::pair<QString, QString>{"____/__/__", ""}, {"1360/05/12", "1360/05/12"}}) {
        SCOPED_TRACE(stored.toStdString());
        db->execute("UPDATE tbl_Contacts SET T_Tavalod = ? WHERE ID = 2", {stored});
        Report r = open("Profile.rpt");
        r.setSelection(Selection::equals("ID", 2));
        setFormulas(r, {});
        const QString text = pdfTypedText(pdfOf(r, "birth.pdf"));
        EXPECT_TRUE(text.contains("تاریخ تولد:")) << text.toStdString();
        if (printed.isEmpty())
            EXPECT_FALSE(text.contains('_')) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(printed)) << text.toStdString();
    }
}

namespace {

// The words of a PDF's first page with the boxes pdftotext gives them (points from
// the page's top-left corner).
QList<std::pair<QRectF, QString>> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-f", "1", "-l", "1", "-enc", "UTF-8", "-bbox", pdf, "-"});
    // A failing pdftotext is only a non-fatal failure, and its output then holds no words.
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<std::pair<QRectF, QString>> out;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        // Each box runs from (xMin, yMin) to (xMax, yMax), in points from the top-left corner.
        out.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                    m.captured(5)});
    }
    return out;
}

} // namespace

// A long e-mail or web address in its one-line box: every line of it drawn inside
// the box, none cut off below it.
TEST_F(RenderTest, TheProfileDrawsALongAddressWholeInsideItsBox)
{
    const QString email = "ali.reza.karimi.sales.department@pars-oil-company.co.ir";
    const QString web = "https://www.pars-oil-company.co.ir/sales/department/contacts";
    db->execute("UPDATE tbl_Contacts SET Email = ?, Website = ? WHERE ID = 2", {email, web});
    Report r = open("Profile.rpt");
    r.setSelection(Selection::equals("ID", 2));
    setFormulas(r, {});
    const QList<std::pair<QRectF, QString>> words = pdfWords(pdfOf(r, "long-addresses.pdf"));
    // This is the printable area in points, while the layout's boxes are in millimetres.
    const QRectF area = r.layout().pageLayout().paintRect(QPageLayout::Point);
    const double pt = 72 / 25.4; // points a millimetre
    // The boxes of the detail items start below the page header, so the header's height is added
    // to each box's top.
    const double top = r.layout().pageHeader.height;
    for (const auto& [field, address] : {std::pair<QString, QString>{"Email", email}, {"Website", web}}) {
        SCOPED_TRACE(field.toStdString());
        const auto item = std::find_if(r.layout().details.items.cbegin(), r.layout().details.items.cend(),
                                       [&](const plat::report::Item& it) { return it.field == field; });
        ASSERT_NE(item, r.layout().details.items.cend());
        const QRectF box = item->box; // millimetres from the right edge
        // The box is measured from the right edge, so its left side on the page is the area's
        // right less the box's far edge. A box at 10 mm with width 50 mm starts 60 × 2.835 ≈ 170
        // points left of the area's right.
        const QRectF onPage(area.right() - (box.x() + box.width()) * pt, area.top() + (top + box.y()) * pt,
                            box.width() * pt, box.height() * pt);
        QString drawn;
        for (const auto& [at, text] : words) {
            // Only words of three or more characters that are part of the address, with their
            // centre within the box's columns, are counted. Labels and other fields are skipped.
            if (text.size() < 3 || !address.contains(text) || at.center().x() < onPage.left() ||
                at.center().x() > onPage.right())
                continue;
            drawn += text;
            // Each piece must lie inside the box, with one point of slack on every side.
            EXPECT_TRUE(onPage.adjusted(-1, -1, 1, 1).contains(at)) << text.toStdString();
        }
        // Joined in the reader's order with no blanks, the pieces must give back the whole
        // address: nothing cut off and nothing repeated.
        EXPECT_EQ(drawn.toStdString(), address.toStdString());
    }
}

// A Latin line of a Persian message keeps its full stop at its end in print,
// above or below the Persian line.
TEST_F(RenderTest, ALatinLineOfAPersianMessagePrintsInItsTypedOrder)
{
    db->execute("DELETE FROM tbl_Message_Receive");
    const QString latin = "Line 01: call 0912 123 4567 or (021) 6600 1122 before noon.";
    // The Latin line comes first in one message and second in the other, separated by CRLF.
    for (const QString& matn : {latin + "\r\nدرود دوستان", "درود دوستان\r\n" + latin})
        insert("tbl_Message_Receive", {{"R_Date", " 1403/01/15"}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"},
                                       {"Matn", matn}});
    Report r = handedOver("Inbox.rpt", "SELECT * FROM tbl_Message_Receive");
    setFormulas(r, "گزارش پيام هاي دريافت شده");
    const QString text = pdfTypedText(pdfOf(r, "latin-line.pdf"));
    // The line must be found whole twice, with its full stop at its end and its numbers in their
    // typed order.
    EXPECT_EQ(text.count(latin), 2) << text.toStdString();
}

// Short names in the cells and fields of every report read whole: a reader that finds a
// hairline between two glyphs of a word would read it as a blank ("م ح مد").
TEST_F(RenderTest, EveryReportsNamesReadWholeInItsPdf)
{
    // These are short names whose letters join their neighbours. Only the profile selects this
    // contact by its new id; the other layouts print all their rows.
    const qint64 id = insert("tbl_Contacts", {{"FName", "محمد"}, {"LName", "مهدی"}, {"Full_Search", "محمد مهدی"},
                                              {"Full_Name", "آقاي مهندس"}, {"Company", "عنوان"},
                                              {"Group", "مهتاب"}, {"Mobile", "09121110004"}});
    insert("tbl_Message_Sent", {{"S_Date", " 1392/03/09"}, {"S_Time", " 10:00:00"}, {"Frestande", " محمد"},
                                {"Girande", " مهدی"}, {"Matn", "عنوان"}, {"Draft", false}});
    insert("tbl_Message_Receive", {{"R_Date", " 1392/03/09"}, {"R_Time", " 09:30:00"}, {"Frestande", " محمد"},
                                   {"Girande", " مهدی"}, {"Matn", "عنوان"}});
    insert("tbl_Reminder", {{"Subject", "محمد"}, {"Matn", "عنوان"}, {"View_Type", "يکبار"}, {"R_Date", "1392/05/02"},
                            {"R_Time", "08:30"}, {"U_Creator", "مهدی"}});
    const QList<std::pair<QString, QStringList>> cases = {
        {"TelBook.rpt", {"محمد", "مهدی", "عنوان"}},
        {"TelBook-Landscape.rpt", {"محمد", "مهدی", "عنوان", "مهتاب"}},
        {"Profile.rpt", {"محمد", "مهدی", "عنوان", "مهتاب"}},
        {"Reminder.rpt", {"محمد", "عنوان", "مهدی"}},
        {"Inbox.rpt", {"محمد", "عنوان"}},
        {"Sent.rpt", {"محمد", "مهدی", "عنوان"}},
    };
    for (const auto& [layout, words] : cases) {
        SCOPED_TRACE(layout.toStdString());
        Report r = open(layout);
        if (layout == "Profile.rpt")
            r.setSelection(Selection::equals("ID", id));
        setFormulas(r, {});
        const QString text = pdfTypedText(pdfOf(r, layout + ".pdf"));
        for (const QString& w : words)
            EXPECT_TRUE(text.contains(w)) << w.toStdString() << " in\n" << text.toStdString();
    }
}

namespace {

// A PDF's first page as pdftoppm draws it.
QImage renderedPage(const QByteArray& bytes, const QString& name)
{
    // The bytes go to name.pdf. pdftoppm -singlefile writes name.png at 100 dpi with no page
    // number, and the picture is turned into RGB32 so pixels compare alike.
    QFile f(name + ".pdf");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    EXPECT_EQ(QProcess::execute("pdftoppm", {"-r", "100", "-png", "-singlefile", f.fileName(), name}), 0);
    return QImage(name + ".png").convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a colour channel between two pictures of one size.
int apart(const QImage& a, const QImage& b)
{
    // Every pixel of a is walked and the largest channel difference is kept, so 0 means identical
    // pictures.
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

} // namespace

// The widths declared for the readers change nothing on the page; nor does a
// right-to-left run drawn left to right (every glyph stays where it was; drawn in
// another order, a blended edge pixel may round one level apart).
TEST_F(RenderTest, ThePdfForReadersDrawsThePageAsQtWroteIt)
{
    Report r = handedOver("TelBook.rpt", "SELECT * FROM tbl_Contacts");
    setFormulas(r, "چاپ ليست مخاطبين");
    r.fetch();
    auto doc = Document::layOut(r);
    QByteArray written;
    {
        // The block ends the writer and the buffer before `written` is read.
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(int(Document::Dpi));
        pdf.setPageLayout(doc->pageLayout());
        ASSERT_TRUE(doc->print(pdf));
    }
    // readablePdf must change the file yet render the same page, pixel for pixel.
    const QByteArray readable = plat::readablePdf(written);
    ASSERT_NE(readable, written);
    const QImage before = renderedPage(written, dir.file("written"));
    EXPECT_FALSE(before.isNull());
    EXPECT_TRUE(renderedPage(readable, dir.file("readable")) == before);
    EXPECT_EQ(plat::pdfWithGlyphsLeftToRight(written), written) << "the report draws its runs left to right itself";

    // A line Qt draws right to left, one glyph at a time, leftwards.
    QByteArray drawn;
    {
        QBuffer buffer(&drawn);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(int(Document::Dpi));
        QPainter p(&pdf);
        QFont f;
        f.setFamilies({"Nazli", "DejaVu Sans"});
        f.setPixelSize(60);
        p.setFont(f);
        p.setLayoutDirection(Qt::RightToLeft);
        // This is a right-to-left line of Persian words and a time, drawn by Qt itself.
        p.drawText(QPointF(100, 200), "سلام همکاران گرامی، جلسه فردا ساعت 10:30");
    }
    const QByteArray turned = plat::pdfWithGlyphsLeftToRight(drawn);
    ASSERT_NE(turned, drawn);
    const QImage qt = renderedPage(drawn, dir.file("drawn"));
    const QImage leftToRight = renderedPage(turned, dir.file("turned"));
    ASSERT_EQ(leftToRight.size(), qt.size());
    // Turning the glyph order may move blended edge pixels by one level per channel, and no more.
    EXPECT_LE(apart(qt, leftToRight), 1);
    // A file not of the form QPdfWriter writes comes back as it was.
    EXPECT_EQ(plat::pdfWithWholeWords("%PDF-1.4 no table"), "%PDF-1.4 no table");
    EXPECT_EQ(plat::pdfWithGlyphsLeftToRight("%PDF-1.4 no table"), "%PDF-1.4 no table");
}

// One rule for screen and print: a stored text prints as the screen draws it
// (plat::inTypedOrder), its numbers and Latin words with the punctuation and
// brackets they were typed with, each run on one line.
TEST_F(RenderTest, TextsPrintInTheOrderTheScreenDrawsThem)
{
    // Brackets, colons and numbers would show a wrong order, so the checks below look for both the
    // typed forms and the turned forms.
    const QString company = "شرکت (Karimi) 2";
    const QString note = "یادداشت Note: 10:30 در دفتر (Tehran HQ) 12";
    db->execute("UPDATE tbl_Contacts SET Company = ?, H_Address = ? WHERE ID = 2", {company, note});
    db->execute("DELETE FROM tbl_Message_Receive");
    db->execute("DELETE FROM tbl_Message_Sent");
    insert("tbl_Message_Receive", {{"R_Date", " 1403/01/15"}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"},
                                   {"Matn", company + " " + note}});
    insert("tbl_Message_Sent", {{"S_Date", " 1403/01/15"}, {"S_Time", " 09:30:00"}, {"Girande", " سارا"},
                                {"Frestande", " مریم"}, {"Matn", company + " " + note}, {"Draft", false}});
    // The profile shows the two fields, while Inbox and Sent show the messages that join them.
    for (const char* layout : {"Profile.rpt", "Inbox.rpt", "Sent.rpt"}) {
        SCOPED_TRACE(layout);
        Report r = open(layout);
        if (QString(layout) == "Profile.rpt")
            r.setSelection(Selection::equals("ID", 2));
        setFormulas(r, {});
        const QString text = pdfTypedText(pdfOf(r, QString(layout) + ".pdf"));
        for (const char* typed : {"(Karimi) 2", "Note: 10:30", "(Tehran HQ) 12"})
            EXPECT_TRUE(text.contains(typed)) << typed << " in\n" << text.toStdString();
        for (const char* turned : {"2 (Karimi)", ":Note", "12 (Tehran HQ)"})
            EXPECT_FALSE(text.contains(turned)) << turned << " in\n" << text.toStdString();
    }

    // A run never breaks across lines in a narrow column: the group of the contact list.
    db->execute("UPDATE tbl_Contacts SET \"Group\" = ? WHERE ID = 2", {"گروه فروش تیم (Sales Team) 3"});
    // The narrow group column of the landscape list must keep the bracketed run and its number on
    // one line.
    Report list = handedOver("TelBook-Landscape.rpt", "SELECT * FROM tbl_Contacts");
    setFormulas(list, "چاپ ليست مخاطبين");
    const QString text = pdfTypedText(pdfOf(list, "group.pdf"));
    EXPECT_TRUE(text.contains("(Sales Team) 3")) << text.toStdString();
}

// Readers that keep the order the page draws its text in (pdftotext -raw, -bbox, a
// viewer's copy) find the Persian words whole, as in a PDF that LibreOffice writes.
TEST_F(RenderTest, EveryReportsWordsReadWholeInEveryModeOfAReader)
{
    db->execute("DELETE FROM tbl_Message_Receive");
    const QStringList words = {"سلام", "همکاران", "گرامی", "جلسه", "فردا"};
    insert("tbl_Message_Receive", {{"R_Date", " 1403/01/15"}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"},
                                   {"Matn", words.join(' ') + " ساعت 10:30"}});
    insert("tbl_Contacts", {{"FName", "محمد"}, {"LName", "مهدوی"}, {"Company", "آریا پارس"}});
    for (const auto& [layout, expected] : {std::pair<QString, QStringList>{"Inbox.rpt", words},
                                          {"TelBook.rpt", {"محمد", "مهدوی", "پارس"}}}) {
        SCOPED_TRACE(layout.toStdString());
        Report r = handedOver(layout, layout == "Inbox.rpt" ? "SELECT * FROM tbl_Message_Receive"
                                                            : "SELECT * FROM tbl_Contacts");
        setFormulas(r, "گزارش");
        const QString pdf = pdfOf(r, layout + ".pdf");
        // -raw gives each word's letters in typed order, while -bbox lists them as they stand from
        // left to right, hence the reversed form below.
        const QStringList raw = pdfRawWords(pdf);
        const QStringList boxes = pdfBoxWords(pdf);
        for (const QString& w : expected) {
            QString standing = w; // its letters as they stand on the page, left to right
            std::reverse(standing.begin(), standing.end());
            EXPECT_TRUE(raw.contains(w)) << w.toStdString() << " in " << raw.join(' ').toStdString();
            EXPECT_TRUE(boxes.contains(standing)) << w.toStdString() << " in " << boxes.join(' ').toStdString();
        }
        // A Persian letter read as a word on its own means a word was split.
        const bool persianLetterAlone = std::any_of(raw.cbegin(), raw.cend(), [](const QString& w) {
            return w.size() == 1 && plat::hasRightToLeftLetters(w);
        });
        EXPECT_FALSE(persianLetterAlone) << raw.join(' ').toStdString();
    }
}


