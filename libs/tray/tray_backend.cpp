/*
 * Drives one QSystemTrayIcon through notify, which applies add, modify and delete records to it.
 * Qt's activation and message-click signals are translated into notification codes carrying the
 * modifier bits. A single-shot timer runs while a balloon is shown, and its timeout or a click on
 * the balloon emits one balloon-gone notification. added_ keeps modify and delete from acting on
 * an icon that was never added.
 */
#include "libs/tray/tray_backend.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace rerizez {

int QtTrayBackend::balloonDuration(unsigned requestedMs)
{
    // Clamps to MinimumBalloonMs through 60000, e.g. 0 gives the minimum and 90000 gives 60000.
    return requestedMs < unsigned(MinimumBalloonMs) ? MinimumBalloonMs : int(qMin(requestedMs, 60000u));
}

QtTrayBackend::QtTrayBackend(QObject* parent) : TrayBackend(parent)
{
    icon_ = new QSystemTrayIcon(this);
    balloonTimer_ = new QTimer(this);
    balloonTimer_->setSingleShot(true);
    connect(balloonTimer_, &QTimer::timeout, this, [this] { balloonGone(BalloonTimeout); });
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        const int shift = modifiers();
        switch (reason) {
        // Qt reports a click as one activation, so each case emits a down and up pair; a double
        // click emits its own code followed by the left up.
        case QSystemTrayIcon::Trigger:
            emit notification(LButtonDown, shift);
            emit notification(LButtonUp, shift);
            break;
        case QSystemTrayIcon::DoubleClick:
            emit notification(LButtonDblClk, shift);
            emit notification(LButtonUp, shift);
            break;
        case QSystemTrayIcon::MiddleClick:
            emit notification(MButtonDown, shift);
            emit notification(MButtonUp, shift);
            break;
        case QSystemTrayIcon::Context:
            emit notification(RButtonDown, shift);
            emit notification(RButtonUp, shift);
            break;
        default:
            break;
        }
    });
    connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] { balloonGone(BalloonUserClick); });
}

int QtTrayBackend::modifiers()
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    // Ctrl and Alt held together give 2 | 4 = 6.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void QtTrayBackend::balloonGone(int code)
{
    // Only the timeout passes when the timer is idle, so a balloon click after the balloon timed
    // out, was cleared or lost its icon emits nothing; stopping the timer keeps a click from being
    // followed by a timeout.
    if (!balloonTimer_->isActive() && code != BalloonTimeout)
        return;
    balloonTimer_->stop();
    emit notification(code, modifiers());
}

bool QtTrayBackend::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtTrayBackend::notify(Op op, const IconRecord& r)
{
    switch (op) {
    case Op::Add:
        // A second Add without a Delete fails, as does Add when no notification area exists.
        if (!available() || added_)
            return false;
        icon_->setIcon(r.hIcon);
        icon_->setToolTip(r.szTip);
        icon_->show();
        added_ = true;
        return true;
    case Op::Modify: {
        if (!added_)
            return false;
        // The host looks for its icon with an unchanged update: it costs nothing.
        if ((r.uFlags & NIF_ICON) && icon_->icon().cacheKey() != r.hIcon.cacheKey())
            icon_->setIcon(r.hIcon);
        if ((r.uFlags & NIF_TIP) && icon_->toolTip() != r.szTip)
            icon_->setToolTip(r.szTip);
        if (r.uFlags & NIF_INFO) {
            if (r.szInfo.isEmpty()) {
                // Qt cannot take a balloon down; the next one replaces it.
                balloonTimer_->stop();
            } else {
                const int ms = balloonDuration(r.uTimeout);
                // The low four bits of dwInfoFlags pick the balloon icon; NIIF_USER shows the
                // record's own icon.
                switch (r.dwInfoFlags & 0x0F) {
                case NIIF_INFO: icon_->showMessage(r.szInfoTitle, r.szInfo, QSystemTrayIcon::Information, ms); break;
                case NIIF_WARNING: icon_->showMessage(r.szInfoTitle, r.szInfo, QSystemTrayIcon::Warning, ms); break;
                case NIIF_ERROR: icon_->showMessage(r.szInfoTitle, r.szInfo, QSystemTrayIcon::Critical, ms); break;
                case NIIF_USER: icon_->showMessage(r.szInfoTitle, r.szInfo, r.hIcon, ms); break;
                default: icon_->showMessage(r.szInfoTitle, r.szInfo, QSystemTrayIcon::NoIcon, ms); break;
                }
                balloonTimer_->start(ms);
                emit notification(BalloonShow, modifiers());
            }
        }
        return true;
    }
    case Op::Delete:
        if (!added_)
            return false;
        // Stopped so that no timeout notification arrives for the balloon of an icon that is gone.
        balloonTimer_->stop();
        icon_->hide();
        added_ = false;
        return true;
    }
    return false;
}

} // namespace rerizez
