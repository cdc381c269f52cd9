/*
 * Builds the bytes that one export appends to its file. exportList joins a column's values with
 * the column's separator, exportBlock wraps the header and that list in quotation marks and
 * converts the whole text to the code page, and appendToFile appends the result, reporting any
 * failure.
 */
#include "app/contacts/contact_export.h"

#include "app/contacts/contact_texts.h"
#include "platform/core/cp1256.h"
#include "platform/core/persian_text.h"

#include <QFile>

namespace contacts {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString exportField(ExportColumn column)
{
    switch (column) {
    case ExportColumn::Mobile: return QStringLiteral("Mobile");
    case ExportColumn::Mobile1: return QStringLiteral("Mobile1");
    case ExportColumn::Email: return QStringLiteral("Email");
    case ExportColumn::Email1: return QStringLiteral("Email1");
    case ExportColumn::Email2: return QStringLiteral("Email2");
    }
    return QStringLiteral("Mobile");
}

QString exportSeparator(ExportColumn column)
{
    return column == ExportColumn::Mobile || column == ExportColumn::Mobile1 ? kCrLf : QStringLiteral(";");
}

// Example: values "a", "", an invalid value and "b" give "\r\na\r\nb\r\n\r\n" for Mobile and
// "\r\na;b;\r\n" for Email, so the last value keeps its separator.
QString exportList(const QVariantList& values, ExportColumn column)
{
    const QString sep = exportSeparator(column);
    QString out = kCrLf;
    for (const QVariant& v : values) {
        if (!v.isValid())
            continue;
        const QString s = v.toString();
        if (!s.isEmpty())
            out += s + sep;
    }
    return out + kCrLf;
}

QString exportHeader(const QString& webSite)
{
    return texts::ExportHeaderStart + webSite + texts::ExportHeaderEnd;
}

QByteArray exportBytes(const QString& text)
{
    // The spelling is mapped first, so that digits and the yeh reach the code page as characters
    // it holds.
    return plat::toCp1256(plat::cp1256Spelling(text));
}

QByteArray exportBlock(const QString& webSite, const QString& listText)
{
    const QString q = QStringLiteral("\"");
    return exportBytes(q + exportHeader(webSite) + q + kCrLf + kCrLf + q + listText + q + kCrLf);
}

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile f(path);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Every step's failure is reported, including a close whose final write fails after the flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(f.errorString());
    if (f.write(bytes) != bytes.size())
        return fail(f.errorString());
    if (!f.flush())
        return fail(f.errorString());
    f.close();
    if (f.error() != QFileDevice::NoError)
        return fail(f.errorString());
    return true;
}

} // namespace contacts
