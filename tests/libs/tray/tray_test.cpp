#include "libs/tray/Rerizez.h"
#include "libs/tray/tray_backend.h"
#include "libs/tray/tray_control.h"
#include "libs/tray/tray_texts.h"
#include "platform/com/client.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rerizez;

namespace {

// A notification area that writes down what it is asked and sends what a test tells it to.
class FakeArea : public TrayBackend {
public:
    struct Call {
        Op op;
        IconRecord record;
    };
    bool exists = true;
    bool accepts = true;
    std::vector<Call> calls;

    bool available() const override { return exists; }
    bool notify(Op op, const IconRecord& r) override
    {
        calls.push_back({op, r});
        return accepts;
    }
    void send(int code, int shift = 0) { emit notification(code, shift); }
};

QIcon someIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::darkCyan);
    return QIcon(p);
}

struct Fixture {
    FakeArea* area = new FakeArea;
    TrayControl tray{area};
    QStringList events;
    Fixture()
    {
        QObject::connect(&tray, &TrayControl::trayEvent, [this](int id, bool hasShift, int shift) {
            events << (hasShift ? QStringLiteral("%1(%2)").arg(id).arg(shift) : QString::number(id));
        });
    }
};

} // namespace

TEST(TrayControl, AddNeedsAnIconAndANotificationArea)
{
    Fixture f;
    EXPECT_FALSE(f.tray.add()); // no picture
    f.tray.setIcon(someIcon());
    f.area->exists = false;
    EXPECT_FALSE(f.tray.add()); // nowhere to put it
    EXPECT_TRUE(f.area->calls.empty());

    f.area->exists = true;
    f.tray.setBalloonText(QStringLiteral("  tip text  "));
    EXPECT_TRUE(f.tray.add());
    ASSERT_EQ(f.area->calls.size(), 1u);
    const IconRecord& r = f.area->calls[0].record;
    EXPECT_EQ(f.area->calls[0].op, TrayBackend::Op::Add);
    EXPECT_EQ(r.cbSize, 488u);
    EXPECT_EQ(r.uID, 1u);
    EXPECT_EQ(r.uFlags, 7u);
    EXPECT_EQ(r.uCallbackMessage, 512u);
    EXPECT_EQ(r.hWnd, f.tray.hWnd());
    EXPECT_EQ(r.szTip, QStringLiteral("tip text"));
    EXPECT_FALSE(r.hIcon.isNull());

    // A refusal is reported, not taken for success.
    f.area->accepts = false;
    EXPECT_FALSE(f.tray.update());
    EXPECT_EQ(f.area->calls.back().op, TrayBackend::Op::Modify);
    EXPECT_EQ(f.area->calls.back().record.uFlags, 7u);
}

TEST(TrayControl, BalloonShowsTheTextWhileTheTipStays)
{
    Fixture f;
    f.tray.setIcon(someIcon());
    f.tray.setBalloonText(QString());
    ASSERT_TRUE(f.tray.add());
    const QString date = QString::fromUtf8("دوشنبه ۲۳ آذر ۱۴۰۵");
    f.tray.setBalloonText(date);
    f.tray.setBalloonTitle(QString::fromUtf8("دفتر تلفن"));
    f.area->calls.clear();
    f.tray.popupBalloon();
    // The old balloon goes first, then the new one.
    ASSERT_EQ(f.area->calls.size(), 2u);
    const IconRecord& off = f.area->calls[0].record;
    EXPECT_EQ(off.uFlags, 19u);
    EXPECT_TRUE(off.szInfo.isEmpty());
    EXPECT_TRUE(off.szInfoTitle.isEmpty());
    EXPECT_EQ(off.dwInfoFlags, 0u);
    const IconRecord& on = f.area->calls[1].record;
    EXPECT_EQ(f.area->calls[1].op, TrayBackend::Op::Modify);
    EXPECT_EQ(on.uFlags, 23u);
    EXPECT_EQ(on.szInfo, date); // Unicode as it was given
    EXPECT_EQ(on.szInfoTitle, QString::fromUtf8("دفتر تلفن"));
    EXPECT_EQ(on.uTimeout, 500u);
    EXPECT_TRUE(on.szTip.isEmpty()); // the tip of the Add
    // Taking the balloon down keeps the tip and the time-out.
    f.tray.removeBalloon();
    EXPECT_EQ(f.area->calls.back().record.uTimeout, 500u);
    EXPECT_EQ(f.area->calls.back().record.uFlags, 19u);
    // The backend shows a balloon long enough to be read.
    EXPECT_EQ(QtTrayBackend::balloonDuration(500), QtTrayBackend::MinimumBalloonMs);
    EXPECT_EQ(QtTrayBackend::balloonDuration(15000), 15000);
}

