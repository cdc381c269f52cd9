// The search index's own tables (the full-text tables' statistics, pieces and
// blocks, the sizes of the rows), its queue and its copy of the values are
// plain tables that any PC holding the key can write. Each crafted variant
// below is written into a live file, and into a backup that is then restored;
// every search kind, the quick search and the list run on it, and a merging
// step: nothing crashes or hangs (the sanitizer builds run this too), and no
// search lists a row the scan does not. An index that the engine finds
// damaged as it reads it, or that lists a row its search does not find, is
// said once in the log, the searches list what the scan lists, and it is built
// again. One whose pieces read as whole but leave rows out (a piece dropped or
// its level moved, a bit of an inner node's term flipped) is not found as the
// searches read it; the searches then list fewer rows, never others.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/settings/restore_check.h"
#include "app/database_schema.h"
#include "contacts_fixture.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/search/index_merging.h"
#include "support/another_tool.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace contacts;
using plat::data::Database;

namespace {

using Tool = std::function<void(Database& tool)>;

// Reads a blob column of one row, changes it in C++ and writes it back.
void changeBlob(Database& tool, const QString& table, const QString& column, const QString& where,
                const std::function<void(QByteArray&)>& change)
{
    const QVariant v = tool.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where));
    QByteArray b = v.toByteArray();
    change(b);
    tool.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, where), {b});
}

// Bits flipped at a few places of a blob, the same places for the same seed.
std::function<void(QByteArray&)> flipped(quint32 seed, int bits)
{
    return [seed, bits](QByteArray& b) {
        QRandomGenerator r(seed);
        for (int i = 0; i < bits && !b.isEmpty(); ++i) {
            const int at = int(r.bounded(quint32(b.size())));
            b[at] = char(b[at] ^ char(1 << r.bounded(8u)));
        }
    };
}

struct Variant {
    QString what;
    Tool craft;
};

