// The two databases of a new installation, made from data/schema and
// data/seed the way the installer makes them: a new file, its key, then each
// script run whole inside a transaction of its own.
#include "support/temp_dir.h"

#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// Readable failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Failure output marks a null value as NULL and otherwise shows the type name before the text, so
// an integer 1 and a text "1" print differently.
void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "NULL";
    else
        *os << v.typeName() << ' ' << v.toString().toStdString();
}

namespace {

using Row = std::vector<QVariant>;

// Each database gets its own key. FilesCannotBeReadWithoutTheirKey tries each key on the other
// file, and also tries a key cut short by one byte.
const QByteArray kSettingKey = "setting-key \xd8\xa2 1";
const QByteArray kPhoneKey = "phone key 2";

// Reads a script relative to the source tree. A failed open is recorded with ADD_FAILURE without
// stopping the test.
QByteArray sourceFile(const QString& rel)
{
    QFile f(testsupport::sourceDir() + "/" + rel);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << rel.toStdString();
    return f.readAll();
}

// Wraps one SQLite connection. Copying is deleted because the destructor closes the handle, and a
// copy would close it twice.
class Db {
public:
    // Only install passes create; every other caller opens a file that must already exist. A null
    // key skips sqlite3_key entirely, which is how the key tests open a file with no key at all.
    Db(const QString& path, const QByteArray& key, bool create = false)
    {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        // sqlite3_open_v2 can hand back a handle even when it fails, so the destructor closes h_
        // in every case.
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags, nullptr);
        if (rc_ == SQLITE_OK && !key.isNull())
            rc_ = sqlite3_key(h_, key.constData(), int(key.size()));
    }
    ~Db() { sqlite3_close(h_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // True only when both the open and the keying returned SQLITE_OK. A wrong key is not caught
    // here; it shows up at the first read.
    bool opened() const { return rc_ == SQLITE_OK; }

    // Runs a script; returns the error text, empty on success.
    QString exec(const QByteArray& sql)
    {
        // sqlite3_exec runs every statement in the script, so one call can take a whole schema or
        // seed file.
        char* err = nullptr;
        if (sqlite3_exec(h_, sql.constData(), nullptr, nullptr, &err) == SQLITE_OK)
            return {};
        // A failure always returns non-empty text, even when SQLite gives no message. Callers
        // treat an empty QString as success.
        QString e = err ? QString::fromUtf8(err) : QStringLiteral("error");
        sqlite3_free(err);
        return e.isEmpty() ? QStringLiteral("error") : e;
    }

    // Every row of a query, values bound to ?1, ?2, ...; error text into *err.
    std::vector<Row> rows(const QString& sql, const std::vector<QVariant>& args = {}, QString* err = nullptr)
    {
        // On a prepare error the result is empty. On a step error it keeps the rows read before
        // the error.
        std::vector<Row> out;
        sqlite3_stmt* st = nullptr;
        const QByteArray q = sql.toUtf8();
        if (sqlite3_prepare_v2(h_, q.constData(), -1, &st, nullptr) != SQLITE_OK) {
            fail(err, sql);
            return out;
        }
        // Parameters are numbered from 1, so args[0] binds to ?1.
        for (size_t i = 0; i < args.size(); ++i) {
            const QVariant& a = args[i];
            if (a.typeId() == QMetaType::QString) {
                const QByteArray t = a.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, because t is destroyed at the end
                // of this block, before the statement is stepped.
                sqlite3_bind_text(st, int(i + 1), t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else {
                // Every non-string argument is bound as a 64-bit integer through toLongLong, so a
                // double is truncated and a null QVariant binds as 0.
                sqlite3_bind_int64(st, int(i + 1), a.toLongLong());
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Integers come back as qint64, reals as double and NULL as an empty QVariant.
                // Text and blobs both go through the default branch as UTF-8 text.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: r.emplace_back(qint64(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: r.emplace_back(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: r.emplace_back(); break;
                default:
                    r.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                     sqlite3_column_bytes(st, c)));
                }
            }
            out.push_back(std::move(r));
        }
        // Any result other than SQLITE_DONE is reported, so a failure partway through a scan is
        // not silent.
        if (rc != SQLITE_DONE)
            fail(err, sql);
        sqlite3_finalize(st);
        return out;
    }

    QVariant value(const QString& sql, const std::vector<QVariant>& args = {})
    {
        const auto r = rows(sql, args);
        // Gives the first column of the first row, or a null QVariant when the query returns no
        // rows.
        return r.empty() || r[0].empty() ? QVariant() : r[0][0];
    }

    QStringList columnNames(const QString& table)
    {
        QStringList names;
        for (const auto& r : rows("PRAGMA table_info(" + table + ")"))
            names << r[1].toString();
        return names;
    }

    QStringList tables()
    {
        QStringList t;
        // ESCAPE '!' makes the underscore literal, so only names starting with "tbl_" match. This
        // leaves out sqlite_sequence, which AUTOINCREMENT tables create.
        for (const auto& r : rows("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'tbl!_%' ESCAPE '!' ORDER BY name"))
            t << r[0].toString();
        return t;
    }

private:
    // With err given, the message is handed back quietly so a test can expect the failure.
    // Otherwise it becomes a non-fatal test failure that names the SQL.
    void fail(QString* err, const QString& sql)
    {
        const QString e = QString::fromUtf8(sqlite3_errmsg(h_));
        if (err)
            *err = e;
        else
            ADD_FAILURE() << sql.toStdString() << ": " << e.toStdString();
    }

    sqlite3* h_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// What the installer does for one database file.
void install(const QString& path, const QByteArray& key, const QStringList& scripts)
{
    // An ASSERT failure here returns only from install. The calling test goes on, already marked
    // as failed.
    Db db(path, key, true);
    ASSERT_TRUE(db.opened());
    for (const QString& s : scripts) {
        // Each script runs between its own BEGIN and COMMIT. If a script fails, the open
        // transaction is left uncommitted when db closes, so none of that script's changes are
        // kept.
        ASSERT_EQ(db.exec("BEGIN"), QString());
        const QString err = db.exec(sourceFile(s));
        ASSERT_EQ(err, QString()) << s.toStdString();
        ASSERT_EQ(db.exec("COMMIT"), QString()) << s.toStdString();
    }
}

const QStringList kSettingScripts{"data/schema/setting.sql", "data/seed/setting.sql"};
const QStringList kPhoneScripts{"data/schema/phone.sql", "data/seed/phone.sql"};

class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files are built fresh in a new temporary directory before every test of the
        // fixture.
        install(dir.file("rurar-setting.mdb"), kSettingKey, kSettingScripts);
        install(dir.file("rurar-phone.mdb"), kPhoneKey, kPhoneScripts);
    }
    testsupport::TempDir dir;
};

