#include "app/settings/settings_rules.h"

#include "platform/core/persian_text.h"

namespace settings {

std::optional<int> lockMinutes(const QString& text)
{
    const QString s = plat::asciiDigits(text).trimmed();
    if (s.isEmpty() || s.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > MaxLockMinutes)
        return std::nullopt;
    return value;
}

GroupNameCheck checkGroupName(const QString& typed, bool takenByAnother)
{
    if (typed.trimmed().isEmpty())
        return GroupNameCheck::Empty;
    return takenByAnother ? GroupNameCheck::Taken : GroupNameCheck::Ok;
}

UserEntryCheck checkUserEntry(const QString& name, const QString& password)
{
    if (name.trimmed().isEmpty() || password.isEmpty())
        return UserEntryCheck::Missing;
    if (name.size() > MaxUserNameLength || password.size() > MaxPasswordLength)
        return UserEntryCheck::TooLong;
    return UserEntryCheck::Ok;
}

const std::array<Swatch, SwatchCount>& swatches()
{
    static const std::array<Swatch, SwatchCount> table = [] {
        const qint64 colors[SwatchCount] = {0x00404040, 0x000000C0, 0x00000080, 0x000040C0, 0x00004080, 0x00404080,
                                            0x0000C0C0, 0x00008080, 0x0000C000, 0x00008000, 0x00C0C000, 0x00808000,
                                            0x00FF0000, 0x00C00000, 0x00C000C0, 0x00800080};
        std::array<Swatch, SwatchCount> t{};
        for (int i = 0; i < SwatchCount; ++i)
            t[i] = {colors[i], 150.0 + 480.0 * i};
        return t;
    }();
    return table;
}

int swatchOf(qint64 color)
{
    for (int i = 0; i < SwatchCount; ++i)
        if (swatches()[i].color == color)
            return i;
    return -1;
}

} // namespace settings
