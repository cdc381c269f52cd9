#pragma once
// Table and field names in SQL text: quoted, so that any name stays one name.
//
//     "SELECT * FROM " + quoteIdentifier(table) + " WHERE " + quoteIdentifier(field) + " = ?"
//
// Values never go into the text: they are parameters.
#include <QString>

namespace plat::data {

// The name between double quotes, a double quote inside it doubled.
QString quoteIdentifier(const QString& name);

} // namespace plat::data
