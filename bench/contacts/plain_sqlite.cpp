// The baseline of the contact benchmarks: a statement run through Debian's plain
// SQLite (not the encrypted engine the program uses) on an unencrypted file,
// the way a user without the program would run it: prepare, bind the texts,
// step every row and read every column.
//
//     bench_plain_sqlite FILE REPEATS SQL [TEXT...]
//
// Runs the statement once to warm the page cache, then REPEATS times, and prints
// "rows <n> best_ms <t> median_ms <t>". Built as a program of its own, since the
// two engines export the same symbols.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long runOnce(sqlite3* db, const char* sql, int argc, char** texts, double* ms)
{
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "preparing: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_text(s, i + 1, texts[i], int(std::strlen(texts[i])), SQLITE_TRANSIENT);
    long long rows = 0;
    const int columns = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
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
    *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE REPEATS SQL [TEXT...]\n", argv[0]);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "opening %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    const int repeats = std::max(1, std::atoi(argv[2]));
    double ms = 0;
    long long rows = runOnce(db, argv[3], argc - 4, argv + 4, &ms);
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        rows = runOnce(db, argv[3], argc - 4, argv + 4, &ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("rows %lld best_ms %.3f median_ms %.3f\n", rows, times.front(), times[times.size() / 2]);
    sqlite3_close(db);
    return 0;
}
