#pragma once

#include "widgets/db/dbgrid.h"

namespace fl {

class Messages;

/// A grid of change rows whose whole-number cells refuse a text that is no
/// whole number of the field's range (text, a fraction, a number too large):
/// a message says what is required, the cell editor stays open with the text
/// typed and the row stays in edit.
class ChangeGrid : public DbGrid {
    Q_OBJECT

public:
    ChangeGrid(Messages& messages, QWidget* parent = nullptr);

    /// Whether the last cell value handed over was refused (its editor is
    /// then still open).
    bool lastValueRefused() const { return m_refused; }

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    /// Why the text of a cell editor cannot go into its field; empty when it can.
    QString refusalOf(QWidget* editor) const;

    Messages& m_messages;
    bool m_refused = false;
    bool m_keepEditor = false; // the next close after a refusal is skipped
};

} // namespace fl
