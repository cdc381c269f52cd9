#include "app/contacts/contact_search.h"

#include "app/contacts/contact_index.h"
#include "app/contacts/contact_record.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/search/fold.h"
#include "platform/data/search/search_index.h"

#include <QHash>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace contacts {

namespace {

// `column` contains the text: one pattern, the trimmed text between two %.
QString contains(const QString& column)
{
    return QStringLiteral("fold(%1) LIKE fold(?)").arg(column);
}

// `column` starts with the text: its first n characters, n the length of the
// folded text, equal the folded text.
QString startsWith(const QString& column)
{
    return QStringLiteral("Left(fold(%1), ?) = fold(?) COLLATE NOCASE").arg(column);
}

QVariantList prefix(const QString& trimmed)
{
    return {qlonglong(plat::data::fold(trimmed).size()), trimmed};
}

// A phone column starts with the text, both without the phone separators (fold.h).
QString phoneStartsWith(const QString& column)
{
    using plat::data::withoutPhoneSeparatorsSql;
    return QStringLiteral("Left(%1, ?) = %2 COLLATE NOCASE")
        .arg(withoutPhoneSeparatorsSql(QStringLiteral("fold(%1)").arg(column)),
             withoutPhoneSeparatorsSql(QStringLiteral("fold(?)")));
}

QVariantList phonePrefix(const QString& trimmed)
{
    return {qlonglong(plat::data::foldPhone(trimmed).size()), trimmed};
}

// A column of a full-text table, as the left side of its MATCH.
QString ofTable(const QString& table, const QString& column)
{
    return table + QStringLiteral(".\"") + column + u'"';
}

QString pattern(const QString& trimmed)
{
    return u'%' + trimmed + u'%';
}

QString where(const QString& condition)
{
    return AllContacts + QStringLiteral(" WHERE ") + condition;
}

// The rows of a condition only a read of the whole table answers: the keys are
// read apart (recordset.h), so the read leaves the cache as it was.
Statement scan(const QString& condition, const QVariantList& params)
{
    Statement s{where(condition), params, {}};
    s.keys.apart = true;
    return s;
}

const QString kGroupColumn = QStringLiteral("\"Group\"");

// The contacts of one group: the whole name, both sides folded and without the
// blanks at their ends (the editors store the name as the list shows it, blanks
// included), so "Sales" leaves out "Sales East".
QString inGroup()
{
    return QStringLiteral("trim(fold(%1)) = fold(?) COLLATE NOCASE").arg(kGroupColumn);
}

using plat::data::TextMatch;

// The rows the index has not taken in yet (contact_index.h).
QString queued()
{
    return QStringLiteral("SELECT ID FROM %1").arg(QLatin1String(QueueTable));
}

// A condition that every row meeting a search meets and that costs far less
// to ask: a few characters of the folded text, each in the folding of one of
// the columns' values (holds(), fold.h). Not the ASCII letters, which LIKE and
// NOCASE compare apart from their case, nor LIKE's wildcards, nor blanks. The
// rarest few, so that few rows pass; all of a phone number's digits, the last
// first (its first ones are those of every number of its kind). Empty when
// the text has none.
struct Narrowing {
    QString sql;
    QVariantList params;
};

// Persian letters from the most to the least common in names; a letter not
// here is taken for rarer than all of them.
constexpr char16_t kLettersByShare[] = u"اینرمدهولسبتکعحزشفقجگخصطپآچضغثذظژ";
constexpr int kNarrowingLetters = 3;

Narrowing narrowing(const QStringList& columns, const QString& trimmed, bool phone = false)
{
    const QString folded = phone ? plat::data::foldPhone(trimmed) : plat::data::fold(trimmed);
    QString letters;
    for (auto c = folded.crbegin(); c != folded.crend(); ++c)
        if ((c->unicode() >= 0x80 || c->isDigit()) && !c->isSurrogate() && !c->isSpace() && !letters.contains(*c))
            letters += *c;
    if (letters.isEmpty())
        return {};
    auto share = [](QChar c) {
        const std::u16string_view order(kLettersByShare);
        const size_t at = order.find(c.unicode());
        return at == std::u16string_view::npos ? -1 : int(order.size() - at);
    };
    std::stable_sort(letters.begin(), letters.end(), [&](QChar a, QChar b) { return share(a) < share(b); });
    if (!phone)
        letters.truncate(kNarrowingLetters);
    Narrowing n;
    QStringList anyColumn;
    for (const QString& column : columns) {
        anyColumn << QStringLiteral("holds(%1, ?)").arg(column);
        n.params << letters;
    }
    n.sql = u'(' + anyColumn.join(QStringLiteral(" OR ")) + u')';
    return n;
}

// The queued rows that meet a condition (`compare`, of the searched columns,
// and `also`, of any), compared as the scan compares: the queue's copy of
// their searched values first, read in one pass of the queue's own pages,
// then each row the copy lets through as the table holds it (whoever holds
// the file's key writes the queue). A queued key without values, of a row
// not marked removed (one queued by another tool, or without a searched
// value), is looked up in the table. `narrow`, when given, is asked of the
// copy before `compare`. Its values: narrow's, compare's, then compare's and
// also's (queuedParams()).
QString queuedWhere(const QString& compare, const QString& also = {}, const Narrowing& narrow = {})
{
    const QString onQueue = narrow.sql.isEmpty() ? compare : narrow.sql + QStringLiteral(" AND ") + compare;
    return QStringLiteral("SELECT q.ID FROM %1 AS q WHERE (%2 OR (Removed IS NULL AND coalesce(%3) IS NULL)) AND "
                          "EXISTS (SELECT 1 FROM tbl_Contacts WHERE ID = q.ID AND %4%5)")
        .arg(QLatin1String(QueueTable), onQueue, indexValuesColumns(), compare,
             also.isEmpty() ? QString() : QStringLiteral(" AND ") + also);
}

QVariantList queuedParams(const QVariantList& compareParams, const QVariantList& alsoParams = {},
                          const Narrowing& narrow = {})
{
    return narrow.params + compareParams + compareParams + alsoParams;
}

// The rows of an index search, as a statement over the whole row and its keys:
// those the index finds (`column` of the index table, or any column when it is
// the table itself, matches the phrase), but for the rows it has not taken in
// yet, which are compared as the scan compares them (`compare`); `also`, a
// further condition on every row.
Statement throughIndex(const char* table, const QString& column, const QByteArray& phrase, const QString& compare,
                       const QVariantList& compareParams, const QString& also = {}, const QVariantList& alsoParams = {},
                       const Narrowing& narrow = {})
{
    const QString indexed = QStringLiteral("SELECT docid FROM %1 WHERE %2 MATCH ? AND docid NOT IN (%3)")
                                .arg(QString::fromLatin1(table), column, queued());
    // Both kinds of row, in the order of their keys (as an index search without
    // the queue), each compared as the scan compares: the index's tables are
    // written by whoever holds the file's key, and what it lists is checked.
    QString condition = QStringLiteral("ID IN (SELECT ID FROM tbl_Contacts WHERE (ID IN (%1) OR ID IN (%2)) AND %3)")
                            .arg(indexed, queued(), compare);
    QVariantList params = QVariantList{phrase} + compareParams;
    if (!also.isEmpty()) {
        condition += QStringLiteral(" AND ") + also;
        params += alsoParams;
    }
    Statement s{where(condition), params, {}};
    // The index's keys; each row read is checked: one that the index lists,
    // unchanged since it was taken in, and that does not meet the search is a
    // sign of a damaged index (KeySource).
    if (also.isEmpty())
        s.keys = {indexed, {phrase}, false, queuedWhere(compare, {}, narrow), queuedParams(compareParams, {}, narrow),
                  QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM tbl_Contacts WHERE ID = :key AND %1) AND EXISTS (SELECT 1 "
                                 "FROM %2 WHERE %3 MATCH ? AND docid = :key AND docid NOT IN (%4))")
                      .arg(compare, QString::fromLatin1(table), column, queued()),
                  compareParams + QVariantList{phrase}};
    return s;
}