// The variants, for each of the two full-text tables.
std::vector<Variant> variants()
{
    std::vector<Variant> out;
    auto add = [&](const QString& what, Tool t) { out.push_back({what, std::move(t)}); };
    for (const char* fts : {FindTable, StartsTable}) {
        const QString t = QString::fromLatin1(fts);
        const QString stat = t + "_stat", segdir = t + "_segdir", segments = t + "_segments", docsize = t + "_docsize";
        // The statistics row.
        for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
                 {"emptied", "x''"}, {"null", "NULL"}, {"text", "'totals'"}, {"huge varints", "x'FFFFFFFFFFFFFFFFFFFFFF'"},
                 {"truncated", "substr(value, 1, 1)"}, {"cut in its last varint", "substr(value, 1, length(value) - 1)"},
                 {"zeroes", "zeroblob(64)"}})
            add(QStringLiteral("%1: statistics %2").arg(t, QLatin1String(name)), [stat, value = QString::fromLatin1(value)](Database& db) {
                db.execute(QStringLiteral("UPDATE %1 SET value = %2 WHERE id = 0").arg(stat, value));
            });
        add(t + ": statistics row deleted", [stat](Database& db) { db.execute("DELETE FROM " + stat); });
        // The directory of the pieces.
        add(t + ": a piece's root emptied", [segdir](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET root = x'' WHERE rowid = (SELECT min(rowid) FROM %1)").arg(segdir));
        });
        add(t + ": every piece's root cut in half", [segdir](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET root = substr(root, 1, length(root) / 2)").arg(segdir));
        });
        add(t + ": a piece's root null", [segdir](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET root = NULL WHERE rowid = (SELECT max(rowid) FROM %1)").arg(segdir));
        });
        for (quint32 seed = 1; seed <= 6; ++seed)
            add(QStringLiteral("%1: bits flipped in every piece's root (%2)").arg(t).arg(seed), [segdir, seed](Database& db) {
                for (qint64 rowid = 1; rowid <= 64; ++rowid)
                    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ?").arg(segdir), {rowid}).toInt())
                        changeBlob(db, segdir, "root", QStringLiteral("rowid = %1").arg(rowid), flipped(seed * 97 + quint32(rowid), 3));
            });
        for (const auto& [name, change] : std::vector<std::pair<const char*, const char*>>{
                 {"blocks swapped", "start_block = end_block, end_block = start_block"},
                 {"blocks huge", "start_block = 9223372036854775000, leaves_end_block = 9223372036854775807"},
                 {"blocks negative", "start_block = -5, leaves_end_block = -1, end_block = -1"},
                 {"end block as text", "end_block = '12 99999999999'"},
                 {"level huge", "level = 1000000"},
                 {"level negative", "level = -3"},
                 {"index huge", "idx = 2147483647"}})
            add(QStringLiteral("%1: a piece's %2").arg(t, QLatin1String(name)), [segdir, change = QString::fromLatin1(change)](Database& db) {
                db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)").arg(segdir, change));
            });
        add(t + ": a piece's row deleted", [segdir](Database& db) {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT min(rowid) FROM %1)").arg(segdir));
        });
        // The blocks of the pieces.
        add(t + ": a block deleted", [segments](Database& db) {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE blockid = (SELECT min(blockid) FROM %1)").arg(segments));
        });
        add(t + ": every block cut in half", [segments](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET block = substr(block, 1, length(block) / 2)").arg(segments));
        });
        add(t + ": blocks null", [segments](Database& db) { db.execute(QStringLiteral("UPDATE %1 SET block = NULL").arg(segments)); });
        add(t + ": blocks swapped", [segments](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET blockid = -blockid").arg(segments));
            db.execute(QStringLiteral("UPDATE %1 SET blockid = (SELECT max(blockid) FROM %1) + (SELECT min(blockid) FROM %1) "
                                      "+ blockid WHERE blockid < 0")
                           .arg(segments));
        });
        for (quint32 seed = 1; seed <= 8; ++seed)
            add(QStringLiteral("%1: bits flipped in the blocks (%2)").arg(t).arg(seed), [segments, seed](Database& db) {
                const qint64 first = db.scalar(QStringLiteral("SELECT min(blockid) FROM %1").arg(segments)).toLongLong();
                const qint64 last = db.scalar(QStringLiteral("SELECT max(blockid) FROM %1").arg(segments)).toLongLong();
                for (qint64 id = first; id <= last; ++id)
                    if (db.scalar(QStringLiteral("SELECT length(block) FROM %1 WHERE blockid = ?").arg(segments), {id}).toInt() > 0)
                        changeBlob(db, segments, "block", QStringLiteral("blockid = %1").arg(id), flipped(seed * 131 + quint32(id), 4));
            });
        // The sizes of the rows.
        add(t + ": sizes cut", [docsize](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET size = substr(size, 1, 1)").arg(docsize));
        });
        add(t + ": sizes huge varints", [docsize](Database& db) {
            db.execute(QStringLiteral("UPDATE %1 SET size = x'FFFFFFFFFFFFFFFFFFFF'").arg(docsize));
        });
        add(t + ": sizes deleted", [docsize](Database& db) { db.execute("DELETE FROM " + docsize); });
    }
    // The queue and the copy of the values.
    add("queue: odd keys", [](Database& db) {
        for (const qint64 k : {qint64(-1), qint64(0), qint64(9223372036854775807LL), qint64(987654321)})
            db.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (ID) VALUES (?)").arg(QLatin1String(QueueTable)), {k});
    });
    add("queue: copies of the values that every search meets", [](Database& db) {
        db.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (ID, Full_Name, Company, Full_Search, FName, LName, Mobile, "
                                  "H_Tel) SELECT ID, 'علی کریمی ka ی زه', 'شرکت پارس محمدی علیرضا کریمی zzqx', 'علی', "
                                  "'زه', 'کریمی', '0912', '۰۲۱-۸۸' FROM tbl_Contacts WHERE ID % 5 = 0")
                       .arg(QLatin1String(QueueTable)));
    });
    add("values: rows changed", [](Database& db) {
        db.execute(QStringLiteral("UPDATE %1 SET Full_Name = 'zzz ' || Full_Name, Mobile = '777' WHERE ID % 3 = 0")
                       .arg(QLatin1String(ValuesTable)));
    });
    add("values: rows deleted and one for no contact", [](Database& db) {
        db.execute(QStringLiteral("DELETE FROM %1 WHERE ID % 4 = 1").arg(QLatin1String(ValuesTable)));
        db.execute(QStringLiteral("INSERT INTO %1 (ID, Full_Name) VALUES (99999, 'Nobody Here')").arg(QLatin1String(ValuesTable)));
    });
    add("values changed and then taken in again", [](Database& db) {
        db.execute(QStringLiteral("UPDATE %1 SET Full_Name = 'Other', Company = 'Else'").arg(QLatin1String(ValuesTable)));
        db.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (ID) SELECT ID FROM tbl_Contacts WHERE ID % 2 = 0")
                       .arg(QLatin1String(QueueTable)));
    });
    return out;
}

