#pragma once
// The settings window's rules as plain functions: the automatic lock's
// minutes, the names of groups and users, and the palette of the colour theme.
//
//   if (auto m = settings::lockMinutes(txtTime->text())) Setting->recordset()->setValue("Time_Lock", *m);
//   switch (settings::checkGroupName(txtGroup->text(), nameTaken)) { ... }
//   const int i = settings::swatchOf(theme);   // -1: none of the sixteen
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace settings {

// The largest idle time in minutes: 546 x 60 seconds is the largest count of
// idle seconds that the 16-bit idle counter reaches without overflowing.
inline constexpr int MaxLockMinutes = 546;

// The minutes of the lock box: a whole number from 0 (never locks) to
// MaxLockMinutes, blanks around it allowed, Persian and Arabic-Indic digits
// counting as digits. Anything else (fractions, signs, letters, the empty
// text, larger numbers) gives nothing.
std::optional<int> lockMinutes(const QString& text);

// Group names are stored without their outer blanks.
enum class GroupNameCheck { Ok, Empty, Taken };
// `typed` as the box holds it; `takenByAnother` tells whether another group
// already bears the trimmed name.
GroupNameCheck checkGroupName(const QString& typed, bool takenByAnother);

// Longest user name and password the user windows store.
inline constexpr int MaxUserNameLength = 50;
inline constexpr int MaxPasswordLength = 128;

// A user's name and password as typed into the user windows. Both are stored
// exactly as typed (blanks, quotes and percent signs included); a name must
// hold more than blanks, a password must not be empty, and neither may be
// longer than its limit.
enum class UserEntryCheck { Ok, Missing, TooLong };
UserEntryCheck checkUserEntry(const QString& name, const QString& password);

// The palette of the colour theme: sixteen swatches C1..C16 in one row.
struct Swatch {
    qint64 color;  // stored colour, &H00BBGGRR
    double leftTw; // left edge in its frame
};
inline constexpr int SwatchCount = 16;
inline constexpr double SwatchSizeTw = 345;
inline constexpr double SwatchTopTw = 360;
// The marker: a white square 30 twips outside the marked swatch.
inline constexpr double MarkerSizeTw = 405;
inline constexpr double MarkerInsetTw = 30;
const std::array<Swatch, SwatchCount>& swatches();
// Index (0 for C1) of the first swatch of that colour, or -1.
int swatchOf(qint64 color);

} // namespace settings