// --- structure -------------------------------------------------------------

using Fields = std::vector<std::pair<QString, QString>>; // name, declared type

// Describes one expected table. A table with autoNumber expects ID INTEGER before its fields and
// the word AUTOINCREMENT in its DDL.
struct TableDef {
    const char* table;
    bool autoNumber; // ID INTEGER PRIMARY KEY AUTOINCREMENT before the fields
    Fields fields;   // in order
};

// Gives every name the same declared type and keeps the names in order.
Fields typed(const char* type, std::initializer_list<const char*> names)
{
    Fields v;
    for (const char* n : names)
        v.emplace_back(n, type);
    return v;
}

// The fold expression appends the lists in argument order, so the joined order is the column order
// that expectStructure compares.
template <typename... L>
Fields join(L... lists)
{
    Fields v;
    (v.insert(v.end(), lists.begin(), lists.end()), ...);
    return v;
}

// Each of the 12 grid columns adds two fields to tbl_Setting: a BOOLEAN with the same name and a
// REAL named with "_W" added.
const char* const kGridColumns[] = {"C_FName", "C_LName",  "C_Full",  "C_Company", "C_Group",  "C_Sex",
                                    "C_H_Tel", "C_H_Tel1", "C_W_Tel", "C_W_Tel1",  "C_Mobile", "C_Mobile1"};

