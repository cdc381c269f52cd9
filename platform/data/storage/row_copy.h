#pragma once
// Rows copied out of a file into a database in memory of their own: a look
// (looks.h) reads them on its thread and connection, and a record set of the
// window's thread shows them from the copy, without reading the file again.
//
//   auto copy = copyRows(db, "SELECT * FROM tbl_User WHERE ID = ?", {id});   // the look's thread
//   Users->recordset()->open(copy, plat::data::CopiedRows);                 // here, afterwards
//
// The copy has the statement's columns, by name and declared type, so the
// record set reads its fields as it reads them from the file; it is a
// connection of its own, which the look's thread lets go when it hands it over.
#include <QString>
#include <QVariantList>

#include <memory>

namespace plat::data {

class Database;

// The statement that reads every copied row, in the order read; the one
// that reads the rows whose `field` holds a value given.
inline const QString CopiedRows = QStringLiteral("SELECT * FROM copied ORDER BY rowid");
QString copiedRowsWhere(const QString& field);

std::shared_ptr<Database> copyRows(Database& db, const QString& sql, const QVariantList& params = {});

} // namespace plat::data
