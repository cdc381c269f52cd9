#pragma once
// The data control: a connection text, a record source and the record set they give.
//
//     auto* Contact = new plat::data::DataControl(this);
//     Contact->setConnectionString(Con_Phone);
//     Contact->setRecordSource("SELECT * FROM tbl_Contacts WHERE ID = ?", {contactId});
//     Contact->refresh();                       // throws DbError; nothing is hidden
//     Contact->recordset()->value("FName");
//
// recordset() is the same object for the control's whole life (refresh() reads it
// anew), so grids, combos and bound widgets may hold on to it. The control passes on
// the record set's moves (currentChanged) and changes of its rows (dataChanged).
#include "platform/data/storage/recordset.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plat::data {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);

    QString connectionString() const { return connection_; }
    void setConnectionString(const QString& text) { connection_ = text; }
    QString recordSource() const { return source_; }
    QVariantList parameters() const { return params_; }
    KeySource keySource() const { return keys_; }
    // `keys`: for a keyset record set, a cheaper statement of the rows' keys (recordset.h).
    void setRecordSource(const QString& sql, const QVariantList& params = {}, const KeySource& keys = {});

    // Opens the connection and reads the record source; errors go to the caller.
    void refresh();
    Recordset* recordset() { return &rs_; }
    const Recordset* recordset() const { return &rs_; }

signals:
    void currentChanged(); // the record set's current row moved
    void dataChanged();    // rows were read again, sorted, added (also keys read later), removed or edited
    void refreshed();      // refresh() read the record source

private:
    QString connection_;
    QString source_;
    QVariantList params_;
    KeySource keys_;
    Recordset rs_;
};

} // namespace plat::data
