#include "scenarios/changegrid.h"

#include "core/error.h"
#include "core/messages.h"
#include "data/dataset.h"
#include "scenarios/scenariotexts.h"

#include <QLineEdit>
#include <QLocale>

#include <limits>

namespace fl {

namespace {

/// Why a typed text does not fit a whole-number field; empty when it fits
/// (an empty text clears the field and fits too).
QString wholeNumberRefusal(const QString& typed, const FieldDef& field) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    qint64 low = std::numeric_limits<qint32>::min();
    qint64 high = std::numeric_limits<qint32>::max();
    if (field.type == FieldType::SmallInt) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
    } else if (field.type == FieldType::Int64) {
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok && value >= low && value <= high)
        return {};
    return scenariotexts::notAWholeNumber(typed, field.title(), low, high);
}

} // namespace

ChangeGrid::ChangeGrid(Messages& messages, QWidget* parent)
    : DbGrid(parent)
    , m_messages(messages) {
    setMessages(&messages);
}

QString ChangeGrid::refusalOf(QWidget* editor) const {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    DataSet* ds = dataSet();
    const QModelIndex index = currentIndex();
    if (!line || !ds || !ds->isActive() || !index.isValid())
        return {};
    const int field = dataSetModel()->fieldOf(index.column());
    if (field < 0 || !isWholeNumber(ds->fieldDef(field).type))
        return {};
    FieldDef def = ds->fieldDef(field);
    if (const QVariant title = model()->headerData(index.column(), Qt::Horizontal); title.isValid())
        def.displayLabel = title.toString();
    return wholeNumberRefusal(line->text(), def);
}

void ChangeGrid::commitData(QWidget* editor) {
    m_refused = false;
    m_keepEditor = false;
    // Refused before it reaches the row: the row stays as it was, in edit.
    if (const QString refusal = refusalOf(editor); !refusal.isEmpty()) {
        m_refused = true;
        m_keepEditor = true;
        if (DataSet* ds = dataSet(); ds && !ds->isEditing())
            ds->edit();
        m_messages.error(refusal);
        return;
    }
    DbGrid::commitData(editor);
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
