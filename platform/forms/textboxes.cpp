/*
 * Implements two line edits for digits. MaskEdBox keeps its text in the full shape of its mask at
 * every moment: each edit goes through typeText or clearRange, which rewrite slot characters and
 * then commit the whole string with a cursor, and key presses that would let QLineEdit edit freely
 * are handled here or dropped. DigitEdit leaves editing to QLineEdit but passes typed, composed,
 * pasted and dropped text through asciiDigits. Both can select all their text when they gain the
 * focus.
 */
#include "platform/forms/textboxes.h"

#include "platform/core/persian_text.h"
#include "platform/forms/builders.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>

namespace plat::forms {

namespace {

void selectAllLater(QLineEdit* box)
{
    // After the press that gave the focus has placed the cursor.
    QTimer::singleShot(0, box, [box] {
        // The zero-delay timer runs after the focusing press has placed the cursor, which would
        // otherwise wipe the selection; it is skipped if the focus has moved on by then.
        if (box->hasFocus())
            box->selectAll();
    });
}

bool editsText(QKeyEvent* e)
{
    // keyPressEvent handles plain Backspace and Delete first, then drops every other key matching
    // this list.
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Backspace,
        QKeySequence::Delete,
    };
    for (auto k : editing)
        if (e->matches(k))
            return true;
    return false;
}

} // namespace

// MaskEdBox ------------------------------------------------------------------

MaskEdBox::MaskEdBox(const QString& mask, QWidget* parent) : QLineEdit(parent)
{
    // The mask reads left to right whatever the window's direction, so that
    // "____/__/__" and "1402/05/__" keep the order of the date, at the right
    // edge as the column's other boxes.
    leftToRightText(this);
    // Without a context menu or drops, text can enter only through keys, input methods and
    // setText.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Every textChanged, including those from commit, is relayed as changed().
    connect(this, &QLineEdit::textChanged, this, &MaskEdBox::changed);
    setMask(mask);
}

MaskEdBox::MaskEdBox(QWidget* parent) : MaskEdBox(QStringLiteral("####/##/##"), parent) {}

QString MaskEdBox::blank() const
{
    // With the mask "####/##/##" and the prompt '_', this gives "____/__/__".
    QString t = mask_;
    for (int i = 0; i < t.size(); ++i)
        if (isSlot(i))
            t[i] = prompt_;
    return t;
}

void MaskEdBox::setMask(const QString& mask)
{
    mask_ = mask;
    passedAt_ = -1;
    // Capping the length at the mask's size keeps the text from ever growing past the mask.
    setMaxLength(qMax(1, int(mask_.size())));
    commit(blank(), 0);
}

void MaskEdBox::setPromptChar(QChar c)
{
    QString t = text();
    // Only slots still showing the old prompt change; typed digits stay as they are.
    for (int i = 0; i < t.size(); ++i)
        if (isSlot(i) && t.at(i) == prompt_)
            t[i] = c;
    prompt_ = c;
    commit(t, cursorPosition());
}

void MaskEdBox::commit(const QString& t, int cursor)
{
    // The text is replaced only when it differs, so a cursor move alone emits no changed().
    if (t != QLineEdit::text())
        QLineEdit::setText(t);
    setCursorPosition(qBound(0, cursor, int(t.size())));
}

void MaskEdBox::clear()
{
    passedAt_ = -1;
    commit(blank(), 0);
}

void MaskEdBox::setText(const QString& text)
{
    passedAt_ = -1;
    const QString s = asciiDigits(text);
    // Text already in the mask's shape is taken whole, e.g. "1402/05/__" under "####/##/##".
    // Anything else is typed into a blank box from the start, so "14020512" becomes "1402/05/12".
    bool shaped = s.size() == mask_.size();
    for (int i = 0; shaped && i < s.size(); ++i)
        shaped = isSlot(i) ? (s.at(i).isDigit() && s.at(i).unicode() < 128) || s.at(i) == prompt_
                           : s.at(i) == mask_.at(i);
    if (shaped) {
        commit(s, 0);
        return;
    }
    commit(blank(), 0);
    typeText(s);
    setCursorPosition(0);
}

void MaskEdBox::clearRange(int from, int to)
{
    passedAt_ = -1;
    QString t = text();
    // The range is clamped to the text, fixed characters stay, and the cursor goes to from.
    for (int i = qMax(0, from); i < qMin(to, int(t.size())); ++i)
        if (isSlot(i))
            t[i] = prompt_;
    commit(t, from);
}

