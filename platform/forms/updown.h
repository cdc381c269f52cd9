#pragma once
// The up-down spinner of the hour and minute boxes.
//
//   auto* UD1 = new plat::forms::UpDown(this);
//   UD1->setRange(0, 23);
//   UD1->setBuddy(THour);                 // sits against the box's right edge
//   connect(UD1, &plat::forms::UpDown::changed, this, &frm_Add_Reminder::UD1_Change);
//   UD1->setValue(9);                      // changed(9) when the value was another
//
// The arrows move the value by the increment within the range (no wrap);
// changed(value) comes whenever the value changes, by the arrows or by
// setValue(). A value set outside the range is brought into it. The buddy box
// is not written: the window sets its text in its changed() handler.
#include <QWidget>

class QToolButton;

namespace plat::forms {

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(int increment READ increment WRITE setIncrement)

public:
    explicit UpDown(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int v) { setRange(v, qMax(v, max_)); }
    void setMax(int v) { setRange(qMin(v, min_), v); }
    void setRange(int min, int max);
    int increment() const { return increment_; }
    void setIncrement(int step) { increment_ = qMax(1, step); }

    // Places the spinner against the right edge of the box, as high as the box.
    void setBuddy(QWidget* box);
    QWidget* buddy() const { return buddy_; }

    void stepUp() { setValue(value_ + increment_); }
    void stepDown() { setValue(value_ - increment_); }

signals:
    void changed(int value);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    QWidget* buddy_ = nullptr;
    int value_ = 0;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
};

} // namespace plat::forms
