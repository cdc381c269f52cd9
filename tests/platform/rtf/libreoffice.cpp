/*
 * Runs soffice headless to turn one file into the given format inside dir and returns the new
 * file's path. Each attempt has its own profile folder. Only a run that ended in time without
 * writing the output is started a second time.
 */
#include "libreoffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace rtftest {

QString convert(const QString& soffice, const QString& dir, const QString& file, const QString& format)
{
    // The output keeps the input's name up to its last dot, so fax.rtf converted to pdf gives
    // dir/fax.pdf.
    const QString out = QDir(dir).filePath(QFileInfo(file).completeBaseName() + "." + format);
    QString failure;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QString profile = QDir(dir).filePath(QStringLiteral("profile-%1").arg(attempt));
        QProcess p;
        // Standard input comes from the null device, so soffice reads nothing from the test's
        // input.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                          "--convert-to", format, "--outdir", dir, file});
        // Each attempt gets up to four minutes, and a run that has not finished by then counts as
        // failed.
        const bool finished = p.waitForFinished(240000);
        if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo::exists(out))
            return out;
        failure = QStringLiteral("%1 %2 (exit %3): %4")
                      .arg(soffice, p.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                           : QStringLiteral("failed"))
                      .arg(p.exitCode())
                      .arg(QString::fromLocal8Bit(p.readAllStandardError()));
        // Only a start that wrote nothing is tried again.
        if (!finished || QFileInfo::exists(out))
            break;
    }
    ADD_FAILURE() << failure.toStdString();
    return {};
}

} // namespace rtftest
