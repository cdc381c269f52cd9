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
#include "app/installation.h"
#include "app/modMain.h"
#include "contact_generator.h"
#include "platform/core/config.h"
#include "platform/core/paths.h"
#include "platform/data/connection_text.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/recordset.h"
#include "platform/forms/registry.h"

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>

using namespace plat::data;
using contacts::SearchMode;

namespace {

struct Files {
    QTemporaryDir dir;
    QString plain;     // connection text of the unencrypted copy
    QString encrypted; // Con_Phone
    qint64 fileBytes = 0;
};

Files* g_files = nullptr;

void setUp(int rows)
{
    g_files = new Files;
    const QString folder = g_files->dir.path();
    QString error;
    const auto values = installation::install(folder, QStringLiteral(RURAR_SOURCE_DIR "/data"), {}, &error);
    if (!values) {
        std::fprintf(stderr, "installing a program folder failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    plat::setProgramFolder(folder);
    plat::resetInstallation();
    const QString phone = plat::programPath(QString::fromLatin1(installation::PhoneDbPath));
    modMain.Con_Setting = connectionText(plat::programPath(QString::fromLatin1(installation::SettingDbPath)),
                                         values->settingsDbPassword);
    modMain.Con_Local_Phone = connectionText(phone, values->contactsDbPassword);
    modMain.Con_Phone = modMain.Con_Local_Phone;
    modMain.Phone_Path = phone;
    g_files->encrypted = modMain.Con_Phone;

    QElapsedTimer t;
    t.start();
    auto db = Database::open(modMain.Con_Phone);
    benchcontacts::generateContacts(*db, rows);
    modMain.User_ID = db->scalar("SELECT MIN(ID) FROM tbl_User").toString();

    // The same rows, unencrypted.
    const QString plainFile = folder + QStringLiteral("/plain.mdb");
    Database::create(connectionText(plainFile, QString())); // an empty file the export fills
    const QByteArray attach = "ATTACH DATABASE '" + plainFile.toUtf8() + "' AS plaintext KEY ''";
    for (const QByteArray& sql : {attach, QByteArray("SELECT sqlcipher_export('plaintext')"),
                                  QByteArray("DETACH DATABASE plaintext")})
        if (sqlite3_exec(db->handle(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "making the unencrypted copy failed: %s\n", sqlite3_errmsg(db->handle()));
            std::exit(1);
        }
    g_files->plain = connectionText(plainFile, QString());
    g_files->fileBytes = QFileInfo(phone).size();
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

// The statement straight through the SQLite API: prepare, bind, step every
// row and read every column, on the unencrypted copy.
void rawStatement(benchmark::State& state, const Search& s)
{
    auto db = Database::open(g_files->plain);
    const contacts::Statement st = contacts::searchStatement(s.mode, s.text, s.phone, s.group);
    QString sql = st.sql;
    sql.replace(QStringLiteral("Left("), QStringLiteral("\"Left\"("));
    const QByteArray text = sql.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db->handle(), text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db->handle()));
            return;
        }
        for (int i = 0; i < st.params.size(); ++i) {
            const QVariant& p = st.params[i];
            if (p.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
            else {
                const QByteArray b = p.toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows);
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

// Keeps each run's time for the ratios.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + "/rurar-bench-runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    // The offscreen platform cannot raise windows and says so at every showing.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (!msg.contains(QLatin1String("does not support raise()")))
            std::fprintf(stderr, "%s%s\n", type >= QtCriticalMsg ? "error: " : "", qPrintable(msg));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = qEnvironmentVariableIsSet("RURAR_BENCH_ROWS") ? qEnvironmentVariableIntValue("RURAR_BENCH_ROWS")
                                                                    : 100000;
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

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSearches through the record set (encrypted) against the raw statement (unencrypted), limit 1.5:\n");
    bool ok = true;
    for (const Search& s : searches()) {
        const std::string base = std::string("Search/") + s.name;
        const auto raw = reporter.ms.find(base + "/raw_unencrypted");
        const auto ours = reporter.ms.find(base + "/recordset");
        if (raw == reporter.ms.end() || ours == reporter.ms.end())
            continue;
        const double ratio = ours->second / raw->second;
        ok = ok && ratio <= 1.5;
        std::printf("  %-18s %8.1f ms / %8.1f ms = %.2f %s\n", s.name, ours->second, raw->second, ratio,
                    ratio <= 1.5 ? "" : "  (over the limit)");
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
