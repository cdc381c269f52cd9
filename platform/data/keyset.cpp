/*
 * Turns a SELECT into the statements of a keyset and reads its keys a slice at a time.
 * topLevelWords() finds FROM, ORDER BY and LIMIT outside brackets and literals, and
 * keysetStatements() builds from them a rowid statement over the same FROM tail, plus a one-row
 * read by rowid. KeyReader merges a sorted list of pending keys into the statement's keys. While
 * it is left open between reads, it is entered in a global map guarded by a mutex.
 * interruptReads() pauses every reader entered for a connection, and the next read() of a
 * key-ordered reader goes on with "key > last".
 */
#include "platform/data/keyset.h"

#include "platform/data/sql_text.h"

#include <algorithm>
#include <map>
#include <mutex>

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
    // Words inside brackets are skipped; positions in the blanked text match `sql`, since
    // withoutLiterals() keeps the length. An unmatched ")" drives depth below zero, and no later
    // word is kept.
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

// The open key statements, by connection, so that a write can close them first.
// Connections of other threads (an index build) write too: the list is locked.
struct OpenRead {
    sqlite3* db;
    KeyReader* reader;
};

std::map<quint64, OpenRead>& openReads()
{
    static std::map<quint64, OpenRead> r;
    return r;
}

std::mutex& openReadsLock()
{
    static std::mutex m;
    return m;
}

quint64 nextRegistration()
{
    static quint64 n = 0;
    // Starts at 1, so 0 can mean "not entered"; called only while the list's lock is held.
    return ++n;
}

} // namespace

