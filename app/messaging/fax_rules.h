#pragma once
// The fax windows' rules as plain functions: the number box's reading, the
// send button's rule, the plain text kept in the log, the log row of a send,
// and the log's statements.
//
//   if (auto number = faxes::dialableNumber(T2->text())) ... send to *number
//   else ... MsgBox1
//   const faxes::LogRow row = faxes::logRow(plat::now(), T1->text(), *number, faxes::plainText(*doc));
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <optional>

class QTextDocument;

namespace faxes {

// The number box's text as a number to dial: Persian and Arabic-Indic digits
// read as ASCII digits, one leading "+" allowed; nothing for any other text
// (blanks, dashes, letters, nothing at all).
std::optional<QString> dialableNumber(const QString& typed);

// The send button is on when the page, the name and the number all hold
// something and the user has the right to send.
bool sendAllowed(bool pageHasContent, const QString& name, const QString& number, bool maySend);

// The page's text without formatting and without the placeholder character
// that stands for each picture.
QString plainText(const QTextDocument& page);

// One row of tbl_Fax: every field but the text begins with a blank, as the
// log has always stored them.
struct LogRow {
    QString F_Date; // " " + Shamsi date "yyyy/mm/dd"
    QString F_Time; // " " + "hh:mm:ss"
    QString Girande;
    QString Fax_No;
    QString F_Matn;
};
LogRow logRow(const QDateTime& when, const QString& name, const QString& number, const QString& text);

// A picture for the page, read from a file. Its pixels are kept at fax
// resolution at most (16 cm across at 200 dots per inch, and no taller than
// the page's text at that resolution); it is shown at its own size in pixels,
// made smaller to fit the page's 16 cm of width and its height.
struct Picture {
    enum class Problem { None, NotAPicture, Unreadable };
    Problem problem = Problem::None;
    QImage image;
    QSizeF shown; // pixels of the editor (96 per inch)
};
Picture readPicture(const QString& path);

// The page's usable width and height in the editor's pixels (96 per inch).
double pageWidthPixels();
double pageHeightPixels();

// The log's mark of a fax from its F_Sent: handed to the fax service (1),
// not handed (0), or nothing (null: a row of an older file).
QString handOverMark(const QVariant& sent);

// The log: every row, by date (a text that sorts as the date).
inline constexpr auto LogStatement = "SELECT * FROM tbl_Fax ORDER BY F_Date";
// One row of the log by its ID.
inline constexpr auto RowStatement = "SELECT * FROM tbl_Fax WHERE ID = ?";
// Nothing but the new row's fields: the record set that appends to the log.
inline constexpr auto AppendStatement = "SELECT * FROM tbl_Fax WHERE 0 = 1";

} // namespace faxes
