#include "platform/data/storage/keyset.h"

#include "platform/data/storage/sql_text.h"

#include <algorithm>
#include <limits>

namespace plat::data::detail {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The words of a statement outside literals, quoted names, comments and
// brackets, with where each starts.
struct Word {
    QString text; // upper case
    qsizetype at;
};

std::vector<Word> topLevelWords(const QString& sql)
{
    std::vector<Word> out;
    const QString text = withoutLiterals(sql);
    const qsizetype n = text.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(text[i]))
                ++i;
            if (depth == 0)
                out.push_back({text.mid(start, i - start).toUpper(), start});
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

std::optional<KeysetStatements> keysetStatements(const QString& sql, const QString& table,
                                                 const std::vector<QString>& columns)
{
    const std::vector<Word> words = topLevelWords(sql);
    qsizetype from = -1;
    bool ordered = false;
    for (size_t w = 0; w < words.size(); ++w) {
        if (from < 0 && words[w].text == u"FROM")
            from = words[w].at;
        else if (from >= 0 && (words[w].text == u"LIMIT"
                               || (words[w].text == u"ORDER" && w + 1 < words.size() && words[w + 1].text == u"BY")))
            ordered = true;
    }
    if (from < 0 || columns.empty())
        return std::nullopt;
    QString rest = sql.mid(from);
    while (!rest.isEmpty() && (rest.back().isSpace() || rest.back() == u';'))
        rest.chop(1);
    KeysetStatements s;
    const QString qualified = quoteIdent(table);
    s.keys = QStringLiteral("SELECT %1._rowid_ AS rs_key ").arg(qualified) + rest;
    s.wholeTable = !ordered && QString(rest).remove(u'"').simplified().compare(QStringLiteral("FROM ") + table,
                                                                              Qt::CaseInsensitive)
                                   == 0;
    s.keyOrder = !ordered;
    QStringList names;
    for (const QString& c : columns)
        names << quoteIdent(c);
    s.row = QStringLiteral("SELECT %1 FROM main.%2 WHERE _rowid_ = ?").arg(names.join(u','), qualified);
    return s;
}

KeyReader::KeyReader(sqlite3* db, const KeysetStatements& s, const QVariantList& params,
                     const QVariantList& pendingParams)
    : db_(db), keys_(s.keys), keyOrder_(s.keyOrder), params_(params),
      pendingSql_(s.keyOrder ? s.pending : QString()), pendingParams_(pendingParams)
{
}

namespace {

// The longest a reading holds the file's read lock: another PC's save waits
// for it at most that long.
constexpr int kReadingMs = 15;

// The keys of `sql` (its first column) after a key bound last, in their order.
std::unique_ptr<Stmt> keysAfter(sqlite3* db, const QString& sql)
{
    const Stmt probe(db, sql, Ctx::Read);
    const QString key = quoteIdent(QString::fromUtf8(sqlite3_column_name(probe.get(), 0)));
    return std::make_unique<Stmt>(db, QStringLiteral("SELECT %1 FROM (%2) WHERE %1 > ? ORDER BY 1").arg(key, sql),
                                  Ctx::Read);
}

} // namespace

bool KeyReader::read(const std::function<void(qint64)>& take, size_t count, int budgetMs, size_t soon, int soonUs)
{
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer soonOver(std::chrono::microseconds(soonUs), Qt::PreciseTimer);
    // A long reading is made of short ones: another PC's save gets in between two of them.
    size_t got = 0;
    while (!done_ && got < count) {
        const qint64 left = budgetMs < 0 ? kReadingMs : qMin<qint64>(kReadingMs, budgetMs - clock.elapsed());
        if (left <= 0)
            break;
        got += reading(take, count - got, int(left), soon, soonOver);
    }
    return done_;
}

size_t KeyReader::reading(const std::function<void(qint64)>& take, size_t count, int budgetMs, size_t soon,
                          const QDeadlineTimer& soonOver)
{
    QElapsedTimer clock;
    clock.start();
    // Without key order the keys cannot be taken up again after a pause: all are read now.
    const bool unlimited = !keyOrder_;
    size_t got = 0;
    try {
        // Each reading reads the queue again, and the index after the last
        // key taken, in one read of the file: a row saved since the last
        // reading is in the queue, and one that moves from the queue to the
        // index meanwhile is in one of the two lists.
        if (!hold_)
            hold_ = std::make_unique<Stmt>(db_, QStringLiteral("SELECT 1 FROM main.sqlite_master"), Ctx::Read);
        hold_->step();
        startPending();
        if (!buffered_)
            startStatement();
        clock.restart(); // the budget is for reading on, past the statement's start
        while (unlimited || (got < count && (budgetMs < 0 || (got & 63) != 0 || clock.elapsed() < budgetMs))
               || (got >= count && got < count + soon && !soonOver.hasExpired())) {
            if (!stepped_ && buffered_) {
                if (buffer_.empty()) {
                    // The kept keys are handed out: the index is read once more
                    // after the last one, at the next reading, for the rows it
                    // took in meanwhile.
                    buffered_ = false;
                    break;
                }
                stepped_ = buffer_.front();
                buffer_.pop_front();
                if (last_ && *stepped_ <= *last_) {
                    stepped_.reset(); // taken from the queue meanwhile
                    continue;
                }
            }
            if (!stepped_ && !buffered_ && !stmtDone_) {
                if (stmt_->step())
                    stepped_ = sqlite3_column_int64(stmt_->get(), 0);
                else
                    stmtDone_ = true;
            }
            // The next key: the statement's, or a pending one before it (the same key once).
            qint64 k;
            const std::optional<qint64> queued = nextPending();
            if (queued && (!stepped_ || *queued <= *stepped_)) {
                k = *queued;
                pendingNext_.reset();
                if (stepped_ && *stepped_ == k)
                    stepped_.reset();
            } else if (stepped_) {
                k = *stepped_;
                stepped_.reset();
            } else {
                done_ = true;
                break;
            }
            take(k);
            last_ = k;
            ++got;
        }
    } catch (...) {
        pause();
        throw;
    }
    // The statement ends with the reading: an open one would hold the file's
    // read lock until the next, and keep every other PC's save waiting.
    pause();
    return got;
}

void KeyReader::startStatement()
{
    if (!last_) {
        first_ = std::make_unique<Stmt>(db_, keyOrder_ ? keys_ + QStringLiteral("\nORDER BY 1") : keys_, Ctx::Read);
        first_->bindAll(params_);
        stmt_ = first_.get();
    } else {
        // Goes on after the last key taken; prepared once.
        if (!resume_)
            resume_ = keysAfter(db_, keys_);
        QVariantList p = params_;
        p << *last_;
        resume_->bindAll(p);
        stmt_ = resume_.get();
    }
    QElapsedTimer start;
    start.start();
    if (stmt_->step())
        stepped_ = sqlite3_column_int64(stmt_->get(), 0);
    else
        stmtDone_ = true;
    // A statement slow to start again (a full-text search with very many
    // matches works them all out first) would take as long at every reading:
    // its keys are read whole now, kept, and handed out by the readings. (The
    // first reading, which the first screen waits for, reads what it needs.)
    if (keyOrder_ && stmt_ == resume_.get() && !stmtDone_ && start.elapsed() > kReadingMs) {
        buffer_.clear();
        while (stmt_->step())
            buffer_.push_back(sqlite3_column_int64(stmt_->get(), 0));
        buffered_ = true;
    }
}

void KeyReader::startPending()
{
    pendingNext_.reset();
    pendingDone_ = pendingSql_.isEmpty();
    if (pendingDone_)
        return;
    // Stepped beside the statement, in key order, as far as the reading
    // goes: a long queue costs a reading what it takes of it.
    if (!pendingStmt_)
        pendingStmt_ = keysAfter(db_, pendingSql_);
    QVariantList p = pendingParams_;
    p << (last_ ? *last_ : std::numeric_limits<qint64>::min());
    pendingStmt_->bindAll(p);
}

std::optional<qint64> KeyReader::nextPending()
{
    while (!pendingNext_ && !pendingDone_) {
        if (!pendingStmt_->step()) {
            pendingDone_ = true;
            break;
        }
        const qint64 k = sqlite3_column_int64(pendingStmt_->get(), 0);
        if (!last_ || k > *last_) // the same key once
            pendingNext_ = k;
    }
    return pendingNext_;
}

void KeyReader::pause()
{
    // A statement reset holds no lock of the file.
    first_.reset(); // read once, from the first key
    if (resume_)
        resume_->reset();
    if (hold_)
        hold_->reset();
    if (pendingStmt_)
        pendingStmt_->reset();
    pendingNext_.reset();
    stmt_ = nullptr;
    if (buffered_ && stepped_)
        buffer_.push_front(*stepped_); // handed out by the next reading
    // A key read and not taken is read again after the last one taken, and a
    // statement that ended is read again too: a row saved meanwhile may have
    // gone from the queue to the index.
    stepped_.reset();
    stmtDone_ = false;
}

} // namespace plat::data::detail