// The candidates a MATCH value of `table` gives (`target`, its left side: the
// table or one of its columns, qualified) and the rows the index has not taken
// in yet, each compared as the scan compares (`compare`, of the searched
// columns, and `also`, of any).
Statement throughCandidates(const QString& table, const QString& target, const QByteArray& runs,
                            const QString& compare, const QVariantList& compareParams, const QString& also = {},
                            const QVariantList& alsoParams = {}, const Narrowing& narrow = {})
{
    const QString all = also.isEmpty() ? compare : compare + QStringLiteral(" AND ") + also;
    const QVariantList allParams = compareParams + alsoParams;
    const QString condition =
        QStringLiteral("ID IN (SELECT ID FROM tbl_Contacts WHERE ID IN (SELECT docid FROM %1 WHERE %2 MATCH ?) "
                       "OR ID IN (%3)) AND %4")
            .arg(table, target, queued(), all);
    const QVariantList params = QVariantList{runs} + allParams;
    Statement st{where(condition), params, {}};
    // The index's rows in the order of their keys, each compared as it comes.
    st.keys = {QStringLiteral("SELECT docid FROM %1 WHERE %2 MATCH ? AND EXISTS (SELECT 1 FROM tbl_Contacts "
                              "WHERE ID = docid AND %3)")
                   .arg(table, target, all),
               params, false, queuedWhere(compare, also, narrow), queuedParams(compareParams, alsoParams, narrow)};
    return st;
}

