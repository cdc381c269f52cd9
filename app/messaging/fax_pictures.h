#pragma once
// The pictures of the fax editor's formatting buttons, drawn here.
//
//   cmd_Bold->setIcon(faxes::formatIcon(faxes::FormatGlyph::Bold));
#include <QIcon>

namespace faxes {

enum class FormatGlyph { Insert, Font, Bold, Italic, Underline, Left, Center, Right };

QIcon formatIcon(FormatGlyph glyph);

} // namespace faxes
