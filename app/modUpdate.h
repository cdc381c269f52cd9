#pragma once
// The update check: the program's version, the two files of the update server
// and how their text is read.
#include <QString>

#include <functional>

class QObject;

// The version of this program.
inline constexpr double ProgramVersion = 4.3;
// The two files under the update server's address.
inline constexpr auto UpdateVersionPath = "/update-link/phone-update.txt";
inline constexpr auto UpdateLinkPath = "/update-link/phone-link.txt";

struct DownloadedText {
    bool ok = false; // the whole file arrived
    QString text;    // its bytes as Windows-1256 characters; empty on failure
};

// The whole update check (both files) ends within this time.
inline constexpr int UpdateCheckBudgetMs = 30000;

// Fetches an http or https address (system proxy and size cap of the shell)
// without waiting: `done` gets the text later, unless `context` is destroyed
// first, which ends the download.
void Download_Text(const QString& address, QObject* context, std::function<void(const DownloadedText&)> done);

// The decimal number at the start of a text: blanks, tabs and line feeds are
// skipped wherever they stand, "." is the decimal point, reading stops at the
// first character that cannot continue the number; 0 without a leading number.
double VersionNumber(const QString& text);
