/*
 * Implements the helpers the benchmarks share: the environment set before the QApplication exists,
 * a program folder installed with modMain's connection texts pointed at it, an unencrypted export,
 * a loop straight through SQLite, and a reporter that keeps each run's time. installProgramFolder
 * has to run before anything reads modMain.Con_Phone, since unencryptedCopy and the benchmarks
 * open the texts it sets. Reporter::ms is filled while RunSpecifiedBenchmarks runs and is read
 * afterwards by printRatio and by each benchmark's main.
 */
#include "bench_support.h"

#include "app/installation.h"
#include "app/modMain.h"
#include "platform/core/config.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace plat::data;

namespace benchsupport {

void prepareOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("RURAR_COM_REGISTRY"))
        qputenv("RURAR_COM_REGISTRY", QByteArray(RURAR_BINARY_DIR) + "/bin/com-classes.tsv");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + "/rurar-bench-runtime";
        QDir().mkpath(runtime);
        // The XDG base directory specification asks for a runtime folder only its owner can use,
        // so the folder is made owner-only.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    // The handler replaces Qt's own for the whole process; every message except the offscreen
    // platform's raise() notice still reaches stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (!msg.contains(QLatin1String("does not support raise()")))
            std::fprintf(stderr, "%s%s\n", type >= QtCriticalMsg ? "error: " : "", qPrintable(msg));
    });
}

int rowsToGenerate(int byDefault)
{
    // A set but non-numeric value gives 0, so RURAR_BENCH_ROWS=abc generates no rows.
    return qEnvironmentVariableIsSet("RURAR_BENCH_ROWS") ? qEnvironmentVariableIntValue("RURAR_BENCH_ROWS") : byDefault;
}

void installProgramFolder(const QString& folder)
{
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
    // Con_Phone is the local file's text, so every benchmark opening Con_Phone works on the folder
    // just installed.
    modMain.Con_Phone = modMain.Con_Local_Phone;
    modMain.Phone_Path = phone;
}

std::unique_ptr<QTemporaryDir> installProgramFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    installProgramFolder(dir->path());
    return dir;
}

QString machine()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    f.open(QIODevice::ReadOnly);
    return QStringLiteral("%1 cores, load %2")
        .arg(QThread::idealThreadCount())
        .arg(QString::fromLatin1(f.readAll()).section(u' ', 0, 2));
}

QString unencryptedCopy(const QString& connection, const QString& file)
{
    try {
        Database::open(connection)->exportTo(file);
    } catch (const DbError& e) {
        std::fprintf(stderr, "making the unencrypted copy failed: %s\n", e.what());
        std::exit(1);
    }
    // The exported file has no password, so its connection text is built with an empty one.
    return connectionText(file, QString());
}

void rawStatement(benchmark::State& state, const QString& connection, const QString& sql,
                  const QVariantList& params)
{
    auto db = Database::open(connection);
    QString spelled = sql;
    // LEFT is an SQLite keyword, so a call written Left( only parses with the name quoted as an
    // identifier.
    spelled.replace(QStringLiteral("Left("), QStringLiteral("\"Left\"("));
    const QByteArray text = spelled.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        // The statement is prepared again on each run, so the preparing is part of the measured
        // time.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db->handle(), text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db->handle()));
            return;
        }
        // SQLite numbers parameters from 1. Only a LongLong is bound as an integer; any other
        // value is bound as its text, e.g. an int 23 as "23".
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& p = params[i];
            if (p.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
            else {
                const QByteArray b = p.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is freed at the end of
                // this block.
                sqlite3_bind_text(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        // Reset on each run, so the counter holds the rows of the last run.
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Reading every column as text makes SQLite convert each value, as a reader of the
            // rows would.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows);
}

void Reporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    // Only iteration runs are kept, not aggregates, under the benchmark's full name, e.g.
    // "Profile/open/iterations:10".
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration)
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
}

bool Reporter::printRatio(const std::string& label, const std::string& ours, const std::string& base,
                          double limit) const
{
    const auto o = ms.find(ours);
    const auto b = ms.find(base);
    // A run that did not run is not counted as over the limit.
    if (o == ms.end() || b == ms.end())
        return true;
    const double ratio = o->second / b->second;
    std::printf("  %-26s %8.1f ms / %8.1f ms = %.2f%s\n", label.c_str(), o->second, b->second, ratio,
                ratio <= limit ? "" : "  (over the limit)");
    return ratio <= limit;
}

} // namespace benchsupport
