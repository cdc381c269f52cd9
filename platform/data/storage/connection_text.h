#pragma once
// Connection texts: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;Jet OLEDB:Database Password=<password>;"
//
// Build them with connectionText(file, password), never by joining strings: a value
// that holds ";" or a quote, starts with "=", or has a blank of any kind (Unicode
// blanks included) at either end is quoted the way OLE DB connection strings quote
// ("..." with "" for a quote inside), so a path cannot smuggle in another attribute
// and parsing gives back every value exactly as it was given. Plain values stay
// unquoted, so an ordinary path gives the usual text byte for byte.
//
// parseConnectionText() honours that quoting and refuses anything else: an unknown
// attribute, an attribute given twice, a provider other than Jet 4.0, a missing or
// empty Data Source, or broken quoting all throw DbError(BadConnectionText).
#include <QString>

namespace plat::data {

struct ConnectionInfo {
    QString file;     // Data Source, as given (no path clean-up)
    QString password; // Jet OLEDB:Database Password; empty for an unencrypted file
};

QString connectionText(const QString& file, const QString& password);
ConnectionInfo parseConnectionText(const QString& text);

// One attribute value quoted as a connection string needs it (exposed for tests).
QString quoteConnectionValue(const QString& value);

} // namespace plat::data
