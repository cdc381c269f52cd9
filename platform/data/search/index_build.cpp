#include "platform/data/search/index_build.h"

#include "platform/data/storage/authorizer.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>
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
constexpr qint64 kFillStep = 2000;
// Keys counted per statement, and the share of a scratch file's work the
// counting of its range is (per mille).
constexpr qint64 kCountStep = 50000;
constexpr int kCountedPermille = 50;
// The engine's steps per row of a B-tree index of one column: five as it
// reads the table, four as it writes the sorted keys; how many steps go by
// between two looks at its progress.
constexpr qint64 kIndexReadStepsPerRow = 5;
constexpr qint64 kIndexWriteStepsPerRow = 4;
constexpr int kStepsPerCall = 1000;
// An index's time (per mille) in its reading, its sort and its writing, as
// measured at a million rows (the first index reads the file from the disk,
// the others mostly from the cache).
constexpr int kIndexReadShare = 250;
constexpr int kIndexSortShare = 550;
// A pause of the progress handler this long, once most of the table is read
// (three quarters of its keys' span: a few may be missing), is the sort; a
// thousand steps otherwise take well under a millisecond. While no call comes
// for the longer time, the sort is taken to have begun at the last call.
constexpr qint64 kSortPauseMs = 50;
constexpr qint64 kSortAssumedMs = 150;
// Scratch files (each filled by a thread of its own), at most. The B-tree
// indexes are made meanwhile on the file's connection: with three, the fill
// ends about when they do; with more it ends long before, and the build takes
// no less.
constexpr int kMostScratchFiles = 3;
// Pages of each scratch connection's cache (32 MiB).
constexpr int kScratchCacheKiB = 32 * 1024;
// Shares of the fill in its own permille (the whole build weighs its parts
// itself): taking in the rows, merging each scratch table into one piece,
// copying the pieces into the file.
constexpr int kTakenShare = 700;
constexpr int kSortedShare = 100;
constexpr int kCopiedShare = 200;
// The engine's steps between two looks at a merge into one piece.
constexpr int kSortStepsPerCall = 1000;
// What one statement copies into the file: blocks of the pieces up to about a
// megabyte (a block holds from a few bytes to a few megabytes: a common
// token's list of rows is one block), rows of the documents' sizes so many.
// The copy's progress is told in bytes; a size's row (a few bytes) costs as
// much as this many bytes of blocks, as measured.
constexpr qint64 kBytesPerCopy = qint64(1) << 20;
constexpr qint64 kBlocksPerCopy = 512;
constexpr qint64 kSizesPerCopy = 20000;
constexpr qint64 kSizeRowWeighs = 48;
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
    return detail::quoteIdents(t.columns);
}

// The keys of the content table cut into ranges of equal spans (keys are
// handed out in order, so spans of keys are about equal numbers of rows).
struct Range {
    qint64 first;
    qint64 last;
};

std::vector<Range> ranges(Database& db, const QString& content, const QString& key, int count)
{
    const QVariant lo = db.scalar(QStringLiteral("SELECT min(%1) FROM main.%2").arg(key, content));
    const qint64 first = lo.toLongLong();
    const qint64 top = db.scalar(QStringLiteral("SELECT max(%1) FROM main.%2").arg(key, content)).toLongLong();
    std::vector<Range> out;
    if (!lo.isValid())
        return out;
    const qint64 span = top - first + 1;
    qint64 from = first;
    for (int i = 1; i <= count && from <= top; ++i) {
        const qint64 to = i == count ? top : first + span * i / count - 1;
        if (to >= from)
            out.push_back({from, to});
        from = to + 1;
    }
    return out;
}

}

struct FullTextFill::Shared {
    FillProgress& progress;
    // Each scratch file's range: the share of its keys passed (per mille), its
    // rows (-1 until counted) and the rows taken in.
    std::vector<std::atomic<int>> passed;
    std::vector<std::atomic<qint64>> rows;
    std::vector<std::atomic<qint64>> taken;
    std::vector<std::atomic<int>> sorted; // per mille of its merge into one piece
    std::atomic<bool> cancelled{false}; // the fill is given up: the threads stop
    Shared(FillProgress& p, size_t n) : progress(p), passed(n), rows(n), taken(n), sorted(n)
    {
        for (auto& r : rows)
            r = -1;
    }

