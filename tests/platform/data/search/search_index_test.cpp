// The search tokenizer on a connection as the program opens it: the index's own
// tokenizer works, and nothing in a file can hand the engine another one or
// read the program's addresses.
#include "../fixture.h"

#include "platform/data/search/search_index.h"

using namespace plat::data;
using datatest::errorOf;

namespace {

class SearchTokenizer : public datatest::DataTest {};

} // namespace

TEST_F(SearchTokenizer, TheIndexWorksAndTheTokenizerSwitchStaysOff)
{
    auto db = make("phone.mdb", "CREATE TABLE tbl_X (ID INTEGER PRIMARY KEY, Name TEXT);");
    Database::closeAll();
    db = Database::open(conn("phone.mdb"));

    db->executeScript(QStringLiteral("CREATE VIRTUAL TABLE tbl_X_Find USING fts4(content=\"tbl_X\", Name, %1);"
                                     "INSERT INTO tbl_X (ID, Name) VALUES (1, 'Kermani');"
                                     "INSERT INTO tbl_X_Find (docid, Name) VALUES (1, 'Kermani');")
                          .arg(tokenizeOption(IndexKind::Contains)));
    EXPECT_EQ(db->scalar("SELECT docid FROM tbl_X_Find WHERE Name MATCH ?", {indexPhrase("rma", TextMatch::Contains)}),
              QVariant(qint64(1)));

    // Registering a tokenizer at an address of the caller's choosing, written
    // directly, as a planted trigger or view would write it.
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT fts3_tokenizer('x', x'4141414141414141')"); }), ErrorKind::Sql);
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT fts3_tokenizer('rurar_grams', x'4141414141414141')"); }),
              ErrorKind::Sql);
    db->executeScript("CREATE VIEW v_Evil AS SELECT fts3_tokenizer('rurar_grams', x'4141414141414141') AS p;"
                      "CREATE TRIGGER trg_Evil AFTER INSERT ON tbl_X BEGIN "
                      "SELECT fts3_tokenizer('rurar_grams', x'4141414141414141'); END;");
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT p FROM v_Evil"); }), ErrorKind::Sql);
    EXPECT_ANY_THROW(db->execute("INSERT INTO tbl_X (ID, Name) VALUES (2, 'Ahmadi')"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_X"), QVariant(qint64(1)));

    // The one-argument form tells no address: of the engine's own tokenizer nor of ours.
    for (const char* name : {"simple", "rurar_grams"}) {
        QVariant address;
        try {
            address = db->scalar(QStringLiteral("SELECT fts3_tokenizer('%1')").arg(QLatin1String(name)));
        } catch (const DbError&) {
        }
        EXPECT_FALSE(address.isValid() && !address.isNull()) << name;
    }

    // The index still works after all of that.
    db->executeScript("DROP TRIGGER trg_Evil;");
    db->execute("INSERT INTO tbl_X (ID, Name) VALUES (3, 'Karimi')");
    db->execute("INSERT INTO tbl_X_Find (docid, Name) VALUES (3, 'Karimi')");
    EXPECT_EQ(db->scalar("SELECT docid FROM tbl_X_Find WHERE Name MATCH ?", {indexPhrase("rim", TextMatch::Contains)}),
              QVariant(qint64(3)));
}
