/*
 * Tests TrayControl against FakeArea, a TrayBackend that records every notify call and keeps what
 * a notification area would show, so each test can check both the records sent and their visible
 * effect. Each Fixture builds a fresh fake and a control on it. It turns every trayEvent signal
 * into a string such as "4(1)" or "1", so the order of events can be compared as a list. The last
 * test goes through the COM layer instead: it registers the library with regsvr into a temporary
 * registry file, creates the tray by class id and listens through an EventSink.
 */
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

#include <optional>

using namespace rerizez;

namespace {

// A notification area that writes down what it is asked, keeps what it would
// show (each record changes what its flags name, as the shell's interface
// has it) and sends what a test tells it to.
class FakeArea : public TrayBackend {
public:
    // One notify call as it was received: the operation and its own copy of the record, so order
    // and flags can still be checked after later calls.
    struct Call {
        Op op;
        IconRecord record;
    };
    // The balloon as last shown: icon keeps only the low four bits of dwInfoFlags, and sound is on
    // unless NIIF_NOSOUND was set.
    struct Balloon {
        QString title;
        QString text;
        unsigned icon = NIIF_NONE; // NIIF_INFO, NIIF_WARNING, ...
        bool sound = true;
        unsigned timeoutMs = 0;
    };
    // Switches a test flips: exists is what available() reports, and a false accepts makes notify
    // record the call but refuse it without changing what is shown.
    bool exists = true;
    bool accepts = true;
    std::vector<Call> calls;
    // What the area shows.
    bool iconShown = false;
    QIcon icon;
    QString tip;
    std::optional<Balloon> balloon;

    bool available() const override { return exists; }
    // Records every call first, refused ones included, so a test can see what was asked of an area
    // that said no. Delete clears the icon and balloon whatever the flags say. Otherwise a field
    // changes only when its NIF_ flag is set, and an empty szInfo under NIF_INFO takes the balloon
    // down instead of showing an empty one.
    bool notify(Op op, const IconRecord& r) override
    {
        calls.push_back({op, r});
        if (!accepts)
            return false;
        if (op == Op::Delete) {
            iconShown = false;
            balloon.reset();
            return true;
        }
        if (op == Op::Add)
            iconShown = true;
        if (r.uFlags & NIF_ICON)
            icon = r.hIcon;
        if (r.uFlags & NIF_TIP)
            tip = r.szTip;
        if (r.uFlags & NIF_INFO) {
            if (r.szInfo.isEmpty())
                balloon.reset();
            else
                balloon = Balloon{r.szInfoTitle, r.szInfo, r.dwInfoFlags & 0x0F, !(r.dwInfoFlags & NIIF_NOSOUND),
                                  r.uTimeout};
        }
        return true;
    }
    // Acts as the area's side by emitting the backend's notification signal with the given code
    // and shift value, as a reported mouse or balloon event would.
    void send(int code, int shift = 0) { emit notification(code, shift); }
};

// Any non-null icon will do here, since add refuses when there is none.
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
        // Events that carry a shift state show it in parentheses, so "4(1)" is event 4 with shift
        // 1, and a plain "1" is an event without one.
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
    // Neither refusal reached the area: the icon and availability checks come before any notify.
    EXPECT_TRUE(f.area->calls.empty());

    f.area->exists = true;
    f.tray.setBalloonText(QStringLiteral("  tip text  "));
    EXPECT_TRUE(f.tray.add());
    EXPECT_TRUE(f.area->iconShown);
    EXPECT_FALSE(f.area->icon.isNull());
    // The tip is the balloon text with its outer spaces trimmed, and add shows no balloon even
    // though the text is not empty.
    EXPECT_EQ(f.area->tip, QStringLiteral("tip text"));
    EXPECT_FALSE(f.area->balloon);
    EXPECT_EQ(f.area->calls.back().record.hWnd, f.tray.hWnd()) << "the area's notifications find the control";

    // A changed text becomes the tip at the next update; a refusal is reported, not taken for success.
    f.tray.setBalloonText(QStringLiteral("new tip"));
    EXPECT_TRUE(f.tray.update());
    EXPECT_EQ(f.area->tip, QStringLiteral("new tip"));
    f.area->accepts = false;
    EXPECT_FALSE(f.tray.update());
}

