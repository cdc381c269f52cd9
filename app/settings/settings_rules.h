#pragma once
// The settings window's rules as plain functions: the automatic lock's
// minutes, the names of groups and users, and the palette of the colour theme.
//
//   if (auto m = settings::lockMinutes(txtTime->text())) common::SettingRow(Setting).set(common::setting::Time_Lock, *m);
//   switch (settings::checkGroupName(txtGroup->text(), nameTaken)) { ... }
//   const int i = settings::swatchOf(theme);   // -1: none of the sixteen
//   const QString file = settings::withExtension(chosen, settings::ContactsBackupExtension);
//   switch (settings::checkCity(T3->text(), T4->text(), T5->text(), nameTaken)) { ... }
//   if (!settings::validOccasionDate(T1->text())) ...
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QTime>
#include <QVariantList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace settings {

// The size of the settings window's pages (twips).
inline constexpr double PageWidthTw = 8820;
inline constexpr double PageHeightTw = 6180;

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

// The place (twips, in the frame) of box `index` of the column page's `count`
// boxes, one per column of the contact grid: three columns of boxes read from
// the right and filled from the top, as many rows as the count needs, the rows
// closing up so that the last one stays inside a frame `frameHeightTw` high.
QRectF columnBoxTw(int index, int count, double frameWidthTw, double frameHeightTw);

// ---- Backup and restore ----------------------------------------------------------

// The stamp of the backup names proposed while the window stays open: the
// Shamsi year, month and day of `shamsiDate` ("1402/08/15", ToShamsi format
// 0), "_S", the program code, "_" and the time as "hhmm".
QString backupStamp(const QString& shamsiDate, const QString& programCode, const QTime& time);

inline const QString ContactsBackupExtension = QStringLiteral(".CDB");
inline const QString SettingsBackupExtension = QStringLiteral(".SDB");
// The file a backup is written to: the chosen name, followed by `extension`
// unless it ends with it already (in any case), so that the restore dialog,
// which lists the files of that extension, shows every backup made here.
QString withExtension(const QString& chosen, const QString& extension);

// A step of a backup or restore of both files that ran: its name (the title of
// its dialog) and the text of its result.
struct CopyResult {
    QString step;
    QString text;
};
// The one message told after both steps: the text all of them came to, once; or,
// when they came to different ends, a line for each, "<step>: <text>", its full
// stop first as the designs write their messages (".<step>: <text>"). Empty when
// no step ran.
QString copyReport(const QList<CopyResult>& steps);

// ---- Prayer-time cities ------------------------------------------------------------

// The longest city name the cities page stores.
inline constexpr int MaxCityNameLength = 50;

// A longitude (limit 180) or latitude (limit 90) as typed: a decimal number,
// "." or the Persian decimal separator "٫" as its point, Persian or
// Arabic-Indic digits counting as digits, a sign and blanks around it allowed,
// from -limit to limit. Anything else ("abc", "35,7", the empty text) gives nothing.
std::optional<double> coordinate(const QString& text, double limit);

// A stored longitude (limit 180) or latitude (limit 90): a number in range as
// it is, a text (an older file) as coordinate() reads it; nothing for null,
// for a number out of range and for any other text.
std::optional<double> storedCoordinate(const QVariant& stored, double limit);

// A stored longitude or latitude as the cities page shows it: ASCII digits
// and "." as the point, whether the file holds a number or (an older file) a
// text that coordinate() reads; any other text as stored, nothing for null.
QString coordinateText(const QVariant& stored);

enum class CityCheck { Ok, NameMissing, NameTooLong, BadLongitude, BadLatitude, NameTaken };
// A city as typed into the name, longitude and latitude boxes; `nameTaken`
// tells whether another city bears the trimmed name.
CityCheck checkCity(const QString& name, const QString& longitude, const QString& latitude, bool nameTaken);

// ---- Occasions ---------------------------------------------------------------------

// An occasion's date "mm/dd": month 01 to 12, day 01 to 31 in months 1 to 6
// and 01 to 30 in months 7 to 12 (the 30th of the last month comes in leap years).
bool validOccasionDate(const QString& text);

// The occasions a search finds, compared with the trimmed text, both sides
// folded (plat::data::fold): by date, those whose date starts with it; by
// title, those whose text contains it ("%" and "_" match themselves).
struct Query {
    QString sql;
    QVariantList params;
};
Query occasionSearch(bool byDate, const QString& typed);

} // namespace settings