// A long search: the candidates of the rarest runs of `table` (rarestRuns(),
// search_index.h), so that the first screen comes without the lists of the
// common runs.
std::optional<Statement> throughRarestRuns(const QString& table, const QString& target, const QString& text,
                                           const QString& compare, const QVariantList& compareParams,
                                           const QString& also = {}, const QVariantList& alsoParams = {},
                                           const Narrowing& narrow = {})
{
    const QByteArray runs =
        plat::data::rarestRuns(*plat::data::Database::open(modMain.Con_Phone), table, target, text);
    if (runs.isEmpty())
        return std::nullopt;
    return throughCandidates(table, target, runs, compare, compareParams, also, alsoParams, narrow);
}

// A text that many of the rows hold (a letter or two, the common start of
// the mobile numbers) is listed sooner by reading the table in the order of its
// keys than through the index: the index's list of such a text is long, and
// reading it takes longer than finding a screen of rows in the table, all the
// while holding the file (another PC's save waits for it), where the scan reads
// a few milliseconds at a time. The first rows of the table tell: a quarter of
// them or more meeting the search means the scan. Only the time depends on it;
// both give the same rows in the same order. Only a short text can be that
// common (one or two letters, three digits): a longer one asks the index at once.
constexpr int kProbeRows = 2048;
constexpr int kFewestProbed = 256; // a smaller table is read quickly either way
constexpr int kCommonShare = 4;    // one row in four

bool shortText(const QString& trimmed, bool phone)
{
    return phone ? plat::data::foldPhone(trimmed).size() <= 3 : plat::data::fold(trimmed).size() <= 2;
}

// What the first rows told of a text, per connection: asked again once the
// file changed under it (another connection wrote: its data version moved).
// Only the time depends on it, so an answer kept a little too long costs
// nothing else; it spares every keystroke of a short text reading the first
// rows again.
class Probed {
public:
    std::optional<bool> find(const QString& key, qint64 version)
    {
        const std::lock_guard lock(m_);
        const auto it = answers_.constFind(key);
        if (it == answers_.constEnd() || it->first != version)
            return std::nullopt;
        return it->second;
    }
    void keep(const QString& key, qint64 version, bool common)
    {
        const std::lock_guard lock(m_);
        if (answers_.size() >= kKept)
            answers_.clear();
        answers_.insert(key, {version, common});
    }

private:
    static constexpr int kKept = 256;
    std::mutex m_;
    QHash<QString, std::pair<qint64, bool>> answers_;
};

