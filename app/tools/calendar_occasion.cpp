/*
 * Checks the date's shape by character position only, then drops the year.
 */
#include "app/tools/calendar_occasion.h"

namespace tools {

std::optional<QString> occasionKey(const QString& selectedDate)
{
    if (selectedDate.size() != 10 || selectedDate.at(4) != u'/' || selectedDate.at(7) != u'/')
        return std::nullopt;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (selectedDate.at(i) < u'0' || selectedDate.at(i) > u'9')
            return std::nullopt;
    // "1402/07/15" gives "07/15"; the month and day ranges are not checked.
    return selectedDate.mid(5);
}

} // namespace tools
