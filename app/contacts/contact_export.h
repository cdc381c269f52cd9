#pragma once
// The export block: what one Start of the export window appends to its file.
//
//     QString list = contacts::exportList(values, contacts::ExportColumn::Mobile);
//     QByteArray block = contacts::exportBlock(webSiteAddress, list);
//     QString error;
//     if (!contacts::appendToFile(path, block, &error)) ...
//
// The block, in Windows-1256: a quotation mark, the header text, a quotation
// mark, CR LF; CR LF; a quotation mark, the list text, a quotation mark, CR LF.
// The list text is CR LF, each non-empty value followed by its separator (CR LF
// for mobile numbers, ";" for e-mail addresses), then CR LF. Nothing inside the
// quotation marks is escaped. Persian and Arabic-Indic digits are written as
// ASCII digits and the Persian yeh as the Arabic yeh, which the code page has;
// any other character it lacks becomes "?".
#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace contacts {

enum class ExportColumn { Mobile, Mobile1, Email, Email1, Email2 };

// The column of tbl_Contacts that an option exports.
QString exportField(ExportColumn column);
// CR LF for the mobile numbers, ";" for the e-mail addresses.
QString exportSeparator(ExportColumn column);

// The list text from the column's values, in their order; empty and missing
// values are skipped.
QString exportList(const QVariantList& values, ExportColumn column);
// The header text: "Created by Rurar Software Team  [" + web site + "]".
QString exportHeader(const QString& webSite);
// The whole block as bytes.
QByteArray exportBlock(const QString& webSite, const QString& listText);
// A text in the export's code page.
QByteArray exportBytes(const QString& text);

// Appends the bytes to the file (created when missing). True only when they
// were written, flushed and the file closed; otherwise *error says why.
bool appendToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace contacts
