#pragma once
// Failures of the report engine. Each names the layout it concerns, so that the
// window can tell the user which report could not be shown.
#include <QString>

#include <stdexcept>

namespace plat::report {

class ReportError : public std::runtime_error {
public:
    enum class Kind {
        LayoutMissing,  // no layout file
        LayoutDamaged,  // not a layout file, or one that contradicts itself or the program
        LayoutVersion,  // a layout of a version this program does not know
        DataUnreadable, // the database file or the rows handed over cannot be read
        OutputFailed,   // a PDF file could not be written
    };

    ReportError(Kind kind, QString layoutName, QString detail);

    Kind kind() const { return kind_; }
    // The layout's file name ("TelBook.rpt"); for OutputFailed the file written.
    const QString& layoutName() const { return layoutName_; }
    // What went wrong, for the log (never a password).
    const QString& detail() const { return detail_; }
    // The Persian text of the error box, naming the layout.
    QString prompt() const;

private:
    Kind kind_;
    QString layoutName_;
    QString detail_;
};

} // namespace plat::report
