#pragma once
// The push button of the dialogs.
//
//   auto* cmd_Save = new plat::forms::XPButton(caption, this);
//   cmd_Save->setFont(plat::forms::designFont("B Yekan", 9.75));
//   connect(cmd_Save, &plat::forms::XPButton::clicked, this, &frm_Add::cmd_Save_Click);
//   cmd_Update->setThemeColor(colorTheme);   // themed buttons: back and second colour
//
// The face runs from a lighter shade of the back colour at the top to the
// second colour at the bottom, so a themed button (both colours the theme
// colour) shows the theme colour in every state. The caption is drawn in the
// fore colour when one is set, otherwise in black or white, whichever reads
// better on the face. Colours are stored colours (&H00BBGGRR).
#include <QAbstractButton>

namespace plat::forms {

class XPButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setText)
    Q_PROPERTY(qint64 backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(qint64 secondColor READ secondColor WRITE setSecondColor)

public:
    explicit XPButton(QWidget* parent = nullptr);
    explicit XPButton(const QString& caption, QWidget* parent = nullptr);

    qint64 backColor() const { return back_; }
    void setBackColor(qint64 stored);
    qint64 secondColor() const { return second_; }
    void setSecondColor(qint64 stored);
    void setThemeColor(qint64 stored);
    // -1: automatic (black or white by the face).
    void setForeColor(qint64 stored);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    qint64 back_ = 0x8000000F;
    qint64 second_ = 0x8000000F;
    qint64 fore_ = -1;
    bool hover_ = false;
};

} // namespace plat::forms