bool commonInFirstRows(const QString& trimmed, bool phone, const QString& compare, const QVariantList& params)
{
    if (!shortText(trimmed, phone))
        return false;
    static Probed probed;
    const auto db = plat::data::Database::open(modMain.Con_Phone);
    QString key = QString::number(quintptr(db->handle())) + u'\n' + compare;
    for (const QVariant& p : params)
        key += u'\n' + p.toString();
    const qint64 version = db->scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (const std::optional<bool> known = probed.find(key, version))
        return *known;
    // The rows up to the key of the kProbeRows-th, read in place (no copy of them).
    const bool common =
        db->scalar(QStringLiteral("SELECT count(*) >= %1 AND total(CASE WHEN %3 THEN %2 ELSE 0 END) >= count(*) "
                                  "FROM tbl_Contacts WHERE ID <= coalesce((SELECT ID FROM tbl_Contacts ORDER BY ID "
                                  "LIMIT 1 OFFSET %4), 9223372036854775807)")
                       .arg(kFewestProbed)
                       .arg(kCommonShare)
                       .arg(compare)
                       .arg(kProbeRows - 1),
                   params)
            .toBool();
    probed.keep(key, version, common);
    return common;
}

// The starts-with column of a mode: the three name modes' columns, then the
// phone columns; none for the contains modes.
const QString* startsColumn(SearchMode mode, int phoneIndex)
{
    const QStringList& starts = searchedColumns().startsWith;
    switch (mode) {
    case SearchMode::FullName: return &starts[0];
    case SearchMode::FirstName: return &starts[1];
    case SearchMode::LastName: return &starts[2];
    case SearchMode::Phone: {
        const int phones = int(phoneFields().size());
        return &starts[3 + (phoneIndex >= 0 && phoneIndex < phones ? phoneIndex : 0)];
    }
    case SearchMode::Letter:
    case SearchMode::Group: break;
    }
    return nullptr;
}

} // namespace

const SearchedColumns& searchedColumns()
{
    static const SearchedColumns columns = [] {
        SearchedColumns c{{QStringLiteral("Full_Name"), QStringLiteral("Company")},
                          {QStringLiteral("Full_Search"), QStringLiteral("FName"), QStringLiteral("LName")}};
        for (const FieldItem& f : phoneFields())
            c.startsWith << f.field;
        return c;
    }();
    return columns;
}

