/*
 * Turns the control's properties into icon records for a backend, and turns the backend's
 * notifications back into the control's events. The setters store a value and announce its name
 * through propertyChanged. add, update, removeBalloon, remove and popupBalloon all refill the one
 * shared record_ through fillCommon, set their own fields and then call notify, so record() shows
 * whatever the last of them wrote. onNotification maps the shell's notification numbers onto
 * dispatch ids, and about shows a fixed modal dialog.
 */
#include "libs/tray/tray_control.h"

#include "libs/tray/tray_texts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <atomic>

namespace rerizez {

namespace {

// Wraps one of the fixed UTF-16 texts; fromUtf16 reads up to the terminating NUL.
QString text(const char16_t* s) { return QString::fromUtf16(s); }

// A text cut to fit a field of n characters that ends with its NUL, without
// splitting a character made of two UTF-16 units.
QString fitField(const QString& s, int n)
{
    // A text shorter than n already leaves room for the NUL and is kept whole. For n = 128, a
    // 200-unit text keeps 127 units, or 126 when the unit at index 126 is a high surrogate whose
    // partner would be cut off.
    if (s.size() < n)
        return s;
    int len = n - 1;
    if (len > 0 && s[len - 1].isHighSurrogate())
        --len;
    return s.left(len);
}

// Blanks off both ends (blanks only, as the tip has always been trimmed).
QString trimBlanks(const QString& s)
{
    // An all-blank text ends with b equal to e and gives an empty string.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// Every construction takes the next number from here, starting at 1; the atomic keeps two controls
// built on different threads from getting the same one.
std::atomic<std::int32_t> g_nextHandle{1};

} // namespace

// hWnd_ is set here and never changes, so every record this control sends carries the same handle.
TrayControl::TrayControl(TrayBackend* backend, QObject* parent)
    : QObject(parent), backend_(backend ? backend : new QtTrayBackend()), hWnd_(g_nextHandle++)
{
    setObjectName(QStringLiteral("Tray"));
    // A null backend was replaced by a QtTrayBackend above; in both cases the control becomes its
    // parent, so the backend is deleted with it.
    backend_->setParent(this);
    // Every notification the backend raises reaches onNotification on this object.
    connect(backend_, &TrayBackend::notification, this, &TrayControl::onNotification);
    // The defaults are assigned directly rather than through the setters, so construction emits no
    // propertyChanged.
    balloonText_ = text(texts::DefaultBalloonText);
    balloonTitle_ = text(texts::DefaultBalloonTitle);
}

void TrayControl::setIcon(const QIcon& icon)
{
    icon_ = icon;
    emit propertyChanged(QStringLiteral("Icon"));
}
void TrayControl::setBalloonText(const QString& s)
{
    balloonText_ = s;
    emit propertyChanged(QStringLiteral("BalloonText"));
}
void TrayControl::setBalloonTitle(const QString& s)
{
    balloonTitle_ = s;
    emit propertyChanged(QStringLiteral("BalloonTitle"));
}
void TrayControl::setBalloonIcon(std::int32_t v)
{
    balloonIcon_ = v;
    emit propertyChanged(QStringLiteral("BalloonIcon"));
}
void TrayControl::setBalloonSound(bool v)
{
    balloonSound_ = v;
    emit propertyChanged(QStringLiteral("BalloonSound"));
}

// The control's numbering differs from the flags': 1 gives NIIF_WARNING (2), 2 gives NIIF_ERROR
// (3), 3 gives NIIF_INFO (1) and 4 gives NIIF_USER. 0, negatives and anything above 4 give
// NIIF_NONE.
unsigned TrayControl::balloonIconFlag(std::int32_t balloonIcon)
{
    switch (balloonIcon) {
    case 1: return NIIF_WARNING;
    case 2: return NIIF_ERROR;
    case 3: return NIIF_INFO;
    case 4: return NIIF_USER;
    default: return NIIF_NONE;
    }
}

// The callback message is always MouseMove, and the icon is the current icon_, null or not. Fields
// not written here keep what an earlier operation left in the record.
void TrayControl::fillCommon(unsigned flags)
{
    record_.cbSize = 488;
    record_.hWnd = hWnd_;
    record_.uID = 1;
    record_.uFlags = flags;
    record_.uCallbackMessage = MouseMove;
    record_.hIcon = icon_;
}

bool TrayControl::add()
{
    // No picture, or no notification area to put it in: nothing is added.
    if (icon_.isNull() || !backend_->available())
        return false;
    // The tip is the balloon text trimmed of blanks and cut to at most 127 units; older balloon
    // fields stay in the record, but NIF_INFO is not set.
    fillCommon(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    record_.szTip = fitField(trimBlanks(balloonText_), TipLength);
    return backend_->notify(TrayBackend::Op::Add, record_);
}

bool TrayControl::update()
{
    if (icon_.isNull() || !backend_->available())
        return false;
    fillCommon(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    record_.szTip = fitField(trimBlanks(balloonText_), TipLength);
    // Same record as add, sent as Modify, so the backend is asked to change an icon it already
    // shows.
    return backend_->notify(TrayBackend::Op::Modify, record_);
}

void TrayControl::removeBalloon()
{
    // NIF_INFO with empty title, text and flags asks for the balloon to be cleared; notify's
    // result is not passed back to the caller.
    fillCommon(NIF_MESSAGE | NIF_ICON | NIF_INFO);
    record_.dwState = 0;
    record_.dwStateMask = 0;
    record_.szInfo.clear();
    record_.szInfoTitle.clear();
    record_.dwInfoFlags = 0;
    backend_->notify(TrayBackend::Op::Modify, record_);
}

void TrayControl::remove()
{
    record_.cbSize = 488;
    record_.hWnd = hWnd_;
    record_.uID = 1;
    // The balloon is cleared first, then Delete is sent with the record removeBalloon left behind;
    // neither result is returned.
    removeBalloon();
    backend_->notify(TrayBackend::Op::Delete, record_);
}

void TrayControl::popupBalloon()
{
    // The old balloon is cleared before the new one is sent, so the backend receives two Modify
    // calls in this order.
    removeBalloon();
    // NIF_TIP is set, but szTip is not rewritten here: it carries whatever the last add or update
    // stored.
    fillCommon(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
    record_.dwState = 0;
    record_.dwStateMask = 0;
    record_.uTimeout = 500;
    record_.szInfo = fitField(balloonText_, InfoLength);
    record_.szInfoTitle = fitField(balloonTitle_, InfoTitleLength);
    // For BalloonIcon 1 with sound off: NIIF_WARNING 2 | NIIF_NOSOUND 0x10 gives 0x12; with sound
    // on the result is just 2.
    record_.dwInfoFlags = balloonIconFlag(balloonIcon_) | (balloonSound_ ? 0u : unsigned(NIIF_NOSOUND));
    backend_->notify(TrayBackend::Op::Modify, record_);
}

void TrayControl::onNotification(int code, int shift)
{
    // Balloon codes are handled before the switch, which has no cases for them; any of the three
    // closing codes reports the balloon as hidden.
    if (code == BalloonShow)
        emit trayEvent(DISPID_DrawBalloon, false, 0);
    if (code == BalloonHide || code == BalloonTimeout || code == BalloonUserClick)
        emit trayEvent(DISPID_HideBalloon, false, 0);
    switch (code) {
    // Double clicks carry no modifiers; the button and move events below pass hasShift true along
    // with the backend's shift value.
    case LButtonDblClk: emit trayEvent(DISPID_LeftDbClick, false, 0); break;
    case RButtonDblClk: emit trayEvent(DISPID_RightDbClick, false, 0); break;
    case MButtonDblClk: emit trayEvent(DISPID_MiddleDbClick, false, 0); break;
    case LButtonDown: emit trayEvent(DISPID_LeftMouseDown, true, shift); break;
    case LButtonUp: emit trayEvent(DISPID_LeftMouseUp, true, shift); break;
    case MouseMove: emit trayEvent(DISPID_MouseMove, true, shift); break;
    case RButtonDown: emit trayEvent(DISPID_RightMouseDown, true, shift); break;
    case RButtonUp: emit trayEvent(DISPID_RightMouseUp, true, shift); break;
    case MButtonDown: emit trayEvent(DISPID_MiddleMouseDown, true, shift); break;
    case MButtonUp: emit trayEvent(DISPID_MiddleMouseUp, true, shift); break;
    default: break;
    }
}

void TrayControl::loadProperties(const QVariantMap& bag, bool userMode)
{
    // The icon is assigned directly and raises no propertyChanged, while the four setters below
    // each raise one. A missing key gives the default shown, e.g. BalloonIcon 3, which
    // balloonIconFlag turns into NIIF_INFO.
    icon_ = bag.value(QStringLiteral("Icon")).value<QIcon>();
    setBalloonText(bag.value(QStringLiteral("BalloonText"), text(texts::DefaultBalloonText)).toString());
    setBalloonTitle(bag.value(QStringLiteral("BalloonTitle"), text(texts::DefaultBalloonTitle)).toString());
    setBalloonIcon(bag.value(QStringLiteral("BalloonIcon"), 3).toInt());
    setBalloonSound(bag.value(QStringLiteral("BalloonSound"), true).toBool());
    // userMode_ is set only here.
    userMode_ = userMode;
}

QVariantMap TrayControl::saveProperties() const
{
    // Writes the same five keys that loadProperties reads, so a saved map loads back into the same
    // values.
    return {{QStringLiteral("Icon"), QVariant::fromValue(icon_)},
            {QStringLiteral("BalloonText"), balloonText_},
            {QStringLiteral("BalloonTitle"), balloonTitle_},
            {QStringLiteral("BalloonIcon"), balloonIcon_},
            {QStringLiteral("BalloonSound"), balloonSound_}};
}

void TrayControl::about()
{
    // A modal dialog on the stack: exec blocks until it closes, and the labels and button below
    // are its children, deleted with it when about returns.
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("frmAbout"));
    dlg.setWindowTitle(text(texts::AboutCaption));
    dlg.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette pal = dlg.palette();
    // QColor takes red, green, blue here: full blue with red and green at 0xC0.
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF)); // &H00FFC0C0&
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    dlg.setFixedSize(320, 150);

    const QStyle* st = dlg.style();
    auto* pic1 = new QLabel(&dlg);
    pic1->setPixmap(st->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    pic1->setGeometry(12, 12, 32, 32);
    auto* pic2 = new QLabel(&dlg);
    pic2->setPixmap(st->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    pic2->setGeometry(12, 56, 32, 32);
    auto* title = new QLabel(text(texts::AboutTitle), &dlg);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    title->setGeometry(60, 12, 248, 30);
    auto* built = new QLabel(text(texts::AboutBuildDate), &dlg);
    built->setObjectName(QStringLiteral("lblDate"));
    // The build-date label is laid out and aligned from the right.
    built->setLayoutDirection(Qt::RightToLeft);
    built->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    built->setGeometry(60, 56, 248, 24);
    auto* ok = new QPushButton(text(texts::AboutOk), &dlg);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true); // Enter presses it; Esc closes the dialog as it would
    ok->setGeometry(228, 110, 80, 28);
    // OK accepts the dialog; the result of exec is not used.
    connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.exec();
}

} // namespace rerizez
