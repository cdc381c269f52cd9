/*
 * Runs each test twice, once with a static cursor and once with a keyset cursor, over a file with
 * three tables. There are contacts with an AutoNumber key, a one-row settings table, and a keyless
 * group table holding two identical rows. The tests cover null against empty text and field types,
 * and writes that carry only changed fields and fail with RowChanged or RowGone when another
 * connection got there first. They also cover batches, movement, find, bookmarks, sorting, and
 * which statements can be opened or written.
 */
#include "../fixture.h"
#include "support/rows.h"

#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"

#include <QSignalSpy>

using namespace plat::data;
using datatest::errorOf;

namespace {

// Every test runs on both kinds of record set: a snapshot and a keyset behave alike.
class Recordset_ : public datatest::DataTest, public ::testing::WithParamInterface<CursorType> {
protected:
    // The constructor takes the cursor type from the test parameter, so every record set a test
    // declares, second and third ones included, runs on the same kind.
    struct Rs : Recordset {
        Rs() { setCursorType(GetParam()); }
    };
    void SetUp() override
    {
        // The group table has no primary key and two identical ('Work','x') rows; the keyless test
        // relies on them to show that one delete removes only one of them.
        db = make("p.mdb",
                  "CREATE TABLE tbl_Contacts(ID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, LName TEXT,"
                  " Age INTEGER, Score REAL, Active BOOLEAN, Picture BLOB);"
                  "INSERT INTO tbl_Contacts(FName, LName, Age, Active) VALUES"
                  " ('Ali','Ahmadi',30,1),('Reza','Bahrami',40,0),('Sara','Karimi',25,1);"
                  "CREATE TABLE tbl_Setting(ID INTEGER PRIMARY KEY AUTOINCREMENT, Sort_ID INTEGER, C_FName_W REAL,"
                  " Ogat_City TEXT);"
                  "INSERT INTO tbl_Setting(Sort_ID, C_FName_W, Ogat_City) VALUES (0, 1500, 'Tehran');"
                  "CREATE TABLE tbl_Group(G_Name TEXT, Note TEXT);"
                  "INSERT INTO tbl_Group VALUES ('Family', NULL), ('Work', 'x'), ('Work', 'x');");
        c = conn("p.mdb");
    }
    // Reads by position through valueAt, so the list follows the record set's current order after
    // setSort, not the file's order.
    QStringList column(Recordset& rs, const QString& field)
    {
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, rs.fieldIndex(field)).toString();
        return out;
    }
    std::shared_ptr<Database> db;
    QString c;
};

} // namespace

TEST_P(Recordset_, NullIsKeptApartFromEmptyAndTypesComeBack)
{
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Contacts");
    EXPECT_EQ(rs.field(rs.fieldIndex("active")).type, FieldType::Boolean);
    rs.addNew();
    EXPECT_EQ(rs.editMode(), EditMode::Add);
    rs.setValue("FName", QString(""));
    rs.setValue("LName", QVariant());
    rs.setValue("Age", 7);
    rs.setValue("Score", 2.5);
    rs.setValue("Active", true);
    rs.setValue("Picture", QByteArray("\x00\x01\xff", 3));
    // Three rows were inserted by SetUp, so the added row's AUTOINCREMENT key is 4, and update()
    // brings it back into the record set.
    rs.update();
    const qlonglong id = rs.value("ID").toLongLong();
    EXPECT_EQ(id, 4) << "the new row's ID is in the record set after update()";
    EXPECT_EQ(rs.editMode(), EditMode::None);

    Rs back;
    back.open(c, "SELECT * FROM tbl_Contacts WHERE ID = ?", {id});
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_TRUE(back.value("FName").isValid());
    EXPECT_EQ(back.value("FName").toString(), "");
    EXPECT_FALSE(back.value("LName").isValid());
    EXPECT_TRUE(back.isNull("LName"));
    EXPECT_EQ(back.value("Age").toInt(), 7);
    EXPECT_EQ(back.value("Score").toDouble(), 2.5);
    EXPECT_EQ(back.value("Active").typeId(), QMetaType::Bool);
    EXPECT_EQ(back.value("Active").toBool(), true);
    // The file holds the boolean as 1, while the record set hands it back as a Bool QVariant
    // because the column is declared BOOLEAN.
    EXPECT_EQ(db->scalar("SELECT Active FROM tbl_Contacts WHERE ID = 4").toInt(), 1);
    EXPECT_EQ(back.value("Picture").toByteArray(), QByteArray("\x00\x01\xff", 3));

    // AutoNumber keys are never used again, not even after the highest row is deleted.
    back.deleteRow();
    // rs is still on row 4; back deleted that row, and the new row still gets 5.
    rs.addNew();
    rs.setValue("FName", "Next");
    rs.update();
    EXPECT_EQ(rs.value("ID").toLongLong(), 5);
}

