#pragma once
// Bound controls: a widget that shows one field of a record set's current row and
// writes the user's edits into that row (they reach the file at update()).
//
//     plat::data::bind(T1, Reminder, "Subject");      // line edit, by its user property
//     plat::data::bind(LMonasebat, Monasebat, "Des");  // a label shows the text
//     plat::data::bind(Check1, Setting, "Auto_Lock");  // check box: a BOOLEAN field
//
// The widget's USER property is used (QLineEdit text, QCheckBox checked, a masked
// date box's text, QPlainTextEdit plainText; QLabel and QTextEdit show and take
// plain text); pass a property name to choose another. The widget follows every
// move, reading and edit of the record set. A change of the widget's value, by the
// user or by code, becomes a pending change of the field; a value back to what was
// shown drops it again, so update() writes only real edits. An edit that cannot go
// into the row (no current row) is signalled by writeFailed() and not recorded.
// The binding belongs to the widget and ends with it, or with unbind().
// A read-only box that shows stored text (marked by plat::forms::storedTextBox)
// shows the value as the program draws stored text (plat::inTypedOrder) and
// takes nothing back into the row.
#include <QByteArray>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace plat::data {

class DataControl;
class Recordset;

class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(QWidget* widget, Recordset* rs, const QString& field, const QByteArray& property = {});

    QWidget* widget() const;
    Recordset* recordset() const { return rs_; }
    QString field() const { return field_; }
    // Shows the current row's value again.
    void reload();

signals:
    void writeFailed(const QString& message);

private slots:
    void widgetChanged();

private:
    void rowChanged(int position);

    QPointer<Recordset> rs_;
    QString field_;
    QMetaProperty prop_;
    QVariant shown_;
    bool drawn_ = false;
    bool loading_ = false;
    bool writing_ = false;
};

FieldBinding* bind(QWidget* widget, Recordset* rs, const QString& field, const QByteArray& property = {});
FieldBinding* bind(QWidget* widget, DataControl* control, const QString& field, const QByteArray& property = {});
FieldBinding* bindingOf(QWidget* widget);
void unbind(QWidget* widget);

} // namespace plat::data
