/*
 * Builds a 20,000-row contact table in one transaction, then opens a record set over all of it. It
 * measures how far glibc's count of allocated heap bytes grew during open() alone, and requires
 * that growth to stay under three times the file's size on disk.
 */
#include "../fixture.h"

#include "platform/data/storage/recordset.h"

#include <QFileInfo>

#include <malloc.h>

using namespace plat::data;

namespace {
class Memory : public datatest::DataTest {};
} // namespace

// A large table read whole must not take much more memory than its file.
TEST_F(Memory, AReadTableTakesAtMostThreeTimesItsFileSize)
{
    auto db = make("big.mdb", "CREATE TABLE tbl_Contacts(ID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, LName TEXT,"
                              " Full_Name TEXT, Company TEXT, H_Tel TEXT, W_Tel TEXT, Mobile TEXT, Fax TEXT, Email TEXT,"
                              " Address TEXT, V_FName TEXT, V_LName TEXT, V_Mobile TEXT, Sex TEXT, Note TEXT);");
    db->executeScript("BEGIN");
    for (int i = 0; i < 20000; ++i)
        db->execute("INSERT INTO tbl_Contacts(FName, LName, Full_Name, Mobile, Email, V_FName, V_LName, V_Mobile, Sex)"
                    " VALUES (?,?,?,?,?,?,?,?,?)",
                    {"رضا", "کریمی", " رضا کریمی", QString("0912%1").arg(i), "", " رضا", " کریمی",
                     QString(" 0912%1").arg(i), "آقا"});
    db->executeScript("COMMIT");
    const double fileSize = double(QFileInfo(path("big.mdb")).size());

    malloc_trim(0);
    // uordblks counts the bytes in blocks still allocated, so after minus before is what open()
    // kept live, not what it passed through and freed.
    const size_t before = mallinfo2().uordblks;
    Recordset rs;
    rs.open(conn("big.mdb"), "SELECT * FROM tbl_Contacts");
    const size_t after = mallinfo2().uordblks;
    // The count is taken only after the second measurement, so anything recordCount() reads in
    // does not add to the weighed growth.
    ASSERT_EQ(rs.recordCount(), 20000);
    EXPECT_LT(double(after - before), 3 * fileSize);
}
