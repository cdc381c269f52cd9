// A report's data: rows handed over (copied), rows selected from the file by plain
// text comparison, a stable sort with the Persian collation, formula values by name.
#include "report_fixture.h"

#include "platform/data/storage/recordset.h"

using plat::report::Report;
using plat::report::ReportError;
using plat::report::Selection;
using reporttest::layoutPath;
using reporttest::ReportTest;

namespace {

// The values of one field of every row, in order.
QStringList column(const Report& r, const QString& field)
{
    QStringList out;
    // The field's position in rows().fields picks the same column out of every row; a null value
    // reads as empty text.
    const int f = int(r.rows().fields.indexOf(field));
    for (const QVariantList& row : r.rows().rows)
        out << row[f].toString();
    return out;
}

// Runs f and gives the kind of the ReportError it throws. If nothing is thrown, it adds a failure
// and returns OutputFailed. Exceptions of any other type pass through.
template <class F>
ReportError::Kind errorOf(F&& f)
{
    try {
        f();
    } catch (const ReportError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no ReportError";
    return ReportError::Kind::OutputFailed;
}

TEST_F(ReportTest, HandedOverRowsAreCopiedThenSortedStablyInPersianOrder)
{
    // Code-point order would put ت before پ and ح before چ; Persian order does not.
    for (const char* name : {"تینا", "پروین", "حسن", "چنگیز", "پروین"})
        insert("tbl_Contacts", {{"FName", name}, {"Company", QString("c%1").arg(QString(name).size())}});
    // This row gets ID 6. Its null FName reads as empty text and sorts before every name.
    insert("tbl_Contacts", {{"LName", "بی‌نام"}}); // FName null: first, as the list sorts

    plat::data::Recordset list;
    // ORDER BY ID DESC hands the rows over as 6, 5, 4, 3, 2, 1, so of the two equal names, 5 comes
    // before 2.
    list.open(conn(), "SELECT * FROM tbl_Contacts ORDER BY ID DESC");
    Report r = open("TelBook.rpt");
    r.setRows(list);
    // The rows were copied at setRows, so closing the list and emptying the table do not change
    // what fetch sorts.
    list.close();
    db->execute("DELETE FROM tbl_Contacts");

    r.addSortField(2); // FName
    r.fetch();
    EXPECT_EQ(column(r, "FName"), QStringList({"", "پروین", "پروین", "تینا", "چنگیز", "حسن"}));
    // The two of the same name keep the list's order (newest first).
    EXPECT_EQ(column(r, "ID"), QStringList({"6", "5", "2", "1", "4", "3"}));
}

TEST_F(ReportTest, SelectionsCompareTheStoredTextAsItStands)
{
    insert("tbl_Message_Receive", {{"R_Date", " 1392/03/05"}, {"Matn", "a"}});
    insert("tbl_Message_Receive", {{"R_Date", " 1392/04/01"}, {"Matn", "b"}});
    insert("tbl_Reminder", {{"R_Date", "1392/03/05"}, {"Subject", "r"}});

    struct Case {
        const char* layout;
        QString field, from, to;
        QStringList matn;
    };
    // The comparison is on text, so the leading space counts. " 1392/03/05" lies between "
    // 1392/03/01" and " 1392/03/31". A bound without the space sorts after every stored "
    // 1392/..." value, because a space comes before a digit.
    const Case cases[] = {
        {"Inbox.rpt", "R_Date", " 1392/03/01", " 1392/03/31", {"a"}},
        {"Inbox.rpt", "R_Date", " 1392/03/05", " 1392/03/05", {"a"}},             // both ends included
        {"Inbox.rpt", "R_Date", " 1392/03/05", " 1392/04/01", {"a", "b"}},
        {"Inbox.rpt", "R_Date", "1392/03/01", "1392/03/31", {}},                  // the stored blank counts
        {"Inbox.rpt", "R_Date", " ____/__/__", " ____/__/__", {}},                // boxes left unfilled
        {"Inbox.rpt", "R_Date", " 1392/04/01", " 1392/03/01", {}},                // from after to
        {"Reminder.rpt", "R_Date", "1392/03/01", "1392/03/31", {"r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2..%3").arg(c.layout, c.from, c.to).toStdString());
        Report r = open(c.layout);
        r.setSelection(Selection::between(c.field, c.from, c.to));
        r.fetch();
        // The inbox layout lists Matn and the reminder layout lists Subject.
        QStringList got = column(r, QString(c.layout) == "Reminder.rpt" ? "Subject" : "Matn");
        EXPECT_EQ(got, c.matn);
    }

    const qint64 id = insert("tbl_Contacts", {{"FName", "x"}});
    insert("tbl_Contacts", {{"FName", "y"}});
    Report profile = open("Profile.rpt");
    // The ID is compared as the text of the number that insert returned, so only the first of the
    // two new contacts matches.
    profile.setSelection(Selection::equals("ID", QString::number(id)));
    profile.fetch();
    EXPECT_EQ(column(profile, "FName"), QStringList({"x"}));
}

TEST_F(ReportTest, FormulaValuesAreKeptAsTheyAreAndUnknownNamesFail)
{
    Report r = open("TelBook.rpt");
    r.setFormula("Header", "دفتر 'مرکزي' \"تهران\"");
    EXPECT_EQ(r.formula("Header"), "دفتر 'مرکزي' \"تهران\"");
    // Reading Foter, which no call set, gives empty text. Each call below is refused with
    // LayoutDamaged rather than ignored.
    EXPECT_EQ(r.formula("Foter"), "");
    EXPECT_EQ(errorOf([&] { r.setFormula("Gozaresh", "x"); }), ReportError::Kind::LayoutDamaged);
    EXPECT_EQ(errorOf([&] { r.addSortField(0); }), ReportError::Kind::LayoutDamaged);
    EXPECT_EQ(errorOf([&] { r.addSortField(14); }), ReportError::Kind::LayoutDamaged);
    EXPECT_EQ(errorOf([&] { r.setSelection(Selection::equals("Body", 1)); }), ReportError::Kind::LayoutDamaged);
}

TEST_F(ReportTest, DataThatCannotBeReadFailsNamingTheLayout)
{
    const QString file = dir.file("phone.db");
    struct Case {
        const char* what;
        QString connection;
    };
    const Case cases[] = {
        {"wrong password", plat::data::connectionText(file, "other")},
        {"no such file", plat::data::connectionText(dir.file("gone.db"), "pa'ss;word")},
        {"no database at all", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes every open database, so nothing opened by the fixture or an earlier case is still
        // open when this case fetches.
        plat::data::Database::closeAll();
        Report r = Report::open(layoutPath("Reminder.rpt"));
        r.setDatabase(c.connection);
        try {
            r.fetch();
            ADD_FAILURE() << "fetched";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::DataUnreadable);
            // The prompt names the layout whose data failed, and the message text must not carry
            // the fixture's password.
            EXPECT_TRUE(e.prompt().contains("Reminder.rpt"));
            EXPECT_FALSE(QString(e.what()).contains("pa'ss;word"));
        }
    }

    // A record set without one of the layout's fields.
    plat::data::Recordset partial;
    partial.open(conn(), "SELECT ID, FName FROM tbl_Contacts");
    Report r = open("TelBook.rpt");
    // The record set has only ID and FName, so the handover itself is refused, before any fetch.
    EXPECT_EQ(errorOf([&] { r.setRows(partial); }), ReportError::Kind::DataUnreadable);
}

} // namespace
