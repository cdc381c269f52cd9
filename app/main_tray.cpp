/*
 * Wraps a COM tray-icon control. create makes the instance and hooks up an event sink that turns
 * the control's left-mouse-up event into the leftMouseUp signal. It then sets the icon and balloon
 * and tries to place the icon. added_ records whether the icon is in a notification area:
 * lookForArea refreshes it, and release uses it to decide whether to take the icon out. The other
 * methods first check Tray, so without the control they do nothing.
 */
#include "app/main_tray.h"

#include "app/main_pictures.h"
#include "app/main_texts.h"
#include "platform/com/client.h"

#include <QtDebug>

using namespace plat;

MainTray::MainTray(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("MainTray"));
}

MainTray::~MainTray()
{
    release();
}

void MainTray::create(const QString& balloonText)
{
    com::HRESULT hr = com::S_OK;
    Tray = com::createInstance<rerizez::_Tray>(rerizez::CLSID_Tray, rerizez::IID__Tray, &hr);
    if (!Tray) {
        qWarning("tray-icon control not available (0x%08x)", unsigned(hr));
        return;
    }
    // The sink is hooked up only when the control also answers the control interface; without that
    // interface the icon still shows but leftMouseUp never fires.
    if (com::Succeeded(Tray.as(com::IID_IControl, &control_))) {
        sink_ = com::EventSink::create([this](com::DISPID id, const com::DispParams&) {
            if (id == rerizez::DISPID_LeftMouseUp)
                emit leftMouseUp();
        });
        control_->Advise(sink_.get());
    }
    const QIcon icon = ProgramIcon();
    Tray->putref_Icon(&icon);
    com::Bstr title(mainTexts::BalloonTitle);
    Tray->put_BalloonTitle(title.get());
    Tray->put_BalloonIcon(rerizez::enumBalIcon::SystrayIcon);
    added_ = lookForArea();
    setBalloonText(balloonText);
}

void MainTray::setBalloonText(const QString& text)
{
    if (!Tray)
        return;
    com::Bstr b(text);
    Tray->put_BalloonText(b.get());
}

bool MainTray::lookForArea()
{
    if (!Tray)
        return added_ = false;
    // The icon still there answers an update; else it is put there anew.
    com::VARIANT_BOOL ok = com::VARIANT_FALSE;
    if (com::Succeeded(Tray->Update(&ok)) && ok != com::VARIANT_FALSE)
        return added_ = true;
    com::VARIANT_BOOL added = com::VARIANT_FALSE;
    return added_ = com::Succeeded(Tray->Add(&added)) && added != com::VARIANT_FALSE;
}

void MainTray::remove()
{
    if (Tray)
        Tray->Remove();
}

void MainTray::release()
{
    // Unhooking the sink comes first because the sink's lambda captures this, so no event can
    // reach the object while it is being torn down.
    if (control_)
        control_->Advise(nullptr);
    if (Tray && added_)
        Tray->Remove();
    added_ = false;
    control_.reset();
    sink_.reset();
    Tray.reset();
}
