#pragma once
// Where the tray control's icon lives: the desktop's notification area.
//
// The control keeps one icon record and hands it over whole with an
// operation, as the shell interface it was written for expects; a backend
// does what the record asks and reports what happens to the icon and its
// balloon as the shell's notification numbers. Tests use a fake.
#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QTimer;

namespace rerizez {

// Flags of the record.
enum : unsigned {
    NIF_MESSAGE = 0x01,
    NIF_ICON = 0x02,
    NIF_TIP = 0x04,
    NIF_INFO = 0x10,
};
// Balloon icon flags.
enum : unsigned {
    NIIF_NONE = 0,
    NIIF_INFO = 1,
    NIIF_WARNING = 2,
    NIIF_ERROR = 3,
    NIIF_USER = 4, // the icon's own picture
    NIIF_NOSOUND = 0x10,
};
// Notifications, as the numbers of the shell's messages.
enum Notification : int {
    MouseMove = 512,
    LButtonDown = 513,
    LButtonUp = 514,
    LButtonDblClk = 515,
    RButtonDown = 516,
    RButtonUp = 517,
    RButtonDblClk = 518,
    MButtonDown = 519,
    MButtonUp = 520,
    MButtonDblClk = 521,
    BalloonShow = 1026,
    BalloonHide = 1027,
    BalloonTimeout = 1028,
    BalloonUserClick = 1029,
};

// Field lengths, the closing NUL included.
constexpr int TipLength = 128;
constexpr int InfoLength = 256;
constexpr int InfoTitleLength = 64;

struct IconRecord {
    unsigned cbSize = 0;
    std::int32_t hWnd = 0;
    unsigned uID = 0;
    unsigned uFlags = 0;
    unsigned uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
    unsigned dwState = 0;
    unsigned dwStateMask = 0;
    QString szInfo;
    unsigned uTimeout = 0;
    QString szInfoTitle;
    unsigned dwInfoFlags = 0;
};

class TrayBackend : public QObject {
    Q_OBJECT
public:
    enum class Op { Add = 0, Modify = 1, Delete = 2 };

    using QObject::QObject;
    // Whether the desktop has a notification area.
    virtual bool available() const = 0;
    // Carries out one operation; false when it was refused.
    virtual bool notify(Op op, const IconRecord& record) = 0;

signals:
    // A notification about the icon or its balloon, with the keyboard
    // modifiers of that moment (Shift 1, Ctrl 2, Alt 4).
    void notification(int code, int shift);
};

// The notification area through Qt's system tray icon. Qt reports clicks (a
// left click, a double click, a middle click, the context request) and
// clicks on the balloon; it does not report mouse moves or the balloon's
// closing, so the balloon is taken as hidden when its time is up.
class QtTrayBackend : public TrayBackend {
    Q_OBJECT
public:
    // A balloon stays at least this long, however short the record asks for.
    static constexpr int MinimumBalloonMs = 10000;
    static int balloonDuration(unsigned requestedMs);

    explicit QtTrayBackend(QObject* parent = nullptr);
    bool available() const override;
    bool notify(Op op, const IconRecord& record) override;

private:
    void balloonGone(int code);
    static int modifiers();

    QSystemTrayIcon* icon_ = nullptr;
    QTimer* balloonTimer_ = nullptr;
    bool added_ = false;
};

} // namespace rerizez
