#pragma once
// The tray-icon control: one icon in the notification area with its tip, a
// balloon (title, text, icon, sound), and the icon's notifications turned into
// twelve events.
#include "libs/tray/Rerizez.h"
#include "libs/tray/tray_backend.h"

#include <QIcon>
#include <QObject>
#include <QVariantMap>

namespace rerizez {

class TrayControl : public QObject {
    Q_OBJECT
public:
    // Takes the backend over (it becomes a child); a Qt tray icon when null.
    explicit TrayControl(TrayBackend* backend = nullptr, QObject* parent = nullptr);

    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    std::int32_t hWnd() const { return hWnd_; }
    QString balloonText() const { return balloonText_; }
    void setBalloonText(const QString& s);
    QString balloonTitle() const { return balloonTitle_; }
    void setBalloonTitle(const QString& s);
    std::int32_t balloonIcon() const { return balloonIcon_; }
    void setBalloonIcon(std::int32_t v);
    bool balloonSound() const { return balloonSound_; }
    void setBalloonSound(bool v);
    bool userMode() const { return userMode_; }

    bool add();
    bool update();
    void removeBalloon();
    void remove();
    void popupBalloon();
    void about();

    // Stored properties: "Icon", "BalloonText", "BalloonTitle", "BalloonIcon", "BalloonSound".
    void loadProperties(const QVariantMap& bag, bool userMode);
    QVariantMap saveProperties() const;

    // The record as the last operation left it.
    const IconRecord& record() const { return record_; }
    // The balloon icon flag written for a BalloonIcon value.
    static unsigned balloonIconFlag(std::int32_t balloonIcon);

signals:
    // An event of the control: its dispatch id, and Shift for the mouse events 4 to 10.
    void trayEvent(int dispid, bool hasShift, int shift);
    // A property put (the container is told the name).
    void propertyChanged(const QString& name);

private:
    void onNotification(int code, int shift);
    void fillCommon(unsigned flags);

    TrayBackend* backend_ = nullptr;
    IconRecord record_;
    QIcon icon_;
    QString balloonText_;
    QString balloonTitle_;
    std::int32_t balloonIcon_ = 3;
    bool balloonSound_ = true;
    bool userMode_ = true;
    std::int32_t hWnd_ = 0;
};

} // namespace rerizez