TEST_P(Recordset_, AnUpdateWritesOnlyTheFieldsItChangedAndChecksThem)
{
    // Two windows hold the settings row; each writes its own field.
    Rs a, b;
    a.open(c, "SELECT * FROM tbl_Setting");
    b.open(c, "SELECT * FROM tbl_Setting");
    a.setValue("Sort_ID", 3);
    b.setValue("C_FName_W", 2100.0);
    // a carries only Sort_ID and b only C_FName_W, so b's write leaves a's Sort_ID alone and both
    // changes land in the row.
    a.update();
    b.update();
    EXPECT_EQ(db->scalar("SELECT Sort_ID || '/' || C_FName_W || '/' || Ogat_City FROM tbl_Setting").toString(),
              "3/2100.0/Tehran");

    // b still holds the old Sort_ID: writing it over a's would lose a's work.
    b.setValue("Sort_ID", 1);
    b.setValue("Ogat_City", "Qom");
    // The refusal covers the whole update: Ogat_City, which nobody else changed, is not written
    // either, as the row still reading 3/Tehran shows.
    EXPECT_EQ(errorOf([&] { b.update(); }), ErrorKind::RowChanged);
    EXPECT_EQ(db->scalar("SELECT Sort_ID || '/' || Ogat_City FROM tbl_Setting").toString(), "3/Tehran");
    // The edit stays pending, and is dropped on request.
    EXPECT_EQ(b.editMode(), EditMode::InProgress);
    EXPECT_EQ(b.value("Ogat_City").toString(), "Qom");
    b.cancelUpdate();
    EXPECT_EQ(b.value("Ogat_City").toString(), "Tehran");
    EXPECT_EQ(b.editMode(), EditMode::None);

    // Setting the value already read is still a write, checked like any other:
    // a reset to "0" must not be skipped when someone stored another value meanwhile.
    b.requery();
    a.setValue("Ogat_City", "Qom");
    a.update();
    // b read Tehran, a wrote Qom, and b now sets Tehran again; the value equals what b read, yet
    // the write is checked against Qom and refused.
    b.setValue("Ogat_City", "Tehran");
    EXPECT_EQ(errorOf([&] { b.update(); }), ErrorKind::RowChanged);
}

TEST_P(Recordset_, AnotherConnectionsChangesAndDeletionsAreNotOverwritten)
{
    // Another PC: its own connection to the same file.
    auto other = Database::openSeparate(c);
    Rs mine, theirs;
    mine.open(c, "SELECT * FROM tbl_Contacts ORDER BY ID");
    theirs.open(other, "SELECT * FROM tbl_Contacts ORDER BY ID");
    theirs.setValue("FName", "Aly");
    theirs.update();
    mine.setValue("FName", "Alireza");
    // Both read Ali; theirs wrote Aly, so mine's old FName no longer matches the file and the row
    // keeps Aly.
    EXPECT_EQ(errorOf([&] { mine.update(); }), ErrorKind::RowChanged);
    EXPECT_EQ(db->scalar("SELECT FName FROM tbl_Contacts WHERE ID = 1").toString(), "Aly");
    // A field the other side did not touch is written fine.
    mine.cancelUpdate();
    // Only LName is in this edit, and its old value still matches, so the update passes although
    // mine's FName is stale.
    mine.setValue("LName", "Ahmadi-Nia");
    mine.update();
    EXPECT_EQ(db->scalar("SELECT FName || ' ' || LName FROM tbl_Contacts WHERE ID = 1").toString(), "Aly Ahmadi-Nia");

    mine.moveNext();
    theirs.moveNext();
    theirs.deleteRow();
    mine.setValue("Age", 41);
    // Reza's row is gone, so both the update and the delete report RowGone rather than RowChanged;
    // the count of 2 shows nothing else was removed.
    EXPECT_EQ(errorOf([&] { mine.update(); }), ErrorKind::RowGone);
    mine.cancelUpdate();
    EXPECT_EQ(errorOf([&] { mine.deleteRow(); }), ErrorKind::RowGone);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 2);

    // A delete of a row that the other side changed since it was read keeps
    // the row and their edit; after reading again the delete goes through.
    mine.moveNext();
    theirs.moveNext();
    ASSERT_EQ(mine.value("FName").toString(), "Sara");
    theirs.setValue("Age", 26);
    theirs.update();
    // mine read Age 25 and the file now holds 26, so the delete is refused.
    EXPECT_EQ(errorOf([&] { mine.deleteRow(); }), ErrorKind::RowChanged);
    EXPECT_EQ(db->scalar("SELECT Age FROM tbl_Contacts WHERE FName = 'Sara'").toInt(), 26);
    // After requery mine reads 26; moveLast lands on Sara, the last of Ali and Sara by ID, and the
    // delete goes through.
    mine.requery();
    mine.moveLast();
    mine.deleteRow();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 1);
}

