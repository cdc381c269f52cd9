#include "platform/data/search/search_index.h"

#include "platform/data/storage/database.h"
#include "platform/data/search/fold.h"
#include "platform/data/storage/statement.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

// The engine's tokenizer interface for full-text tables (its public module
// structure, version 0).
struct sqlite3_tokenizer_module;
struct sqlite3_tokenizer {
    const sqlite3_tokenizer_module* pModule;
};
struct sqlite3_tokenizer_cursor {
    sqlite3_tokenizer* pTokenizer;
};
struct sqlite3_tokenizer_module {
    int iVersion;
    int (*xCreate)(int argc, const char* const* argv, sqlite3_tokenizer** ppTokenizer);
    int (*xDestroy)(sqlite3_tokenizer* pTokenizer);
    int (*xOpen)(sqlite3_tokenizer* pTokenizer, const char* pInput, int nBytes, sqlite3_tokenizer_cursor** ppCursor);
    int (*xClose)(sqlite3_tokenizer_cursor* pCursor);
    int (*xNext)(sqlite3_tokenizer_cursor* pCursor, const char** ppToken, int* pnBytes, int* piStartOffset,
                 int* piEndOffset, int* piPosition);
};

namespace plat::data {

namespace {

// A search reaches the tokenizer behind two bytes that no UTF-8 text begins
// with: 0xFF and the kind of search. Anything else is a value to keep, cut as
// the table's kind of column says.
constexpr char kSearchMark = '\xFF';
constexpr char kContainsSearch = 'c';
constexpr char kStartsSearch = 's';
constexpr char kPhoneSearch = 'p';
// A phone search's runs of three, as phone tokens (behind kPhoneRunMark) only.
constexpr char kPhoneRunsSearch = 'r';
// Starts the tokens of a value's first characters; no UTF-8 text begins with it.
constexpr char kFirstMark = '\xFF';
// Start the phone tokens (a value's first characters, and its runs) of a text
// without its phone separators; no UTF-8 text begins with either.
constexpr char kPhoneFirstMark = '\xFE';
constexpr char kPhoneRunMark = '\xFD';

// One quoted term of a MATCH value: a search of its kind, as the tokenizer takes it.
QByteArray searchTerm(char kind, const QByteArray& text)
{
    return '"' + QByteArray(1, kSearchMark) + kind + text + '"';
}

// The folded text of one input in UTF-8, with where each character starts
// (and, last, where the text ends).
struct FoldedText {
    std::string bytes;
    std::vector<uint32_t> starts;
    size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Each character of the input, folded as fold() folds and lower-cased when it
// is an ASCII letter (the engine's LIKE and NOCASE ignore ASCII case only),
// without the phone separators when `phone` (foldPhone()).
// Bytes that are no UTF-8 become characters of their own that no text has.
void foldedCharacters(const unsigned char* p, int n, FoldedText& out, bool phone = false)
{
    out.bytes.clear();
    out.starts.clear();
    out.bytes.reserve(size_t(n));
    out.starts.reserve(size_t(n) + 1);
    int i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        char32_t c;
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k)
            ok = (p[i + k] & 0xC0) == 0x80;
        if (!ok) {
            c = 0xDC00 + b; // a lone surrogate: never the result of decoding UTF-8
            len = 1;
        } else if (len == 1) {
            c = b;
        } else {
            c = b & (0xFF >> (len + 1));
            for (int k = 1; k < len; ++k)
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        i += len;
        if (c == 0x200C)
            continue; // zero-width non-joiner
        if (c == 0x064A)
            c = 0x06CC; // Arabic yeh -> Persian yeh
        else if (c == 0x0643)
            c = 0x06A9; // Arabic kaf -> keheh
        else if (c >= 0x06F0 && c <= 0x06F9)
            c = U'0' + (c - 0x06F0);
        else if (c >= 0x0660 && c <= 0x0669)
            c = U'0' + (c - 0x0660);
        else if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        else if (phone && isPhoneSeparator(c))
            continue;
        out.starts.push_back(uint32_t(out.bytes.size()));
        appendUtf8(out.bytes, c);
    }
    out.starts.push_back(uint32_t(out.bytes.size()));
}

// One token: a run of the folded text, of the marked copy of its first
// characters, or a marked phone token.
struct IndexToken {
    enum Source : uint8_t { Text, Marked, Phone };
    Source source;
    uint32_t offset;
    uint32_t length;
    int position;
};

// The tokens of one input, each at the position of its first character:
//   a value of a Contains column:   every run of one, two and three characters;
//   a value of a StartsWith column: its first one, two and three characters
//                                   (marked) and every run of three;
//   a contains-search:  its one or two characters, or its runs of three;
//   a starts-with search: its first characters (marked, up to three) and its
//                       later runs of three.
// A value of a StartsWith column that holds a digit and phone separators also
// gives the tokens of its text without the separators, as a StartsWith value but
// behind marks of their own (first characters, runs); a phone search gives them
// alone, as a starts-with search does. A value without separators has no phone
// tokens: its own tokens answer the phone search of a text without separators
// (indexPhrase), and one without a digit never begins with a search that has one
// (a phone search without a digit scans).
struct Tokens {
    FoldedText text;
    std::string marked; // the mark and the first three characters
    FoldedText phoneText; // a value's text without the phone separators
    std::string phone;    // the phone tokens, each behind its mark
    std::vector<IndexToken> list;

