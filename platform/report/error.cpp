/*
 * Builds the engine's one exception type: what() reads "layout: detail" for the log, while
 * prompt() picks the user's text by kind and fills in only the layout name.
 */
#include "platform/report/error.h"

#include "platform/report/texts.h"

namespace plat::report {

ReportError::ReportError(Kind kind, QString layoutName, QString detail)
    : std::runtime_error((layoutName + QStringLiteral(": ") + detail).toStdString()), kind_(kind),
      layoutName_(std::move(layoutName)), detail_(std::move(detail))
{
}

QString ReportError::prompt() const
{
    switch (kind_) {
    case Kind::LayoutMissing: return texts::LayoutMissing.arg(layoutName_);
    case Kind::LayoutDamaged: return texts::LayoutDamaged.arg(layoutName_);
    case Kind::LayoutVersion: return texts::LayoutVersion.arg(layoutName_);
    case Kind::DataUnreadable: return texts::DataUnreadable.arg(layoutName_);
    case Kind::OutputFailed: return texts::PdfFailed.arg(layoutName_);
    }
    // Reached only for a kind value outside the five enumerators, which gets the damaged-layout
    // text.
    return texts::LayoutDamaged.arg(layoutName_);
}

} // namespace plat::report