Statement searchStatement(SearchMode mode, const QString& text, int phoneIndex, const QString& group, bool indexed)
{
    const QString t = text.trimmed();
    const QByteArray containsPhrase = indexed ? plat::data::indexPhrase(t, TextMatch::Contains) : QByteArray();
    const QByteArray startsPhrase = indexed ? plat::data::indexPhrase(t, TextMatch::StartsWith) : QByteArray();
    const QString& nameColumn = searchedColumns().contains.first();
    if (mode == SearchMode::Group) {
        // No group to choose: every contact that has one.
        const bool chosen = !group.trimmed().isEmpty();
        const QString ofGroup = chosen ? inGroup() : kGroupColumn + QStringLiteral(" IS NOT NULL");
        QVariantList params;
        if (chosen)
            params << group.trimmed();
        const QString compare = ofGroup + QStringLiteral(" AND ") + contains(nameColumn);
        if (!containsPhrase.isEmpty() && !commonInFirstRows(t, false, compare, params + QVariantList{pattern(t)})) {
            const Narrowing narrow = narrowing({nameColumn}, t);
            const QString table = QString::fromLatin1(FindTable);
            if (auto s = throughRarestRuns(table, table + u'.' + nameColumn, t, contains(nameColumn), {pattern(t)},
                                           ofGroup, params, narrow))
                return *s;
            return throughIndex(FindTable, nameColumn, containsPhrase, contains(nameColumn), {pattern(t)}, ofGroup,
                                params, narrow);
        }
        params << pattern(t);
        return scan(compare, params);
    }
    if (text.isEmpty())
        return {AllContacts, {}, {}};
    if (mode == SearchMode::Letter) {
        QStringList anyColumn;
        QVariantList params;
        for (const QString& column : searchedColumns().contains) {
            anyColumn << contains(column);
            params << pattern(t);
        }
        const QString anyContains = u'(' + anyColumn.join(QStringLiteral(" OR ")) + u')';
        if (!containsPhrase.isEmpty() && !commonInFirstRows(t, false, anyContains, params)) {
            const Narrowing narrow = narrowing(searchedColumns().contains, t);
            const QString table = QString::fromLatin1(FindTable);
            if (auto s = throughRarestRuns(table, table, t, anyContains, params, {}, {}, narrow))
                return *s;
            return throughIndex(FindTable, table, containsPhrase, anyContains, params, {}, {}, narrow);
        }
        return scan(anyContains, params);
    }
    const QString* column = startsColumn(mode, phoneIndex);
    if (!column)
        return {AllContacts, {}, {}};
    if (mode == SearchMode::Phone) {
        const QByteArray phonePhrase = indexed ? plat::data::indexPhrase(t, TextMatch::PhoneStartsWith) : QByteArray();
        if (!phonePhrase.isEmpty() && !commonInFirstRows(t, true, phoneStartsWith(*column), phonePrefix(t))) {
            // Four digits or more: the candidates of the runs the text ends with.
            const QString table = QString::fromLatin1(StartsTable);
            const Narrowing narrow = narrowing({*column}, t, true);
            if (const QByteArray runs = plat::data::phoneRuns(t); !runs.isEmpty())
                return throughCandidates(table, ofTable(table, *column), runs, phoneStartsWith(*column),
                                         phonePrefix(t), {}, {}, narrow);
            return throughIndex(StartsTable, u'"' + *column + u'"', phonePhrase, phoneStartsWith(*column),
                                phonePrefix(t), {}, {}, narrow);
        }
        return scan(phoneStartsWith(*column), phonePrefix(t));
    }
    if (!startsPhrase.isEmpty() && !commonInFirstRows(t, false, startsWith(*column), prefix(t))) {
        // A long name: the candidates of its rarest runs of three, which the
        // starts-with table keeps too.
        const Narrowing narrow = narrowing({*column}, t);
        const QString table = QString::fromLatin1(StartsTable);
        if (auto s = throughRarestRuns(table, ofTable(table, *column), t, startsWith(*column), prefix(t), {}, {},
                                       narrow))
            return *s;
        return throughIndex(StartsTable, u'"' + *column + u'"', startsPhrase, startsWith(*column), prefix(t), {}, {},
                            narrow);
    }
    return scan(startsWith(*column), prefix(t));
}

Statement listSearch(plat::data::DataControl* list, const std::function<Statement(bool indexed)>& statement,
                     const std::function<void()>& again)
{
    const bool indexed = searchIndexReady(modMain.Con_Phone);
    Statement st;
    try {
        // A long text asks the index already while its statement is made.
        st = statement(indexed);
        if (indexed)
            st.keys.failed = [again](const plat::data::DbError& e) {
                reportIndexDamage(modMain.Con_Phone, e);
                again();
            };
        list->setRecordSource(st.sql, st.params, st.keys);
        list->refresh();
    } catch (const plat::data::DbError& e) {
        const bool contents = e.kind() == plat::data::ErrorKind::NotADatabase || e.kind() == plat::data::ErrorKind::Sql;
        if (!indexed || !contents)
            throw;
        reportIndexDamage(modMain.Con_Phone, e);
        st = statement(false);
        list->setRecordSource(st.sql, st.params, st.keys);
        list->refresh();
    }
    return st;
}

Statement groupStatement(const QString& group, bool allContacts)
{
    if (allContacts)
        return {AllContacts, {}, {}};
    return {where(inGroup()), {group.trimmed()}, {}};
}

} // namespace contacts
