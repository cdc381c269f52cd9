#include "app/modUpdate.h"

#include "platform/core/cp1256.h"
#include "platform/shell/shell.h"

#include <QUrl>

void Download_Text(const QString& address, QObject* context, std::function<void(const DownloadedText&)> done)
{
    plat::shell::current().fetch(QUrl(address), context, [done = std::move(done)](const plat::shell::FetchResult& r) {
        DownloadedText d;
        d.ok = r.ok;
        if (r.ok)
            d.text = plat::fromCp1256(r.body);
        done(d);
    });
}

double VersionNumber(const QString& text)
{
    QString number;
    bool point = false, digits = false, exponent = false, expDigits = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        const bool digit = c >= u'0' && c <= u'9';
        if (digit) {
            number += c;
            (exponent ? expDigits : digits) = true;
        } else if ((c == u'+' || c == u'-') && (number.isEmpty() || (exponent && number.back().toUpper() == u'E'))) {
            number += c;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            number += u'E';
            exponent = true;
        } else {
            break;
        }
    }
    if (exponent && !expDigits) // "4.3E" reads as 4.3
        number.truncate(number.indexOf(u'E'));
    bool ok = false;
    const double v = number.toDouble(&ok);
    // A text that collected only signs or a point, such as "+.", converts without any digit and
    // gives 0.
    return ok && digits ? v : 0.0;
}
