#pragma once

#include "widgets/db/dbgrid.h"

namespace fl {

class Messages;

/// A grid of change rows whose cells refuse a value their field cannot take
/// (text, a fraction or a number out of range for a whole-number field): the
/// field's message is shown, the cell editor stays open with the text typed
/// and the row stays in edit.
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
    Messages& m_messages;
    bool m_refused = false;
    bool m_keepEditor = false; // the next close after a refusal is skipped
};

} // namespace fl