// The searches of the contact list and the quick search, each with a text.
struct Search {
    SearchMode mode;
    QString text;
    int phone = 0;
    QString group{};
};

const Search kSearches[] = {
    {SearchMode::Letter, "علی"},       {SearchMode::Letter, "ka"},          {SearchMode::Letter, "ی"},
    {SearchMode::Letter, "شرکت پارس"}, {SearchMode::Letter, "محمدی علیرضا کریمی"}, {SearchMode::Letter, "zzqx"},
    {SearchMode::FullName, "علی"},     {SearchMode::FirstName, "زه"},       {SearchMode::LastName, "کریمی"},
    {SearchMode::Group, "علی", 0, "دوستان"}, {SearchMode::Phone, "0912"}, {SearchMode::Phone, "۰۲۱-۸۸", 1},
};

class CraftedIndex : public contactstest::ContactsTest {
protected:
    void SetUp() override
    {
        ContactsTest::SetUp();
        const QStringList first = {"علی", "علي", "محمد", "زهرا", "كاوه", "Kaveh", "Sara", "علی\u200Cرضا", "نیما"};
        const QStringList last = {"کریمی", "كريمي", "محمدی", "Karimi", "رضایی", "حسینی"};
        const QStringList phones = {"0912 123 4567", "۰۹۱۲۷۶۵۴۳۲۱", "021-88776655", "(۰۲۱) ۸۸۰۰.۱۱۲۲", ""};
        QRandomGenerator r(11);
        auto pick = [&r](const QStringList& l) { return l[int(r.bounded(quint32(l.size())))]; };
        folder.phone()->executeScript("BEGIN");
        for (int i = 0; i < 600; ++i)
            addContact({{"FName", pick(first)}, {"LName", pick(last)},
                        {"Company", r.bounded(3u) == 0 ? QStringLiteral("شرکت پارس %1").arg(i % 7) : QString()},
                        {"Group", r.bounded(2u) ? "دوستان" : "همکاران"}, {"Mobile", pick(phones)}, {"H_Tel", pick(phones)}});
        folder.phone()->executeScript("COMMIT");
        // Taken into the index in pieces, as the idle program does, and a few rows left waiting.
        while (plat::data::IndexMerging::mergeStep(*folder.phone(), searchIndexFeed(), 4, 40)) {
        }
        for (int i = 0; i < 12; ++i)
            addContact({{"FName", "علی"}, {"LName", QStringLiteral("تازه %1").arg(i)}, {"Mobile", "0912 555"}});
        folder.phone()->setSchemaJudge(contactsSchemaJudge());
        pristine = folder.file("pristine.mdb");
        folder.phone()->backupTo(pristine);
        qInstallMessageHandler(&keep);
    }
    void TearDown() override { qInstallMessageHandler(nullptr); }

    static QStringList& messages()
    {
        static QStringList m;
        return m;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text) { messages() << text; }

    // The keys a search lists, as the list window lists them (listSearch),
    // read to the end, its failure's second reading included.
    QList<qlonglong> listed(const Search& s)
    {
        plat::data::DataControl list;
        list.setConnectionString(modMain.Con_Phone);
        list.recordset()->setCursorType(plat::data::CursorType::Keyset);
        bool again = false;
        auto statement = [&](bool indexed) { return searchStatement(s.mode, s.text, s.phone, s.group, indexed); };
        listSearch(&list, statement, [&] { again = true; });
        plat::data::Recordset* rs = list.recordset();
        const auto read = [rs] {
            QList<qlonglong> ids;
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                ids << rs->value("ID").toLongLong();
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        QList<qlonglong> ids = read();
        QCoreApplication::processEvents();
        if (again) {
            listSearch(&list, statement, [] { ADD_FAILURE() << "the scan failed"; });
            ids = read();
        }
        return ids;
    }

    QList<qlonglong> scanned(const Search& s)
    {
        const Statement st = searchStatement(s.mode, s.text, s.phone, s.group, false);
        QList<qlonglong> ids;
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, st.sql, st.params);
        for (; !rs.eof(); rs.moveNext())
            ids << rs.value("ID").toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Every search lists no row the scan does not, and, with `whole`, what it
    // lists. True when every search listed what the scan lists.
    bool expectEverySearchListsWhatTheScanLists(bool whole = true)
    {
        bool same = true;
        for (const Search& s : kSearches) {
            SCOPED_TRACE(QStringLiteral("mode %1, '%2'").arg(int(s.mode)).arg(s.text).toStdString());
            const QList<qlonglong> found = listed(s), scan = scanned(s);
            same = same && found == scan;
            if (whole)
                EXPECT_EQ(found, scan);
            else
                EXPECT_TRUE(std::includes(scan.begin(), scan.end(), found.begin(), found.end())) << "a row the scan does not list";
        }
        // The list as it opens: every contact, by the B-tree indexes' order.
        plat::data::Recordset all;
        all.setCursorType(plat::data::CursorType::Keyset);
        all.open(modMain.Con_Phone, AllContacts);
        all.setSort("LName");
        all.moveLast();
        EXPECT_EQ(all.recordCount(), folder.phone()->scalar("SELECT count(*) FROM tbl_Contacts").toInt());
        return same;
    }

    void craft(const Variant& v)
    {
        auto tool = Database::openSeparate(modMain.Con_Phone);
        testsupport::likeAnotherTool(*tool);
        tool->executeScript("BEGIN");
        v.craft(*tool);
        tool->executeScript("COMMIT");
    }

    QString pristine;
};

} // namespace

