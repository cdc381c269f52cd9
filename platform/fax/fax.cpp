/*
 * Holds the process-wide fax service in a plain pointer that install() sets and current() reads.
 * When nothing is installed, current() falls back to a static service that reports not installed
 * and fails every operation with NotAvailable. useBackend() builds the configured backend, keeps
 * ownership in a function-static pointer and installs it; a later successful call replaces and
 * destroys the previous backend.
 */
#include "platform/fax/fax.h"

#include "platform/fax/hylafax.h"
#include "platform/fax/spool_fax.h"

#include <QSysInfo>
#include <QtDebug>

#include <memory>

namespace plat::fax {

namespace {

// No fax backend on this computer.
class NoFaxService final : public FaxService {
public:
    bool isInstalled() override { return false; }
    QStringList devices() override { return {}; }
    Outcome submit(const FaxJob&) override { return notAvailable(); }
    Outcome setAutoAnswer(const QString&) override { return notAvailable(); }
    Outcome answerNow(const QString&) override { return notAvailable(); }

private:
    static Outcome notAvailable() { return Outcome::failed(Failure::NotAvailable, QStringLiteral("no fax service")); }
};

FaxService* installed = nullptr;

} // namespace

QString FaxService::computerName()
{
    return QSysInfo::machineHostName();
}

FaxService& current()
{
    static NoFaxService none;
    return installed ? *installed : none;
}

FaxService* install(FaxService* service)
{
    FaxService* previous = installed;
    installed = service;
    return previous;
}

bool isFaxServiceInstalled()
{
    // Any exception from the backend counts as not installed, so callers need no handler.
    try {
        return current().isInstalled();
    } catch (...) {
        return false;
    }
}

bool isFaxNumber(QStringView number)
{
    // Example: "+4930" becomes "4930" and passes; "+" alone becomes empty and fails; "++1" keeps
    // "+1" and fails on the second '+'.
    if (number.startsWith(u'+'))
        number = number.mid(1);
    if (number.isEmpty())
        return false;
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool useBackend(const QString& name, const QString& spoolFolder, const QString& faxHost)
{
    static std::unique_ptr<FaxService> backend;
    std::unique_ptr<FaxService> chosen;
    if (name == QLatin1String("spool"))
        chosen = std::make_unique<SpoolFaxService>(spoolFolder);
    else if (name == QLatin1String("hylafax"))
        chosen = std::make_unique<HylaFaxService>(HylaFaxOptions{faxHost.trimmed(), {}});
    // An unknown name leaves the previously installed service, if any, in place.
    if (!chosen) {
        qWarning("fax: unknown fax_backend \"%s\"; no fax service", qPrintable(name));
        return false;
    }
    backend = std::move(chosen);
    install(backend.get());
    return true;
}

} // namespace plat::fax
