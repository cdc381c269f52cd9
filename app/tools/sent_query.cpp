#include "app/tools/sent_query.h"

#include "app/reports/report_rules.h"

namespace tools {

Statement sentMessages(bool dateRange, const QString& from, const QString& to)
{
    if (!dateRange)
        return {AllSentMessages, {}};
    // A box left (partly) unfilled is no date: nothing lies between it and the other.
    if (reports::isUnfinishedDate(from) || reports::isUnfinishedDate(to))
        return {AllSentMessages + QStringLiteral(" AND 0 = 1"), {}};
    return {AllSentMessages + QStringLiteral(" AND S_Date BETWEEN ? AND ?"), {u' ' + from, u' ' + to}};
}

} // namespace tools
