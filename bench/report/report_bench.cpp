// The printed reports at 100,000 contacts: the contact list handed over to the
// report (its rows copied and sorted by last name) and laid out into pages, the
// same pages written to PDF and drawn on the viewer's preview, and one contact's
// profile opened from the file the way its window opens it.
//
//     build/bench/bench_report                        # 100,000 contacts
//     RURAR_BENCH_ROWS=20000 build/bench/bench_report
//
// After Google Benchmark's table it prints each figure against its limit: the list
// laid out in under 5 s, written to PDF in under 15 s, the profile open in under 300 ms.
#include "bench_support.h"
#include "contact_generator.h"
#include "app/modMain.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/recordset.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace plat;

namespace {

struct Files {
    std::unique_ptr<QTemporaryDir> folder; // the program folder
    QString connection;                    // Con_Phone
    std::unique_ptr<data::Recordset> list; // the contact list's record set, open as in its window
    std::shared_ptr<const report::Document> document;
    qint64 someId = 0;
};
Files* g = nullptr;

void setUp(int rows)
{
    g = new Files;
    g->folder = benchsupport::installProgramFolder();
    g->connection = modMain.Con_Phone;
    auto db = data::Database::open(g->connection);
    benchcontacts::generateContacts(*db, rows);
    g->someId = db->scalar("SELECT ID FROM tbl_Contacts WHERE Picture IS NULL LIMIT 1 OFFSET ?", {rows / 2})
                    .toLongLong();
    g->list = std::make_unique<data::Recordset>();
    g->list->open(g->connection, "SELECT * FROM tbl_Contacts");
}

QString layout(const char* name)
{
    return QStringLiteral(RURAR_SOURCE_DIR "/data/Report/") + QLatin1String(name);
}

void setFormulas(report::Report& r)
{
    for (const QString& f : r.layout().formulas)
        r.setFormula(f, f == "Date" ? QStringLiteral("1403/01/15") : QStringLiteral("گزارش مخاطبين"));
}

// Handing the list over, sorting it by last name and laying it out into pages.
void listLayout(benchmark::State& state)
{
    for (auto _ : state) {
        report::Report r = report::Report::open(layout("TelBook.rpt"));
        r.setRows(*g->list);
        setFormulas(r);
        r.addSortField(4);
        r.fetch();
        g->document = report::Document::layOut(r);
        state.counters["pages"] = g->document->pageCount();
    }
}

void listPdf(benchmark::State& state)
{
    const QString file = g->folder->filePath("list.pdf");
    for (auto _ : state)
        g->document->writePdf(file);
    state.counters["MB"] = QFileInfo(file).size() / 1e6;
}

// The viewer's preview of every page (kept in memory by the preview).
void listPreview(benchmark::State& state)
{
    for (auto _ : state) {
        report::Report r = report::Report::open(layout("TelBook.rpt"));
        r.setRows(*g->list);
        setFormulas(r);
        r.fetch();
        report::Viewer v;
        v.setReport(std::make_shared<report::Report>(std::move(r)));
        v.layOutNow();
        state.counters["pages"] = v.pageCount();
    }
}

// The profile window's work: the layout, one contact selected from the file, the
// viewer's first drawing.
void profileOpens(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = std::make_shared<report::Report>(report::Report::open(layout("Profile.rpt")));
        r->setDatabase(g->connection);
        r->setSelection(report::Selection::equals("ID", g->someId));
        setFormulas(*r);
        r->fetch();
        report::Viewer v;
        v.setReport(r);
        v.layOutNow();
        if (v.pageCount() != 1)
            state.SkipWithError("the profile has no page");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rows = benchsupport::rowsToGenerate(100000);
    setUp(rows);

    benchmark::RegisterBenchmark("ContactList/layout", listLayout)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactList/pdf", listPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactList/preview", listPreview)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Profile/open", profileOpens)->Iterations(10)->Unit(benchmark::kMillisecond);

    benchsupport::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nAgainst the limits, %d contacts:\n", rows);
    const std::pair<const char*, double> limits[] = {
        {"ContactList/layout", 5000}, {"ContactList/pdf", 15000}, {"Profile/open", 300}};
    bool ok = true;
    for (const auto& [name, limit] : limits) {
        const auto it = reporter.ms.find(std::string(name) + "/iterations:" + (name[0] == 'P' ? "10" : "1"));
        if (it == reporter.ms.end())
            continue;
        ok = ok && it->second <= limit;
        std::printf("  %-20s %9.0f ms  (limit %.0f ms)%s\n", name, it->second, limit,
                    it->second <= limit ? "" : "  OVER");
    }
    return ok ? 0 : 1;
}
