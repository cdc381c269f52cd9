#pragma once
// What the benchmarks of the program's windows share: the offscreen set-up, a
// freshly installed program folder, an unencrypted copy of a database, the raw
// statement to compare a search with, and a reporter that keeps each run's time.
//
//     benchsupport::prepareOffscreen();           // before the QApplication
//     QApplication app(argc, argv);
//     auto folder = benchsupport::installProgramFolder();   // modMain's connection texts set
//     ... generate rows through Database::open(modMain.Con_Phone) ...
//     const QString plain = benchsupport::unencryptedCopy(modMain.Con_Phone, folder->path() + "/plain.mdb");
//     benchmark::RegisterBenchmark("raw", [&](benchmark::State& s) { benchsupport::rawStatement(s, plain, sql, params); });
//     benchsupport::Reporter reporter;
//     benchmark::RunSpecifiedBenchmarks(&reporter);   // reporter.ms["raw"]: milliseconds
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// The offscreen platform, the build's registration of the libraries and a
// private runtime folder, unless the environment chose them; the offscreen
// platform's "cannot raise" notices are dropped.
void prepareOffscreen();

// The number of rows to generate: RURAR_BENCH_ROWS, else `byDefault`.
int rowsToGenerate(int byDefault);

// A program folder installed from the source tree's data (an installed folder
// is kept as it is), as the program folder in use, with modMain's connection
// texts (Con_Phone the local file). Ends the process when the installation fails.
void installProgramFolder(const QString& folder);
// The same in a new temporary folder.
std::unique_ptr<QTemporaryDir> installProgramFolder();

// The machine beside the figures: "8 cores, load 1.52 1.20 0.98".
QString machine();

// An unencrypted copy of the database behind `connection`, written to `file`;
// gives its connection text. Ends the process when the copy fails.
QString unencryptedCopy(const QString& connection, const QString& file);

// The statement straight through the SQLite API: prepare, bind, step every row
// and read every column; the rows of the last run go into the "rows" counter.
void rawStatement(benchmark::State& state, const QString& connection, const QString& sql,
                  const QVariantList& params);

// The console reporter that also keeps each run's adjusted real time.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints "label  ours / base = ratio" for two runs that ran; false when
    // the ratio is over the limit.
    bool printRatio(const std::string& label, const std::string& ours, const std::string& base, double limit) const;
};

} // namespace benchsupport
