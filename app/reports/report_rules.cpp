#include "app/reports/report_rules.h"

#include "app/reports/report_texts.h"

namespace reports {

using plat::report::Selection;

Selection receivedBetween(const QString& from, const QString& to)
{
    return Selection::between(QStringLiteral("R_Date"), QString(u' ' + from), QString(u' ' + to));
}

Selection remindersBetween(const QString& from, const QString& to)
{
    return Selection::between(QStringLiteral("R_Date"), from, to);
}

Selection contactWithId(const QString& id)
{
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return Selection::equals(QStringLiteral("ID"), ok ? QVariant(n) : QVariant());
}

std::optional<int> contactSortField(int sortIndex)
{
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
