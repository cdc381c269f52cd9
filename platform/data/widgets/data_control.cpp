/*
 * Keeps a connection text, a record source with its parameters and key statement, and one
 * Recordset that refresh() reopens with them. The record set's moves and row changes are passed on
 * as currentChanged and dataChanged.
 */
#include "platform/data/widgets/data_control.h"

#include "platform/data/storage/db_error.h"

namespace plat::data {

DataControl::DataControl(QObject* parent) : QObject(parent)
{
    connect(&rs_, &Recordset::currentChanged, this, &DataControl::currentChanged);
    connect(&rs_, &Recordset::rowsReset, this, &DataControl::dataChanged);
    connect(&rs_, &Recordset::rowChanged, this, &DataControl::dataChanged);
    connect(&rs_, &Recordset::rowInserted, this, &DataControl::dataChanged);
    connect(&rs_, &Recordset::rowRemoved, this, &DataControl::dataChanged);
    connect(&rs_, &Recordset::rowsFetched, this, &DataControl::dataChanged);
}

void DataControl::setRecordSource(const QString& sql, const QVariantList& params, const KeySource& keys)
{
    // Only stored here; nothing is read until refresh().
    source_ = sql;
    params_ = params;
    keys_ = keys;
}

void DataControl::refresh()
{
    // Both checks throw before open() is called, so a failed check leaves the record set as it
    // was.
    if (connection_.isEmpty())
        throw DbError(ErrorKind::BadConnectionText, QStringLiteral("the data control has no connection text"));
    if (source_.trimmed().isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("the data control has no record source"));
    rs_.open(connection_, source_, params_, keys_);
    emit refreshed();
}

} // namespace plat::data
