#pragma once

#include <QList>

class QTableView;

namespace fl {

/// Column widths that never cut a title: a designed width is the least a
/// column gets; it is widened to its whole title and to its widest value
/// among the first rows, a value counting up to valueLimit pixels (longer
/// ones are elided, their whole text in the tip: ElidedTips).
class ColumnFit {
public:
    static constexpr int valueLimit = 320;
    static constexpr int sampledRows = 200; ///< measuring every row of a big table costs too much

    /// The width the column needs, at least least.
    static int width(const QTableView& view, int column, int least = 0);
    /// The width its title needs, whole.
    static int titleWidth(const QTableView& view, int column);
    /// Gives every column its width; least holds the designed widths by
    /// column (missing or 0: none).
    static void fit(QTableView& view, const QList<int>& least = {});
};

} // namespace fl