TEST(TrayControl, BalloonShowsTheTextWhileTheTipStays)
{
    Fixture f;
    f.tray.setIcon(someIcon());
    // An empty text makes the Add's tip empty, which lets the later checks show that the balloon
    // leaves the tip alone.
    f.tray.setBalloonText(QString());
    ASSERT_TRUE(f.tray.add());
    const QString date = QString::fromUtf8("دوشنبه ۲۳ آذر ۱۴۰۵");
    f.tray.setBalloonText(date);
    f.tray.setBalloonTitle(QString::fromUtf8("دفتر تلفن"));
    f.tray.popupBalloon();
    ASSERT_TRUE(f.area->balloon);
    EXPECT_EQ(f.area->balloon->text, date); // Unicode as it was given
    EXPECT_EQ(f.area->balloon->title, QString::fromUtf8("دفتر تلفن"));
    // The record asks for 500 ms. The Qt backend lengthens short timeouts, as the last lines of
    // this test check.
    EXPECT_EQ(f.area->balloon->timeoutMs, 500u);
    EXPECT_TRUE(f.area->tip.isEmpty()) << "the tip of the Add";
    EXPECT_TRUE(f.area->iconShown);

    // The old balloon goes before the next one comes.
    f.area->calls.clear();
    f.tray.popupBalloon();
    // Two calls: the first clears the old balloon with NIF_INFO and an empty szInfo, and the
    // second shows the new one.
    ASSERT_EQ(f.area->calls.size(), 2u);
    EXPECT_TRUE(f.area->calls[0].record.uFlags & NIF_INFO);
    EXPECT_TRUE(f.area->calls[0].record.szInfo.isEmpty());

    // Taking the balloon down keeps the icon and the tip.
    f.tray.removeBalloon();
    EXPECT_FALSE(f.area->balloon);
    EXPECT_TRUE(f.area->iconShown);
    EXPECT_TRUE(f.area->tip.isEmpty());
    // The backend shows a balloon long enough to be read.
    EXPECT_EQ(QtTrayBackend::balloonDuration(500), QtTrayBackend::MinimumBalloonMs);
    EXPECT_EQ(QtTrayBackend::balloonDuration(15000), 15000);
}

TEST(TrayControl, TheBalloonShowsTheIconAndSoundOfItsProperties)
{
    // BalloonIcon: 1 warning, 2 error, 3 information, 4 the icon's own picture, anything else none.
    const std::pair<std::int32_t, unsigned> cases[] = {{3, NIIF_INFO}, {1, NIIF_WARNING}, {2, NIIF_ERROR},
                                                       {4, NIIF_USER}, {0, NIIF_NONE},    {7, NIIF_NONE},
                                                       {-1, NIIF_NONE}};
    // Each case gets a fresh Fixture with no icon and no add, because popupBalloon alone must send
    // the balloon. Values 7 and -1 lie outside the listed ones and map to NIIF_NONE.
    for (const auto& [icon, shown] : cases) {
        for (bool sound : {true, false}) {
            Fixture f;
            f.tray.setBalloonIcon(icon);
            f.tray.setBalloonSound(sound);
            f.tray.popupBalloon();
            ASSERT_TRUE(f.area->balloon) << icon;
            EXPECT_EQ(f.area->balloon->icon, shown) << icon << " " << sound;
            EXPECT_EQ(f.area->balloon->sound, sound) << icon << " " << sound;
        }
    }
}

