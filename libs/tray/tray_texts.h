/*
 * Fixed UTF-16 texts of the tray control: the default balloon text and title, and the captions of
 * the about dialog.
 */
#pragma once
// The tray library's own texts.

namespace rerizez::texts {

inline constexpr const char16_t* DefaultBalloonText = u"Pelimo 1.2.0";
inline constexpr const char16_t* DefaultBalloonTitle = u"Balloon Title";
inline constexpr const char16_t* AboutCaption = u"About Pelimo";
inline constexpr const char16_t* AboutTitle = u"Pelimo 1.2.0";
inline constexpr const char16_t* AboutBuildDate = u"تاريخ ساخت : 1386/6/1";
inline constexpr const char16_t* AboutOk = u"OK";

} // namespace rerizez::texts