// Holds 30 rights. Each is a BOOLEAN column of tbl_User, and NewRowsTakeTheirDefaults expects
// every one to default to 1.
const char* const kRights[] = {"C_Add",    "C_Edit",    "C_Del",    "R_Add",     "R_Edit",      "R_Del",
                               "P_Tools",  "S_Email",   "C_Print",  "P_Detail",  "P_Export",    "P_Group",
                               "F_Send",   "F_Recive",  "F_View",   "M_Window",  "M_Sent",      "M_Del",
                               "P_Backup", "P_Restore", "P_User",   "P_Need",    "S_Window",    "P_Skin",
                               "P_Lock",   "P_Column",  "P_Monasebat", "P_Ogat", "P_Print",     "P_Network"};

// tbl_Setting expects 11 fixed fields, then the 12 flags, then the 12 widths, then Sort_ID: 36
// columns in this exact order.
std::vector<TableDef> settingTables()
{
    Fields flags, widths;
    for (const char* c : kGridColumns) {
        flags.emplace_back(c, "BOOLEAN");
        widths.emplace_back(QString(c) + "_W", "REAL");
    }
    return {
        {"tbl_Setting", false,
         join(Fields{
                  {"Color_Theme", "INTEGER"}, {"Ogat_City", "TEXT"}, {"Monasebat_View", "BOOLEAN"},
                  {"Auto_Lock", "BOOLEAN"}, {"Time_Lock", "INTEGER"}, {"Auto_Start", "BOOLEAN"},
                  {"Elame_Azan", "BOOLEAN"}, {"R_Network", "BOOLEAN"}, {"Server_Path", "TEXT"},
                  {"R_Header", "TEXT"}, {"R_Foter", "TEXT"}},
              flags, widths, typed("INTEGER", {"Sort_ID"}))},
        // The state twin: its ID is copied from the definition, not generated.
        {"tbl_Reminder", false, join(typed("INTEGER", {"ID"}), typed("TEXT", {"State", "R_Complete"}))},
    };
}

// Lists the 13 tables of the phone database. Tables marked true must also never reuse an ID after
// a delete.
std::vector<TableDef> phoneTables()
{
    Fields rights;
    for (const char* r : kRights)
        rights.emplace_back(r, "BOOLEAN");
    return {
        {"tbl_Contacts", true,
         typed("TEXT", {"FName",    "LName",        "Company",   "Email",     "Email1",    "Email2",   "Website",
                        "Weblog",   "Facebook",     "Twitter",   "Google+",   "Linkdon",   "Other_Web", "H_Tel",
                        "H_Tel1",   "H_Fax",        "W_Tel",     "W_Tel1",    "W_Fax",     "Mobile",   "Mobile1",
                        "Fax",      "Other_Tel",    "H_P_Code",  "W_P_Code",  "Other_P_Code", "H_Address",
                        "W_Address", "Other_Address", "T_Tavalod", "Group",   "Sex",       "Picture",  "Full_Name",
                        "Full_Search", "QFull_Name", "V_FName",  "V_LName",   "V_Company", "V_Group",  "V_H_Tel",
                        "V_H_Tel1", "V_W_Tel",      "V_W_Tel1",  "V_Mobile",  "V_Mobile1", "V_Sex"})},
        {"tbl_Group", false, typed("TEXT", {"G_Name"})},
        {"tbl_User", true, join(typed("TEXT", {"U_Name", "Password"}), rights)},
        {"tbl_Reminder", true,
         typed("TEXT", {"Subject", "Subject_V", "Matn", "R_Type", "View_Type", "R_Date", "Weekday", "R_Month",
                        "R_Time", "R_Hour", "R_Min", "Count", "State", "R_Complete", "R_Pause", "U_Creator"})},
        {"tbl_Message_Sent", true,
         join(typed("INTEGER", {"ID1"}), typed("TEXT", {"S_Date", "S_Time", "Girande", "Frestande", "Matn"}),
              typed("BOOLEAN", {"Draft"}))},
        {"tbl_Message_Receive", true,
         join(typed("INTEGER", {"ID1"}), typed("TEXT", {"R_Date", "R_Time", "Frestande", "Girande", "Matn"}),
              typed("INTEGER", {"M_State"}))},
        {"tbl_Fax", true,
         join(typed("TEXT", {"F_Date", "F_Time", "Girande", "Fax_No", "F_Matn"}), typed("INTEGER", {"F_Sent"}))},
        {"tbl_Shamsi", false, typed("TEXT", {"Date", "Des"})},
        {"tbl_City_Oghat", false, join(typed("TEXT", {"City"}), typed("REAL", {"Tol", "Arz"}))},
        {"tbl_Need", false, typed("TEXT", {"Name", "Code", "S_Name", "S_Code"})},
        {"tbl_City", false, typed("TEXT", {"Ostan", "Shahr", "Code", "S_Ostan", "S_Shahr", "S_Code"})},
        {"tbl_Country", false, typed("TEXT", {"Name", "Code", "S_Name", "S_Code"})},
        {"tbl_Payamak", false, typed("TEXT", {"Name", "Code", "S_Name", "S_Code"})},
    };
}

