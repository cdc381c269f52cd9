#pragma once
// HylaFAX, the fax server of Unix systems, through its programs: the client
// programs (Debian package hylafax-client) talk to the server named by
// `host`, or by their own default (FAXSERVER, else this PC); the answering
// programs (hylafax-server, on the PC with the modem) talk to the server's
// processes through its spool folder.
//
//   submit        sendfax -n -s a4 [-h host] -d "name@number" page.pdf
//   devices       faxstat [-h host]: its "Modem NAME (...)" lines
//   installed     sendfax is there and faxstat gets an answer from the server
//   auto answer   faxconfig [-q spool] -m DEVICE RingsBeforeAnswer 1
//   answer now    faxanswer [-q spool] -h fax DEVICE
//
// Every program is started with an argument vector (never through a shell),
// with no standard input, and is ended when it overruns its time-out. While
// one runs, the program's timers go on and user input waits.
#include "platform/fax/fax.h"

namespace plat::fax {

struct HylaFaxOptions {
    QString host;                // "host[:port]"; empty: the programs' own default
    QString spoolFolder;         // the server's spool folder; empty: the programs' default
    int submitTimeoutMs = 30000; // sendfax
    int queryTimeoutMs = 10000;  // faxstat, faxconfig, faxanswer
};

class HylaFaxService final : public FaxService {
public:
    explicit HylaFaxService(HylaFaxOptions options = {});

    bool isInstalled() override;
    QStringList devices() override;
    Outcome submit(const FaxJob& job) override;
    Outcome setAutoAnswer(const QString& device) override;
    Outcome answerNow(const QString& device) override;
    QString computerName() override;

    // sendfax's arguments for a job (no program name).
    QStringList sendfaxArguments(const FaxJob& job) const;
    // The destination form of sendfax: "name@number", or the number alone for
    // an empty name. The name loses what the form reserves ("@", which ends
    // the name) and control characters, so the job always goes to `number`.
    static QString destination(const QString& name, const QString& number);

private:
    // Runs one of the programs that talk to a modem's process through the
    // server's spool: [-q spool] arguments.
    Outcome toModem(const QString& program, const QStringList& arguments, const QString& device) const;

    HylaFaxOptions options_;
};

} // namespace plat::fax