void MaskEdBox::typeText(const QString& typed)
{
    const QString s = asciiDigits(typed);
    int pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        // A selection is cleared first, and typing starts at its start.
        clearRange(selectionStart(), selectionStart() + selectedText().size());
    }
    QString t = text();
    const int n = int(mask_.size());
    // The fixed characters passed over by the last digit: typing one of them
    // next just confirms the move ("1402" then "/").
    QString passed = pos == passedAt_ ? passed_ : QString();
    auto skipFixed = [&] {
        while (pos < n && !isSlot(pos))
            passed.append(mask_.at(pos++));
    };
    for (const QChar c : s) {
        if (pos >= n)
            break;
        const bool digit = c.unicode() >= u'0' && c.unicode() <= u'9';
        if (digit) {
            passed.clear();
            skipFixed();
            // A digit typed at the end of the mask after the last slot is ignored and typing
            // stops.
            if (pos >= n)
                break;
            t[pos] = c;
            ++pos;
            passed.clear();
            // After each digit the cursor skips any fixed characters so that it rests on the next
            // slot.
            skipFixed();
            continue;
        }
        if (passed.contains(c)) {
            passed.clear();
            continue;
        }
        passed.clear();
        if (!isSlot(pos) && c == mask_.at(pos)) {
            ++pos; // the fixed character itself was typed
            continue;
        }
        // A fixed character typed inside a field moves past the next one.
        const int next = int(mask_.indexOf(c, pos));
        if (next >= 0 && !isSlot(next))
            pos = next + 1;
    }
    passed_ = passed;
    passedAt_ = pos;
    commit(t, pos);
}

void MaskEdBox::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            copy();
            clearRange(selectionStart(), selectionStart() + selectedText().size());
        }
        return;
    }
    // Backspace clears the nearest slot before the cursor, stepping over fixed characters, and the
    // text never shrinks. With Ctrl or Alt it falls through to the dropped editing keys.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (hasSelectedText()) {
            clearRange(selectionStart(), selectionStart() + selectedText().size());
            return;
        }
        int pos = cursorPosition() - 1;
        while (pos >= 0 && !isSlot(pos))
            --pos;
        if (pos >= 0)
            clearRange(pos, pos + 1);
        return;
    }
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (hasSelectedText()) {
            clearRange(selectionStart(), selectionStart() + selectedText().size());
            return;
        }
        int pos = cursorPosition();
        while (pos < mask_.size() && !isSlot(pos))
            ++pos;
        // Delete clears the next slot but leaves the cursor where it was.
        const int keep = cursorPosition();
        if (pos < mask_.size())
            clearRange(pos, pos + 1);
        setCursorPosition(keep);
        return;
    }
    if (editsText(e))
        return; // word deletion, undo and the like would break the mask
    const QString typed = e->text();
    // Printable text goes through typeText, so letters and signs never land in a slot.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        typeText(typed);
        return;
    }
    // Arrows, Home, End and the like reach QLineEdit unchanged.
    QLineEdit::keyPressEvent(e);
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* e)
{
    // Only committed input-method text is typed; the preedit is ignored, and the event is accepted
    // even when the box is read-only.
    if (!isReadOnly() && !e->commitString().isEmpty())
        typeText(e->commitString());
    e->accept();
}

void MaskEdBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (selectOnFocus_)
        selectAllLater(this);
}

// DigitEdit ------------------------------------------------------------------

DigitEdit::DigitEdit(QWidget* parent) : QLineEdit(parent)
{
    leftToRightText(this);
    // Pasted and dropped text: the edit has happened, so fold it afterwards.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString f = asciiDigits(t);
        if (f != t) {
            // setText would put the cursor at the end, so it is put back.
            const int c = cursorPosition();
            setText(f);
            setCursorPosition(c);
        }
    });
}

void DigitEdit::keyPressEvent(QKeyEvent* e)
{
    const QString folded = asciiDigits(e->text());
    if (folded != e->text()) {
        // A copy carrying the folded text goes to QLineEdit, and whether it was accepted is copied
        // back to the original event.
        QKeyEvent k(e->type(), e->key(), e->modifiers(), folded, e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&k);
        e->setAccepted(k.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DigitEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const QString folded = asciiDigits(e->commitString());
    if (folded != e->commitString()) {
        // The rebuilt event keeps the preedit, the attributes and the replacement range, and
        // changes only the commit string.
        QInputMethodEvent m(e->preeditString(), e->attributes());
        m.setCommitString(folded, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&m);
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void DigitEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (selectOnFocus_)
        selectAllLater(this);
}

} // namespace plat::forms
