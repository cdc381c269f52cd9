#pragma once
// Text boxes for dates, times, numbers and phone numbers.
//
// MaskEdBox: the masked box of the date fields.
//   auto* T3 = new plat::forms::MaskEdBox("####/##/##", this);   // prompt character "_"
//   T3->setText("1402/05/17");  T3->text() == "1402/05/17"
//   T3->clear();                T3->text() == "____/__/__"
// '#' takes one digit; every other character of the mask is fixed. The text
// always has the mask's length and keeps the prompt character where nothing
// was typed ("1402/05/__"). Typing overwrites the next free place and skips
// the fixed characters; typing a fixed character ("/") moves past the next
// one; Backspace and Delete put the prompt character back. setText() takes a
// text of the mask's shape as it stands, and any other text as if typed.
// `text` is the box's USER property (notify signal changed()), so the data
// layer binds it like any box; changed() and textChanged() are its Change event.
//
// DigitEdit: a plain line edit for times, numbers and phone numbers.
//
// Both read left to right and stand at the right edge of their place, as
// the window's column does (leftToRightText() of builders.h); a box set to
// centred stays centred.
//
// Both turn typed (and pasted) Persian digits (U+06F0..U+06F9) and
// Arabic-Indic digits (U+0660..U+0669) into ASCII digits (plat::asciiDigits). Texts set by code are left as they are in DigitEdit.
// setSelectAllOnFocus(true) selects the whole text whenever the box gets the
// focus.
#include <QLineEdit>
#include <QString>

namespace plat::forms {

class MaskEdBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed USER true)
    Q_PROPERTY(QString mask READ mask WRITE setMask)

public:
    explicit MaskEdBox(const QString& mask = QStringLiteral("####/##/##"), QWidget* parent = nullptr);
    explicit MaskEdBox(QWidget* parent);

    QString mask() const { return mask_; }
    void setMask(const QString& mask);
    QChar promptChar() const { return prompt_; }
    void setPromptChar(QChar c);

    QString text() const { return QLineEdit::text(); }
    void setText(const QString& text);
    void clear();

    void setSelectAllOnFocus(bool on) { selectOnFocus_ = on; }

signals:
    // The Change event: with every change of the text (textChanged() too).
    void changed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool isSlot(int i) const { return i >= 0 && i < mask_.size() && mask_.at(i) == QLatin1Char('#'); }
    QString blank() const;
    void typeText(const QString& s);
    void clearRange(int from, int to);
    void commit(const QString& t, int cursor);

    QString mask_;
    QString passed_; // fixed characters the last typed digit moved over
    int passedAt_ = -1;
    QChar prompt_ = QLatin1Char('_');
    bool selectOnFocus_ = false;
};

class DigitEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DigitEdit(QWidget* parent = nullptr);

    void setSelectAllOnFocus(bool on) { selectOnFocus_ = on; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool selectOnFocus_ = false;
};

} // namespace plat::forms
