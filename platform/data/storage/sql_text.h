#pragma once
// Reading and spelling SQL text, for the sources of this folder.
#include <QString>
#include <QStringList>

namespace plat::data::detail {

QString quoteIdent(const QString& name);
// The names quoted, parted by commas: a list of columns.
QString quoteIdents(const QStringList& names);
// The statement with its literals, quoted names and comments blanked out, the
// same length, so that its words and brackets are found where they stand.
QString withoutLiterals(const QString& sql);
// Spells calls of Left(x, n) so the engine takes them for a function call.
QString quoteLeftCalls(const QString& sql);

} // namespace plat::data::detail
