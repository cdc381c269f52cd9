#pragma once
// The splash's progress bar: a sunken frame filled with blocks up to the value.
//
//   auto* PB = new plat::forms::XPProgressBar(this);
//   PB->setColor(49152);          // stored colour: green
//   PB->setValue(PB->value() + 1);
#include <QWidget>

namespace plat::forms {

class XPProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)

public:
    explicit XPProgressBar(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max);
    qint64 color() const { return color_; }
    void setColor(qint64 stored);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int value_ = 0;
    int min_ = 0;
    int max_ = 100;
    qint64 color_ = 49152;
};

} // namespace plat::forms
