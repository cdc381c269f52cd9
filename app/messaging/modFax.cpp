/*
 * Starts fax reception on the first device the service lists. It returns NoDevice when the list is
 * empty, and otherwise the outcome of answering the call.
 */
#include "app/messaging/modFax.h"

#include <QtDebug>

plat::fax::Outcome Start_Fax_Receive()
{
    using namespace plat::fax;
    FaxService& service = current();
    const QStringList devices = service.devices();
    if (devices.isEmpty())
        return Outcome::failed(Failure::NoDevice, QStringLiteral("no fax device answers"));
    const Outcome mode = service.setAutoAnswer(devices.first());
    if (!mode.ok())
        qWarning("fax: answering mode of %s: %s", qPrintable(devices.first()), qPrintable(mode.detail));
    return service.answerNow(devices.first());
}
