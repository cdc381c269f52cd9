#pragma once
// The fixed texts of the program's message boxes.
#include <QString>

namespace plat::dialogs::texts {

// the error box's title
inline const QString ErrorTitle = QStringLiteral("!خطا");
// the error title with two blanks before it, and after it, as some windows have it
inline const QString ErrorTitleBlanksBefore = QStringLiteral("  !خطا");
inline const QString ErrorTitleBlanksAfter = QStringLiteral("!خطا  ");
// the error box's one button
inline const QString OkCaption = QStringLiteral("    تاييد    ");
// the question's title
inline const QString QuestionTitle = QStringLiteral("پرســـش؟");
// the question's title in most windows
inline const QString QuestionTitleSpaced = QStringLiteral("  پرســـش؟  ");
// the question's negative button
inline const QString NoCaption = QStringLiteral("خير");
// the question's positive button: go ahead only on this one
inline const QString YesCaption = QStringLiteral("بله");

} // namespace plat::dialogs::texts