std::optional<KeysetStatements> keysetStatements(const QString& sql, const QString& table,
                                                 const std::vector<QString>& columns)
{
    const std::vector<Word> words = topLevelWords(sql);
    qsizetype from = -1;
    bool ordered = false;
    // Only the first top-level FROM counts, and ORDER BY or LIMIT only after it, so words of the
    // column list are not taken for them.
    for (size_t w = 0; w < words.size(); ++w) {
        if (from < 0 && words[w].text == u"FROM")
            from = words[w].at;
        else if (from >= 0 && (words[w].text == u"LIMIT"
                               || (words[w].text == u"ORDER" && w + 1 < words.size() && words[w + 1].text == u"BY")))
            ordered = true;
    }
    if (from < 0 || columns.empty())
        return std::nullopt;
    // E.g. "SELECT a FROM t ;" gives rest "FROM t" and keys "SELECT "t"._rowid_ AS rs_key FROM t".
    QString rest = sql.mid(from);
    while (!rest.isEmpty() && (rest.back().isSpace() || rest.back() == u';'))
        rest.chop(1);
    KeysetStatements s;
    const QString qualified = quoteIdent(table);
    s.keys = QStringLiteral("SELECT %1._rowid_ AS rs_key ").arg(qualified) + rest;
    // Quotes are dropped and spaces collapsed before the case-blind compare: for table "Items",
    // rest `FROM "items"` matches, while any WHERE or join makes it false.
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

KeyReader::KeyReader(sqlite3* db, const KeysetStatements& s, const QVariantList& params, sqlite3* owner,
                     const QVariantList& pendingParams)
    : db_(db), owner_(owner ? owner : db), keys_(s.keys), keyOrder_(s.keyOrder), params_(params),
      pendingSql_(s.keyOrder ? s.pending : QString()), pendingParams_(pendingParams)
{
}

KeyReader::~KeyReader()
{
    pause();
}

bool KeyReader::read(const std::function<void(qint64)>& take, size_t count, int budgetMs)
{
    if (done_)
        return true;
    // The pending keys are read once per reader, then sorted and made unique, so the merge below
    // can walk them in order.
    if (!pending_) {
        pending_.emplace();
        if (!pendingSql_.isEmpty()) {
            Stmt p(db_, pendingSql_, Ctx::Read);
            p.bindAll(pendingParams_);
            while (p.step())
                pending_->push_back(sqlite3_column_int64(p.get(), 0));
            std::sort(pending_->begin(), pending_->end());
            pending_->erase(std::unique(pending_->begin(), pending_->end()), pending_->end());
        }
    }
    if (!stmt_ && !stmtDone_) {
        // The first Stmt is prepared only to learn the key column's name; the keys are then read
        // again as a subquery past the last key taken, which is bound as the final parameter.
        if (last_) {
            // Goes on after the last key read before the pause.
            stmt_ = std::make_unique<Stmt>(db_, keys_, Ctx::Read);
            const QString key = quoteIdent(QString::fromUtf8(sqlite3_column_name(stmt_->get(), 0)));
            stmt_ = std::make_unique<Stmt>(
                db_, QStringLiteral("SELECT * FROM (%2) WHERE %1 > ? ORDER BY 1").arg(key, keys_), Ctx::Read);
            QVariantList p = params_;
            p << *last_;
            stmt_->bindAll(p);
        } else {
            stmt_ = std::make_unique<Stmt>(db_, keyOrder_ ? keys_ + QStringLiteral("\nORDER BY 1") : keys_, Ctx::Read);
            stmt_->bindAll(params_);
        }
    }
    QElapsedTimer clock;
    clock.start();
    // Without key order the keys cannot be taken up again after a pause: all are read now.
    const bool unlimited = !keyOrder_;
    size_t got = 0;
    try {
        // The clock is looked at only when the count is a multiple of 64, zero included: with a
        // budget, keys 1 to 63 of a read are taken without a check.
        while (unlimited || (got < count && (budgetMs < 0 || (got & 63) != 0 || clock.elapsed() < budgetMs))) {
            if (!stepped_ && !stmtDone_) {
                if (stmt_->step()) {
                    stepped_ = sqlite3_column_int64(stmt_->get(), 0);
                    // A second column that is zero means the key source listed a row that fails
                    // its own condition, and this is reported as an error.
                    if (sqlite3_column_count(stmt_->get()) > 1 && sqlite3_column_int(stmt_->get(), 1) == 0)
                        throw DbError(ErrorKind::NotADatabase,
                                      QStringLiteral("the keys' source lists the row %1, which does not meet its condition")
                                          .arg(*stepped_));
                } else {
                    stmtDone_ = true;
                }
            }
            // The next key: the statement's, or a pending one before it (the same key once).
            qint64 k;
            // The two ascending lists are merged: with pending {5, 9} and statement keys 3, 5, 7,
            // take() gets 3, 5, 7, 9, and 5 only once.
            if (nextPending_ < pending_->size() && (!stepped_ || (*pending_)[nextPending_] <= *stepped_)) {
                k = (*pending_)[nextPending_++];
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
        // Any failure closes the statement and takes the reader off the list before the error goes
        // on.
        pause();
        throw;
    }
    if (done_) {
        pause();
        return true;
    }
    if (!registration_) {
        std::lock_guard<std::mutex> lock(openReadsLock());
        registration_ = nextRegistration();
        // The entry is made under `owner_`, so writes on that connection close the statement even
        // when it reads on another one.
        openReads()[registration_] = {owner_, this};
    }
    return false;
}

void KeyReader::pause()
{
    // stmtDone_ stays set, so a reader whose statement had ended does not open it again.
    stmt_.reset();
    // A key read and not taken is read again after the last one taken.
    stepped_.reset();
    if (registration_) {
        std::lock_guard<std::mutex> lock(openReadsLock());
        openReads().erase(registration_);
        registration_ = 0;
    }
}

void interruptReads(sqlite3* db)
{
    std::vector<KeyReader*> readers;
    {
        // The pointers are copied under the lock and paused after it is released, since pause()
        // takes the same lock, which does not allow a second lock by one thread.
        std::lock_guard<std::mutex> lock(openReadsLock());
        for (const auto& [id, r] : openReads())
            if (r.db == db)
                readers.push_back(r.reader);
    }
    for (KeyReader* r : readers)
        r->pause();
}

} // namespace plat::data::detail