TEST(TrayControl, BalloonIconFlagsAndSound)
{
    const std::pair<std::int32_t, unsigned> cases[] = {{3, 1}, {1, 2}, {2, 3}, {4, 4}, {0, 0}, {7, 0}, {-1, 0}};
    for (const auto& [icon, flag] : cases) {
        for (bool sound : {true, false}) {
            Fixture f;
            f.tray.setBalloonIcon(icon);
            f.tray.setBalloonSound(sound);
            f.tray.popupBalloon();
            EXPECT_EQ(f.area->calls.back().record.dwInfoFlags, flag + (sound ? 0u : 16u)) << icon << " " << sound;
        }
    }
}

TEST(TrayControl, LongTextsAreCutToTheirFields)
{
    Fixture f;
    f.tray.setIcon(someIcon());
    const QString persian = QString::fromUtf8("ی").repeated(300);
    f.tray.setBalloonText(persian);
    f.tray.setBalloonTitle(QString(62, u'x') + QString::fromUtf8("😀"));
    ASSERT_TRUE(f.tray.add());
    EXPECT_EQ(f.area->calls.back().record.szTip.size(), TipLength - 1);
    f.tray.popupBalloon();
    EXPECT_EQ(f.area->calls.back().record.szInfo, persian.left(InfoLength - 1));
    // The title's last character does not fit whole: it is left out, not split.
    EXPECT_EQ(f.area->calls.back().record.szInfoTitle, QString(62, u'x'));
}

TEST(TrayControl, RemoveTakesTheBalloonDownThenTheIcon)
{
    Fixture f;
    f.tray.remove(); // without Add: asked all the same, nothing fails
    ASSERT_EQ(f.area->calls.size(), 2u);
    EXPECT_EQ(f.area->calls[0].op, TrayBackend::Op::Modify);
    EXPECT_EQ(f.area->calls[1].op, TrayBackend::Op::Delete);
    EXPECT_EQ(f.area->calls[1].record.uID, 1u);
}

TEST(TrayControl, NotificationsBecomeEvents)
{
    Fixture f;
    const std::pair<int, QStringList> cases[] = {
        {LButtonDown, {"4(1)"}}, {LButtonUp, {"5(1)"}}, {LButtonDblClk, {"1"}}, {MouseMove, {"6(1)"}},
        {RButtonDown, {"7(1)"}}, {RButtonUp, {"8(1)"}}, {RButtonDblClk, {"2"}}, {MButtonDown, {"9(1)"}},
        {MButtonUp, {"10(1)"}}, {MButtonDblClk, {"3"}}, {BalloonShow, {"11"}}, {BalloonHide, {"12"}},
        {BalloonTimeout, {"12"}}, {BalloonUserClick, {"12"}}, {600, {}}, {1030, {}},
    };
    for (const auto& [code, expected] : cases) {
        f.events.clear();
        f.area->send(code, 1);
        EXPECT_EQ(f.events, expected) << code;
    }
}

TEST(TrayControl, PropertiesDefaultsLoadAndSave)
{
    Fixture f;
    EXPECT_EQ(f.tray.balloonText(), QString::fromUtf16(texts::DefaultBalloonText));
    EXPECT_EQ(f.tray.balloonTitle(), QString::fromUtf16(texts::DefaultBalloonTitle));
    EXPECT_EQ(f.tray.balloonIcon(), 3);
    EXPECT_TRUE(f.tray.balloonSound());

    QSignalSpy changed(&f.tray, &TrayControl::propertyChanged);
    f.tray.loadProperties({{QStringLiteral("BalloonTitle"), QString::fromUtf8("عنوان")},
                           {QStringLiteral("BalloonIcon"), 4},
                           {QStringLiteral("BalloonText"), QString()}},
                          true);
    EXPECT_EQ(f.tray.balloonTitle(), QString::fromUtf8("عنوان"));
    EXPECT_EQ(f.tray.balloonIcon(), 4);
    EXPECT_TRUE(f.tray.balloonText().isEmpty());
    EXPECT_TRUE(f.tray.balloonSound());
    EXPECT_TRUE(f.tray.userMode());
    EXPECT_EQ(changed.size(), 4); // the four puts; the picture is stored directly
    const QVariantMap bag = f.tray.saveProperties();
    EXPECT_EQ(bag.size(), 5);
    EXPECT_EQ(bag.value(QStringLiteral("BalloonIcon")).toInt(), 4);
}

