#pragma once

#include "widgets/db/dbgrid.h"

namespace fl {

class Messages;

/// A grid of change rows whose whole-number cells refuse a text that is no
/// whole number of the field's range (text, a fraction, a number too large):
/// a message says in words what the column takes, the cell editor stays open
/// with the text typed and the row stays in edit.
class ChangeGrid : public DbGrid {
    Q_OBJECT

public:
    ChangeGrid(Messages& messages, QWidget* parent = nullptr);

private:
    /// Why the text typed into a cell cannot go into its field; empty when it can.
    QString refusalOf(const QModelIndex& cell, const QString& text) const;
};

} // namespace fl
