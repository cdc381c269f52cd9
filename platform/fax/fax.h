#pragma once
// The fax service of this computer, as the program asks for it.
//
//   if (plat::fax::isFaxServiceInstalled()) plat::forms::show<frm_Fax>();
//   else  ... tell the user that no fax service is installed
//
//   plat::fax::FaxJob job{number, name, pdfPath, rtfPath, userName, now};
//   const plat::fax::Outcome sent = plat::fax::current().submit(job);
//   if (!sent.ok()) ... show why (sent.failure, sent.detail)
//
// Windows reach the service through plat::fax::current(). The program picks a
// backend at start from the installation's "fax_backend" value (useBackend):
// a spool folder (spool_fax.h), the HylaFAX client programs (hylafax.h).
// Until one is chosen the service in use answers that no fax service is
// installed. Tests install a FakeFaxService (fake_fax.h).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace plat::fax {

// One fax: one page document for one recipient.
struct FaxJob {
    QString number;        // ASCII digits, optionally led by "+" (isFaxNumber)
    QString recipientName; // as typed; may be empty
    QString pagePdf;       // the page rendered as PDF
    QString bodyRtf;       // the same page as RTF
    QString user;          // the program user who sends it
    QDateTime submitted;   // when the user sent it
};

// Why an operation of the service failed.
enum class Failure {
    None,
    NotAvailable,   // the service cannot work now (not installed, server not answering)
    NumberRejected, // the number is not one the service can dial
    NoDevice,       // no fax device here, or not the one named
    CannotWrite,    // a file or folder of the job could not be written or read
    Refused,        // the service's program refused or failed
    TimedOut,       // the service's program did not finish in time
};

struct Outcome {
    Failure failure = Failure::None;
    QString jobId;  // submit: the service's name of the queued job
    QString detail; // what went wrong, for the log and the error box; never a secret

    bool ok() const { return failure == Failure::None; }
    static Outcome success(QString id = {}) { return {Failure::None, std::move(id), {}}; }
    static Outcome failed(Failure f, QString why) { return {f, {}, std::move(why)}; }
};

class FaxService {
public:
    virtual ~FaxService() = default;
    // Whether faxes can be sent here now. May throw when the service cannot be
    // asked; isFaxServiceInstalled() counts that as "not installed".
    virtual bool isInstalled() = 0;
    // The fax devices (modems), the first one first; empty when none answers.
    virtual QStringList devices() = 0;
    // Hands one page to one number. Success means the service queued it; the
    // program does not follow the job further.
    virtual Outcome submit(const FaxJob& job) = 0;
    // Puts a device into answering mode: it answers incoming calls by itself.
    virtual Outcome setAutoAnswer(const QString& device) = 0;
    // Answers the call that rings on a device now; the service keeps the fax.
    virtual Outcome answerNow(const QString& device) = 0;
    // The name of the computer whose fax service this is.
    virtual QString computerName();
};

// The service in use: the one installed, else the one that answers "not installed".
FaxService& current();
// Installs `service` (not owned) and returns the one it replaces; nullptr puts
// the default back.
FaxService* install(FaxService* service);

// current().isInstalled(); false also when asking fails.
bool isFaxServiceInstalled();

// True for a number a fax service can dial: ASCII digits, at least one,
// optionally led by one "+".
bool isFaxNumber(QStringView number);

// Makes the backend named by an installation's "fax_backend" value and
// installs it for the rest of the run: "spool" (jobs wait as folders in
// `spoolFolder`) or "hylafax" (the HylaFAX client programs, talking to the
// server `faxHost` names, "host" or "host:port", given to them as -h, which
// wins over their configuration files and FAXSERVER; empty: the server those
// name). False, with nothing installed, for any other name.
bool useBackend(const QString& name, const QString& spoolFolder, const QString& faxHost = {});

} // namespace plat::fax
