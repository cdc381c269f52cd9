// The database layer on a contacts table of 100,000 rows: a contains-search through
// a record set against the bare statement, on an unencrypted and an encrypted copy,
// the full reading of the table (with the memory it takes) and a Persian sort.
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/recordset.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace plat::data;

namespace {

// Each of the two copies gets this many rows, all inserted by fill inside one transaction.
constexpr int kRows = 100000;

// fill writes 19 of these columns and leaves the rest NULL. "Group" is quoted because GROUP is an
// SQL keyword.
const char* kSchema =
    "CREATE TABLE tbl_Contacts(ID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, LName TEXT, Full_Name TEXT,"
    " Full_Search TEXT, QFull_Name TEXT, Company TEXT, \"Group\" TEXT, Sex TEXT, H_Tel TEXT, H_Tel1 TEXT, H_Fax TEXT,"
    " W_Tel TEXT, W_Tel1 TEXT, W_Fax TEXT, Mobile TEXT, Mobile1 TEXT, Fax TEXT, Other_Tel TEXT, Email TEXT,"
    " Email1 TEXT, Email2 TEXT, Web TEXT, Post_Code TEXT, Address TEXT, T_Tavalod TEXT, Picture TEXT,"
    " V_FName TEXT, V_LName TEXT, V_Company TEXT, V_Group TEXT, V_Sex TEXT, V_H_Tel TEXT, V_H_Tel1 TEXT,"
    " V_W_Tel TEXT, V_W_Tel1 TEXT, V_Mobile TEXT, V_Mobile1 TEXT);";

// Names are drawn by index, so a full name is one of 16 × 14 = 224 pairs. kLast holds کاظمی in
// Persian letters, the name the searches below look for.
const QStringList kFirst = {"علی", "رضا", "محمد", "زهرا", "فاطمه", "پروین", "ژاله", "گلناز", "کاوه", "چنگیز",
                            "مریم", "حسین", "سارا", "مهدی", "نرگس", "یاسر"};
const QStringList kLast = {"احمدی", "کریمی", "رضایی", "محمدی", "حسینی", "گلپایگانی", "چمنی", "پورمحمد",
                           "ژیان", "کاظمی", "یزدانی", "بهرامی", "نوری", "صادقی"};

// Pads the random number to seven digits with zeros, so 4521 gives "09120004521".
QString phone(QRandomGenerator& r)
{
    return QStringLiteral("0912%1").arg(r.bounded(10000000), 7, 10, QChar(u'0'));
}

// Creates the table and inserts kRows rows between BEGIN and COMMIT, so they are written as one
// transaction rather than one each. The generator is seeded with 42 on every call, so the plain
// and the encrypted copy hold the same rows.
void fill(Database& db)
{
    db.executeScript(kSchema);
    db.executeScript("BEGIN");
    QRandomGenerator r(42);
    for (int i = 0; i < kRows; ++i) {
        const QString f = kFirst[r.bounded(kFirst.size())], l = kLast[r.bounded(kLast.size())];
        const QString full = f + u' ' + l;
        // About a third of the rows get a company (bounded(3) is 0). For the others Company is an
        // empty string and V_Company is NULL.
        const QString company = r.bounded(3) == 0 ? QStringLiteral("شرکت %1").arg(l) : QString();
        const QString mob = phone(r), tel = phone(r);
        // The QFull_Name and V_ columns take the value with a leading space. W_Tel is bound NULL.
        db.execute("INSERT INTO tbl_Contacts(FName, LName, Full_Name, Full_Search, QFull_Name, Company, \"Group\","
                   " Sex, H_Tel, W_Tel, Mobile, Email, Address, V_FName, V_LName, V_Company, V_Sex, V_H_Tel,"
                   " V_Mobile) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {f, l, u' ' + full, full, u' ' + full, company, QStringLiteral("همکاران"),
                    QStringLiteral("آقا"), tel, QVariant(), mob, QStringLiteral("user%1@example.com").arg(i),
                    QStringLiteral("تهران، خیابان %1، پلاک %2").arg(l).arg(r.bounded(200)), u' ' + f, u' ' + l,
                    company.isEmpty() ? QVariant() : QVariant(u' ' + company), QStringLiteral("  آقا"),
                    u' ' + tel, u' ' + mob});
    }
    db.executeScript("COMMIT");
}

// Builds both copies once, in a temporary directory that is removed when the static is destroyed
// at exit. dir is declared first, so it exists before the constructor body builds the connection
// texts. The plain copy has an empty password.
struct Files {
    QTemporaryDir dir;
    QString plain, encrypted;
    Files()
    {
        plain = connectionText(dir.filePath("plain.mdb"), QString());
        encrypted = connectionText(dir.filePath("encrypted.mdb"), QStringLiteral("a long database password"));
        fill(*Database::create(plain));
        fill(*Database::create(encrypted));
    }
    static Files& get()
    {
        // Built on the first call. Every benchmark calls get() before its timed loop, so filling
        // the files is never timed.
        static Files f;
        return f;
    }
};

