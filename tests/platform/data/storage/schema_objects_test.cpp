#include "../fixture.h"

#include "platform/data/storage/schema_objects.h"

using namespace plat::data;

namespace {

struct Pair {
    const char* a;
    const char* b;
    bool same; // the same statement to the engine
};

// Each pair: what a comment or the layout changes reads the same, what the
// meaning changes (inside a literal or a quoted name too) does not.
const Pair kPairs[] = {
    {"CREATE TABLE t (\n    a TEXT,   -- a note\n    b INTEGER\n)", "CREATE TABLE t(a TEXT,b INTEGER)", true},
    {"CREATE TABLE t(a TEXT) -- a note at the end", "CREATE TABLE t(a TEXT)", true},
    {"CREATE/* a note */TABLE t(a)", "CREATE TABLE t(a)", true},
    {"CREATE TABLE t(a /* one */ TEXT)", "CREATE TABLE t(a\t\r\n TEXT)", true},
    {"CREATE TABLE t(a TEXT , b TEXT )", "CREATE TABLE t(a TEXT,b TEXT)", true},
    {"CREATE TABLE t(a TEXT DEFAULT 'x  y')", "CREATE TABLE t(a TEXT DEFAULT 'x y')", false},
    {"CREATE TABLE t(a TEXT DEFAULT '-- x')", "CREATE TABLE t(a TEXT DEFAULT '')", false},
    {"CREATE TABLE t(a TEXT DEFAULT 'it''s  x')", "CREATE TABLE t(a TEXT DEFAULT 'it''s x')", false},
    {"CREATE TABLE t(\"a  b\" TEXT)", "CREATE TABLE t(\"a b\" TEXT)", false},
    {"CREATE TABLE t([a  b] TEXT)", "CREATE TABLE t([a b] TEXT)", false},
    {"CREATE TABLE t(`a  b` TEXT)", "CREATE TABLE t(`a b` TEXT)", false},
    {"CREATE TABLE t(a TEXT)", "CREATE TABLE t(aTEXT)", false},
    {"CREATE TABLE t(a CHECK (a - -1))", "CREATE TABLE t(a CHECK (a --1\n))", false},
    {"CREATE TABLE t(a BLOB DEFAULT x'0A')", "CREATE TABLE t(a BLOB DEFAULT x '0A')", false},
    {"CREATE TABLE t(a TEXT)", "CREATE TABLE t(a INTEGER)", false},
};

} // namespace

TEST(SqlAsRead, CommentsAndLayoutReadAlikeAndEveryOtherChangeDoesNot)
{
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(std::string(p.a) + " | " + p.b);
        const QString a = sqlAsRead(QString::fromUtf8(p.a)), b = sqlAsRead(QString::fromUtf8(p.b));
        EXPECT_EQ(a == b, p.same) << a.toStdString() << " | " << b.toStdString();
        // Reading it again changes nothing.
        EXPECT_EQ(sqlAsRead(a), a);
    }
    // An unterminated comment or literal ends the text.
    EXPECT_EQ(sqlAsRead("SELECT 1 /* open"), "SELECT 1");
    EXPECT_EQ(sqlAsRead("SELECT 'open  "), "SELECT 'open  ");
}

class SchemaObjects : public datatest::DataTest {};

// A file's object whose SQL differs from the program's in comments and layout
// is the program's own; one that differs in meaning is foreign.
TEST_F(SchemaObjects, AnObjectIsForeignByItsMeaningOnly)
{
    auto own = Database::openMemory();
    own->executeScript("CREATE TABLE t(a TEXT, b TEXT);"
                       "CREATE TRIGGER trg AFTER INSERT ON t BEGIN UPDATE t SET b = 'x' WHERE rowid = new.rowid; END;");
    auto file = make("file.db", "CREATE TABLE t (\n  a TEXT, -- the first\n  b TEXT\n);"
                                "CREATE TRIGGER trg AFTER INSERT ON t\nBEGIN\n  /* b set */ UPDATE t SET b = 'x'\n"
                                "  WHERE rowid = new.rowid;\nEND;");
    const std::vector<SchemaObject> ownObjects = schemaObjects(*own);
    EXPECT_EQ(foreignObjects(*file, ownObjects), std::vector<SchemaObject>());
    EXPECT_TRUE(sameObject(schemaObjects(*file).at(1), ownObjects.at(1)));

    file->execute("DROP TRIGGER trg");
    file->execute("CREATE TRIGGER trg AFTER INSERT ON t BEGIN UPDATE t SET b = 'x ' WHERE rowid = new.rowid; END");
    const std::vector<SchemaObject> foreign = foreignObjects(*file, ownObjects);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_EQ(foreign[0].name, "trg");
    EXPECT_FALSE(sameObject(foreign[0], ownObjects.at(1)));
}
