/*
 * Reads, checks, writes and installs the installation values file, and caches the values that the
 * rest of the program uses. The one Fields table drives both reading and writing, and validate()
 * checks the values on both paths. restrictToOwner() looks at the file and tightens its mode
 * before any read. installValues() combines these steps for the installer and chooses between
 * keeping, copying and freshly generating values. installation() reads the program folder's file
 * once and caches the values or the error; resetInstallation() clears that cache.
 */
#include "platform/core/config.h"

#include "platform/core/paths.h"
#include "platform/core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int FormatVersion = 1;
// Checked before readAll(), so an oversized file is never loaded into memory.
constexpr qint64 MaxFileSize = 64 * 1024;

struct Field {
    const char* key;
    QString InstallationValues::*member;
    bool required;
};

// Reading walks the table in order, so the first missing required key in this order is the one
// reported. Writing emits every entry, empty ones included.
const Field Fields[] = {
    {"settings_db_password", &InstallationValues::settingsDbPassword, true},
    {"contacts_db_password", &InstallationValues::contactsDbPassword, true},
    {"server_db_password", &InstallationValues::serverDbPassword, false},
    {"update_server", &InstallationValues::updateServerAddress, false},
    {"web_site", &InstallationValues::webSiteAddress, false},
    {"support_mail", &InstallationValues::supportMailAddress, false},
    {"program_code", &InstallationValues::programCode, true},
    {"fax_backend", &InstallationValues::faxBackend, false},
    {"fax_host", &InstallationValues::faxHost, false},
    {"first_user_name", &InstallationValues::firstUserName, false},
    {"first_user_password", &InstallationValues::firstUserPassword, false},
};

// Always returns false, so callers can write "return fail(...)".
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Exactly five characters, each an ASCII digit: "01234" passes, while "1234", "123456" and digits
// of other scripts fail.
bool isProgramCode(const QString& s)
{
    if (s.size() != 5)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The rules that every file, read or written, must meet.
bool validate(const InstallationValues& v, QString* error)
{
    // Runs after a file is read and before one is written. A missing fax_backend keeps its default
    // of "spool", but an explicit empty value is refused here.
    if (v.settingsDbPassword.isEmpty())
        return fail(error, QStringLiteral("settings_db_password is empty"));
    if (v.contactsDbPassword.isEmpty())
        return fail(error, QStringLiteral("contacts_db_password is empty"));
    if (!isProgramCode(v.programCode))
        return fail(error, QStringLiteral("program_code is not five digits"));
    if (v.faxBackend.isEmpty())
        return fail(error, QStringLiteral("fax_backend is empty"));
    return true;
}

} // namespace

QString installationFilePath()
{
    return QDir(programFolder()).filePath(QString::fromLatin1(InstallationFileName));
}

bool restrictToOwner(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    auto refuse = [&](const char* why) {
        std::fprintf(stderr, "%s %s: it is refused\n", native.constData(), why);
        return fail(error, QStringLiteral("installation file %1: %2; it is refused").arg(path, QLatin1String(why)));
    };
    // Looked at without following a link and before it is opened (opening a
    // device can act on it); then opened without following a link or waiting,
    // and checked and changed through that one descriptor: what is checked is
    // what is changed.
    struct stat st {};
    // A missing file is not a refusal: the caller decides what an absent file means.
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? true : refuse("cannot be looked at");
    if (S_ISLNK(st.st_mode))
        return refuse("is a symbolic link");
    if (!S_ISREG(st.st_mode))
        return refuse("is not a plain file");
    // ENOENT here means the file vanished after lstat(). ELOOP means a link replaced it, which
    // O_NOFOLLOW refuses to open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        return refuse(errno == ELOOP ? "is a symbolic link" : "cannot be opened");
    }
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    // The checks are repeated on the descriptor, because the name may now point to another object
    // than the one lstat() saw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse("is not a plain file");
    if (st.st_uid != ::geteuid())
        return refuse("belongs to another user");
    // 0077 selects the group and other bits. For example, 0644 & 0077 = 0044, so the mode is set
    // to 0600, while 0600 gives 0 and nothing is changed.
    if ((st.st_mode & 0077) == 0)
        return true;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return refuse("can be read or written by others and its mode cannot be set back to 0600");
    std::fprintf(stderr, "%s could be read or written by others: its mode is set back to 0600\n", native.constData());
    return true;
}

