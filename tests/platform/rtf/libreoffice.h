#pragma once
// LibreOffice's headless converter as the tests that read the fax page's RTF
// use it.
//
//   const QString pdf = rtftest::convert(soffice, dir.path(), rtf, "pdf");  // empty on failure
//
// Each conversion runs with a profile of its own under `dir`. A soffice that
// ends without having written anything (it crashed, or gave up on a profile it
// could not set up at its first start) is started once more, with a fresh
// profile; a second such end is the test's failure.
#include <QString>

namespace rtftest {

// The converted file, beside the others in `dir`; empty, with a failure added to
// the test, when none was written.
QString convert(const QString& soffice, const QString& dir, const QString& file, const QString& format);

} // namespace rtftest