TEST_F(CraftedIndex, CraftedRowsOfTheIndexNeverCrashAndTheSearchesListWhatTheScanLists)
{
    const std::vector<Variant> all = variants();
    ASSERT_GT(all.size(), 80u);
    int damaged = 0;
    QStringList notFound;
    for (const Variant& v : all) {
        SCOPED_TRACE(v.what.toStdString());
        folder.phone()->restoreFrom(pristine);
        messages().clear();
        craft(v);
        bool same = expectEverySearchListsWhatTheScanLists(false);
        // A merging step meets it too: it gives up or goes on, and crashes nothing.
        try {
            plat::data::IndexMerging::mergeStep(*folder.phone(), searchIndexFeed());
        } catch (const plat::data::DbError& e) {
            // As the idle program's merging tells it.
            searchIndexFeed().damaged(*folder.phone(), e);
        }
        const bool found = indexDamaged(folder.phonePath());
        same = expectEverySearchListsWhatTheScanLists(found) && same;
        const qsizetype told = messages().filter("the search index is damaged").size();
        EXPECT_EQ(told, found ? 1 : 0) << messages().join('\n').toStdString();
        if (!found && !same)
            notFound << v.what;
        if (found) {
            ++damaged;
            // The idle program builds it again; then the index answers, rightly.
            const plat::data::IndexFeed feed = searchIndexFeed();
            ASSERT_FALSE(feed.ready(*folder.phone()));
            feed.rebuild(*folder.phone());
            EXPECT_TRUE(searchIndexReady(modMain.Con_Phone));
            expectEverySearchListsWhatTheScanLists();
        }
    }
    std::printf("crafted variants: %d found damaged of %d; listing fewer rows, not found:\n  %s\n", damaged,
                int(all.size()), qPrintable(notFound.join(QStringLiteral("\n  "))));
}

// The same rows in a backup: its restore refuses a file whose index the
// engine's own check finds damaged, and nothing changes; one it takes in is
// searched as the scan searches.
TEST_F(CraftedIndex, ABackupWithCraftedIndexRowsIsRefusedOrSearchedAsTheScanSearches)
{
    const QString backup = folder.file("Database/Backup/crafted.CDB");
    int refused = 0;
    for (const Variant& v : variants()) {
        SCOPED_TRACE(v.what.toStdString());
        folder.phone()->restoreFrom(pristine);
        QFile::remove(backup);
        folder.phone()->backupTo(backup);
        {
            auto tool = Database::openSeparate(plat::data::connectionText(backup, folder.values().contactsDbPassword));
            testsupport::likeAnotherTool(*tool);
            tool->executeScript("BEGIN");
            v.craft(*tool);
            tool->executeScript("COMMIT");
        }
        Database::closeAll();
        folder.phone()->setSchemaJudge(contactsSchemaJudge());
        try {
            folder.phone()->restoreFrom(backup, [](Database& b) { settings::checkRestorable(b, schema::File::Contacts); });
        } catch (const plat::data::DbError& e) {
            ++refused;
            EXPECT_EQ(e.kind(), plat::data::ErrorKind::NotADatabase) << e.what();
        }
        expectEverySearchListsWhatTheScanLists();
    }
    EXPECT_GT(refused, 0);
}
