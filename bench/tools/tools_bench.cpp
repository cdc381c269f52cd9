// The directory's search, as one keystroke runs it: the statement read into
// the window's record set on the encrypted file and sorted by the tab's sort field.
// Two sets of searches:
//  - on the shipped tables, where each search must stay under a frame (16 ms);
//  - with 100,000 generated rows in tbl_City, beside the same statement run
//    straight through the SQLite API on an unencrypted copy, where each search
//    must stay within 1.5 times the raw statement.
// Then the same keystrokes in the directory window itself (Enter in its search
// box, with its grid following), and the sort alone.
//
//     build/bench/bench_tools                      # 100,000 cities
//     RURAR_BENCH_ROWS=20000 build/bench/bench_tools
#include "app/modMain.h"
#include "app/tools/frm_Need.h"
#include "app/tools/need_search.h"
#include "bench_support.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace plat::data;
using tools::NeedTab;

namespace {

struct Files {
    std::unique_ptr<QTemporaryDir> dir;
    QString shipped;   // the installed contacts file, as shipped
    QString encrypted; // the same with the generated cities
    QString plain;     // an unencrypted copy of that
};

Files* g_files = nullptr;

// The 31 provinces, each with its code, and city names built from syllables;
// about one city name in ten is written with Arabic yeh and kaf, as older data
// has them.
void generateCities(Database& db, int rows)
{
    static const char* const parts[] = {"کر", "شه", "ری", "آب", "باد", "سر", "دشت", "کوه", "نو", "ده",
                                        "بند", "رود", "گل", "زار", "خان", "میر", "بر", "جان", "کی", "یار"};
    constexpr int partCount = int(std::size(parts));
    QRandomGenerator rng(1405);
    auto name = [&](int syllables) {
        QString s;
        for (int i = 0; i < syllables; ++i)
            s += QString::fromUtf8(parts[rng.bounded(partCount)]);
        if (rng.bounded(10) == 0)
            s.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
        return s;
    };
    const QStringList provinces = {
        "آذربایجان شرقی", "آذربایجان غربی", "اردبیل", "اصفهان", "البرز", "ایلام", "بوشهر", "تهران",
        "چهارمحال و بختیاری", "خراسان جنوبی", "خراسان رضوی", "خراسان شمالی", "خوزستان", "زنجان", "سمنان",
        "سیستان و بلوچستان", "فارس", "قزوین", "قم", "کردستان", "کرمان", "کرمانشاه", "کهگیلویه و بویراحمد",
        "گلستان", "گیلان", "لرستان", "مازندران", "مرکزی", "هرمزگان", "همدان", "یزد"};
    db.executeScript("BEGIN");
    for (int i = 0; i < rows; ++i) {
        const int p = rng.bounded(31);
        const QString code = QStringLiteral("0%1").arg(11 + p * 3, 2, 10, QLatin1Char('0'));
        const QString city = name(2 + rng.bounded(3));
        db.execute("INSERT INTO tbl_City (Ostan, Shahr, Code, S_Ostan, S_Shahr, S_Code) VALUES (?, ?, ?, ?, ?, ?)",
                   {provinces[p], city, code, provinces[p], city, code});
    }
    db.executeScript("COMMIT");
}

void setUp(int rows)
{
    g_files = new Files;
    g_files->dir = benchsupport::installProgramFolder();
    const QString folder = g_files->dir->path();
    g_files->encrypted = modMain.Con_Phone;
    // The shipped tables, kept apart before the cities are generated.
    const QString shippedFile = folder + QStringLiteral("/shipped.mdb");
    QFile::copy(modMain.Phone_Path, shippedFile);
    g_files->shipped = connectionText(shippedFile, parseConnectionText(modMain.Con_Phone).password);

    QElapsedTimer t;
    t.start();
    generateCities(*Database::open(g_files->encrypted), rows);
    g_files->plain = benchsupport::unencryptedCopy(g_files->encrypted, folder + QStringLiteral("/plain.mdb"));
    std::printf("%d cities generated in %.1f s\n", rows, t.elapsed() / 1000.0);
}

struct Search {
    const char* name;
    NeedTab tab;
    int picker;
    QString text;
};

// Keystrokes on the cities tab of the generated table.
const std::vector<Search>& citySearches()
{
    static const std::vector<Search> s = {
        {"city_first_letter", NeedTab::Cities, 1, QStringLiteral("ک")},
        {"city_name_arabic_forms", NeedTab::Cities, 1, QStringLiteral("كرشهري")},
        {"city_code_persian_digits", NeedTab::Cities, 2, QStringLiteral("۰۲۳")},
        {"province", NeedTab::Cities, 0, QStringLiteral("خراسان")},
        {"empty_text", NeedTab::Cities, 1, QString()},
    };
    return s;
}

// One keystroke on each tab of the shipped tables.
const std::vector<Search>& shippedSearches()
{
    static const std::vector<Search> s = {
        {"numbers_name", NeedTab::Numbers, 0, QStringLiteral("فوريت")},
        {"cities_name", NeedTab::Cities, 1, QStringLiteral("شهريار")},
        {"cities_code", NeedTab::Cities, 2, QStringLiteral("۰۲۱")},
        {"countries_code", NeedTab::Countries, 1, QStringLiteral("۰۰۹")},
        {"sms_name", NeedTab::Sms, 0, QStringLiteral("بانک")},
    };
    return s;
}

// The statement straight through the SQLite API on the unencrypted copy.
void rawStatement(benchmark::State& state, const Search& s)
{
    const tools::Statement st = tools::needSearch(s.tab, s.picker, s.text);
    benchsupport::rawStatement(state, g_files->plain, st.sql, st.params);
}

// The search as a keystroke runs it: read into the record set the window
// reads it into, then sorted.
void keystroke(benchmark::State& state, const Search& s, const QString& connection)
{
    const tools::Statement st = tools::needSearch(s.tab, s.picker, s.text);
    const QString sort = tools::needTab(s.tab).sortField;
    Recordset rs;
    rs.setCursorType(st.cursor);
    for (auto _ : state) {
        rs.open(connection, st.sql, st.params);
        rs.setSort(sort);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.counters["rows"] = double(rs.recordCount());
}

// The keystroke in the directory window: Enter in its search box runs the
// search of the text it holds, and the grid follows.
void windowKeystroke(benchmark::State& state, const Search& s)
{
    auto* w = plat::forms::instance<frm_Need>();
    w->show();
    w->chooseTab(s.tab);
    w->Cbo->setCurrentIndex(s.picker);
    w->TFind->setText(s.text);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        emit w->TFind->returnPressed();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(w->Needs->recordset()->recordCount());
    w->unload();
    QCoreApplication::processEvents();
}

// The sort alone: the whole generated table, read once, sorted by province.
void sortOnly(benchmark::State& state)
{
    Recordset rs;
    rs.open(g_files->encrypted, tools::needWholeTable(NeedTab::Cities).sql);
    for (auto _ : state) {
        rs.setSort(QString());
        rs.setSort(tools::needTab(NeedTab::Cities).sortField);
    }
    state.counters["rows"] = double(rs.recordCount());
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = benchsupport::rowsToGenerate(100000);
    setUp(rows);

    for (const Search& s : shippedSearches())
        benchmark::RegisterBenchmark((std::string("Shipped/") + s.name).c_str(),
                                     [&s](benchmark::State& st) { keystroke(st, s, g_files->shipped); })
            ->Unit(benchmark::kMillisecond);
    for (const Search& s : citySearches()) {
        benchmark::RegisterBenchmark((std::string("Cities/") + s.name + "/raw_unencrypted").c_str(),
                                     [&s](benchmark::State& st) { rawStatement(st, s); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Cities/") + s.name + "/keystroke").c_str(),
                                     [&s](benchmark::State& st) { keystroke(st, s, g_files->encrypted); })
            ->Unit(benchmark::kMillisecond);
    }

    for (const Search& s : citySearches())
        benchmark::RegisterBenchmark((std::string("Window/") + s.name).c_str(),
                                     [&s](benchmark::State& st) { windowKeystroke(st, s); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Cities/sort_whole_table_by_province", sortOnly)->Unit(benchmark::kMillisecond);

    benchsupport::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool ok = true;
    std::printf("\nSearches on the shipped tables, limit 16 ms:\n");
    for (const Search& s : shippedSearches())
        if (auto it = reporter.ms.find(std::string("Shipped/") + s.name); it != reporter.ms.end()) {
            ok = ok && it->second <= 16;
            std::printf("  %-26s %8.2f ms%s\n", s.name, it->second, it->second <= 16 ? "" : "  (over the limit)");
        }
    std::printf("Searches of %d cities (encrypted, sorted) against the raw statement (unencrypted), limit 1.5:\n",
                rows);
    for (const Search& s : citySearches()) {
        const std::string base = std::string("Cities/") + s.name;
        ok = reporter.printRatio(s.name, base + "/keystroke", base + "/raw_unencrypted", 1.5) && ok;
    }
    std::printf("The same keystrokes in the directory window (Enter, the grid following):\n");
    for (const Search& s : citySearches())
        if (auto it = reporter.ms.find(std::string("Window/") + s.name); it != reporter.ms.end())
            std::printf("  %-26s %8.1f ms\n", s.name, it->second);
    if (auto it = reporter.ms.find("Cities/sort_whole_table_by_province"); it != reporter.ms.end())
        std::printf("Sorting the whole table by province: %.1f ms\n", it->second);
    std::printf("%s\n", ok ? "All searches within their limits." : "Some searches are over their limits.");
    return 0;
}
