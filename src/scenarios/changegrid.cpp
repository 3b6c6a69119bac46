#include "scenarios/changegrid.h"

#include "core/error.h"
#include "core/messages.h"

namespace fl {

ChangeGrid::ChangeGrid(Messages& messages, QWidget* parent)
    : DbGrid(parent)
    , m_messages(messages) {
    setMessages(&messages);
}

void ChangeGrid::commitData(QWidget* editor) {
    m_refused = false;
    m_keepEditor = false;
    try {
        DbGrid::commitData(editor);
    } catch (const Error& error) {
        // Only the data set's refusals of a typed value are answered here;
        // an engine failure goes on to the general error report.
        if (dynamic_cast<const DbError*>(&error))
            throw;
        m_refused = true;
        m_keepEditor = true;
        m_messages.error(error.message());
    }
}

void ChangeGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The close that follows a refused value keeps the typed text in its
    // cell for the user to mend; a later one (Escape, another row) closes.
    if (m_keepEditor) {
        m_keepEditor = false;
        editor->setFocus();
        return;
    }
    m_refused = false;
    DbGrid::closeEditor(editor, hint);
}

} // namespace fl