TEST(TrayControl, AboutBoxClosesWithEnter)
{
    Fixture f;
    QString caption;
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dlg->windowTitle();
            QTest::keyClick(dlg, Qt::Key_Return);
        }
    });
    f.tray.about();
    EXPECT_EQ(caption, QString::fromUtf16(texts::AboutCaption));
}

// The library as the program reaches it, with Qt's own tray icon behind it.
TEST(TrayLibrary, CreatedByClassIdAndHeardThroughTheSink)
{
    testsupport::TempDir dir;
    qputenv("RURAR_COM_REGISTRY", dir.file("com-classes.tsv").toLocal8Bit());
    ASSERT_EQ(QProcess::execute(QStringLiteral(REGSVR_EXE), {QStringLiteral("-s"), QStringLiteral(RERIZEZ_LIBRARY)}), 0);
    using namespace plat::com;
    HRESULT h = E_FAIL;
    auto tray = createInstance<_Tray>(CLSID_Tray, IID__Tray, &h);
    ASSERT_EQ(h, S_OK);
    ComPtr<IControl> ctl;
    ASSERT_EQ(tray.as(IID_IControl, &ctl), S_OK);

    QStringList events;
    auto sink = EventSink::create([&](DISPID id, const DispParams& p) {
        const Variant* shift = argAt(p, 0);
        events << (shift ? QStringLiteral("%1(%2)").arg(id).arg(*variantToInt(*shift)) : QString::number(id));
        EXPECT_TRUE(!shift || shift->vt == (VT_I2 | VT_BYREF));
    });
    ctl->Advise(sink.get());

    const QIcon icon = someIcon();
    ASSERT_EQ(tray->putref_Icon(&icon), S_OK);
    Bstr title(QString::fromUtf8("دفتر تلفن"));
    ASSERT_EQ(tray->put_BalloonTitle(title.get()), S_OK);
    ASSERT_EQ(tray->put_BalloonIcon(enumBalIcon::SystrayIcon), S_OK);
    // This test's desktop has no notification area: Add says so.
    VARIANT_BOOL added = VARIANT_TRUE;
    ASSERT_EQ(tray->Add(&added), S_OK);
    EXPECT_EQ(added, QSystemTrayIcon::isSystemTrayAvailable() ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(tray->PopupBalloon(), S_OK);
    EXPECT_EQ(tray->Remove(), S_OK);

    // Late bound.
    ComPtr<IDispatch> disp;
    ASSERT_EQ(tray.as(IID_IDispatch, &disp), S_OK);
    Variant r;
    ASSERT_EQ(invoke(disp.get(), DISPID_BalloonTitle, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(variantToString(r), QString::fromUtf8("دفتر تلفن"));
    VariantClear(&r);
    ASSERT_EQ(invoke(disp.get(), DISPID_BalloonSound, DISPATCH_PROPERTYPUT, {variantBool(false)}), S_OK);
    VARIANT_BOOL sound = VARIANT_TRUE;
    tray->get_BalloonSound(&sound);
    EXPECT_EQ(sound, VARIANT_FALSE);
    ASSERT_EQ(invoke(disp.get(), DISPID_BalloonIcon, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(variantToInt(r), 4);

    // A left click on the icon, as Qt reports it, reaches the host as LeftMouseDown and LeftMouseUp.
    auto* qtIcon = ctl->Object()->findChild<QSystemTrayIcon*>();
    ASSERT_TRUE(qtIcon);
    emit qtIcon->activated(QSystemTrayIcon::Trigger);
    emit qtIcon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(events, QStringList({"4(0)", "5(0)", "1", "5(0)"}));

    ctl->Advise(nullptr);
    ctl.reset();
    disp.reset();
    tray.reset();
    qunsetenv("RURAR_COM_REGISTRY");
}
