#pragma once

#include <QString>

namespace fl {

/// A header column of a record tree view: its title, its width in pixels
/// (0 leaves it to the header) and the field whose value it shows (none for
/// a column that stays empty).
struct TDTDBVirtualTreeColumn {
    QString Text;
    QString FieldName;
    int Width = 0;
};

} // namespace fl