    void run(size_t from, size_t count)
    {
        const uint32_t at = text.starts[from];
        list.push_back({IndexToken::Text, at, text.starts[from + count] - at, int(from)});
    }
    void first(size_t count) { list.push_back({IndexToken::Marked, 0, 1 + text.starts[count], 0}); }
    void phoneToken(const FoldedText& of, char mark, size_t from, size_t count)
    {
        const uint32_t at = uint32_t(phone.size());
        phone += mark;
        phone.append(of.bytes, of.starts[from], of.starts[from + count] - of.starts[from]);
        list.push_back({IndexToken::Phone, at, uint32_t(phone.size()) - at, int(from)});
    }
    const char* bytes(const IndexToken& t) const
    {
        const char* base = t.source == IndexToken::Text     ? text.bytes.data()
                           : t.source == IndexToken::Marked ? marked.data()
                                                            : phone.data();
        return base + t.offset;
    }
};

// The phone tokens of `of`: a search's first characters (up to three) and its
// later runs of three, or a value's first one, two and three characters and
// every run of three.
void phoneTokens(Tokens& out, const FoldedText& of, bool search)
{
    const size_t n = of.size();
    if (search) {
        if (n > 0)
            out.phoneToken(of, kPhoneFirstMark, 0, qMin<size_t>(n, 3));
        for (size_t i = 1; i + 3 <= n; ++i)
            out.phoneToken(of, kPhoneRunMark, i, 3);
        return;
    }
    for (size_t len = 1; len <= 3 && len <= n; ++len)
        out.phoneToken(of, kPhoneFirstMark, 0, len);
    for (size_t i = 0; i + 3 <= n; ++i)
        out.phoneToken(of, kPhoneRunMark, i, 3);
}

bool hasDigit(const std::string& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The folded text without its phone separators, when it holds any.
bool withoutPhoneSeparators(const FoldedText& text, FoldedText& out)
{
    out.bytes.clear();
    out.starts.clear();
    bool dropped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t at = text.starts[i], end = text.starts[i + 1];
        if (end - at == 1 && isPhoneSeparator(char32_t(static_cast<unsigned char>(text.bytes[at])))) {
            dropped = true;
            continue;
        }
        out.starts.push_back(uint32_t(out.bytes.size()));
        out.bytes.append(text.bytes, at, end - at);
    }
    out.starts.push_back(uint32_t(out.bytes.size()));
    return dropped;
}

void tokensOf(Tokens& out, IndexKind kind, const char* input, int nBytes)
{
    out.list.clear();
    out.phone.clear();
    out.text.bytes.clear();
    out.text.starts.clear();
    if (nBytes <= 0 || !input)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(input);
    char search = 0;
    if (nBytes >= 2 && p[0] == static_cast<unsigned char>(kSearchMark)
        && (p[1] == kContainsSearch || p[1] == kStartsSearch || p[1] == kPhoneSearch || p[1] == kPhoneRunsSearch)) {
        search = char(p[1]);
        p += 2;
        nBytes -= 2;
    }
    foldedCharacters(p, nBytes, out.text, search == kPhoneSearch || search == kPhoneRunsSearch);
    const size_t n = out.text.size();
    out.marked.assign(1, kFirstMark);
    out.marked.append(out.text.bytes, 0, out.text.starts[qMin<size_t>(n, 3)]);
    out.list.reserve(kind == IndexKind::Contains ? 3 * n : n + 3);
    if (search == kContainsSearch) {
        if (n > 0 && n < 3)
            out.run(0, n);
        for (size_t i = 0; i + 3 <= n; ++i)
            out.run(i, 3);
    } else if (search == kStartsSearch) {
        if (n > 0)
            out.first(qMin<size_t>(n, 3));
        for (size_t i = 1; i + 3 <= n; ++i)
            out.run(i, 3);
    } else if (search == kPhoneSearch) {
        phoneTokens(out, out.text, true);
    } else if (search == kPhoneRunsSearch) {
        for (size_t i = 0; i + 3 <= n; ++i)
            out.phoneToken(out.text, kPhoneRunMark, i, 3);
    } else if (kind == IndexKind::Contains) {
        for (size_t i = 0; i < n; ++i)
            for (size_t len = 1; len <= 3 && i + len <= n; ++len)
                out.run(i, len);
    } else {
        for (size_t len = 1; len <= 3 && len <= n; ++len)
            out.first(len);
        for (size_t i = 0; i + 3 <= n; ++i)
            out.run(i, 3);
        if (hasDigit(out.text.bytes) && withoutPhoneSeparators(out.text, out.phoneText))
            phoneTokens(out, out.phoneText, false);
    }
}

struct Cursor {
    sqlite3_tokenizer_cursor base;
    Tokens tokens;
    size_t next = 0;
    int inputBytes = 0;
};

// One tokenizer per full-text table: its kind of column, from "tokenize=rurar_grams starts".
// The engine cuts one value at a time: the cursor of the last one is kept for
// the next, with the room it took.
struct Tokenizer {
    sqlite3_tokenizer base;
    IndexKind kind;
    Cursor* spare;
};

int xCreate(int argc, const char* const* argv, sqlite3_tokenizer** pp)
{
    auto* t = static_cast<Tokenizer*>(std::calloc(1, sizeof(Tokenizer)));
    if (!t)
        return SQLITE_NOMEM;
    t->kind = argc > 0 && std::strcmp(argv[0], "starts") == 0 ? IndexKind::StartsWith : IndexKind::Contains;
    *pp = &t->base;
    return SQLITE_OK;
}

int xDestroy(sqlite3_tokenizer* t)
{
    delete reinterpret_cast<Tokenizer*>(t)->spare;
    std::free(t);
    return SQLITE_OK;
}

int xOpen(sqlite3_tokenizer* tokenizer, const char* input, int nBytes, sqlite3_tokenizer_cursor** pp)
{
    if (input && nBytes < 0)
        nBytes = int(std::strlen(input));
    auto* owner = reinterpret_cast<Tokenizer*>(tokenizer);
    Cursor* c = owner->spare;
    owner->spare = nullptr;
    if (!c)
        c = new (std::nothrow) Cursor;
    if (!c)
        return SQLITE_NOMEM;
    c->next = 0;
    try {
        tokensOf(c->tokens, owner->kind, input, nBytes);
    } catch (const std::bad_alloc&) {
        delete c;
        return SQLITE_NOMEM;
    }
    c->inputBytes = qMax(nBytes, 0);
    *pp = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_tokenizer_cursor* cursor)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    auto* owner = reinterpret_cast<Tokenizer*>(c->base.pTokenizer);
    if (owner && !owner->spare)
        owner->spare = c;
    else
        delete c;
    return SQLITE_OK;
}

int xNext(sqlite3_tokenizer_cursor* cursor, const char** token, int* nBytes, int* start, int* end, int* position)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    if (c->next >= c->tokens.list.size())
        return SQLITE_DONE;
    const IndexToken& t = c->tokens.list[c->next++];
    *token = c->tokens.bytes(t);
    *nBytes = int(t.length);
    // The offsets span the whole input: no token of a search reads as a prefix
    // ("*" after it) or as a first-token search ("^" before it).
    *start = 0;
    *end = c->inputBytes;
    *position = t.position;
    return SQLITE_OK;
}