// The % signs are joined in SQL around the folded parameter. Because the pattern starts with %,
// the search reads every row, calling fold twice per row.
const QString kSearch = QStringLiteral(
    "SELECT * FROM tbl_Contacts WHERE fold(Full_Name) LIKE '%' || fold(?) || '%'"
    " OR fold(Company) LIKE '%' || fold(?) || '%'");
// The patterns come in the parameters with their own % signs. With no fold, only the exact letters
// match.
const QString kPlainLike =
    QStringLiteral("SELECT * FROM tbl_Contacts WHERE Full_Name LIKE ? OR Company LIKE ?");
const QString kText = QStringLiteral("كاظمي"); // Arabic letters: found only through fold

// Opens the database through the layer, then prepares, binds and steps with bare SQLite calls on
// its handle. The parameters are converted to UTF-8 once, before the loop, so the conversion is
// not timed. Parameters are bound by position from 1. rows keeps the count of the last iteration.
void rawSearch(benchmark::State& state, const QString& conn, const QString& sql, const QVariantList& params)
{
    auto db = Database::open(conn);
    const QByteArray text = sql.toUtf8();
    QList<QByteArray> values;
    for (const QVariant& p : params)
        values << p.toString().toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db->handle(), text.constData(), -1, &s, nullptr);
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Asks for every column as text, as a reader of each field would. DoNotOptimize keeps
            // the read from being dropped.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_finalize(s);
    }
    state.counters["rows"] = double(rows);
}

// Reopens the same record set on each iteration. The reported rows are those of the last open.
void recordsetSearch(benchmark::State& state, const QString& conn, const QString& sql, const QVariantList& params)
{
    Recordset rs;
    for (auto _ : state) {
        rs.open(conn, sql, params);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.counters["rows"] = double(rs.recordCount());
}

// The same statement and texts go through both paths on both copies. Raw against Recordset shows
// the layer's cost, and plain against encrypted shows the encryption's cost.
void BM_FoldLike_Raw_Plain(benchmark::State& s) { rawSearch(s, Files::get().plain, kSearch, {kText, kText}); }
void BM_FoldLike_Recordset_Plain(benchmark::State& s) { recordsetSearch(s, Files::get().plain, kSearch, {kText, kText}); }
void BM_FoldLike_Raw_Encrypted(benchmark::State& s) { rawSearch(s, Files::get().encrypted, kSearch, {kText, kText}); }
void BM_FoldLike_Recordset_Encrypted(benchmark::State& s)
{
    recordsetSearch(s, Files::get().encrypted, kSearch, {kText, kText});
}
void BM_Like_Raw_Plain(benchmark::State& s)
{
    rawSearch(s, Files::get().plain, kPlainLike, {"%کاظمی%", "%کاظمی%"});
}
void BM_Like_Recordset_Plain(benchmark::State& s)
{
    recordsetSearch(s, Files::get().plain, kPlainLike, {"%کاظمی%", "%کاظمی%"});
}

// The whole table read into a record set, and what that costs in memory.
void BM_ReadAll_Recordset_Encrypted(benchmark::State& state)
{
    const QString conn = Files::get().encrypted;
    Database::open(conn);
    double ratio = 0;
    for (auto _ : state) {
        // malloc_trim hands freed memory back before the count is read. uordblks is the number of
        // bytes in allocated blocks.
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        {
            // rs is scoped to the iteration, so its memory is freed before the next iteration
            // takes its starting count.
            Recordset rs;
            rs.open(conn, "SELECT * FROM tbl_Contacts");
            const size_t after = mallinfo2().uordblks;
            // The growth while the set is open, divided by the file's size. For example, 60 MB of
            // growth on a 20 MB file gives 3.0. The reported ratio is that of the last iteration.
            ratio = double(after - before) / double(QFileInfo(parseConnectionText(conn).file).size());
            benchmark::DoNotOptimize(rs.recordCount());
        }
    }
    state.counters["memory_per_file_byte"] = ratio;
}

// The set is opened once, outside the loop. Only the sort of its 100,000 rows, by LName then
// FName, is timed.
void BM_SortPersian_100k(benchmark::State& state)
{
    Recordset rs;
    rs.open(Files::get().plain, "SELECT * FROM tbl_Contacts");
    for (auto _ : state)
        rs.setSort("LName, FName");
}

} // namespace

BENCHMARK(BM_FoldLike_Raw_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldLike_Recordset_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldLike_Raw_Encrypted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldLike_Recordset_Encrypted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Like_Raw_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Like_Recordset_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAll_Recordset_Encrypted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPersian_100k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The application object exists for the whole run, before Files::get first builds the copies.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