// First checks that the set of tbl_ tables is exactly the listed one. Then, for each table, it
// checks the columns and types in order, which columns are keys, and whether the DDL contains
// AUTOINCREMENT.
void expectStructure(Db& db, const std::vector<TableDef>& defs)
{
    QStringList expectedTables;
    for (const auto& s : defs)
        expectedTables << s.table;
    // Sorted to match the ORDER BY name of tables(). For these ASCII names, both sorts give the
    // same order.
    expectedTables.sort();
    EXPECT_EQ(db.tables(), expectedTables);

    for (const auto& s : defs) {
        SCOPED_TRACE(s.table);
        Fields expected, actual;
        if (s.autoNumber)
            expected.emplace_back("ID", "INTEGER");
        for (const auto& [n, t] : s.fields)
            expected.emplace_back(n, t);
        int keys = 0;
        for (const auto& r : db.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(s.table))) {
            actual.emplace_back(r[1].toString(), r[2].toString());
            // Column 5 of table_info is non-zero for a primary-key column, and only ID may be one.
            if (r[5].toInt() != 0) {
                ++keys;
                EXPECT_EQ(r[1].toString(), "ID");
            }
        }
        EXPECT_EQ(actual, expected);
        // The key rule follows the first expected column, not autoNumber. For example, the setting
        // database's tbl_Reminder lists ID as a plain field, so it still needs exactly one key,
        // but no AUTOINCREMENT.
        const bool hasId = !expected.empty() && expected.front().first == "ID";
        EXPECT_EQ(keys, hasId ? 1 : 0) << "only an ID is a key";
        const QString ddl = db.value("SELECT sql FROM sqlite_master WHERE name=?1", {QString(s.table)}).toString();
        EXPECT_EQ(ddl.contains("AUTOINCREMENT"), s.autoNumber) << ddl.toStdString();
    }
}

TEST_F(Installed, EveryTableHasItsFieldsWithTheirTypes)
{
    Db setting(dir.file("rurar-setting.mdb"), kSettingKey);
    expectStructure(setting, settingTables());
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    expectStructure(phone, phoneTables());
}

// Inserts two rows, deletes the one with the highest ID and inserts again. With IDs 1 and 2,
// deleting 2 must give the new row 3. Without AUTOINCREMENT, SQLite would hand out 2 again.
TEST_F(Installed, AutoNumberIdsAreNeverReusedAfterADelete)
{
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    for (const auto& s : phoneTables()) {
        if (!s.autoNumber)
            continue;
        SCOPED_TRACE(s.table);
        const QString t = s.table;
        // DEFAULT VALUES fills every column from its default or NULL, so this works on any table.
        ASSERT_EQ(phone.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES; INSERT INTO %1 DEFAULT VALUES").arg(t).toUtf8()), "");
        const qint64 last = phone.value("SELECT max(ID) FROM " + t).toLongLong();
        ASSERT_EQ(phone.exec(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(t).arg(last).toUtf8()), "");
        ASSERT_EQ(phone.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t).toUtf8()), "");
        EXPECT_EQ(phone.value("SELECT max(ID) FROM " + t).toLongLong(), last + 1);
    }

    // The state twin takes the definition's ID as it is.
    Db setting(dir.file("rurar-setting.mdb"), kSettingKey);
    // The ID is given explicitly, and the row must be stored under exactly 41.
    ASSERT_EQ(setting.exec("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (41, 'ON', '0')"), "");
    EXPECT_EQ(setting.value("SELECT count(*) FROM tbl_Reminder WHERE ID=41 AND State='ON'").toInt(), 1);
}

