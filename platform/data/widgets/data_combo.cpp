/*
 * Fills an editable right-to-left combo box from one field of a record set's rows, each entry
 * carrying its row's bookmark. selected_ always holds the bookmark of the entry whose text exactly
 * equals the current text, or nothing. rebuild() runs on every row signal of the source and keeps
 * the shown text across it. textChanged and picked update selected_ and emit Change and Click.
 * ElidingCombo paints a non-editable box's text in typed order and shortens it to fit.
 */
#include "platform/data/widgets/data_combo.h"

#include "platform/core/persian_text.h"
#include "platform/data/widgets/data_control.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace plat::data {

DataCombo::DataCombo(QWidget* parent) : ElidingCombo(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    if (completer()) {
        // Completion may offer entries but never changes what was typed.
        completer()->setCompletionMode(QCompleter::PopupCompletion);
        // Case-sensitive completion agrees with the exact, case-sensitive lookup in match().
        completer()->setCaseSensitivity(Qt::CaseSensitive);
    }
    connect(this, &QComboBox::currentTextChanged, this, &DataCombo::textChanged);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DataCombo::picked);
}

void DataCombo::setRowSource(DataControl* control)
{
    setRowSource(control ? control->recordset() : nullptr);
}

void DataCombo::setRowSource(Recordset* rs)
{
    // Every connection from the old source to this box is dropped before the new source is
    // connected.
    if (rs_)
        disconnect(rs_, nullptr, this, nullptr);
    rs_ = rs;
    if (rs_) {
        // Each of these signals rebuilds the whole list.
        connect(rs_, &Recordset::rowsReset, this, &DataCombo::rebuild);
        connect(rs_, &Recordset::rowInserted, this, &DataCombo::rebuild);
        connect(rs_, &Recordset::rowRemoved, this, &DataCombo::rebuild);
        connect(rs_, &Recordset::rowChanged, this, &DataCombo::rebuild);
    }
    rebuild();
}

void DataCombo::setListField(const QString& field)
{
    field_ = field;
    rebuild();
}

void DataCombo::setText(const QString& text)
{
    if (isEditable()) {
        setEditText(text);
    } else {
        // Text that is not in the list gives index -1, so no entry is shown.
        setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void DataCombo::rebuild()
{
    // The text is captured before clear() empties the box.
    const QString keep = currentText();
    rebuilding_ = true;
    {
        // The blocker stops clear() and the index changes from emitting signals, so a rebuild
        // emits neither Change nor Click.
        const QSignalBlocker block(this);
        clear();
        // A closed record set or an unknown field leaves the list empty.
        const int f = rs_ && rs_->isOpen() ? rs_->fieldIndex(field_) : -1;
        if (f >= 0) {
            const int n = rs_->recordCount();
            for (int pos = 0; pos < n; ++pos) {
                const QVariant v = rs_->valueAt(pos, f);
                // A null value becomes an empty entry, and each entry's data holds its row's
                // bookmark.
                addItem(v.isValid() ? v.toString() : QString(), QVariant::fromValue(rs_->bookmarkAt(pos)));
            }
        }
        if (isEditable()) {
            // Setting index -1 before restoring the text brings back typed text without choosing
            // any entry.
            setCurrentIndex(-1);
            setEditText(keep);
        } else {
            // A kept text that no entry matches any more gives index -1.
            setCurrentIndex(findText(keep, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
    rebuilding_ = false;
    // The old bookmarks belong to the old rows: choose again by the text shown.
    selected_ = match(currentText());
}

std::optional<Bookmark> DataCombo::match(const QString& text) const
{
    // With duplicate texts the first entry wins, so two rows named "Ali" both give the first row's
    // bookmark.
    const int i = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return std::nullopt;
    return itemData(i).value<Bookmark>();
}

void DataCombo::textChanged(const QString& text)
{
    if (rebuilding_)
        return;
    selected_ = match(text);
    emit Change();
}

void DataCombo::picked(int index)
{
    // Out-of-range indexes are ignored, and selected_ keeps its value.
    if (index < 0 || index >= count())
        return;
    selected_ = itemData(index).value<Bookmark>();
    emit Click();
}

void ElidingCombo::paintEvent(QPaintEvent* e)
{
    // An editable box paints normally, since its line edit shows the text.
    if (isEditable()) {
        QComboBox::paintEvent(e);
        return;
    }
    // As QComboBox paints itself, with the entry ordered and ended by an ellipsis.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The text is shortened to the edit field's width less 2 pixels, so a 120-pixel field gives
    // 118 pixels of text.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The text is put in typed order before it is shortened, so the ellipsis falls at its logical
    // end.
    opt.currentText = fontMetrics().elidedText(plat::inTypedOrder(opt.currentText), Qt::ElideRight, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

} // namespace plat::data
