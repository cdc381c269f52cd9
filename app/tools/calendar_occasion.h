#pragma once
// The occasion of a day chosen in the calendar window.
//
//     if (const auto key = tools::occasionKey(selectedDate)) {
//         Monasebat->setRecordSource(tools::OccasionOfDay, {*key});
//         Monasebat->refresh();
//     }
//
// Occasions are stored once for every year under their month and day, "mm/dd".
// A date that is not a full "yyyy/mm/dd" has no key, and so no occasion: a
// shorter key would find every occasion that begins with it.
#include <QString>

#include <optional>

namespace tools {

// "mm/dd" of a "yyyy/mm/dd" date; nothing for any other text.
std::optional<QString> occasionKey(const QString& selectedDate);

// The occasions whose Date begins with the key (its first five characters
// equal it), in table order.
inline const QString OccasionOfDay = QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Left(Date, 5) = ?");

} // namespace tools
