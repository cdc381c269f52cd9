/*
 * Gathers a report's rows, formula values and sort order before printing. Rows come either from a
 * record set handed over through setRows, which copies the layout's fields of each row at once, or
 * from fetch, which builds a SELECT over the layout's table and fields, filtered by the selection
 * if one is set, and passes the result through setRows. fetch then reorders the rows by the sort
 * fields and marks the report fetched, so setDatabase, setSelection and addSortField matter only
 * before the first fetch that succeeds. Every failure goes through fail, which throws ReportError
 * naming the layout file.
 */
#include "platform/report/report.h"

#include "platform/data/storage/db_error.h"
#include "platform/data/storage/identifier.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/storage/sort_order.h"

namespace plat::report {

using data::quoteIdentifier;

Selection Selection::equals(const QString& field, const QVariant& value)
{
    return Selection{field, value, QVariant(), false};
}

Selection Selection::between(const QString& field, const QVariant& from, const QVariant& to)
{
    return Selection{field, from, to, true};
}

Report::Report(Layout layout) : layout_(std::move(layout)), rows_(std::make_shared<Rows>())
{
    rows_->fields = layout_.fields;
    // Every declared formula starts as an empty text; setFormula accepts only these keys, so a
    // name the layout does not declare fails instead of adding an entry.
    for (const QString& f : layout_.formulas)
        formulas_.insert(f, QString());
}

Report Report::open(const QString& layoutPath)
{
    return Report(readLayout(layoutPath));
}

void Report::fail(ReportError::Kind kind, const QString& detail) const
{
    throw ReportError(kind, layout_.fileName, detail);
}

void Report::setDatabase(const QString& connectionText)
{
    connection_ = connectionText;
}

void Report::setSelection(const Selection& selection)
{
    if (!layout_.fields.contains(selection.field))
        fail(ReportError::Kind::LayoutDamaged,
             QStringLiteral("the selection's field \"%1\" is not in the layout's table").arg(selection.field));
    selection_ = selection;
}

void Report::setRows(const data::Recordset& recordset)
{
    // The rows are built in a copy and moved into the shared Rows only after every field and value
    // was read, so a failure leaves the earlier rows untouched.
    Rows copy;
    copy.fields = layout_.fields;
    try {
        std::vector<int> source;
        // source maps each layout position to the record set's column: layout fields ID, FName
        // over record set columns FName, ID give source [1, 0], so each row comes out in the
        // layout's order.
        for (const QString& f : layout_.fields) {
            const int i = recordset.fieldIndex(f);
            if (i < 0)
                fail(ReportError::Kind::DataUnreadable, QStringLiteral("the rows have no field \"%1\"").arg(f));
            source.push_back(i);
        }
        const int n = recordset.recordCount();
        copy.rows.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            QVariantList row;
            row.reserve(qsizetype(source.size()));
            for (int i : source)
                row << recordset.valueAt(r, i);
            copy.rows.push_back(std::move(row));
        }
    } catch (const data::DbError& e) {
        fail(ReportError::Kind::DataUnreadable, e.what());
    }
    *rows_ = std::move(copy);
    handedOver_ = true;
}

void Report::setFormula(const QString& name, const QString& value)
{
    if (!formulas_.contains(name))
        fail(ReportError::Kind::LayoutDamaged, QStringLiteral("no formula field \"%1\"").arg(name));
    formulas_[name] = value;
}

QString Report::formula(const QString& name) const
{
    return formulas_.value(name);
}

void Report::addSortField(int position)
{
    if (position < 1 || position > layout_.fields.size())
        fail(ReportError::Kind::LayoutDamaged, QStringLiteral("no field at position %1").arg(position));
    // Kept 0-based as an index into each row: position 2 becomes 1.
    sortFields_.push_back(position - 1);
}

void Report::fetch()
{
    if (fetched_)
        return;
    // When rows were handed over, the database is not read and the selection plays no part; only
    // the sort still runs.
    if (!handedOver_) {
        if (connection_.isEmpty())
            fail(ReportError::Kind::DataUnreadable, QStringLiteral("no rows and no database file"));
        QStringList columns;
        for (const QString& f : layout_.fields)
            columns << quoteIdentifier(f);
        // Every identifier is quoted and the selection's values go in as ? parameters, so neither
        // is spliced into the SQL text; a range gives "WHERE f COLLATE BINARY >= ? AND f COLLATE
        // BINARY <= ?" with from and to as the two parameters.
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), quoteIdentifier(layout_.table));
        QVariantList params;
        if (selection_) {
            // Texts compare by their characters as stored: a leading blank or a "_"
            // left in a date box counts like any other character.
            const QString f = quoteIdentifier(selection_->field) + QStringLiteral(" COLLATE BINARY");
            if (selection_->range) {
                sql += QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(f);
                params << selection_->from << selection_->to;
            } else {
                sql += QStringLiteral(" WHERE %1 = ?").arg(f);
                params << selection_->from;
            }
        }
        try {
            data::Recordset rs;
            rs.open(connection_, sql, params);
            setRows(rs);
        } catch (const data::DbError& e) {
            fail(ReportError::Kind::DataUnreadable, e.what());
        }
    }
    if (!sortFields_.empty()) {
        // Table lets sortOrder read a row's value by row number and field index straight from the
        // rows.
        struct Table : data::SortSource {
            const std::vector<QVariantList>& rows;
            explicit Table(const std::vector<QVariantList>& rows) : rows(rows) {}
            QVariant value(quint32 row, int field) const override { return rows[row][field]; }
        };
        std::vector<data::SortKey> keys;
        // The keys follow the order of the addSortField calls.
        for (int f : sortFields_)
            keys.push_back({f, false});
        std::vector<QVariantList>& rows = rows_->rows;
        const std::vector<quint32> order = data::sortOrder(Table(rows), quint32(rows.size()), keys);
        std::vector<QVariantList> sorted;
        sorted.reserve(rows.size());
        // order lists the old row numbers in their new order, so order [2, 0, 1] puts the third
        // row first; rows are moved into sorted and the vectors swapped, so no row's values are
        // copied.
        for (quint32 i : order)
            sorted.push_back(std::move(rows[i]));
        rows.swap(sorted);
    }
    // Set only after success: a throw leaves fetched_ false, so a later fetch tries again.
    fetched_ = true;
}

} // namespace plat::report
