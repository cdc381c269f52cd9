#pragma once
// The data combo: a picker whose list is one field of a record set's rows.
//
//     auto* DCombo = new plat::data::DataCombo(this);
//     DCombo->setObjectName("DCombo");
//     DCombo->setRowSource(Users);          // a DataControl (or a Recordset)
//     DCombo->setListField("U_Name");
//     connect(DCombo, &DataCombo::Click, this, [this] {
//         if (auto b = DCombo->selectedItem()) Users->recordset()->setBookmark(*b);
//     });
//
// selectedItem() is the bookmark of the picked row: the entry chosen from the list,
// or the first entry whose text equals the typed text exactly. A text that names no
// entry selects nothing (std::nullopt), never a row picked before; typed texts are
// never added to the list. The list follows the record set (read again, sorted,
// rows added or removed). Click: an entry was chosen from the list. Change: the text
// changed, by typing, by choosing, or by setText().
//
// A picker that is not editable draws its entry as stored text is drawn
// (plat::inTypedOrder); an entry too long for it (a user name of 49 letters)
// ends with an ellipsis at its logical end, never cut mid-letter.
#include "platform/data/storage/recordset.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

#include <optional>

namespace plat::data {

class DataControl;

// A combo box that, when it cannot be edited, draws its entry in typed order
// and ends an entry too long for it with an ellipsis at its logical end.
class ElidingCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ElidingCombo(QWidget* parent = nullptr) : QComboBox(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};

class DataCombo : public ElidingCombo {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);

    void setRowSource(DataControl* control);
    void setRowSource(Recordset* rs);
    Recordset* rowSource() const { return rs_; }
    void setListField(const QString& field);
    QString listField() const { return field_; }

    std::optional<Bookmark> selectedItem() const { return selected_; }
    QString text() const { return currentText(); }
    void setText(const QString& text);

signals:
    void Click();
    void Change();

private:
    void rebuild();
    void textChanged(const QString& text);
    void picked(int index);
    std::optional<Bookmark> match(const QString& text) const;

    QPointer<Recordset> rs_;
    QString field_;
    std::optional<Bookmark> selected_;
    bool rebuilding_ = false;
};

} // namespace plat::data