TEST_F(Installed, NewRowsTakeTheirDefaults)
{
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    ASSERT_EQ(phone.exec("INSERT INTO tbl_User (U_Name, Password) VALUES ('a', 'h')"), "");
    const auto user = phone.rows("SELECT * FROM tbl_User");
    ASSERT_EQ(user.size(), 1u);
    // Rights are found by name through the column list, so the check does not depend on where they
    // sit in SELECT *.
    const QStringList cols = phone.columnNames("tbl_User");
    for (const char* r : kRights)
        EXPECT_EQ(user[0][cols.indexOf(r)], QVariant(qint64(1))) << r;

    // A message row written without its flags is a sent, unread message.
    ASSERT_EQ(phone.exec("INSERT INTO tbl_Message_Sent (ID1) VALUES (1);"
                         "INSERT INTO tbl_Message_Receive (ID1) VALUES (1)"), "");
    // The default is compared as a qint64 QVariant, so it must be stored as an integer and not as
    // text.
    EXPECT_EQ(phone.value("SELECT Draft FROM tbl_Message_Sent"), QVariant(qint64(0)));
    EXPECT_EQ(phone.value("SELECT M_State FROM tbl_Message_Receive"), QVariant(qint64(0)));
    // Texts never given a value stay null, apart from the empty text.
    EXPECT_TRUE(phone.value("SELECT Frestande FROM tbl_Message_Sent").isNull());
}

// In the rows of EXPLAIN QUERY PLAN, the last column is the detail text. The index name appears
// there only when the query uses that index.
TEST_F(Installed, PollsSelectThroughAnIndex)
{
    struct Case { const char* file; QByteArray key; const char* query; const char* index; };
    const Case cases[] = {
        {"rurar-phone.mdb", kPhoneKey, "SELECT * FROM tbl_Message_Receive WHERE M_State=0 AND ID1=7", "idx_Message_Receive_ID1"},
        {"rurar-phone.mdb", kPhoneKey, "SELECT * FROM tbl_Message_Sent WHERE Draft=1 AND ID1=7", "idx_Message_Sent_ID1"},
        {"rurar-setting.mdb", kSettingKey, "SELECT * FROM tbl_Reminder WHERE State='ON'", "idx_Reminder_State"},
    };
    for (const auto& c : cases) {
        Db db(dir.file(c.file), c.key);
        QString plan;
        for (const auto& r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + c.query))
            plan += r.back().toString() + "\n";
        EXPECT_TRUE(plan.contains(c.index)) << c.query << "\n" << plan.toStdString();
    }
}

// --- seed rows ---------------------------------------------------------------

