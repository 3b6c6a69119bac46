#pragma once

#include <QString>
#include <QStringList>

namespace fl {

/// The names of a ";"-separated field list ("ParentID; CalcResults"): each
/// part trimmed, blank parts dropped. The one reading of such lists for data
/// sets, grids and the record tree (a key string's parts, which keep empty
/// positions, are another matter: keyListParts).
QStringList splitFieldNames(const QString& names);

} // namespace fl
