// Every shipped layout printed to PDF from a small fixture: the rows, their order and
// the formula values as a reader of the PDF finds them.
#include "report_fixture.h"

#include "platform/data/recordset.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

using plat::report::Document;
using plat::report::Report;
using plat::report::Selection;
using reporttest::has;
using reporttest::inOrder;
using reporttest::pdfImages;
using reporttest::pdfText;
using reporttest::ReportTest;

namespace {

const QString kCompany = "نرم افزار دفتر تلفن zodo *** گروه نرم افزاري zodo";
const QString kHeader = "دفتر 'مرکزي' شرکت";
const QString kFooter = "نشاني: تهران، خيابان آزادي";

class RenderTest : public ReportTest {
protected:
    void SetUp() override
    {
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
            insert("tbl_Message_Receive", {{"R_Date", date}, {"R_Time", " 09:30:00"}, {"Frestande", " سارا"},
                                           {"Girande", " مریم"}, {"Matn", text}});
        }
        insert("tbl_Reminder", {{"Subject", "rem0001"}, {"Matn", "جلسه هيئت مديره"}, {"View_Type", "يکبار"},
                                {"R_Date", "1392/05/01"}, {"R_Time", "08:30"}, {"U_Creator", "مدير"}});
        insert("tbl_Reminder", {{"Subject", "rem0002"}, {"Matn", "تمديد بيمه"}, {"View_Type", "هر ماه"},
                                {"R_Date", "1392/06/01"}, {"R_Time", "17:05"}, {"U_Creator", "مدير"}});
    }

    void setFormulas(Report& r, const QString& title)
    {
        const QHash<QString, QString> values = {{"Name-Gozaresh", title}, {"Date", "1403/01/15"},
                                                {"Company", kCompany},    {"Header", kHeader},
                                                {"Foter", kFooter}};
        for (const QString& f : r.layout().formulas)
            r.setFormula(f, values.value(f));
    }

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
    db->execute("DELETE FROM tbl_Contacts");
    QStringList words;
    for (int w = 0; w < 14; ++w)
        words << "شرکت";
    for (int i = 0; i < 120; ++i) {
        // Every fifth organisation's name wraps over several lines.
        const QString company =
            i % 5 == 0 ? QString("first%1 %2 last%1").arg(i, 3, 10, QChar('0')).arg(words.join(' ')) : "البرز";
        insert("tbl_Contacts", {{"FName", "نام"}, {"LName", QString("بهرامی")}, {"Company", company},
                                {"Mobile", QString("0912%1").arg(i, 7, 10, QChar('0'))}});
    }
    Report r = handedOver("TelBook.rpt", "SELECT * FROM tbl_Contacts");
    setFormulas(r, "چاپ ليست مخاطبين - چاپ به صورت عمودي");
    r.fetch();
    auto doc = Document::layOut(r);
    const QString pdf = pdfOf(r, "long.pdf");
    const int pages = doc->pageCount();
    ASSERT_GE(pages, 3);

    int next = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        for (const char* heading : {"چاپ ليست مخاطبين", "نام خانوادگي", "تلفن همراه"})
            EXPECT_TRUE(has(text, heading)) << heading;
        EXPECT_TRUE(has(text, QString("صفحه %1 از %2").arg(page).arg(pages)));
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
        EXPECT_FALSE(has(text, QString("0912%1").arg(first + count, 7, 10, QChar('0'))));
        next = first + count;
    }
    EXPECT_EQ(next, 120);
}

TEST_F(RenderTest, TheProfilePictureIsScaledIntoItsBoxOrLeftEmpty)
{
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QString picture = dir.file("wide.png");
    ASSERT_TRUE(wide.save(picture));
    const qint64 with = insert("tbl_Contacts", {{"Full_Name", "withpicture"}, {"Picture", picture}});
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
            EXPECT_LE(wh[0].toInt(), 426);
            EXPECT_NEAR(wh[0].toInt(), 2 * wh[1].toInt(), 2);
        }
    }
}

// A page device that keeps the texts drawn on it, as a recorded page (the preview's)
// keeps them: each piece of text with the place it was drawn at.
class TextRecorder : public QPaintDevice {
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
    QPaintEngine* paintEngine() const override { return &engine; }
    QStringList texts() const { return engine.texts; }
    // Where the piece was drawn from, left to right.
    double x(const QString& text) const { return engine.xs.value(engine.texts.indexOf(text), -1); }

protected:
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
    db->execute("UPDATE tbl_Contacts SET Company = ?, H_Address = ? WHERE ID = 2",
                {"شرکت zodo پارس", "تهران، پلاک 12، نمابر 021-66001122"});
    Report r = open("Profile.rpt");
    r.setSelection(Selection::equals("ID", 2));
    setFormulas(r, {});
    r.fetch();
    auto doc = Document::layOut(r);
    TextRecorder page;
    QPainter p(&page);
    doc->paintPage(p, 0);
    p.end();
    const QStringList texts = page.texts();
    // A piece never carries a blank at an edge, where a replay laying it out left to
    // right would move it to the other side.
    for (const QString& t : texts)
        EXPECT_EQ(t, t.trimmed()) << t.toStdString();
    for (const char* piece : {"zodo", "شرکت", "12", "همراه", "1", ":"})
        EXPECT_TRUE(texts.contains(piece)) << piece << " in " << texts.join("|").toStdString();
    // A number with its separators keeps its typed order inside Persian text.
    EXPECT_LT(page.x("021"), page.x("-"));
    EXPECT_LT(page.x("-"), page.x("66001122"));
    EXPECT_LT(page.x("66001122"), page.x("نمابر")) << "the number stands after the word, to its left";
}

} // namespace