TEST_F(Installed, SettingsRowIsCompleteAndNamesASeededCity)
{
    Db setting(dir.file("rurar-setting.mdb"), kSettingKey);
    // Exactly one settings row must exist, and none of its columns may be NULL.
    const auto rows = setting.rows("SELECT * FROM tbl_Setting");
    ASSERT_EQ(rows.size(), 1u);
    const QStringList cols = setting.columnNames("tbl_Setting");
    std::map<QString, QVariant> row;
    for (int i = 0; i < cols.size(); ++i) {
        EXPECT_FALSE(rows[0][i].isNull()) << cols[i].toStdString();
        row[cols[i]] = rows[0][i];
    }

    // Compared through toString, so an integer 1 and a text "1" both pass. That is why
    // Server_Path's storage type is checked separately below. Color_Theme here equals the Theme
    // value in the week-strip tests.
    const std::map<QString, QVariant> fixed{
        {"Color_Theme", qint64(0x00808000)}, {"Monasebat_View", qint64(1)}, {"Auto_Lock", qint64(0)},
        {"Time_Lock", qint64(1)},            {"Auto_Start", qint64(0)},     {"R_Network", qint64(0)},
        {"Server_Path", QString()},          {"R_Header", QString()},       {"R_Foter", QString()},
        {"Sort_ID", qint64(0)},
    };
    for (const auto& [name, v] : fixed)
        EXPECT_EQ(row[name].toString(), v.toString()) << name.toStdString();
    EXPECT_EQ(row["Server_Path"].typeId(), QMetaType::QString);
    // Every grid column starts shown. Its width must be stored as a REAL between 600 and 4000.
    for (const char* c : kGridColumns) {
        EXPECT_EQ(row[c], QVariant(qint64(1))) << c;
        const QVariant w = row[QString(c) + "_W"];
        EXPECT_EQ(w.typeId(), QMetaType::Double) << c;
        EXPECT_GE(w.toDouble(), 600) << c;
        EXPECT_LE(w.toDouble(), 4000) << c;
    }

    // The main window's lookup: the first row whose City begins with the
    // trimmed saved name must be the saved city itself, which is Tehran.
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    // The prefix length is city.size() in UTF-16 units. Persian letters are single units, so it
    // equals the character count that substr uses.
    const QString city = row["Ogat_City"].toString();
    EXPECT_EQ(city, QStringLiteral("تهران"));
    EXPECT_EQ(phone.value("SELECT City FROM tbl_City_Oghat WHERE substr(City, 1, ?1) = trim(?2) ORDER BY rowid",
                          {qint64(city.size()), city}),
              QVariant(city));
}

// Every prayer-times city must have a unique, trimmed name and REAL coordinates inside the given
// bounds. Each must also be the first row, by rowid, whose name starts with its own name.
TEST_F(Installed, PrayerCitiesLieInIranAndEachIsFoundByItsName)
{
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    const auto cities = phone.rows("SELECT City, Tol, Arz FROM tbl_City_Oghat ORDER BY rowid");
    EXPECT_GE(cities.size(), 31u);
    QSet<QString> names;
    for (const auto& c : cities) {
        const QString name = c[0].toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
        EXPECT_EQ(name, name.trimmed());
        ASSERT_EQ(c[1].typeId(), QMetaType::Double);
        ASSERT_EQ(c[2].typeId(), QMetaType::Double);
        EXPECT_GE(c[1].toDouble(), 44.0);   // Iran: longitude 44.0 to 63.4 east,
        EXPECT_LE(c[1].toDouble(), 63.4);
        EXPECT_GE(c[2].toDouble(), 25.0);   // latitude 25.0 to 39.8 north
        EXPECT_LE(c[2].toDouble(), 39.8);
        // A name that begins a longer one must still find itself first.
        EXPECT_EQ(phone.value("SELECT City FROM tbl_City_Oghat WHERE substr(City, 1, ?1) = ?2 ORDER BY rowid",
                              {qint64(name.size()), name}),
                  QVariant(name));
    }
}

// Occasion dates must have the form MM/DD with a month from 1 to 12 and a day inside the month.
// Each date may appear only once, and each description must be non-empty.
TEST_F(Installed, OccasionsFallOnValidShamsiDaysOncePerDate)
{
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    const auto rows = phone.rows("SELECT Date, Des FROM tbl_Shamsi");
    EXPECT_GE(rows.size(), 30u);
    const QRegularExpression form("^(\\d\\d)/(\\d\\d)$");
    QSet<QString> dates;
    for (const auto& r : rows) {
        const QString date = r[0].toString();
        SCOPED_TRACE(date.toStdString());
        const auto m = form.match(date);
        ASSERT_TRUE(m.hasMatch());
        // Capture 1 is the month and capture 2 the day; the pattern allows exactly two digits
        // each.
        const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
        const int last = month <= 6 ? 31 : month <= 11 ? 30 : 30; // Esfand has 30 days in a leap year
        EXPECT_TRUE(month >= 1 && month <= 12);
        EXPECT_TRUE(day >= 1 && day <= last);
        EXPECT_FALSE(dates.contains(date)) << "the day's lookup shows only one row";
        dates.insert(date);
        EXPECT_FALSE(r[1].toString().trimmed().isEmpty());
    }
    // These dates must all be present among the seeded occasions.
    for (const char* holiday : {"01/01", "01/12", "01/13", "03/14", "03/15", "11/22", "12/29"})
        EXPECT_TRUE(dates.contains(holiday)) << holiday;
}