    void publish()
    {
        qint64 share = 0, counted = 0, done = 0, merged = 0;
        bool allCounted = true;
        for (size_t i = 0; i < passed.size(); ++i) {
            share += passed[i];
            allCounted = allCounted && rows[i] >= 0;
            counted += qMax<qint64>(0, rows[i]);
            done += taken[i];
            merged += sorted[i];
        }
        progress.rows = allCounted ? counted : 0;
        progress.rowsDone = done;
        progress.taken = int(share / qint64(passed.size()));
        progress.sorted = int(merged / qint64(passed.size()));
        publishShare(progress);
    }

    static void publishShare(FillProgress& p)
    {
        p.permille = (kTakenShare * p.taken + kSortedShare * p.sorted + kCopiedShare * p.copied) / 1000;
    }
};

namespace {

// Fills every table of one scratch file with one range of rows, on the scratch
// file's connection (the file attached to it as `from`); each table is then
// merged into one piece.
void fillScratch(Database& scratch, const QString& from, const std::vector<FullTextTable>& tables,
                 const QString& contentTable, const QString& keyColumn, const Range& range,
                 FullTextFill::Shared& shared, size_t slot)
{
    sqlite3* h = scratch.handle();
    std::vector<std::unique_ptr<Stmt>> fills;
    for (const FullTextTable& t : tables)
        fills.push_back(std::make_unique<Stmt>(
            h,
            QStringLiteral("INSERT INTO main.%1 (docid, %2) SELECT %3, %2 FROM %4.%5 WHERE %3 BETWEEN ? AND ?")
                .arg(quoteIdent(t.name), columnList(t), quoteIdent(keyColumn), from, quoteIdent(contentTable)),
            Ctx::Write));
    // The range's rows first, for the progress (a share of the work of its own).
    const qint64 span = range.last - range.first + 1;
    qint64 rows = 0;
    for (qint64 first = range.first; first <= range.last; first += kCountStep) {
        rows += scratch
                    .scalar(QStringLiteral("SELECT count(*) FROM %1.%2 WHERE %3 BETWEEN ? AND ?")
                                 .arg(from, quoteIdent(contentTable), quoteIdent(keyColumn)),
                             {first, qMin(range.last, first + kCountStep - 1)})
                    .toLongLong();
        shared.passed[slot] = int(kCountedPermille * qMin(span, first + kCountStep - range.first) / span);
        shared.publish();
    }
    shared.rows[slot] = rows;
    shared.publish();
    run(h, QStringLiteral("BEGIN"));
    for (qint64 first = range.first; first <= range.last; first += kFillStep) {
        if (shared.cancelled)
            throw DbError(ErrorKind::Usage, QStringLiteral("the search index's fill was given up"));
        const qint64 last = qMin(range.last, first + kFillStep - 1);
        for (size_t t = 0; t < fills.size(); ++t) {
            Stmt& fill = *fills[t];
            fill.reset();
            fill.bindAll({first, last});
            while (fill.step()) {
            }
            if (t == 0)
                shared.taken[slot] += sqlite3_changes(h);
            fill.reset();
        }
        shared.passed[slot] = int(kCountedPermille + (1000 - kCountedPermille) * (last - range.first + 1) / span);
        shared.publish();
    }
    fills.clear();
    run(h, QStringLiteral("COMMIT"));
    // Each table's pieces merged into one: about as many blocks written as the
    // pieces have (the keys of the blocks tell, without reading them), told from
    // the engine's steps as it goes.
    struct Watch {
        sqlite3* h;
        FullTextFill::Shared& shared;
        size_t slot;
        qint64 base = 0;     // the connection's changes before this table's merge
        qint64 expected = 1; // blocks of this table
        int table = 0;
        int tables = 1;
    } watch{h, shared, slot};
    watch.tables = int(tables.size());
    sqlite3_progress_handler(
        h, kSortStepsPerCall,
        [](void* p) {
            auto* w = static_cast<Watch*>(p);
            const qint64 within = qMin<qint64>(990, 1000 * (sqlite3_total_changes(w->h) - w->base) / w->expected);
            w->shared.sorted[w->slot] = int((1000 * w->table + within) / w->tables);
            w->shared.publish();
            return 0;
        },
        &watch);
    try {
        for (const FullTextTable& t : tables) {
            const QString blocks = QStringLiteral("SELECT %1(blockid) FROM main.%2");
            watch.expected = qMax<qint64>(1, scratch.scalar(blocks.arg(QStringLiteral("max"), shadow(t.name, "_segments"))).toLongLong()
                                                 - scratch.scalar(blocks.arg(QStringLiteral("min"), shadow(t.name, "_segments"))).toLongLong());
            watch.base = sqlite3_total_changes(h);
            run(h, QStringLiteral("INSERT INTO main.%1 (%1) VALUES ('optimize')").arg(quoteIdent(t.name)));
            ++watch.table;
            shared.sorted[slot] = 1000 * watch.table / watch.tables;
            shared.publish();
        }
    } catch (...) {
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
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

// The span of a table's keys in a scratch file: first and last (none: first > last).
std::pair<qint64, qint64> keySpan(Database& db, const QString& table, const QString& from)
{
    const QString end = QStringLiteral("SELECT %1(rowid) FROM %2.%3");
    const QVariant first = db.scalar(end.arg(QStringLiteral("min"), from, table));
    if (!first.isValid())
        return {1, 0};
    return {first.toLongLong(), db.scalar(end.arg(QStringLiteral("max"), from, table)).toLongLong()};
}

// Copies the stored parts of the tables filled in the scratch files into the
// tables of the same names in the file, each part as it is stored: the blocks
// of their pieces, the sizes of their rows, the directory of their pieces (on
// the settled level) and their totals (summed).
// One statement of the copy: the rows of a table from rowid `first` to `last`.
struct CopyStep {
    qint64 first;
    qint64 last;
    qint64 weight; // in bytes of blocks
};

// The statements that copy a scratch file's piece blocks: by their lengths
// (read without the blocks themselves), about kBytesPerCopy each.
std::vector<CopyStep> blockSteps(Database& db, const QString& table, const QString& from)
{
    std::vector<CopyStep> steps;
    Stmt q(db.handle(), QStringLiteral("SELECT rowid, length(block) FROM %1.%2 ORDER BY rowid").arg(from, table),
           Ctx::Read);
    while (q.step()) {
        const qint64 id = sqlite3_column_int64(q.get(), 0);
        const qint64 bytes = sqlite3_column_int64(q.get(), 1);
        if (steps.empty() || (steps.back().weight > 0 && steps.back().weight + bytes > kBytesPerCopy)
            || id - steps.back().first >= kBlocksPerCopy)
            steps.push_back({id, id, 0});
        steps.back().last = id;
        steps.back().weight += bytes;
    }
    return steps;
}

// The statements that copy a scratch file's sizes of documents.
std::vector<CopyStep> sizeSteps(Database& db, const QString& table, const QString& from)
{
    std::vector<CopyStep> steps;
    const auto [first, last] = keySpan(db, table, from);
    for (qint64 at = first; at <= last; at += kSizesPerCopy) {
        const qint64 to = qMin(last, at + kSizesPerCopy - 1);
        steps.push_back({at, to, (to - at + 1) * kSizeRowWeighs});
    }
    return steps;
}

void copyInto(Database& db, const std::vector<FullTextTable>& tables, const std::vector<QString>& names,
              FillProgress& progress)
{
    // Every statement of the copy, table by table, file by file.
    struct Copy {
        QString table;
        std::vector<CopyStep> steps;
    };
    std::vector<std::vector<std::vector<Copy>>> copies; // [table][file]
    qint64 units = 0, done = 0;
    for (const FullTextTable& t : tables) {
        copies.emplace_back();
        for (const QString& from : names) {
            const QString blocks = shadow(t.name, "_segments"), sizes = shadow(t.name, "_docsize");
            copies.back().push_back({{blocks, blockSteps(db, blocks, from)}, {sizes, sizeSteps(db, sizes, from)}});
            for (const Copy& c : copies.back().back())
                for (const CopyStep& step : c.steps)
                    units += step.weight;
        }
    }
    units = qMax<qint64>(1, units);
    // The pieces are written as they are stored, into the full-text tables' own tables.
    const detail::DefensiveLifted lifted(db.handle());
    for (size_t ti = 0; ti < tables.size(); ++ti) {
        const FullTextTable& t = tables[ti];
        std::vector<quint64> totals;
        int idx = 0;
        for (size_t fi = 0; fi < names.size(); ++fi) {
            const QString& from = names[fi];
            for (const Copy& c : copies[ti][fi]) {
                for (const CopyStep& step : c.steps) {
                    db.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1 WHERE rowid BETWEEN ? AND ?")
                                   .arg(c.table, from),
                               {step.first, step.last});
                    done += step.weight;
                    progress.copied = int(qMin<qint64>(990, 1000 * done / units));
                    FullTextFill::Shared::publishShare(progress);
                }
            }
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
            // What the copy wrote so far goes to the disk now, not all at the commit.
            syncWritten(db);
        }
        if (!totals.empty())
            db.execute(QStringLiteral("INSERT OR REPLACE INTO main.%1 (id, value) VALUES (0, ?)").arg(shadow(t.name, "_stat")),
                       {encodeTotals(totals)});
    }
    progress.copied = 1000;
    FullTextFill::Shared::publishShare(progress);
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
    // (min and max asked alone: the engine finds each at one end of the table.)
    auto end = [&](const char* which) {
        return db.scalar(QStringLiteral("SELECT %1(%2) FROM main.%3")
                             .arg(QString::fromLatin1(which), quoteIdent(keyColumn), quoteIdent(contentTable)))
            .toLongLong();
    };
    const qint64 span = end("max") - end("min") + 1;
    const int threads = int(qBound(qint64(1), span / qMax<qint64>(1, rowsPerThread),
                                   qint64(qBound(1, QThread::idealThreadCount() - 2, kMostScratchFiles))));
    for (int i = 0; i < threads; ++i) {
        files_.push_back(folder_->filePath(QStringLiteral("part%1").arg(i)));
        makeScratch(files_.back(), i);
        auto scratch = Database::openSeparate(connectionText(files_.back(), key_));
        // Nothing in a scratch file outlives the fill: no journal, no syncs, no
        // overwriting of what is freed.
        scratch->executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                                              "PRAGMA secure_delete = OFF; PRAGMA cache_size = -%1")
                                   .arg(kScratchCacheKiB));
        sources_.push_back(scratch->attach(db));
        scratch_.push_back(std::move(scratch));
        names_.push_back(db.attach(*Database::openSeparate(connectionText(files_.back(), key_))));
    }
}

