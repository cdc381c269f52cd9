#pragma once
// Picture boxes, images and labels that take clicks.
//
//   auto* cmd_Print = new plat::forms::PictureBox(this);
//   cmd_Print->setPicture(QPixmap(":/print.png"));
//   cmd_Print->setToolTip(" ...");
//   cmd_Print->setHandCursor(true);
//   connect(cmd_Print, &plat::forms::PictureBox::clicked, this, &frm_Contacts::cmd_Print_Click);
//
// PictureBox paints its back colour (stored form &H00BBGGRR) and its picture
// at the top-left corner, or scaled to the box with setStretch(true); the
// transparent parts of the picture show the back colour. Image is the same
// without a back colour (what lies behind shows through). Label is a QLabel
// that takes clicks. All three swallow their mouse presses, so a press on a
// picture or label lying on a caption strip does not reach the strip.
//
// Signals: clicked() on release over the control after a press on it;
// doubleClicked() on a double click (then no second clicked()).
//
// Label::setReadingOrder(Qt::LeftToRight) lays a plain text out on a
// left-to-right base, the way the designs' texts were written: a text such as
// ".xyz" or ":xyz" with a Persian xyz shows its leading full stop or colon at
// the left end, after the Persian words; the words themselves still run right
// to left. The default (Qt::LayoutDirectionAuto) takes the base from the text.
// A label draws its plain text through plat::inTypedOrder(): numbers and Latin
// words inside Persian text keep the order they were typed in; text() stays
// as it was set.
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace plat::forms {

// The click rule of pictures and labels: a left-button release over the
// control after a press on it is a click; a double click is not followed by a
// second click.
class ClickRule {
public:
    void press(const QMouseEvent* e);
    // True when the release makes a click.
    bool release(const QWidget* w, const QMouseEvent* e);
    // True when the event is a left double click.
    bool doubleClick(const QMouseEvent* e);

private:
    bool pressed_ = false;
    bool swallowRelease_ = false;
};

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint64 backColor READ backColor WRITE setBackColor)

public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBackColor(qint64 stored);
    qint64 backColor() const { return backColor_; }
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }
    void setHandCursor(bool on);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

    bool paintsBack_ = true;

private:
    qint64 backColor_ = 0x8000000F;
    QPixmap picture_;
    bool stretch_ = false;
    ClickRule clicks_;
};

class Image : public PictureBox {
    Q_OBJECT

public:
    explicit Image(QWidget* parent = nullptr);
};

class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Back colour as stored; a label is transparent until one is set.
    void setBackColor(qint64 stored);
    void setForeColor(qint64 stored);
    void setReadingOrder(Qt::LayoutDirection d);
    Qt::LayoutDirection readingOrder() const { return readingOrder_; }
    // Qt::ElideRight: a one-line text too long for the label ends with an
    // ellipsis at its logical end (the left end of a Persian text).
    void setElideMode(Qt::TextElideMode m);
    Qt::TextElideMode elideMode() const { return elide_; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    ClickRule clicks_;
    Qt::LayoutDirection readingOrder_ = Qt::LayoutDirectionAuto;
    Qt::TextElideMode elide_ = Qt::ElideNone;
};

} // namespace plat::forms
