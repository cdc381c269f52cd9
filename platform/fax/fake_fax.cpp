/*
 * Stands in for the fax service in tests: constructing it installs it as the current service, and
 * destroying it reinstalls the one it replaced, so nested fakes must be destroyed in reverse
 * order. Each call records what it was asked in public fields and returns the outcome the test
 * set.
 */
#include "platform/fax/fake_fax.h"

#include <QFile>

#include <stdexcept>

namespace plat::fax {

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

FakeFaxService::FakeFaxService() : previous_(install(this)) {}

FakeFaxService::~FakeFaxService()
{
    install(previous_);
}

bool FakeFaxService::isInstalled()
{
    ++asked;
    if (fails)
        throw std::runtime_error("fax service cannot be asked");
    return installed;
}

Outcome FakeFaxService::submit(const FaxJob& job)
{
    // Records the job even when its number is rejected, with the file bytes read at this moment.
    submitted.push_back({job, contents(job.pagePdf), contents(job.bodyRtf)});
    if (!isFaxNumber(job.number))
        return Outcome::failed(Failure::NumberRejected, QStringLiteral("not a fax number: %1").arg(job.number));
    return submitOutcome;
}

Outcome FakeFaxService::setAutoAnswer(const QString& device)
{
    autoAnswered << device;
    return answerOutcome;
}

Outcome FakeFaxService::answerNow(const QString& device)
{
    answered << device;
    return answerOutcome;
}

} // namespace plat::fax
