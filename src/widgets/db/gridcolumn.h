#pragma once

#include <QString>

namespace fl {

/// One designed column of a grid: which field it shows and how. Unset
/// members take what the field says (its display label and display format).
struct GridColumn {
    enum class Booleans {
        Text,    ///< "True" / "False"
        TickBox, ///< a tick box, toggled with the mouse or the space bar
    };

    QString fieldName;
    QString title{}; ///< column title; the field's display label where empty
    int width = 0;   ///< pixels; 0 for the grid's default width (64)
    bool titleCentred = false;
    bool readOnly = false;    ///< the column cannot be edited, whatever the grid allows
    QString displayPattern{}; ///< "# ### ##0.0"; the field's display format where empty
    Booleans booleans = Booleans::Text;
    bool required = false; ///< an empty text typed into a cell is refused
};

} // namespace fl