TEST_P(Recordset_, AddNewCancelAndDeleteKeepTheCurrentRowSensible)
{
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Contacts ORDER BY ID");
    rs.moveNext(); // Reza
    // The pending added row counts in recordCount (4); cancelUpdate drops it without writing
    // anything to the file.
    rs.addNew();
    EXPECT_EQ(rs.recordCount(), 4);
    rs.setValue("FName", "Temp");
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("FName").toString(), "Reza") << "back to the row current before addNew()";
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 3);

    // The deleted row leaves a gap rather than an end: moveNext from it goes on to the row after
    // it, Sara.
    rs.deleteRow();
    EXPECT_FALSE(rs.hasCurrentRow());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), Recordset::PosUnknown);
    EXPECT_EQ(errorOf([&] { rs.value("FName"); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs.update(); }), ErrorKind::NoCurrentRow);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.value("FName").toString(), "Sara");
    EXPECT_EQ(testsupport::joined(db, "SELECT FName FROM tbl_Contacts"), "Ali,Sara");

    // Going past either end is an error rather than a no-op; the same holds for movePrevious at
    // BOF.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), Recordset::PosEOF);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), ErrorKind::NoCurrentRow);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), ErrorKind::NoCurrentRow);

    Rs none;
    // An empty result is at BOF and EOF at once, and moveFirst on it stays at EOF without an
    // error.
    none.open(c, "SELECT * FROM tbl_Contacts WHERE ID = ?", {999});
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
    none.moveFirst();
    EXPECT_TRUE(none.eof());
}

TEST_P(Recordset_, UpdateBatchWritesAllOrNothing)
{
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Contacts ORDER BY ID");
    // Moving on keeps Ali's change pending, so three changes wait together: Ali 31, Reza 41 and
    // the new Nima row.
    rs.setValue("Age", 31);
    rs.moveNext();
    rs.setValue("Age", 41);
    rs.addNew();
    rs.setValue("FName", "Nima");
    // Meanwhile someone else changes Reza's age.
    db->execute("UPDATE tbl_Contacts SET Age = 45 WHERE FName = 'Reza'");

    // Reza's check fails, so nothing is written: Ali is still 30 in the file and there is no Nima
    // row.
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::RowChanged);
    EXPECT_EQ(testsupport::joined(db, "SELECT Age FROM tbl_Contacts"), "30,45,25");
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_FALSE(rs.value("ID").isValid()) << "the new row is still pending";

    rs.cancelBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(column(rs, "Age"), QStringList({"30", "40", "25"}));

    // After requery, Ali's 31 and Nima go through in one batch; Nima gets ID 4 and has no Age, so
    // the filtered list shows just the three old rows, Reza at the other writer's 45.
    rs.requery();
    rs.setValue("Age", 31);
    rs.addNew();
    rs.setValue("FName", "Nima");
    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(rs.value("ID").toInt(), 4);
    EXPECT_EQ(testsupport::joined(db, "SELECT FName || Age FROM tbl_Contacts WHERE Age IS NOT NULL"),
              "Ali31,Reza45,Sara25");
}

TEST_P(Recordset_, FindBookmarkAndPositionMoveTheCurrentRow)
{
    Rs rs;
    QSignalSpy moved(&rs, &Recordset::currentChanged);
    rs.open(c, "SELECT * FROM tbl_Contacts ORDER BY ID");
    rs.moveNext();
    // Forward from the current row; an ID given as text still finds the number.
    EXPECT_TRUE(rs.find("ID", "3"));
    EXPECT_EQ(rs.value("FName").toString(), "Sara");
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_FALSE(rs.find("ID", 1)) << "row 1 lies behind the current row";
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_TRUE(rs.find("ID", 1));
    // Ali is the current row and itself active; with the third argument 1 the search does not stop
    // on it and goes on to Sara.
    EXPECT_TRUE(rs.find("Active", true, 1));
    EXPECT_EQ(rs.value("FName").toString(), "Sara");

    const Bookmark sara = rs.bookmark();
    rs.setSort("FName DESC");
    EXPECT_EQ(rs.absolutePosition(), 1) << "sorting makes the first row current";
    // The bookmark still finds Sara after the sort, since it names the row and not its position.
    rs.setBookmark(sara);
    EXPECT_EQ(rs.value("FName").toString(), "Sara");
    // In FName DESC order the rows are Sara, Reza, Ali, so position 3 is Ali; positions run from 1
    // to the record count, and 4 is a usage error.
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.value("FName").toString(), "Ali");
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(4); }), ErrorKind::Usage);
    EXPECT_GT(moved.count(), 5);

    // requery starts a new reading and drops the sort; the old bookmark matches none of its rows.
    rs.requery();
    EXPECT_EQ(rs.positionOf(sara), -1) << "a bookmark belongs to one reading";
    EXPECT_EQ(errorOf([&] { rs.setBookmark(sara); }), ErrorKind::Usage);
    EXPECT_EQ(rs.sort(), "");
}

