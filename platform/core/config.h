#pragma once
// Installation values: what an installation holds outside its databases.
//
// They live in one file in the program folder, "installation.json", which only
// its owner may read or write (mode 0600). It is a JSON object of text values:
//
//   { "format": 1,
//     "settings_db_password": "...", "contacts_db_password": "...",
//     "server_db_password": "...",
//     "update_server": "...", "web_site": "...", "support_mail": "...",
//     "program_code": "12345", "fax_backend": "spool", "fax_host": "",
//     "first_user_name": "...", "first_user_password": "" }
//
// The two passwords and the program code must be present; the other values
// take their defaults when missing. "server_db_password" is the key of a
// contacts file shared by several PCs when it is not this installation's own
// contacts key (the file was made by another PC); without it the shared file
// opens with the contacts key. The values are secrets or close to them:
// nothing here logs, prints or shows them, and error texts name keys only.
#include <QString>

#include <optional>

namespace plat {

struct InstallationValues {
    QString settingsDbPassword;
    QString contactsDbPassword;
    QString serverDbPassword;     // key of the shared contacts file; empty: contactsDbPassword
    QString updateServerAddress;  // scheme and host, e.g. "https://host"
    QString webSiteAddress;
    QString supportMailAddress;
    QString programCode;          // five ASCII digits
    QString faxBackend = QStringLiteral("spool");
    QString faxHost;              // the HylaFAX server, "host" or "host:port"; empty: the client's own
    QString firstUserName = QString::fromUtf8("\u0645\u062F\u064A\u0631");
    QString firstUserPassword;
};

// Name of the file in the program folder.
inline constexpr auto InstallationFileName = "installation.json";
// Full path of the file in the program folder.
QString installationFilePath();

// This installation's values file is for its owner only: when others may read
// or write it, sets its mode back to 0600 and says so on standard error. A
// file that is a symbolic link, no plain file, another user's, or whose mode
// cannot be set back is refused: false, said on standard error and put into
// *error, and nothing is changed (a link's target is never touched). A missing
// file is no refusal.
bool restrictToOwner(const QString& path, QString* error = nullptr);

// Reads a file. On failure returns nothing and puts a reason into *error.
std::optional<InstallationValues> readInstallationFile(const QString& path, QString* error = nullptr);

// Writes the file whole (a new file renamed over the old one), mode 0600.
bool writeInstallationFile(const QString& path, const InstallationValues& values, QString* error = nullptr);

// `base` with new random database passwords (192 bits each, printable) and a
// new random five-digit program code.
InstallationValues withFreshSecrets(InstallationValues base = {});

// The installer's step; it never replaces the keys of a values file in place,
// since they are the only keys of the databases already made with them. With
// `existingFile` empty: writes `base` with fresh secrets to `path`, unless
// `path` already holds a readable file, which is kept as it is. With
// `existingFile` given: copies that installation's values to `path` when
// `path` does not exist; when it exists with the same two database keys it is
// kept as it is, and with other keys nothing is written and the call fails.
// Returns the values now in force.
std::optional<InstallationValues> installValues(const QString& path, const InstallationValues& base = {},
                                                const QString& existingFile = {}, QString* error = nullptr);

// Two values files open the same databases.
bool sameDatabaseKeys(const InstallationValues& a, const InstallationValues& b);

// The values of this installation, read once from installationFilePath()
// (after restrictToOwner(), which may refuse it).
// Returns nothing (and the reason in *error) when the file is missing or bad.
const InstallationValues* installation(QString* error = nullptr);
// Forgets what installation() read (tests; after the installer wrote the file).
void resetInstallation();

} // namespace plat
