#include "platform/data/index_build.h"

#include "platform/data/connection_text.h"
#include "platform/data/database.h"
#include "platform/data/sql_text.h"
#include "platform/data/statement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace plat::data {

using detail::Ctx;
using detail::quoteIdent;
using detail::Stmt;

namespace {

// Rows handed to a table per statement: a step of progress.
constexpr qint64 kFillStep = 5000;
// Pages of each scratch connection's cache (32 MiB).
constexpr int kScratchCacheKiB = 32 * 1024;
// Shares of the fill: taking in the rows and merging each scratch table into
// one piece, then copying the pieces into the file.
constexpr int kMergedPermille = 800;
// The blocks of each scratch file are numbered from their own base, so the
// pieces of all of them keep their numbers in the file.
constexpr qint64 kBlockBase = qint64(1) << 40;

void run(sqlite3* db, const QString& sql)
{
    Stmt s(db, sql, Ctx::Write);
    while (s.step()) {
    }
}

QString shadow(const QString& table, const char* suffix)
{
    return quoteIdent(table + QString::fromLatin1(suffix));
}

QString columnList(const FullTextTable& t)
{
    QStringList c;
    for (const QString& name : t.columns)
        c << quoteIdent(name);
    return c.join(QStringLiteral(", "));
}

// The rows of the content table cut into ranges of keys of about equal rows.
struct Range {
    qint64 first;
    qint64 last;
    qint64 rows;
};

std::vector<Range> ranges(Database& db, const QString& content, const QString& key, qint64 rows, int count)
{
    std::vector<Range> out;
    qint64 first = db.scalar(QStringLiteral("SELECT min(%1) FROM main.%2").arg(key, content)).toLongLong();
    const qint64 top = db.scalar(QStringLiteral("SELECT max(%1) FROM main.%2").arg(key, content)).toLongLong();
    qint64 taken = 0;
    for (int i = 1; i < count; ++i) {
        const qint64 upTo = rows * i / count;
        const QVariant next = db.scalar(QStringLiteral("SELECT %1 FROM main.%2 ORDER BY %1 LIMIT 1 OFFSET ?").arg(key, content),
                                        {upTo});
        if (!next.isValid() || next.toLongLong() <= first)
            continue;
        out.push_back({first, next.toLongLong() - 1, upTo - taken});
        taken = upTo;
        first = next.toLongLong();
    }
    out.push_back({first, top, rows - taken});
    return out;
}

}

struct FullTextFill::Shared {
    FillProgress& progress;
    std::vector<std::atomic<qint64>> done; // rows each scratch file has taken in
    std::atomic<bool> cancelled{false};    // the fill is given up: the threads stop
    Shared(FillProgress& p, size_t n) : progress(p), done(n) {}

    void publish()
    {
        qint64 sum = 0;
        for (const auto& d : done)
            sum += d.load();
        const qint64 rows = qMax<qint64>(1, progress.rows.load());
        progress.rowsDone = qMin(sum, rows);
        progress.permille = int(kMergedPermille * qMin(sum, rows) / rows);
    }
};

