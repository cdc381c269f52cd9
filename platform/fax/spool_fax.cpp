/*
 * Writes each fax job as a folder in the spool folder. submit() checks the number, makes a hidden
 * ".new-" folder, copies the page PDF and body RTF into it, writes job.json, and syncs each file
 * to disk. It then renames the folder to its final name, which becomes the Outcome's jobId. Any
 * failure removes the hidden folder and returns CannotWrite with the reason. The spool has no fax
 * device, so both answering operations fail with NoDevice.
 */
#include "platform/fax/spool_fax.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace plat::fax {

namespace {

// Flushes Qt's buffer before fsync, so the bytes are on disk before the folder is renamed into
// place.
bool syncFile(QFile& f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* why)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && syncFile(f))
        return true;
    *why = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
    return false;
}

bool copyFile(const QString& from, const QString& to, QString* why)
{
    QFile source(from);
    if (!source.exists()) {
        *why = QStringLiteral("cannot read %1: no such file").arg(from);
        return false;
    }
    if (!source.copy(to)) {
        *why = QStringLiteral("cannot copy %1 to %2: %3").arg(from, to, source.errorString());
        return false;
    }
    QFile copy(to);
    // The copy is reopened only to sync it, since QFile::copy gives no handle to the new file.
    if (copy.open(QIODevice::ReadWrite) && syncFile(copy))
        return true;
    *why = QStringLiteral("cannot write %1: %2").arg(to, copy.errorString());
    return false;
}

QByteArray description(const FaxJob& job)
{
    // An invalid submitted time falls back to now.
    const QDateTime when = job.submitted.isValid() ? job.submitted : QDateTime::currentDateTime();
    QJsonObject o;
    o.insert(QLatin1String("number"), job.number);
    o.insert(QLatin1String("name"), job.recipientName);
    // Converting to a fixed offset makes the ISO text end with that offset, such as "+01:00",
    // where local time alone would print none.
    o.insert(QLatin1String("submitted"), when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate));
    o.insert(QLatin1String("user"), job.user);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString newJobName(const FaxJob& job)
{
    const QDateTime when = job.submitted.isValid() ? job.submitted : QDateTime::currentDateTime();
    // Example: a time of 10:15:00.123 and random value 0xa1b2c3 give "yyyyMMdd-101500-123-a1b2c3".
    // The random part is six zero-padded hex digits, which makes a clash within one millisecond
    // unlikely.
    return when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-"))
           + QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, u'0');
}

} // namespace

SpoolFaxService::SpoolFaxService(QString folder) : folder_(std::move(folder)) {}

bool SpoolFaxService::isInstalled()
{
    if (folder_.isEmpty() || !QDir().mkpath(folder_))
        return false;
    // The probe file is removed when it goes out of scope; only a successful open, write and flush
    // count.
    QTemporaryFile probe(QDir(folder_).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open() && probe.write("x", 1) == 1 && probe.flush();
}

Outcome SpoolFaxService::submit(const FaxJob& job)
{
    if (!isFaxNumber(job.number))
        return Outcome::failed(Failure::NumberRejected, QStringLiteral("not a fax number: %1").arg(job.number));
    if (folder_.isEmpty() || !QDir().mkpath(folder_))
        return Outcome::failed(Failure::CannotWrite, QStringLiteral("cannot make the spool folder %1").arg(folder_));

    const QDir spool(folder_);
    const QString name = newJobName(job);
    const QString temp = spool.filePath(QStringLiteral(".new-") + name);
    // mkdir fails if the hidden folder already exists, so two submissions never share one.
    if (!QDir().mkdir(temp))
        return Outcome::failed(Failure::CannotWrite, QStringLiteral("cannot make %1").arg(temp));

    const QDir dir(temp);
    QString why;
    const bool written = copyFile(job.pagePdf, dir.filePath(QLatin1String(PageFile)), &why)
                         && copyFile(job.bodyRtf, dir.filePath(QLatin1String(BodyFile)), &why)
                         && writeFile(dir.filePath(QLatin1String(DescriptionFile)), description(job), &why);
    const QString target = spool.filePath(name);
    // Renaming a folder within one file system is atomic, so a reader of the spool sees either no
    // job or the whole folder; the rename runs only after every file was written.
    if (written
        && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0)
        return Outcome::success(name);
    // A failed copy or write has already set why; only a failed rename needs its own message.
    if (written)
        why = QStringLiteral("cannot move %1 to %2").arg(temp, target);
    QDir(temp).removeRecursively();
    return Outcome::failed(Failure::CannotWrite, why);
}

Outcome SpoolFaxService::setAutoAnswer(const QString& device)
{
    return Outcome::failed(Failure::NoDevice, QStringLiteral("the spool folder has no fax device %1").arg(device));
}

Outcome SpoolFaxService::answerNow(const QString& device)
{
    // A spool cannot answer calls either, so this fails the same way.
    return setAutoAnswer(device);
}

} // namespace plat::fax
