// The baselines of the contact benchmarks: statements run through Debian's
// plain SQLite (not the encrypted engine the program uses) on an unencrypted
// copy of the contacts file, the way a user without the program would run
// them: prepare, bind the texts, step the rows and read every column. Built as
// a program of its own, since the two engines export the same symbols.
//
//     bench_plain_sqlite FILE --trigram      adds the practical limit once: a
//                                            trigram index (FTS5) over the
//                                            searched columns; prints its seconds
//     bench_plain_sqlite FILE --serve        answers requests on standard input
//     bench_plain_sqlite FILE --write        the same, writing: the baseline of a
//                                            single save (each statement its own
//                                            transaction, as the program's saves);
//                                            the file's triggers are dropped first,
//                                            the search index's tables left unused
//
// A request is one line: statements separated by \x1e, each its SQL and its
// texts separated by \x1f. They run one after the other; the answer is one line,
// "<milliseconds> <rows stepped by each statement>...", the first value of the
// first statement last (a count, when it is one).
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// Steps every row of one statement and reads every column; gives the rows and
// the first value of the first row.
long long stepAll(sqlite3* db, const std::vector<std::string>& parts, long long* first)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, parts[0].c_str(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "preparing: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    for (size_t i = 1; i < parts.size(); ++i)
        sqlite3_bind_text(s, int(i), parts[i].data(), int(parts[i].size()), SQLITE_TRANSIENT);
    long long rows = 0;
    const int columns = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (rows == 0)
            *first = sqlite3_column_int64(s, 0);
        for (int c = 0; c < columns; ++c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            if (t)
                __asm__ volatile("" : : "r"(t) : "memory");
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "stepping: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_finalize(s);
    return rows;
}

int trigram(sqlite3* db)
{
    const auto start = std::chrono::steady_clock::now();
    const char* sql = "CREATE VIRTUAL TABLE IF NOT EXISTS trig USING fts5(Full_Name, Company, Mobile, "
                      "content='tbl_Contacts', content_rowid='ID', tokenize='trigram');"
                      "INSERT INTO trig(trig) VALUES('rebuild');";
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "the trigram index: %s\n", err);
        return 1;
    }
    std::printf("%.1f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

// Drops the file's triggers (they feed the search index, whose tokenizer only
// the program has).
void dropTriggers(sqlite3* db)
{
    std::vector<std::string> names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string& n : names) {
        std::string sql = "DROP TRIGGER \"";
        for (char c : n)
            sql += c == '"' ? std::string("\"\"") : std::string(1, c);
        sqlite3_exec(db, (sql + "\"").c_str(), nullptr, nullptr, nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE --trigram | --serve | --write\n", argv[0]);
        return 2;
    }
    const bool serve = std::strcmp(argv[2], "--serve") == 0;
    const bool write = std::strcmp(argv[2], "--write") == 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, serve ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "opening %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    // The page cache holds the whole file, as the program's does: warm runs read memory.
    sqlite3_exec(db, "PRAGMA cache_size = -2000000", nullptr, nullptr, nullptr);
    if (write) {
        // Several writers may share the copy, as several PCs share the file.
        sqlite3_busy_timeout(db, 10000);
        dropTriggers(db);
    }
    else if (!serve)
        return trigram(db);
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<long long> rows;
        long long first = 0;
        for (const std::string& statement : split(line, '\x1e')) {
            long long value = 0;
            rows.push_back(stepAll(db, split(statement, '\x1f'), &value));
            if (rows.size() == 1)
                first = value;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.3f", ms);
        for (long long r : rows)
            std::printf(" %lld", r);
        std::printf(" %lld\n", first);
        std::fflush(stdout);
    }
    sqlite3_close(db);
    return 0;
}