namespace {

// Fills every table of one scratch file with one range of rows, on a
// connection of its own, from the file attached; each table is then merged into
// one piece.
void fillScratch(const Database& source, const std::vector<FullTextTable>& tables, const QString& contentTable,
                 const QString& keyColumn, const Range& range, const QString& scratchFile, const QString& key,
                 FullTextFill::Shared& shared, size_t slot)
{
    auto scratch = Database::openSeparate(connectionText(scratchFile, key));
    sqlite3* h = scratch->handle();
    // Nothing in a scratch file outlives the fill: no journal, no syncs, no
    // overwriting of what is freed.
    run(h, QStringLiteral("PRAGMA journal_mode = OFF"));
    run(h, QStringLiteral("PRAGMA synchronous = OFF"));
    run(h, QStringLiteral("PRAGMA secure_delete = OFF"));
    run(h, QStringLiteral("PRAGMA cache_size = -%1").arg(kScratchCacheKiB));
    const QString from = scratch->attach(source);
    std::vector<std::unique_ptr<Stmt>> fills;
    for (const FullTextTable& t : tables)
        fills.push_back(std::make_unique<Stmt>(
            h,
            QStringLiteral("INSERT INTO main.%1 (docid, %2) SELECT %3, %2 FROM %4.%5 WHERE %3 BETWEEN ? AND ?")
                .arg(quoteIdent(t.name), columnList(t), quoteIdent(keyColumn), from, quoteIdent(contentTable)),
            Ctx::Write));
    run(h, QStringLiteral("BEGIN"));
    for (qint64 first = range.first; first <= range.last; first += kFillStep) {
        if (shared.cancelled)
            throw DbError(ErrorKind::Usage, QStringLiteral("the search index's fill was given up"));
        const qint64 last = qMin(range.last, first + kFillStep - 1);
        for (auto& fill : fills) {
            fill->reset();
            fill->bindAll({first, last});
            while (fill->step()) {
            }
            fill->reset();
        }
        shared.done[slot] = range.rows * (last - range.first + 1) / qMax<qint64>(1, range.last - range.first + 1);
        shared.publish();
    }
    fills.clear();
    run(h, QStringLiteral("COMMIT"));
    for (const FullTextTable& t : tables)
        run(h, QStringLiteral("INSERT INTO main.%1 (%1) VALUES ('optimize')").arg(quoteIdent(t.name)));
}

// The engine's variable-length integers of a table's totals.
std::vector<quint64> decodeTotals(const QByteArray& blob)
{
    std::vector<quint64> out;
    quint64 v = 0;
    int shift = 0;
    for (const char ch : blob) {
        const auto b = static_cast<unsigned char>(ch);
        v |= quint64(b & 0x7F) << shift;
        shift += 7;
        if (!(b & 0x80)) {
            out.push_back(v);
            v = 0;
            shift = 0;
        }
    }
    return out;
}

QByteArray encodeTotals(const std::vector<quint64>& values)
{
    QByteArray out;
    for (quint64 v : values) {
        do {
            const auto b = static_cast<unsigned char>(v & 0x7F);
            v >>= 7;
            out += char(v ? (b | 0x80) : b);
        } while (v);
    }
    return out;
}

// Copies the stored parts of the tables filled in the scratch files into the
// tables of the same names in the file, each part as it is stored: the blocks
// of their pieces, the sizes of their rows, the directory of their pieces (on
// the settled level) and their totals (summed).
void copyInto(Database& db, const std::vector<FullTextTable>& tables, const std::vector<QString>& names,
              FillProgress& progress)
{
    const int steps = int(tables.size() * names.size());
    int step = 0;
    for (const FullTextTable& t : tables) {
        std::vector<quint64> totals;
        int idx = 0;
        for (const QString& from : names) {
            for (const char* part : {"_segments", "_docsize"})
                db.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(shadow(t.name, part), from));
            db.execute(QStringLiteral("INSERT INTO main.%1 (level, idx, start_block, leaves_end_block, end_block, root) "
                                      "SELECT ?, ? + (SELECT count(*) FROM %2.%1 AS o WHERE o.level > s.level "
                                      "OR (o.level = s.level AND o.idx < s.idx)), "
                                      "start_block, leaves_end_block, end_block, root FROM %2.%1 AS s")
                           .arg(shadow(t.name, "_segdir"), from),
                       {SettledIndexLevel, idx});
            idx = db.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(shadow(t.name, "_segdir"))).toInt();
            const std::vector<quint64> part = decodeTotals(
                db.scalar(QStringLiteral("SELECT value FROM %2.%1 WHERE id = 0").arg(shadow(t.name, "_stat"), from))
                    .toByteArray());
            totals.resize(qMax(totals.size(), part.size()));
            for (size_t i = 0; i < part.size(); ++i)
                totals[i] += part[i];
            ++step;
            progress.permille = kMergedPermille + (1000 - kMergedPermille) * step / steps;
        }
        if (!totals.empty())
            db.execute(QStringLiteral("INSERT OR REPLACE INTO main.%1 (id, value) VALUES (0, ?)").arg(shadow(t.name, "_stat")),
                       {encodeTotals(totals)});
    }
    progress.permille = 1000;
}

} // namespace