const sqlite3_tokenizer_module kModule = {0, xCreate, xDestroy, xOpen, xClose, xNext};

} // namespace

QString tokenizeOption(IndexKind kind)
{
    return QStringLiteral("tokenize=%1 %2")
        .arg(QString::fromLatin1(kSearchTokenizer), kind == IndexKind::Contains ? QStringLiteral("contains")
                                                                                : QStringLiteral("starts"));
}

QByteArray indexPhrase(const QString& text, TextMatch how)
{
    if (text.contains(u'"') || text.contains(QChar(0)))
        return {};
    if (how == TextMatch::Contains && (text.contains(u'%') || text.contains(u'_')))
        return {};
    const bool phone = how == TextMatch::PhoneStartsWith;
    const QByteArray utf8 = phone ? foldPhone(text).toUtf8() : text.toUtf8();
    FoldedText folded;
    foldedCharacters(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), folded, phone);
    if (folded.size() == 0 || (phone && !hasDigit(folded.bytes)))
        return {};
    if (phone) {
        // Values with separators by their phone tokens, the others by their own.
        return searchTerm(kStartsSearch, utf8) + " OR " + searchTerm(kPhoneSearch, utf8);
    }
    return searchTerm(how == TextMatch::Contains ? kContainsSearch : kStartsSearch, utf8);
}