TEST(TrayControl, LongTextsAreCutToTheirFields)
{
    Fixture f;
    f.tray.setIcon(someIcon());
    const QString persian = QString::fromUtf8("ی").repeated(300);
    f.tray.setBalloonText(persian);
    // The emoji is a surrogate pair, two UTF-16 units after the 62, so the field limit falls
    // inside it.
    f.tray.setBalloonTitle(QString(62, u'x') + QString::fromUtf8("😀"));
    ASSERT_TRUE(f.tray.add());
    // The 300 characters are cut to one less than each field's length: TipLength - 1 in the tip
    // and InfoLength - 1 in the balloon text.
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
    // Remove sends a Modify that takes any balloon down before the Delete.
    ASSERT_EQ(f.area->calls.size(), 2u);
    EXPECT_EQ(f.area->calls[0].op, TrayBackend::Op::Modify);
    EXPECT_EQ(f.area->calls[1].op, TrayBackend::Op::Delete);

    f.tray.setIcon(someIcon());
    ASSERT_TRUE(f.tray.add());
    f.tray.popupBalloon();
    ASSERT_TRUE(f.area->balloon);
    f.tray.remove();
    EXPECT_FALSE(f.area->iconShown);
    EXPECT_FALSE(f.area->balloon);
}

TEST(TrayControl, NotificationsBecomeEvents)
{
    Fixture f;
    // Button down, up and move codes carry the shift state, while double clicks and balloon codes
    // do not. BalloonHide, BalloonTimeout and BalloonUserClick all become event 12. Codes 600 and
    // 1030 give no event at all.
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
    // A fresh control starts with the defaults from the texts, icon 3 (information, by the mapping
    // above) and sound on.
    EXPECT_EQ(f.tray.balloonText(), QString::fromUtf16(texts::DefaultBalloonText));
    EXPECT_EQ(f.tray.balloonTitle(), QString::fromUtf16(texts::DefaultBalloonTitle));
    EXPECT_EQ(f.tray.balloonIcon(), 3);
    EXPECT_TRUE(f.tray.balloonSound());

    QSignalSpy changed(&f.tray, &TrayControl::propertyChanged);
    // loadProperties takes a map of names to values and a flag that userMode reports afterwards. A
    // name left out, such as BalloonSound, keeps its value.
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
    // about() runs its box modally, so the check is queued on the event loop. It runs once the
    // dialog is active, reads the caption and presses Return to close it, which lets about()
    // return.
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
    // The registry file sits in a temporary folder. The regsvr child process inherits the
    // variable, so it registers the library into that file.
    qputenv("RURAR_COM_REGISTRY", dir.file("com-classes.tsv").toLocal8Bit());
    ASSERT_EQ(QProcess::execute(QStringLiteral(REGSVR_EXE), {QStringLiteral("-s"), QStringLiteral(RERIZEZ_LIBRARY)}), 0);
    using namespace plat::com;
    HRESULT h = E_FAIL;
    // Creation goes by class id through that file, and h receives the result.
    auto tray = createInstance<_Tray>(CLSID_Tray, IID__Tray, &h);
    ASSERT_EQ(h, S_OK);
    ComPtr<IControl> ctl;
    ASSERT_EQ(tray.as(IID_IControl, &ctl), S_OK);

    QStringList events;
    auto sink = EventSink::create([&](DISPID id, const DispParams& p) {
        const Variant* shift = argAt(p, 0);
        // Events are formatted like the Fixture's strings. A shift argument must arrive as a
        // 16-bit integer by reference.
        events << (shift ? QStringLiteral("%1(%2)").arg(id).arg(*variantToInt(*shift)) : QString::number(id));
        EXPECT_TRUE(!shift || shift->vt == (VT_I2 | VT_BYREF));
    });
    ctl->Advise(sink.get());

    const QIcon icon = someIcon();
    ASSERT_EQ(tray->putref_Icon(&icon), S_OK);
    Bstr title(QString::fromUtf8("دفتر تلفن"));
    ASSERT_EQ(tray->put_BalloonTitle(title.get()), S_OK);
    // SystrayIcon is read back further down as 4.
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
    // Late-bound calls go through invoke with dispatch ids. A property get fills r, which is
    // cleared before r is used again.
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
    // A Trigger becomes a left down and a left up with shift 0. A DoubleClick becomes event 1
    // followed by another left up.
    EXPECT_EQ(events, QStringList({"4(0)", "5(0)", "1", "5(0)"}));

    // The sink is unadvised and every reference dropped before the registry variable is cleared.
    ctl->Advise(nullptr);
    ctl.reset();
    disp.reset();
    tray.reset();
    qunsetenv("RURAR_COM_REGISTRY");
}