void FullTextFill::makeScratch(const QString& file, int index)
{
    auto scratch = Database::createSeparate(connectionText(file, key_));
    scratch->executeScript(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN"));
    for (const FullTextTable& t : tables_) {
        scratch->executeScript(QStringLiteral("CREATE VIRTUAL TABLE main.%1 USING fts4(content=\"\", %2, %3)")
                                   .arg(quoteIdent(t.name), columnList(t), tokenizeOption(t.kind)));
        if (index > 0) {
            // The scratch file's own blocks start where no other file's do.
            const detail::DefensiveLifted lifted(scratch->handle());
            scratch->execute(QStringLiteral("INSERT INTO main.%1 (blockid, block) VALUES (?, NULL)")
                                 .arg(shadow(t.name, "_segments")),
                             {qint64(index) * kBlockBase});
        }
    }
    scratch->executeScript(QStringLiteral("COMMIT"));
}

FullTextFill::~FullTextFill()
{
    if (shared_)
        shared_->cancelled = true;
    join();
    scratch_.clear();
}

void FullTextFill::lockFile(Database& db)
{
    const QVariant version = db.scalar(QStringLiteral("PRAGMA main.user_version"));
    db.execute(QStringLiteral("PRAGMA main.user_version = %1").arg(version.toLongLong()));
}

void FullTextFill::beginLocked(Database& db, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        db.executeScript(QStringLiteral("BEGIN"));
        try {
            lockFile(db);
            return;
        } catch (const DbError& e) {
            try {
                db.executeScript(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
            if (e.kind() != ErrorKind::Busy || waited.elapsed() >= waitMs)
                throw;
        }
        QThread::msleep(100);
    }
}

void FullTextFill::start(FillProgress& progress)
{
    progress_ = &progress;
    const QString content = quoteIdent(contentTable_);
    const QString key = quoteIdent(keyColumn_);
    progress.rows = 0;
    progress.rowsDone = 0;
    progress.taken = 0;
    progress.sorted = 0;
    progress.copied = 0;
    progress.permille = 0;
    // Each scratch file takes its share of the rows on a thread of its own.
    const std::vector<Range> parts = ranges(db_, content, key, int(files_.size()));
    if (parts.empty() || tables_.empty())
        return;
    shared_ = std::make_unique<Shared>(progress, parts.size());
    failures_.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        threads_.emplace_back([this, i, part = parts[i]] {
            try {
                fillScratch(*scratch_[i], sources_[i], tables_, contentTable_, keyColumn_, part, *shared_, i);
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

void FullTextFill::wait()
{
    join();
    for (const std::exception_ptr& f : failures_)
        if (f)
            std::rethrow_exception(f);
}

void FullTextFill::copy()
{
    wait();
    if (!progress_)
        return;
    if (shared_) {
        progress_->rowsDone = progress_->rows.load();
        progress_->taken = 1000;
        progress_->sorted = 1000;
        copyInto(db_, tables_, names_, *progress_);
    }
    progress_->taken = 1000;
    progress_->sorted = 1000;
    progress_->copied = 1000;
    Shared::publishShare(*progress_);
}

qint64 IndexesProgress::nowMs() const
{
    return clock_.isValid() ? clock_.elapsed() : 0;
}

qint64 IndexesProgress::readCalls() const
{
    return qMax<qint64>(1, qMax<qint64>(1, rows_) * kIndexReadStepsPerRow / kStepsPerCall);
}

int IndexesProgress::permille() const
{
    const std::lock_guard lock(m_);
    if (done_)
        return 1000;
    const qint64 rows = qMax<qint64>(1, rows_);
    const qint64 writeCalls = qMax<qint64>(1, rows * kIndexWriteStepsPerRow / kStepsPerCall);
    double within;
    if (writeFrom_ >= 0) {
        within = kIndexReadShare + kIndexSortShare
                 + (1000 - kIndexReadShare - kIndexSortShare) * qMin(1.0, double(steps_ - writeFrom_) / writeCalls);
    } else if (sortFrom_ >= 0 || (4 * steps_ >= 3 * readCalls() && nowMs() - lastCall_ >= kSortAssumedMs)) {
        // Sorting since the keys were read (or, without a sign of that, since
        // the last call): about a second per million keys; past that it slows
        // down, never quite reaching the end of the sort's share.
        const double expectedMs = qMax(100.0, rows / 1000.0);
        const qint64 since = sortFrom_ >= 0 ? sortFrom_ : lastCall_;
        within = kIndexReadShare + kIndexSortShare * (1.0 - std::exp(-double(nowMs() - since) / expectedMs));
    } else {
        within = kIndexReadShare * qMin(1.0, double(steps_) / readCalls());
    }
    return int((1000.0 * index_ + qMin(990.0, within)) / qMax(1, count_));
}

void IndexesProgress::begin(int index)
{
    const std::lock_guard lock(m_);
    writeFrom_ = -1;
    sortFrom_ = -1;
    steps_ = 0;
    lastCall_ = nowMs();
    index_ = index;
}

void IndexesProgress::called()
{
    const std::lock_guard lock(m_);
    const qint64 now = nowMs();
    const qint64 steps = ++steps_;
    const qint64 reading = readCalls();
    // The first call after the sort: its pause, or steps past the reading's.
    if (writeFrom_ < 0 && 4 * steps >= 3 * reading && (now - lastCall_ >= kSortPauseMs || steps > reading + 1))
        writeFrom_ = steps;
    else if (writeFrom_ < 0 && sortFrom_ < 0 && steps >= reading)
        sortFrom_ = now; // the last call of the reading: the sort comes next
    lastCall_ = now;
}

void createIndexes(Database& db, const QString& table, const std::vector<std::pair<QString, QString>>& indexes,
                   qint64 rows, IndexesProgress& progress)
{
    {
        const std::lock_guard lock(progress.m_);
        progress.clock_.start();
        progress.rows_ = rows;
        progress.count_ = qMax(1, int(indexes.size()));
    }
    sqlite3_progress_handler(
        db.handle(), kStepsPerCall,
        [](void* p) {
            static_cast<IndexesProgress*>(p)->called();
            return 0;
        },
        &progress);
    try {
        for (size_t i = 0; i < indexes.size(); ++i) {
            progress.begin(int(i));
            const auto& [name, column] = indexes[i];
            db.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS main.%1 ON %2 (%3)")
                                 .arg(name, quoteIdent(table), quoteIdent(column)));
        }
    } catch (...) {
        sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    const std::lock_guard lock(progress.m_);
    progress.done_ = true;
}

void syncWritten(Database& db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file
        && file->pMethods)
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

} // namespace plat::data