QByteArray phoneRuns(const QString& text)
{
    if (indexPhrase(text, TextMatch::PhoneStartsWith).isEmpty())
        return {};
    const QByteArray utf8 = foldPhone(text).toUtf8();
    FoldedText folded;
    foldedCharacters(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), folded, true);
    const size_t n = folded.size();
    if (n < 4)
        return {};
    // A value holds the run among its own runs (one without phone separators)
    // or among its phone tokens (one with them).
    auto run = [&](size_t at) {
        const QByteArray r(folded.bytes.data() + folded.starts[at], int(folded.starts[at + 3] - folded.starts[at]));
        return searchTerm(kContainsSearch, r) + " OR " + searchTerm(kPhoneRunsSearch, r);
    };
    QByteArray match = run(n - 3);
    if (n >= 7)
        match = run(n - 6) + ' ' + match;
    return match;
}

namespace {

// Runs of three folded characters, each counted once per value that has it.
using RunCounts = QHash<QByteArray, int>;

// What the searches learnt of a file's index, by table and target: a sample of
// its rows with the runs they hold (a guide to which runs are common, taken
// once), and each run's rows as the index answered them. A run's share of the
// rows moves slowly as contacts come and go, and a stale figure only costs time,
// never a row (the candidates are compared all the same); a name typed letter
// by letter asks the index of its newest run only.
class Rarities {
public:
    struct Sample {
        RunCounts runs;
        int rows = 0;
        qint64 lastKey = 0; // the highest key when it was taken
    };

    std::optional<double> find(const QByteArray& key)
    {
        const std::lock_guard lock(mutex_);
        const auto it = known_.constFind(key);
        return it == known_.cend() ? std::nullopt : std::optional<double>(*it);
    }
    void keep(const QByteArray& key, double rows)
    {
        const std::lock_guard lock(mutex_);
        if (known_.size() >= kMost)
            known_.clear(); // a few thousand runs: a long session starts again
        known_.insert(key, rows);
    }
    std::shared_ptr<const Sample> sample(const QByteArray& where)
    {
        const std::lock_guard lock(mutex_);
        return samples_.value(where);
    }
    void keepSample(const QByteArray& where, std::shared_ptr<const Sample> s)
    {
        const std::lock_guard lock(mutex_);
        samples_.insert(where, std::move(s));
    }
    void forget()
    {
        const std::lock_guard lock(mutex_);
        known_.clear();
        samples_.clear();
    }

private:
    static constexpr qsizetype kMost = 8192;
    std::mutex mutex_;
    QHash<QByteArray, double> known_;
    QHash<QByteArray, std::shared_ptr<const Sample>> samples_;
};

Rarities& rarities()
{
    static Rarities r;
    return r;
}

// Adds the runs of three characters of a folded value, once each.
void countRuns(const FoldedText& f, RunCounts& counts, std::vector<QByteArray>& seen)
{
    for (size_t i = 0; i + 3 <= f.size(); ++i) {
        const QByteArray run(f.bytes.data() + f.starts[i], int(f.starts[i + 3] - f.starts[i]));
        if (std::find(seen.begin(), seen.end(), run) != seen.end())
            continue;
        seen.push_back(run);
        ++counts[run];
    }
}

// Rows read in runs of neighbours at even steps of the keys (neighbours share
// pages, so a few reads bring them): a few hundred tell the runs that lie in a
// good part of the rows (those whose lists cost most to read) from the rest.
std::shared_ptr<const Rarities::Sample> takeSample(Database& db, const QString& table, const QString& target,
                                                   qint64 lastKey)
{
    constexpr int kSpots = 16;
    constexpr int kNeighbours = 32;
    auto s = std::make_shared<Rarities::Sample>();
    s->lastKey = lastKey;
    if (lastKey <= 0)
        return s;
    const QString columns = target == table ? QStringLiteral("*") : target;
    detail::Stmt read(db.handle(),
                      QStringLiteral("SELECT %1 FROM %2 WHERE docid >= ? ORDER BY docid LIMIT %3")
                          .arg(columns, table)
                          .arg(kNeighbours),
                      detail::Ctx::Read);
    std::vector<QByteArray> seen;
    FoldedText folded;
    for (int spot = 0; spot < kSpots; ++spot) {
        read.reset();
        read.bindAll({qlonglong(1 + lastKey * spot / kSpots)});
        while (read.step()) {
            ++s->rows;
            seen.clear();
            for (int c = 0; c < sqlite3_column_count(read.get()); ++c) {
                const auto* text = sqlite3_column_text(read.get(), c);
                if (!text)
                    continue;
                folded = {};
                foldedCharacters(text, sqlite3_column_bytes(read.get(), c), folded);
                countRuns(folded, s->runs, seen);
            }
        }
    }
    read.reset();
    return s;
}

} // namespace

