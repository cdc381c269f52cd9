/*
 * Turns typed dates, a contact ID and the contact list's choices into report selections, sort
 * fields and layout styles. Both date selections share one helper, which prefixes each bound the
 * same way the stored field is prefixed.
 */
#include "app/reports/report_rules.h"

#include "app/reports/report_texts.h"

namespace reports {

using plat::report::Selection;

namespace {

// The rows of `field` between the two bounds; none when a bound is no date
// (a null value equals no stored one).
Selection dateRange(const QString& field, const QString& from, const QString& to, const QString& stored)
{
    // Equality with a null QVariant matches no stored row, so a half-typed range prints an empty
    // report rather than a wrong span.
    if (isUnfinishedDate(from) || isUnfinishedDate(to))
        return Selection::equals(field, QVariant());
    // Example: a from bound of 1402/01/01 with a stored prefix of one blank is compared as "
    // 1402/01/01".
    return Selection::between(field, QString(stored + from), QString(stored + to));
}

} // namespace

bool isUnfinishedDate(const QString& typed)
{
    return typed.contains(u'_');
}

Selection receivedBetween(const QString& from, const QString& to)
{
    return dateRange(QStringLiteral("R_Date"), from, to, QStringLiteral(" "));
}

Selection remindersBetween(const QString& from, const QString& to)
{
    return dateRange(QStringLiteral("R_Date"), from, to, QString());
}

Selection contactWithId(const QString& id)
{
    bool ok = false;
    // " 42 " trims to 42. "abc" or an empty text fails to parse and yields a null ID, which
    // matches no row.
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return Selection::equals(QStringLiteral("ID"), ok ? QVariant(n) : QVariant());
}

std::optional<int> contactSortField(int sortIndex)
{
    // Example: sort index 2 (last name) maps to field position 4, and index 0 maps to 1 (ID).
    static const int positions[] = {1, 2, 4, 7, 9};
    if (sortIndex < 0 || sortIndex > 4)
        return std::nullopt;
    return positions[sortIndex];
}

ContactListStyle contactListStyle(bool landscape)
{
    if (landscape)
        return {texts::TelBookLandscapeLayout, 100, texts::TitleLandscape};
    return {texts::TelBookLayout, 150, texts::TitlePortrait};
}

} // namespace reports
