// The tests' LibreOffice conversion tries a soffice that ended without writing
// anything once more, with a fresh profile; stand-in soffice scripts play the
// crashes.
#include "libreoffice.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

// A soffice that writes its calls into `calls` (one line each, its arguments)
// and crashes at its first `crashes` calls before writing anything; the calls
// after them convert (write "converted" into the file asked for).
QString standIn(const testsupport::TempDir& dir, int crashes)
{
    const QString script = dir.file("soffice");
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"(#!/bin/sh
echo "$@" >> '%1'
n=$(wc -l < '%1')
if [ "$n" -le %2 ]; then kill -SEGV $$; fi
while [ $# -gt 0 ]; do
  case "$1" in
    --outdir) out=$2; shift ;;
    --convert-to) format=$2; shift ;;
    -*) ;;
    *) in=$1 ;;
  esac
  shift
done
base=$(basename "$in"); base=${base%.*}
echo converted > "$out/$base.$format"
)")
                .arg(dir.file("calls"))
                .arg(crashes)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// The profile of each call, in order.
QStringList profiles(const testsupport::TempDir& dir)
{
    QFile f(dir.file("calls"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    static const QRegularExpression profile("-env:UserInstallation=(\\S+)");
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        out << profile.match(line).captured(1);
    return out;
}

} // namespace

TEST(LibreOfficeConversion, ACrashBeforeAnyOutputIsTriedOnceMoreWithAFreshProfile)
{
    for (const int crashes : {0, 1}) {
        SCOPED_TRACE(crashes);
        testsupport::TempDir dir;
        const QString out = rtftest::convert(standIn(dir, crashes), dir.path(), dir.file("body.rtf"), "pdf");
        EXPECT_EQ(out, dir.file("body.pdf"));
        EXPECT_TRUE(QFileInfo::exists(dir.file("body.pdf")));
        const QStringList used = profiles(dir);
        ASSERT_EQ(used.size(), crashes + 1);
        if (crashes) {
            EXPECT_NE(used[0], used[1]) << "a fresh profile";
        }
    }
}

TEST(LibreOfficeConversion, TwoCrashesAreTheTestsFailure)
{
    testsupport::TempDir dir;
    const QString soffice = standIn(dir, 2);
    QString out = "not run";
    EXPECT_NONFATAL_FAILURE(out = rtftest::convert(soffice, dir.path(), dir.file("body.rtf"), "pdf"), "crashed");
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(profiles(dir).size(), 2) << "tried twice, not more";
}
