/*
 * Binds one property of a widget to one field of a record set's current row. pickProperty chooses
 * the property: an explicit name, "text" for QLabel, "plainText" for QTextEdit, or else the
 * widget's user property. forProperty converts field values into that property's type. A
 * FieldBinding is parented to the widget and found again by its object name. It reloads when the
 * current row moves, the rows reset or the current row changes, and it turns the property's notify
 * signal into setValue or revertValue on the row. The flags loading_ and writing_ keep these two
 * directions from triggering each other.
 */
#include "platform/data/widgets/binding.h"

#include "platform/core/persian_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"

#include <QLabel>
#include <QMetaMethod>
#include <QTextEdit>
#include <QWidget>

namespace plat::data {

namespace {

QMetaProperty pickProperty(QWidget* w, const QByteArray& name)
{
    const QMetaObject* mo = w->metaObject();
    QByteArray want = name;
    // The QLabel and QTextEdit defaults apply only when no property name was given.
    if (want.isEmpty()) {
        if (qobject_cast<QLabel*>(w))
            want = "text";
        else if (qobject_cast<QTextEdit*>(w))
            want = "plainText";
    }
    if (!want.isEmpty()) {
        const int i = mo->indexOfProperty(want.constData());
        // A missing named property is a usage error, with no fallback to the user property.
        if (i < 0)
            throw DbError(ErrorKind::Usage, QStringLiteral("%1 has no property %2")
                                                .arg(QString::fromLatin1(mo->className()), QString::fromLatin1(want)));
        return mo->property(i);
    }
    const QMetaProperty p = mo->userProperty();
    if (!p.isValid())
        throw DbError(ErrorKind::Usage,
                      QStringLiteral("%1 has no user property to bind").arg(QString::fromLatin1(mo->className())));
    return p;
}

// The field's value as the property takes it; null shows as the type's empty value.
QVariant forProperty(const QVariant& v, const QMetaProperty& p)
{
    const QMetaType t = p.metaType();
    // A null field shows as an empty QString for a text property, or as the type's default value
    // otherwise, such as false for a bool property.
    if (!v.isValid())
        return t.id() == QMetaType::QString ? QVariant(QString()) : QVariant(t);
    if (t.id() == QMetaType::QString)
        return v.toString();
    QVariant c = v;
    // A value that will not convert, such as "abc" into an int property, shows as the type's
    // default value instead of failing.
    if (t.isValid() && c.convert(t))
        return c;
    return QVariant(t);
}

} // namespace

FieldBinding::FieldBinding(QWidget* widget, Recordset* rs, const QString& field, const QByteArray& property)
    : QObject(widget), rs_(rs), field_(field), prop_(pickProperty(widget, property))
{
    // bindingOf finds the binding by this object name.
    setObjectName(QStringLiteral("plat_data_binding"));
    // Stored-text display applies only when the widget is marked plat_storedText and the property
    // holds a QString.
    drawn_ = widget->property("plat_storedText").toBool() && prop_.metaType().id() == QMetaType::QString;
    connect(rs, &Recordset::currentChanged, this, &FieldBinding::reload);
    connect(rs, &Recordset::rowsReset, this, &FieldBinding::reload);
    connect(rs, &Recordset::rowChanged, this, &FieldBinding::rowChanged);
    // Without a notify signal, the binding only shows values and never writes edits back to the
    // row.
    if (prop_.hasNotifySignal()) {
        const int slot = metaObject()->indexOfSlot("widgetChanged()");
        connect(widget, prop_.notifySignal(), this, metaObject()->method(slot));
    }
    reload();
}

QWidget* FieldBinding::widget() const
{
    return static_cast<QWidget*>(parent());
}

void FieldBinding::reload()
{
    // A reload that arrives while widgetChanged is writing is skipped, so the widget's value is
    // not written back over itself.
    if (writing_)
        return;
    QVariant v;
    // With no record set, no current row or an unknown field, v stays invalid and the widget shows
    // an empty value.
    if (rs_ && rs_->hasCurrentRow() && rs_->fieldIndex(field_) >= 0)
        v = rs_->value(field_);
    // A widget that already shows the value is left alone, so a change of
    // another field of the row does not reset a text box's cursor and undo.
    const QVariant target = drawn_ ? QVariant(plat::inTypedOrder(forProperty(v, prop_).toString())) : forProperty(v, prop_);
    // loading_ makes widgetChanged ignore the notify signal that this write fires.
    loading_ = true;
    if (prop_.read(widget()) != target)
        prop_.write(widget(), target);
    // shown_ is read back from the widget rather than taken from target, so the comparison in
    // widgetChanged uses exactly what the property returns.
    shown_ = prop_.read(widget());
    loading_ = false;
}

void FieldBinding::rowChanged(int position)
{
    // Changes to rows other than the current one are ignored.
    if (rs_ && position == rs_->currentPosition())
        reload();
}

void FieldBinding::widgetChanged()
{
    // Widgets that show stored text never write into the row.
    if (loading_ || !rs_ || drawn_)
        return;
    const QVariant now = prop_.read(widget());
    writing_ = true;
    try {
        // A value back to what was shown drops the pending change instead of recording an equal
        // value.
        if (now == shown_)
            rs_->revertValue(field_);
        else
            rs_->setValue(field_, now);
    } catch (const DbError& e) {
        writing_ = false;
        emit writeFailed(e.message());
        return;
    }
    writing_ = false;
}

FieldBinding* bind(QWidget* widget, Recordset* rs, const QString& field, const QByteArray& property)
{
    if (!widget || !rs)
        throw DbError(ErrorKind::Usage, QStringLiteral("binding needs a widget and a record set"));
    // Any binding the widget already has is deleted first, so a widget holds one binding at a
    // time.
    unbind(widget);
    return new FieldBinding(widget, rs, field, property);
}

FieldBinding* bind(QWidget* widget, DataControl* control, const QString& field, const QByteArray& property)
{
    if (!control)
        throw DbError(ErrorKind::Usage, QStringLiteral("binding needs a data control"));
    return bind(widget, control->recordset(), field, property);
}

FieldBinding* bindingOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Only direct children are searched, so a binding on a child widget is not found.
    return widget->findChild<FieldBinding*>(QStringLiteral("plat_data_binding"), Qt::FindDirectChildrenOnly);
}

void unbind(QWidget* widget)
{
    // With no binding, this deletes null and does nothing.
    delete bindingOf(widget);
}

} // namespace plat::data
