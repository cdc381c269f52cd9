/*
 * Runs a query on one database and copies its result into a fresh in-memory database, as a table
 * named copied. Its columns take the result's names, and declared types are kept only when they
 * are plain. Values move through sqlite3_bind_value, so each keeps its storage class.
 */
#include "platform/data/storage/row_copy.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"

#include <QRegularExpression>
#include <QStringList>

namespace plat::data {

using detail::Ctx;
using detail::Stmt;

namespace {

// A column's declared type as the copy declares it: a type name, with its
// size when it has one ("VARCHAR(50)"); anything else leaves the column untyped.
QString copiedType(const char* declared)
{
    // Keeps "VARCHAR(50)" or "DECIMAL(10,2)". Something like "INT CHECK(x>0)" does not match and
    // is dropped, as is a null decltype from an expression column.
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]*(\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\))?$"));
    const QString type = declared ? QString::fromUtf8(declared).trimmed() : QString();
    return plainType.match(type).hasMatch() ? type : QString();
}

} // namespace

QString copiedRowsWhere(const QString& field)
{
    // Ordering by rowid returns rows in the order they were copied.
    return QStringLiteral("SELECT * FROM copied WHERE %1 = ? ORDER BY rowid").arg(detail::quoteIdent(field));
}

std::shared_ptr<Database> copyRows(Database& db, const QString& sql, const QVariantList& params)
{
    Stmt read(db.handle(), sql, Ctx::Read);
    read.bindAll(params);
    sqlite3_stmt* r = read.get();
    const int n = sqlite3_column_count(r);
    QStringList columns, names;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(r, i));
        names << name;
        // With no type, trimmed drops the trailing space, leaving only the quoted name.
        columns << (detail::quoteIdent(name) + u' ' + copiedType(sqlite3_column_decltype(r, i))).trimmed();
    }
    auto copy = Database::openMemory();
    copy->executeScript(QStringLiteral("CREATE TABLE copied (%1)").arg(columns.join(u',')));
    Stmt write(copy->handle(),
               QStringLiteral("INSERT INTO copied (%1) VALUES (%2)")
                   .arg(detail::quoteIdents(names), QStringList(n, QStringLiteral("?")).join(u',')),
               Ctx::Write);
    while (read.step()) {
        // Reset before rebinding, so each row runs the insert afresh.
        write.reset();
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(r, i));
        write.step();
    }
    return copy;
}

} // namespace plat::data
