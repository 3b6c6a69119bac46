#pragma once

#include <QString>

namespace fl {

/// A short date pattern written in the "MM/DD/YY" style (D, M and Y for day,
/// month and year in any letter case, text in single or double quotes taken
/// literally) in Qt's form: "MM/DD/YY" gives "MM/dd/yy", "dd.mm.yyyy" gives
/// "dd.MM.yyyy". Every other character stands for itself ("/" too); other
/// letters are quoted so that Qt does not read them as time fields. A Qt date
/// pattern made of d, M and y comes back unchanged.
QString qtShortDatePattern(const QString& pattern);

} // namespace fl
