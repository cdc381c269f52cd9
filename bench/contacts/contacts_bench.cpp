// The contacts at 100,000 rows: every search of the contact list (and the main
// window's quick search, which matches like its first mode) through our record
// set on the encrypted file, beside the same statement run straight through
// the SQLite API on an unencrypted copy; the contact list opened in each sort
// order and a sort chosen in an open list; and the memory the whole list takes.
//
//     build/bench/bench_contacts                      # 100,000 contacts
//     RURAR_BENCH_ROWS=20000 build/bench/bench_contacts
//
// After Google Benchmark's table it prints the ratios the contacts must keep:
// each search at most 1.5 times the raw statement, the list's record set at
// most three times the size of the file.
#include "app/contacts/contact_search.h"
#include "app/contacts/frm_Contacts.h"
#include "app/modMain.h"
#include "bench_support.h"
#include "contact_generator.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/recordset.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>

using namespace plat::data;
using contacts::SearchMode;

namespace {

struct Files {
    std::unique_ptr<QTemporaryDir> dir;
    QString plain;     // connection text of the unencrypted copy
    QString encrypted; // Con_Phone
    qint64 fileBytes = 0;
};

Files* g_files = nullptr;

void setUp(int rows)
{
    g_files = new Files;
    g_files->dir = benchsupport::installProgramFolder();
    g_files->encrypted = modMain.Con_Phone;

    QElapsedTimer t;
    t.start();
    auto db = Database::open(modMain.Con_Phone);
    benchcontacts::generateContacts(*db, rows);
    modMain.User_ID = db->scalar("SELECT MIN(ID) FROM tbl_User").toString();

    // The same rows, unencrypted.
    g_files->plain =
        benchsupport::unencryptedCopy(modMain.Con_Phone, g_files->dir->path() + QStringLiteral("/plain.mdb"));
    g_files->fileBytes = QFileInfo(modMain.Phone_Path).size();
    std::printf("%d contacts generated in %.1f s; contacts file %.1f MB\n", rows, t.elapsed() / 1000.0,
                g_files->fileBytes / 1e6);
}

struct Search {
    const char* name;
    SearchMode mode;
    QString text;
    int phone;
    QString group;
};

const std::vector<Search>& searches()
{
    static const std::vector<Search> s = {
        {"quick", SearchMode::Letter, "کریمی", 0, ""},
        {"mode1_letter", SearchMode::Letter, "محمد", 0, ""},
        {"mode2_full_name", SearchMode::FullName, "علی ک", 0, ""},
        {"mode3_first_name", SearchMode::FirstName, "زهر", 0, ""},
        {"mode4_last_name", SearchMode::LastName, "احمد", 0, ""},
        {"mode5_group", SearchMode::Group, "علی", 0, "همکاران"},
        {"mode6_phone", SearchMode::Phone, "0912", 6, ""},
    };
    return s;
}

// The statement straight through the SQLite API on the unencrypted copy.
void rawStatement(benchmark::State& state, const Search& s)
{
    const contacts::Statement st = contacts::searchStatement(s.mode, s.text, s.phone, s.group);
    benchsupport::rawStatement(state, g_files->plain, st.sql, st.params);
}

// The same search as the contact list runs it: our record set on the encrypted file.
void recordsetSearch(benchmark::State& state, const Search& s)
{
    const contacts::Statement st = contacts::searchStatement(s.mode, s.text, s.phone, s.group);
    Recordset rs;
    for (auto _ : state) {
        rs.open(g_files->encrypted, st.sql, st.params);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.counters["rows"] = double(rs.recordCount());
}

void unloadAll()
{
    plat::forms::unloadOthers(nullptr, {});
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The contact list opened (created, loaded, shown, activated) with a stored sort order.
void openList(benchmark::State& state)
{
    const int sort = int(state.range(0));
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = ?", {sort});
    int rows = 0;
    for (auto _ : state) {
        auto* w = plat::forms::instance<frm_Contacts>();
        w->show();
        QCoreApplication::processEvents();
        rows = w->Contact->recordset()->recordCount();
        state.PauseTiming();
        unloadAll();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// A sort chosen in the open list (sort 0 reads the list again).
void chooseSort(benchmark::State& state)
{
    const int sort = int(state.range(0));
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = 0");
    auto* w = plat::forms::instance<frm_Contacts>();
    w->show();
    for (auto _ : state) {
        w->Cbo->setCurrentIndex(sort);
        emit w->Cbo->activated(sort);
        QCoreApplication::processEvents();
    }
    unloadAll();
}

double g_memoryRatio = 0;

// The record set of the whole list, against the size of the file.
void listMemory(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        Recordset rs;
        rs.open(g_files->encrypted, contacts::AllContacts);
        const size_t after = mallinfo2().uordblks;
        g_memoryRatio = double(after - before) / double(g_files->fileBytes);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.counters["memory_per_file_byte"] = g_memoryRatio;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = benchsupport::rowsToGenerate(100000);
    setUp(rows);

    for (const Search& s : searches()) {
        benchmark::RegisterBenchmark((std::string("Search/") + s.name + "/raw_unencrypted").c_str(),
                                     [&s](benchmark::State& st) { rawStatement(st, s); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Search/") + s.name + "/recordset").c_str(),
                                     [&s](benchmark::State& st) { recordsetSearch(st, s); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("OpenList/sort", openList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ChooseSort/sort", chooseSort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListMemory", listMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

    benchsupport::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSearches through the record set (encrypted) against the raw statement (unencrypted), limit 1.5:\n");
    bool ok = true;
    for (const Search& s : searches()) {
        const std::string base = std::string("Search/") + s.name;
        ok = reporter.printRatio(s.name, base + "/recordset", base + "/raw_unencrypted", 1.5) && ok;
    }
    std::printf("Opening the contact list with all %d contacts, by stored sort order:\n", rows);
    for (int i = 0; i <= 4; ++i)
        if (auto it = reporter.ms.find("OpenList/sort/" + std::to_string(i)); it != reporter.ms.end())
            std::printf("  sort %d: %8.1f ms\n", i, it->second);
    std::printf("Choosing a sort order in the open list:\n");
    for (int i = 0; i <= 4; ++i)
        if (auto it = reporter.ms.find("ChooseSort/sort/" + std::to_string(i)); it != reporter.ms.end())
            std::printf("  sort %d: %8.1f ms\n", i, it->second);
    if (g_memoryRatio > 0) {
        std::printf("Memory of the whole list's record set: %.2f times the file (limit 3) %s\n", g_memoryRatio,
                    g_memoryRatio <= 3 ? "" : "  (over the limit)");
        ok = ok && g_memoryRatio <= 3;
    }
    std::printf("%s\n", ok ? "All ratios within their limits." : "Some ratios are over their limits.");
    return 0;
}
