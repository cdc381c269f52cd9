#pragma once
// The pictures of the main window, the prayer-time pop-up and the about box,
// drawn here in code.
#include <QIcon>
#include <QPixmap>

// The program's icon (window and notification area).
QIcon ProgramIcon();
// The minimise picture of the caption strip: a white bar, transparent around it.
QPixmap MinimiseGlyph(int px);
// The lock picture of the caption strip: a white padlock.
QPixmap LockGlyph(int px);
// The decoration of the password page: a key.
QPixmap KeyPicture(int px);
// The maker's logo in the about box.
QPixmap CompanyLogo(int px);
// The background of the prayer-time pop-up.
QPixmap AzanBackground(const QSize& px);