QByteArray rarestRuns(Database& db, const QString& table, const QString& target, const QString& text)
{
    // The engine reads a phrase of up to four runs a row at a time.
    constexpr size_t kRowAtATime = 4;
    // How many rows of each run are looked at to tell how common it is.
    constexpr int kSample = 64;
    // Runs a search is asked by, at most.
    constexpr size_t kAskedAtMost = 4;
    // How much more common than the rarest a run may be to be asked by too.
    constexpr double kCommoner = 8;
    if (indexPhrase(text, TextMatch::Contains).isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    FoldedText folded;
    foldedCharacters(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), folded);
    const size_t n = folded.size();
    if (n < 3 || n - 2 <= kRowAtATime)
        return {};
    auto bytesAt = [&](size_t at) {
        const uint32_t from = folded.starts[at];
        return QByteArray(folded.bytes.data() + from, int(folded.starts[at + 3] - from));
    };
    auto phrase = [&](size_t at) { return searchTerm(kContainsSearch, bytesAt(at)); };

    // The engine reads the whole list of a run to answer even a few of its rows,
    // so asking a run that lies in half the rows costs milliseconds: the runs
    // are asked in the order a sample of the rows suggests, rarest first, and
    // only a few of them.
    const QByteArray where = (db.filePath() + u'\n' + table + u'\n' + target + u'\n').toUtf8();
    qint64 lastKey = 0;
    {
        detail::Stmt last(db.handle(), QStringLiteral("SELECT docid FROM %1 ORDER BY docid DESC LIMIT 1").arg(table),
                          detail::Ctx::Read);
        if (last.step())
            lastKey = sqlite3_column_int64(last.get(), 0);
    }
    std::shared_ptr<const Rarities::Sample> sample = rarities().sample(where);
    if (!sample || lastKey > 2 * sample->lastKey + 1000) {
        sample = takeSample(db, table, target, lastKey);
        rarities().keepSample(where, sample);
    }

    // The word of each character (blanks part them).
    std::vector<int> wordOf(n);
    for (size_t i = 0, w = 0; i < n; ++i) {
        const bool blank = folded.starts[i + 1] - folded.starts[i] == 1 && folded.bytes[folded.starts[i]] == ' ';
        w += blank ? 1 : 0;
        wordOf[i] = blank ? -1 : int(w);
    }
    struct Run {
        size_t at;
        double rows; // as the index answered (known), or as the sample suggests
        bool known;
        bool touches(int word, const std::vector<int>& of) const
        {
            return of[at] == word || of[at + 1] == word || of[at + 2] == word;
        }
    };
    std::vector<Run> runs;
    std::vector<QByteArray> distinct;
    for (size_t i = 0; i + 3 <= n; ++i) {
        const QByteArray run = bytesAt(i);
        if (std::find(distinct.begin(), distinct.end(), run) != distinct.end())
            continue;
        distinct.push_back(run);
        if (const std::optional<double> rows = rarities().find(where + run)) {
            runs.push_back({i, *rows, true});
        } else {
            // Half a row of the sample for a run it never met.
            const double share = (sample->runs.value(run) + 0.5) / qMax(1, sample->rows);
            runs.push_back({i, share * double(qMax<qint64>(lastKey, 1)), false});
        }
    }
    auto byRows = [](const Run& a, const Run& b) { return a.rows < b.rows; };
    std::sort(runs.begin(), runs.end(), byRows);

    // The runs to ask by, rarest first: one of each word before two of one (the
    // runs of a word lie in the same rows, those of other words narrow them),
    // then runs that share no character with those picked; each asked of the
    // index when nothing asked it before: its rows up to kSample, fewer are all
    // it has, else the key of the last tells how densely it lies among the keys.
    std::optional<detail::Stmt> probe;
    std::vector<Run> picked;
    auto ask = [&](Run& r) {
        if (r.known)
            return;
        if (!probe)
            probe.emplace(db.handle(),
                          QStringLiteral("SELECT count(*), max(docid) FROM (SELECT docid FROM %1 WHERE %2 MATCH ? "
                                         "ORDER BY docid LIMIT %3)")
                              .arg(table, target)
                              .arg(kSample),
                          detail::Ctx::Read);
        probe->reset();
        probe->bindAll({phrase(r.at)});
        probe->step();
        const qint64 rows = sqlite3_column_int64(probe->get(), 0);
        const qint64 last = sqlite3_column_int64(probe->get(), 1);
        probe->reset();
        r.rows = rows < kSample ? double(rows) : double(kSample) * double(qMax(lastKey, last)) / double(qMax<qint64>(last, 1));
        r.known = true;
        rarities().keep(where + bytesAt(r.at), r.rows);
    };
    auto apart = [&](const Run& r, bool byWords) {
        for (const Run& p : picked) {
            if (p.at == r.at)
                return false;
            if (byWords) {
                for (size_t c = p.at; c < p.at + 3; ++c)
                    if (wordOf[c] >= 0 && r.touches(wordOf[c], wordOf))
                        return false;
            } else if ((p.at > r.at ? p.at - r.at : r.at - p.at) < 3) {
                return false;
            }
        }
        return true;
    };
    // A run whose list is read about as cheaply as the rarest one's, or that
    // lies in a twentieth of the rows at most.
    auto cheap = [&] { return qMax(kCommoner * picked.front().rows, double(lastKey) / 20); };
    for (const bool byWords : {true, false}) {
        for (Run& r : runs) {
            if (picked.size() == kAskedAtMost)
                break;
            if (!apart(r, byWords) || (!picked.empty() && r.rows > cheap()))
                continue; // its list would cost more to read than it narrows
            ask(r);
            if (r.rows < kSample)
                return phrase(r.at); // a few rows at most: compared one by one
            picked.push_back(r);
            std::sort(picked.begin(), picked.end(), byRows);
        }
    }

    // The rarest run picked, and with it those not much more common (their
    // lists are read as cheaply): a row must hold every one, so the few
    // candidates left are compared.
    QByteArray match = phrase(picked.front().at);
    for (size_t k = 1; k < picked.size() && picked[k].rows <= cheap(); ++k)
        match += ' ' + phrase(picked[k].at);
    return match;
}