FullTextFill::FullTextFill(Database& db, std::vector<FullTextTable> tables, const QString& contentTable,
                           const QString& keyColumn, const QString& scratchFolder, qint64 rowsPerThread)
    : db_(db), tables_(std::move(tables)), contentTable_(contentTable), keyColumn_(keyColumn)
{
    folder_ = std::make_unique<QTemporaryDir>((scratchFolder.isEmpty() ? QDir::tempPath() : scratchFolder)
                                              + QStringLiteral("/rurar-index-XXXXXX"));
    if (!folder_->isValid())
        throw DbError(ErrorKind::WriteFailed, QStringLiteral("no scratch folder for the search index"));
    // The scratch files have a key of their own, made for them and never kept.
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / 4);
    key_ = QStringLiteral("x'%1'").arg(QString::fromLatin1(key.toHex()));
    // As many as the rows are worth (the keys' span tells without reading the rows).
    const qint64 span = db.scalar(QStringLiteral("SELECT max(%1) - min(%1) + 1 FROM main.%2")
                                      .arg(quoteIdent(keyColumn), quoteIdent(contentTable)))
                            .toLongLong();
    const int threads = int(qBound(qint64(1), span / qMax<qint64>(1, rowsPerThread), qint64(qBound(1, QThread::idealThreadCount() - 2, 6))));
    for (int i = 0; i < threads; ++i) {
        const QString file = folder_->filePath(QStringLiteral("part%1").arg(i));
        auto scratch = Database::createSeparate(connectionText(file, key_));
        for (const FullTextTable& t : tables_) {
            scratch->executeScript(QStringLiteral("CREATE VIRTUAL TABLE main.%1 USING fts4(content=\"\", %2, %3)")
                                       .arg(quoteIdent(t.name), columnList(t), tokenizeOption(t.kind)));
            if (i > 0)
                scratch->execute(QStringLiteral("INSERT INTO main.%1 (blockid, block) VALUES (?, NULL)")
                                     .arg(shadow(t.name, "_segments")),
                                 {qint64(i) * kBlockBase});
        }
        files_.push_back(file);
        names_.push_back(db.attach(*scratch));
    }
}

FullTextFill::~FullTextFill()
{
    if (shared_)
        shared_->cancelled = true;
    join();
}

void FullTextFill::lockFile(Database& db)
{
    const QVariant version = db.scalar(QStringLiteral("PRAGMA main.user_version"));
    db.execute(QStringLiteral("PRAGMA main.user_version = %1").arg(version.toLongLong()));
}

void FullTextFill::start(FillProgress& progress)
{
    progress_ = &progress;
    const QString content = quoteIdent(contentTable_);
    const QString key = quoteIdent(keyColumn_);
    progress.rows = db_.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(content)).toLongLong();
    progress.rowsDone = 0;
    progress.permille = 0;
    if (progress.rows == 0 || tables_.empty())
        return;
    // Each scratch file takes its share of the rows on a thread of its own.
    const int count = int(files_.size());
    const std::vector<Range> parts = ranges(db_, content, key, progress.rows, count);
    shared_ = std::make_unique<Shared>(progress, parts.size());
    failures_.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        threads_.emplace_back([this, i, part = parts[i]] {
            try {
                fillScratch(db_, tables_, contentTable_, keyColumn_, part, files_[i], key_, *shared_, i);
            } catch (...) {
                failures_[i] = std::current_exception();
            }
        });
}

void FullTextFill::join()
{
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void FullTextFill::finish()
{
    join();
    for (const std::exception_ptr& f : failures_)
        if (f)
            std::rethrow_exception(f);
    if (!progress_)
        return;
    if (shared_) {
        progress_->rowsDone = progress_->rows.load();
        progress_->permille = kMergedPermille;
        copyInto(db_, tables_, names_, *progress_);
    }
    progress_->permille = 1000;
}

} // namespace plat::data