TEST_P(Recordset_, SortsPersianNamesInTheirAlphabetOrder)
{
    const QStringList names = {"گلاب", "کاوه", "ژاله", "زهرا", "چنگیز", "جواد", "پروین", "بابک",
                               "یاسر", "وحيد", "آرش", "حسن", "سارا", "لیلا"};
    db->executeScript("DELETE FROM tbl_Contacts;");
    for (const QString& n : names)
        db->execute("INSERT INTO tbl_Contacts(FName, LName) VALUES(?, ?)", {n, n.size() % 2 ? "b" : "a"});
    // The null FName sorts first and reads as an empty string through column()'s toString().
    db->execute("INSERT INTO tbl_Contacts(FName) VALUES(NULL)");
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Contacts");
    rs.setSort("FName");
    EXPECT_EQ(column(rs, "FName"),
              QStringList({"", "آرش", "بابک", "پروین", "جواد", "چنگیز", "حسن", "زهرا", "ژاله", "سارا", "کاوه",
                           "گلاب", "لیلا", "وحيد", "یاسر"}))
        << "null first, then پ after ب, چ after ج, ژ after ز, گ after ک";
    // A bracketed field name and a lower-case direction are accepted.
    rs.setSort("[FName] desc");
    EXPECT_EQ(column(rs, "FName").first(), "یاسر");
    EXPECT_EQ(column(rs, "FName").last(), "");
    rs.setSort("LName, FName DESC");
    EXPECT_EQ(column(rs, "FName").first(), "") << "null LName first";
    EXPECT_EQ(column(rs, "FName")[1], "یاسر");
    rs.setSort("");
    EXPECT_EQ(column(rs, "FName").first(), "گلاب") << "back to the order read";
    EXPECT_EQ(errorOf([&] { rs.setSort("NoSuchField"); }), ErrorKind::Usage);
}

TEST_P(Recordset_, SortsAreStableAcrossKeysTypesAndPendingValues)
{
    // Age holds 7.5 and the text 'x' in an INTEGER column, and Score has nulls, so the sort has to
    // compare mixed kinds.
    db->executeScript("DELETE FROM tbl_Contacts;"
                      "INSERT INTO tbl_Contacts(ID, FName, LName, Age, Score) VALUES"
                      " (1,'a','تهران',30,NULL),(2,'b','کرج',2,1.5),(3,'c','تهران',10,NULL),(4,'d',NULL,'x',2),"
                      " (5,'e','کرج',2,0.5),(6,'f','آمل',7.5,2),(7,'g','تهران',30,NULL);");
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Contacts");
    struct Case {
        const char* sort;
        QStringList order;
    };
    const Case cases[] = {
        // equal values keep the order read
        {"LName", {"d", "f", "a", "c", "g", "b", "e"}},
        {"LName DESC", {"b", "e", "a", "c", "g", "f", "d"}},
        // numbers by value (2 < 7.5 < 10 < 30), text after numbers, ties by the next key
        {"Age, Score", {"e", "b", "f", "c", "a", "g", "d"}},
        {"Age DESC, FName DESC", {"d", "g", "a", "c", "f", "e", "b"}},
        {"Score, LName DESC", {"a", "c", "g", "e", "b", "f", "d"}},
    };
    for (const Case& k : cases) {
        // Clearing the sort first makes each case start from the order read, not from the previous
        // case's result, which the tie expectations depend on.
        rs.setSort("");
        rs.setSort(k.sort);
        EXPECT_EQ(column(rs, "FName"), k.order) << k.sort;
    }
    // A value changed but not yet written sorts by its new value.
    rs.setSort("");
    // Position 7 in the order read is g; its pending LName 'آباده' places it right after d's null
    // and before f's 'آمل'.
    rs.setAbsolutePosition(7);
    rs.setValue("LName", QStringLiteral("آباده"));
    rs.setSort("LName");
    EXPECT_EQ(column(rs, "FName"), QStringList({"d", "g", "f", "a", "c", "b", "e"}));
}

