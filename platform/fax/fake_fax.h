#pragma once
// A fax service for tests: answers as the test says and keeps what it was
// asked. It installs itself when made and puts the previous service back when
// destroyed.
#include "platform/fax/fax.h"

#include <QByteArray>

#include <vector>

namespace plat::fax {

class FakeFaxService final : public FaxService {
public:
    FakeFaxService();
    ~FakeFaxService() override;
    FakeFaxService(const FakeFaxService&) = delete;
    FakeFaxService& operator=(const FakeFaxService&) = delete;

    // What it answers.
    bool installed = false;
    bool fails = false; // isInstalled() throws
    QStringList deviceNames;
    Outcome submitOutcome = Outcome::success(QStringLiteral("1")); // for a valid number
    Outcome answerOutcome;                                         // setAutoAnswer and answerNow
    QString computer = QStringLiteral("FAXPC");

    // What it was asked.
    int asked = 0; // isInstalled()
    struct Submitted {
        FaxJob job;
        QByteArray pdf; // the job's files as they were when it was submitted
        QByteArray rtf;
    };
    std::vector<Submitted> submitted;
    QStringList autoAnswered;
    QStringList answered;

    bool isInstalled() override;
    QStringList devices() override { return deviceNames; }
    Outcome submit(const FaxJob& job) override;
    Outcome setAutoAnswer(const QString& device) override;
    Outcome answerNow(const QString& device) override;
    QString computerName() override { return computer; }

private:
    FaxService* previous_ = nullptr;
};

} // namespace plat::fax