std::optional<InstallationValues> readInstallationFile(const QString& path, QString* error)
{
    const QString where = QStringLiteral("installation file %1: ").arg(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, where + f.errorString());
        return std::nullopt;
    }
    if (f.size() > MaxFileSize) {
        fail(error, where + QStringLiteral("too large"));
        return std::nullopt;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        fail(error, where + QStringLiteral("not valid JSON (%1 at offset %2)").arg(parse.errorString()).arg(parse.offset));
        return std::nullopt;
    }
    if (!doc.isObject()) {
        fail(error, where + QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QJsonValue format = o.value(QLatin1String("format"));
    // The format must be a JSON number equal to 1. The text "1" is refused.
    if (!format.isDouble() || format.toDouble() != FormatVersion) {
        fail(error, where + QStringLiteral("format is missing or not %1").arg(FormatVersion));
        return std::nullopt;
    }

    InstallationValues v;
    for (const Field& field : Fields) {
        const QJsonValue value = o.value(QLatin1String(field.key));
        // An absent optional key keeps the default that InstallationValues gives it.
        if (value.isUndefined()) {
            if (field.required) {
                fail(error, where + QStringLiteral("%1 is missing").arg(QLatin1String(field.key)));
                return std::nullopt;
            }
            continue;
        }
        if (!value.isString()) {
            fail(error, where + QStringLiteral("%1 is not a text").arg(QLatin1String(field.key)));
            return std::nullopt;
        }
        // Assigns through the table's pointer-to-member into the field that this key names.
        v.*field.member = value.toString();
    }
    QString why;
    if (!validate(v, &why)) {
        fail(error, where + why);
        return std::nullopt;
    }
    return v;
}

bool writeInstallationFile(const QString& path, const InstallationValues& values, QString* error)
{
    const QString where = QStringLiteral("installation file %1: ").arg(path);
    QString why;
    // Invalid values are refused before anything touches the disk.
    if (!validate(values, &why))
        return fail(error, where + why);

    QJsonObject o;
    o.insert(QLatin1String("format"), FormatVersion);
    for (const Field& field : Fields)
        o.insert(QLatin1String(field.key), values.*field.member);
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);

    // A temporary file is made with mode 0600 from the start, so the secrets
    // are never readable by others, not even for a moment.
    const QFileInfo target(path);
    // The temporary file sits in the target's own folder, so the rename below stays on one
    // filesystem and replaces the target in a single step.
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.installation-XXXXXX"));
    if (!tmp.open())
        return fail(error, where + tmp.errorString());
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // fsync() makes the contents durable before the name is moved onto them.
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0)
        return fail(error, where + QStringLiteral("cannot write: ") + tmp.errorString());
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        return fail(error, where + QStringLiteral("cannot replace the file"));
    // On each earlier return, auto-removal is still on, so the temporary file is deleted when tmp
    // goes out of scope.
    tmp.setAutoRemove(false);
    return true;
}

InstallationValues withFreshSecrets(InstallationValues base)
{
    base.settingsDbPassword = securePrintableToken(192);
    base.contactsDbPassword = securePrintableToken(192);
    // The number is padded with leading zeros to five digits, so 42 becomes "00042" and passes
    // isProgramCode().
    base.programCode = QStringLiteral("%1").arg(secureRandomBelow(100000), 5, 10, QLatin1Char('0'));
    return base;
}

bool sameDatabaseKeys(const InstallationValues& a, const InstallationValues& b)
{
    return a.settingsDbPassword == b.settingsDbPassword && a.contactsDbPassword == b.contactsDbPassword;
}

// Cases: if path exists and there is no existingFile, the current values are returned unchanged.
// If both exist and their keys match, the current values are returned and nothing is written. If
// both exist and their keys differ, the call fails. With only existingFile, its values are written
// to path verbatim and base is ignored. With neither, base with fresh secrets is written.
std::optional<InstallationValues> installValues(const QString& path, const InstallationValues& base,
                                                const QString& existingFile, QString* error)
{
    std::optional<InstallationValues> current;
    // Runs first, so a refused path fails before anything is read or written.
    if (!restrictToOwner(path, error))
        return std::nullopt;
    if (QFileInfo::exists(path)) {
        // Never replace the passwords of databases that may already exist.
        current = readInstallationFile(path, error);
        if (!current)
            return std::nullopt;
    }
    std::optional<InstallationValues> values;
    if (!existingFile.isEmpty()) {
        values = readInstallationFile(existingFile, error);
        if (!values)
            return std::nullopt;
        if (current) {
            if (sameDatabaseKeys(*current, *values))
                return current;
            fail(error, QStringLiteral("%1 already holds this installation's own database keys, and the values of %2 "
                                       "are other keys: they are not installed over them")
                            .arg(path, existingFile));
            return std::nullopt;
        }
    } else if (current) {
        return current;
    } else {
        values = withFreshSecrets(base);
    }
    if (!writeInstallationFile(path, *values, error))
        return std::nullopt;
    return values;
}

namespace {

// loaded is kept apart from values, so a failed read is remembered and not retried until
// resetInstallation().
struct Cache {
    bool loaded = false;
    std::optional<InstallationValues> values;
    QString error;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

// The file is read at most once. Later callers get the same pointer, or the same cached error
// text.
const InstallationValues* installation(QString* error)
{
    Cache& c = cache();
    if (!c.loaded) {
        if (restrictToOwner(installationFilePath(), &c.error))
            c.values = readInstallationFile(installationFilePath(), &c.error);
        c.loaded = true;
    }
    if (!c.values && error)
        *error = c.error;
    return c.values ? &*c.values : nullptr;
}

void resetInstallation()
{
    // The next installation() call reads the file again.
    cache() = Cache{};
}

} // namespace plat