TEST_P(Recordset_, KeylessTablesAreWrittenThroughTheHiddenRowid)
{
    Rs rs;
    rs.open(c, "SELECT * FROM tbl_Group");
    ASSERT_TRUE(rs.isUpdatable());
    EXPECT_EQ(rs.fieldCount(), 2) << "the rowid is not a field";
    // The first row, Family, becomes Friends; moveNext reaches the first Work row, and deleting it
    // leaves the other.
    rs.setValue("G_Name", "Friends");
    rs.update();
    rs.moveNext();
    rs.deleteRow(); // one of the two identical rows, not both
    EXPECT_EQ(testsupport::joined(db, "SELECT G_Name FROM tbl_Group"), "Friends,Work");
    rs.addNew();
    rs.setValue("G_Name", "Club");
    rs.update();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Group").toInt(), 3);

    // Without a key every field read is compared: another change to the row is caught.
    rs.moveFirst();
    // The other write changes Note, a field this edit does not touch, and that alone trips the
    // check on both the update and the delete.
    db->execute("UPDATE tbl_Group SET Note = 'n' WHERE G_Name = 'Friends'");
    rs.setValue("G_Name", "Pals");
    EXPECT_EQ(errorOf([&] { rs.update(); }), ErrorKind::RowChanged);
    rs.cancelUpdate();
    EXPECT_EQ(errorOf([&] { rs.deleteRow(); }), ErrorKind::RowChanged);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Group WHERE G_Name = 'Friends'").toInt(), 1);
}

TEST_P(Recordset_, OnlySimpleSelectsCanBeChangedAndValuesAreParameters)
{
    const QStringList readOnly = {
        "SELECT G_Name, count(*) AS n FROM tbl_Group GROUP BY G_Name",
        "SELECT DISTINCT G_Name FROM tbl_Group",
        "SELECT c.FName, g.G_Name FROM tbl_Contacts c JOIN tbl_Group g ON g.G_Name = c.LName",
        "SELECT FName FROM tbl_Contacts UNION SELECT G_Name FROM tbl_Group",
    };
    for (const QString& sql : readOnly) {
        Rs rs;
        rs.open(c, sql);
        EXPECT_FALSE(rs.isUpdatable()) << sql.toStdString();
        if (rs.recordCount() > 0) {
            EXPECT_EQ(errorOf([&] { rs.setValue(0, "x"); }), ErrorKind::Usage) << sql.toStdString();
        }
        EXPECT_EQ(errorOf([&] { rs.addNew(); }), ErrorKind::Usage) << sql.toStdString();
    }
    // An expression column is shown but not written; the table's own fields are.
    Rs mixed;
    // The pattern holds a quote; passed as a parameter, it matches nothing and does not break the
    // statement.
    mixed.open(c, "SELECT *, Left(FName, 2) AS Short FROM tbl_Contacts WHERE FName LIKE ?", {"%'%"});
    EXPECT_EQ(mixed.recordCount(), 0);
    mixed.open(c, "SELECT ID, FName, Left(FName, 2) AS Short FROM tbl_Contacts WHERE FName = ?", {"Ali"});
    EXPECT_FALSE(mixed.isUpdatable()) << "a column from no table";

    // A record source must be a query: a statement that writes is refused and not run.
    Rs rs;
    // A writing statement is Usage and a second statement after the SELECT is Sql; a missing
    // parameter is Usage and an unknown table is Sql. After these failures rs is not open, and the
    // count of 3 shows no DELETE ran.
    EXPECT_EQ(errorOf([&] { rs.open(c, "DELETE FROM tbl_Contacts"); }), ErrorKind::Usage);
    EXPECT_EQ(errorOf([&] { rs.open(c, "SELECT * FROM tbl_Contacts; DELETE FROM tbl_Contacts"); }), ErrorKind::Sql);
    EXPECT_EQ(errorOf([&] { rs.open(c, "SELECT * FROM tbl_Contacts WHERE ID = ?", {}); }), ErrorKind::Usage);
    EXPECT_EQ(errorOf([&] { rs.open(c, "SELECT * FROM tbl_Nothing"); }), ErrorKind::Sql);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Recordset_, ::testing::Values(CursorType::Static, CursorType::Keyset),
                         [](const auto& info) {
                             return std::string(info.param == CursorType::Static ? "Snapshot" : "Keyset");
                         });
