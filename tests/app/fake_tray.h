/*
 * Stands in for the tray-icon control so a test can decide whether a notification area exists and
 * see what the window did with it. Most calls just return success or not-implemented. Add, Update
 * and Remove read or change the two flags. Add, Remove and PopupBalloon also append their names to
 * the call log, in call order.
 */
#pragma once
// A tray-icon control for the main window's tests: a notification area that
// is there or not as the test says, and a record of what the window asked.
//
//   FakeTray tray;
//   w->TrayIcon->Tray = plat::com::ComPtr<rerizez::_Tray>::share(&tray);
//   tray.area = false;   // the panel went away
#include "libs/tray/Rerizez.h"

#include <QStringList>

namespace maintest {

class FakeTray final : public rerizez::_Tray {
public:
    // Read by Add and Update. A test may clear it at any time to make later calls report failure.
    bool area = true;   // a notification area exists
    // Set only by a successful Add and cleared by Remove, so it tells whether an icon is shown
    // now.
    bool added = false; // the icon is in it
    // Holds "Add", "Remove" and "PopupBalloon" entries in the order those calls came, duplicates
    // included.
    QStringList calls;

    // ---- IUnknown, IDispatch: the test owns the object.
    plat::com::HRESULT QueryInterface(const plat::com::IID&, void** object) override
    {
        *object = nullptr;
        // Reports no interface at all, with the out pointer cleared first so a caller never reads
        // garbage.
        return plat::com::E_NOINTERFACE;
    }
    // A fixed count of 1 means a Release never reaches zero, so nothing is freed through reference
    // counting.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    plat::com::HRESULT GetIDsOfNames(const QString&, plat::com::DISPID*) override { return plat::com::E_NOTIMPL; }
    plat::com::HRESULT Invoke(plat::com::DISPID, std::uint16_t, const plat::com::DispParams&,
                              plat::com::Variant*) override
    {
        return plat::com::E_NOTIMPL;
    }

    // ---- _Tray
    plat::com::HRESULT get_Icon(QIcon*) override { return plat::com::S_OK; }
    plat::com::HRESULT putref_Icon(const QIcon*) override { return plat::com::S_OK; }
    // Any nonzero handle will do; nothing here uses it as a real window.
    plat::com::HRESULT get_hWnd(std::int32_t* v) override
    {
        *v = 1;
        return plat::com::S_OK;
    }
    plat::com::HRESULT get_BalloonText(plat::com::BSTR*) override { return plat::com::E_NOTIMPL; }
    plat::com::HRESULT put_BalloonText(plat::com::BSTR) override { return plat::com::S_OK; }
    plat::com::HRESULT get_BalloonTitle(plat::com::BSTR*) override { return plat::com::E_NOTIMPL; }
    plat::com::HRESULT put_BalloonTitle(plat::com::BSTR) override { return plat::com::S_OK; }
    plat::com::HRESULT Add(plat::com::VARIANT_BOOL* result) override
    {
        calls << QStringLiteral("Add");
        // Fails when there is no area or the icon is already in it. With area true, the first Add
        // returns true and a second returns false until Remove.
        const bool ok = area && !added;
        // Once true, it stays true here; a failed Add never clears it.
        added = added || ok;
        *result = ok ? plat::com::VARIANT_TRUE : plat::com::VARIANT_FALSE;
        return plat::com::S_OK;
    }
    // True only while the area exists and the icon is added, so clearing area after a successful
    // Add makes Update fail.
    plat::com::HRESULT Update(plat::com::VARIANT_BOOL* result) override
    {
        *result = area && added ? plat::com::VARIANT_TRUE : plat::com::VARIANT_FALSE;
        return plat::com::S_OK;
    }
    plat::com::HRESULT RemoveBalloon() override { return plat::com::S_OK; }
    // Succeeds even when nothing was added, and leaves area untouched.
    plat::com::HRESULT Remove() override
    {
        calls << QStringLiteral("Remove");
        added = false;
        return plat::com::S_OK;
    }
    plat::com::HRESULT PopupBalloon() override
    {
        calls << QStringLiteral("PopupBalloon");
        return plat::com::S_OK;
    }
    plat::com::HRESULT get_BalloonIcon(rerizez::enumBalIcon*) override { return plat::com::S_OK; }
    plat::com::HRESULT put_BalloonIcon(rerizez::enumBalIcon) override { return plat::com::S_OK; }
    plat::com::HRESULT get_BalloonSound(plat::com::VARIANT_BOOL*) override { return plat::com::S_OK; }
    plat::com::HRESULT put_BalloonSound(plat::com::VARIANT_BOOL) override { return plat::com::S_OK; }
    plat::com::HRESULT About() override { return plat::com::S_OK; }
};

} // namespace maintest