namespace detail {

void forgetRunRarities()
{
    rarities().forget();
}

void registerSearchTokenizer(sqlite3* db)
{
    // fts3_tokenizer(name, address) hands the engine a tokenizer at any
    // address. The engine takes it only as a bound parameter of the program's
    // own statement here (its switch for addresses written in SQL stays off),
    // so no trigger or view of a file (a shared file or a backup is input from
    // outside) can hand it one, nor read one out.
    const sqlite3_tokenizer_module* module = &kModule;
    sqlite3_stmt* s = nullptr;
    // The statement reads the file's schema, which the engine may refuse to
    // load as it is (a row that lies about its object, until it is judged and
    // removed): it is read as stored meanwhile, the rows it refuses left out.
    int defensive = 1;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_exec(db, "PRAGMA writable_schema = 1", nullptr, nullptr, nullptr);
    int rc = sqlite3_prepare_v2(db, "SELECT fts3_tokenizer(?, ?)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, kSearchTokenizer, -1, SQLITE_STATIC);
        sqlite3_bind_blob(s, 2, &module, int(sizeof(module)), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "PRAGMA writable_schema = 0", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, defensive, nullptr);
    if (rc != SQLITE_OK)
        throwEngine(db, rc, Ctx::Open, QStringLiteral("registering the search tokenizer"));
}

} // namespace detail

} // namespace plat::data