TEST_F(Installed, DirectoryTablesAreFilledConsistently)
{
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    const QRegularExpression digits("^\\d+$");

    // display and search list the same number of columns in matching order, and the last display
    // column is the code that codeForm checks.
    struct Case { const char* table; const char* display; const char* search; const char* codeForm; };
    const Case cases[] = {
        {"tbl_Need", "Name, Code", "S_Name, S_Code", "^1\\d\\d\\d?$"},
        {"tbl_City", "Ostan, Shahr, Code", "S_Ostan, S_Shahr, S_Code", "^0\\d\\d$"},
        {"tbl_Country", "Name, Code", "S_Name, S_Code", "^00[1-9]\\d{0,2}$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Each row holds the display columns followed by the search columns. For tbl_City that is
        // 6 values: n is 3, r[2] is Code, and r[5] is S_Code.
        const auto rows = phone.rows(QStringLiteral("SELECT %1, %2 FROM %3").arg(c.display, c.search, c.table));
        EXPECT_GE(rows.size(), 10u);
        const QRegularExpression code(c.codeForm);
        for (const auto& r : rows) {
            // Values are compared pairwise: display column i against search column n + i.
            const size_t n = r.size() / 2;
            for (size_t i = 0; i < n; ++i) {
                EXPECT_FALSE(r[i].toString().trimmed().isEmpty());
                EXPECT_EQ(r[i], r[n + i]) << "a search field differs from what the grid shows";
            }
            // For example, with tbl_Need's form, "115" matches because it is a 1 followed by two
            // or three digits.
            EXPECT_TRUE(code.match(r[n - 1].toString()).hasMatch()) << r[n - 1].toString().toStdString();
        }
    }

    // Every city of a province dials the province's code, and no two
    // provinces share one.
    EXPECT_EQ(phone.value("SELECT count(*) FROM (SELECT Ostan FROM tbl_City GROUP BY Ostan HAVING count(DISTINCT Code) > 1)").toInt(), 0);
    // Together with the previous check, this makes province and dialling code a one-to-one match.
    EXPECT_EQ(phone.value("SELECT count(*) FROM (SELECT Code FROM tbl_City GROUP BY Code HAVING count(DISTINCT Ostan) > 1)").toInt(), 0);
    EXPECT_EQ(phone.value("SELECT count(DISTINCT Ostan) FROM tbl_City").toInt(), 31);
    // Each query binds its name as text to ?1 and expects the code back as text, so keeping
    // leading zeros, as in "021".
    EXPECT_EQ(phone.value("SELECT Code FROM tbl_City WHERE Shahr=?1", {QStringLiteral("تهران")}), QVariant("021"));
    EXPECT_EQ(phone.value("SELECT Code FROM tbl_Country WHERE Name=?1", {QStringLiteral("ایران")}), QVariant("0098"));
    EXPECT_EQ(phone.value("SELECT Code FROM tbl_Need WHERE Name=?1", {QStringLiteral("اورژانس")}), QVariant("115"));
}

TEST_F(Installed, OnlySettingsCalendarAndDirectoryAreSeeded)
{
    // Contacts, users, reminders, messages and faxes start empty in a new installation.
    Db phone(dir.file("rurar-phone.mdb"), kPhoneKey);
    // No user: the installer adds the first one from the installation values.
    for (const char* t : {"tbl_User", "tbl_Contacts", "tbl_Group", "tbl_Reminder", "tbl_Message_Sent",
                          "tbl_Message_Receive", "tbl_Fax"})
        EXPECT_EQ(phone.value(QStringLiteral("SELECT count(*) FROM ") + t).toInt(), 0) << t;
    Db setting(dir.file("rurar-setting.mdb"), kSettingKey);
    EXPECT_EQ(setting.value("SELECT count(*) FROM tbl_Reminder").toInt(), 0);
}

// Every seeded text uses the letters of today's keyboards (ی, ک).
TEST_F(Installed, SeededTextsUsePersianLetters)
{
    // Every value of every tbl_ table in both files is read as text; numbers become their digits
    // and NULL becomes empty. None may contain U+064A, U+0643 or U+0649.
    for (const auto& [file, key] : {std::pair{"rurar-setting.mdb", kSettingKey}, std::pair{"rurar-phone.mdb", kPhoneKey}}) {
        Db db(dir.file(file), key);
        for (const QString& t : db.tables()) {
            for (const auto& r : db.rows("SELECT * FROM \"" + t + "\"")) {
                for (const QVariant& v : r) {
                    const QString s = v.toString();
                    EXPECT_FALSE(s.contains(QChar(0x064A)) || s.contains(QChar(0x0643)) || s.contains(QChar(0x0649)))
                        << t.toStdString() << ": " << s.toStdString();
                }
            }
        }
    }
}

// --- the installer's view ------------------------------------------------------

std::map<QString, std::vector<Row>> dump(const QString& path, const QByteArray& key)
{
    // Unlike tables(), this takes every table, sqlite_sequence included, so the AUTOINCREMENT
    // counters are compared too.
    Db db(path, key);
    std::map<QString, std::vector<Row>> out;
    for (const auto& r : db.rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
        const QString t = r[0].toString();
        // Rows are ordered by rowid, so two dumps are equal only when their insertion order
        // matches as well as their contents.
        out[t] = db.rows("SELECT rowid, * FROM \"" + t + "\" ORDER BY rowid");
    }
    // The schema rows sit under a key of their own, next to the table names.
    out["(schema)"] = db.rows("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    return out;
}

// Two independent installations must produce identical data and schema, so nothing in the scripts
// may vary between runs.
TEST(InstalledTwice, GivesTheSameRows)
{
    testsupport::TempDir a, b;
    install(a.file("s.mdb"), kSettingKey, kSettingScripts);
    install(a.file("p.mdb"), kPhoneKey, kPhoneScripts);
    install(b.file("s.mdb"), kSettingKey, kSettingScripts);
    install(b.file("p.mdb"), kPhoneKey, kPhoneScripts);
    const auto sa = dump(a.file("s.mdb"), kSettingKey), pa = dump(a.file("p.mdb"), kPhoneKey);
    // Makes sure the dumps hold real data, so an equal pair of empty dumps cannot pass.
    EXPECT_GT(pa.at("tbl_City").size(), 0u);
    EXPECT_EQ(sa, dump(b.file("s.mdb"), kSettingKey));
    EXPECT_EQ(pa, dump(b.file("p.mdb"), kPhoneKey));
}

TEST_F(Installed, FilesCannotBeReadWithoutTheirKey)
{
    struct Case { const char* file; QByteArray key; QByteArray otherKey; };
    const Case cases[] = {{"rurar-setting.mdb", kSettingKey, kPhoneKey}, {"rurar-phone.mdb", kPhoneKey, kSettingKey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.file(c.file);
        // Tries three wrong keys: a null key (no sqlite3_key call at all), the other file's key,
        // and the right key without its last byte.
        for (const QByteArray& wrong : {QByteArray(), c.otherKey, c.key.left(c.key.size() - 1)}) {
            Db db(path, wrong);
            QString err;
            // Constructing Db does not check the key, so the failure is looked for in the first
            // read. The error goes into err instead of failing the test.
            db.rows("SELECT count(*) FROM sqlite_master", {}, &err);
            EXPECT_FALSE(err.isEmpty()) << "opened with key '" << wrong.toStdString() << "'";
        }
        // The right key must then read a non-empty schema, so the failures above come from the key
        // and not from the file.
        Db right(path, c.key);
        EXPECT_GT(right.value("SELECT count(*) FROM sqlite_master").toInt(), 0);

        // Nothing of the plain file shows through: no header, no table name.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A plain SQLite file begins with this header string.
        EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
        // Table names from the schema must not appear in the raw bytes either.
        EXPECT_FALSE(bytes.contains("tbl_Setting") || bytes.contains("tbl_Contacts"));
    }
}

} // namespace
