#include "app/contacts/contact_search.h"

#include "app/contacts/contact_record.h"
#include "platform/data/fold.h"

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

QString pattern(const QString& trimmed)
{
    return u'%' + trimmed + u'%';
}

QString where(const QString& condition)
{
    return AllContacts + QStringLiteral(" WHERE ") + condition;
}

const QString kGroupColumn = QStringLiteral("\"Group\"");

} // namespace

Statement searchStatement(SearchMode mode, const QString& text, int phoneIndex, const QString& group)
{
    const QString t = text.trimmed();
    if (mode == SearchMode::Group) {
        QVariantList params = prefix(group.trimmed());
        params << pattern(t);
        return {where(startsWith(kGroupColumn) + QStringLiteral(" AND ") + contains(QStringLiteral("Full_Name"))),
                params};
    }
    if (text.isEmpty())
        return {AllContacts, {}};
    switch (mode) {
    case SearchMode::Letter:
        return {where(contains(QStringLiteral("Full_Name")) + QStringLiteral(" OR ") + contains(QStringLiteral("Company"))),
                {pattern(t), pattern(t)}};
    case SearchMode::FullName:
        return {where(startsWith(QStringLiteral("Full_Search"))), prefix(t)};
    case SearchMode::FirstName:
        return {where(startsWith(QStringLiteral("FName"))), prefix(t)};
    case SearchMode::LastName:
        return {where(startsWith(QStringLiteral("LName"))), prefix(t)};
    case SearchMode::Phone: {
        const auto& fields = phoneFields();
        const int i = phoneIndex >= 0 && phoneIndex < int(fields.size()) ? phoneIndex : 0;
        return {where(startsWith(fields[size_t(i)].field)), prefix(t)};
    }
    case SearchMode::Group: break;
    }
    return {AllContacts, {}};
}

Statement groupStatement(const QString& group, bool allContacts)
{
    if (allContacts)
        return {AllContacts, {}};
    // The editors store the group's name as the list shows it, blanks included.
    return {where(QStringLiteral("(%1 OR %1)").arg(startsWith(kGroupColumn))), prefix(group) + prefix(group.trimmed())};
}

} // namespace contacts
