#pragma once
// The program's icon in the desktop's notification area, through the tray-icon
// control: made when the main window loads, its balloon showing today's date,
// and told when its left button is released.
//
//   tray->create(LDate->text());
//   connect(tray, &MainTray::leftMouseUp, this, ...);
//   if (tray->lookForArea()) { tray->Tray->PopupBalloon(); hide(); }
//
// Without the control (it cannot be made) there is no icon and every call
// does nothing.
#include "libs/tray/Rerizez.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"

#include <QObject>
#include <QString>

class MainTray : public QObject {
    Q_OBJECT

public:
    explicit MainTray(QObject* parent);
    ~MainTray() override;

    plat::com::ComPtr<rerizez::_Tray> Tray;

    // Makes the control, with the program's icon and the balloon's title and
    // text, and puts the icon into a notification area when there is one.
    void create(const QString& balloonText);
    void setBalloonText(const QString& text);
    // Whether the icon is in a notification area, putting it there when one
    // has come since the last look.
    bool lookForArea();
    // True when the icon was in a notification area at the last look.
    bool shown() const { return added_; }
    // Takes the icon out of the notification area.
    void remove();
    // Takes the icon away and lets go of the control.
    void release();

signals:
    void leftMouseUp();

private:
    bool added_ = false;
    plat::com::ComPtr<plat::com::IControl> control_;
    plat::com::ComPtr<plat::com::EventSink> sink_;
};
