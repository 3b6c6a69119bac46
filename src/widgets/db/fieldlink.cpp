/*
 * Carries a value both ways between an editor, reached through two callbacks, and one named field.
 * Notifications from the data link lead to refresh(), which shows the field again; a user's change
 * enters by modified(), which puts the row in edit state, and reaches the field through write().
 * m_writing is raised around our own edit() and field assignment, so that notifications arriving
 * meanwhile do not replace what the user is typing.
 */
#include "widgets/db/fieldlink.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datacontroltexts.h"

#include <QScopedValueRollback>

namespace fl {

FieldLink::FieldLink(std::function<void(const QVariant&)> show, std::function<QVariant()> read,
                     QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_read(std::move(read))
    , m_link(new DataLink(this)) {
    connect(m_link, &DataLink::dataSetChanged, this, &FieldLink::refresh);
    connect(m_link, &DataLink::activeChanged, this, &FieldLink::refresh);
    connect(m_link, &DataLink::currentRowMoved, this, &FieldLink::refresh);
    connect(m_link, &DataLink::rowsChanged, this, &FieldLink::refresh);
    connect(m_link, &DataLink::stateChanged, this, [this] {
        // Back to browsing without our write: cancelled or stored; show what
        // the row holds now.
        if (!m_writing && !dataSet()->isEditing())
            refresh();
    });
    connect(m_link, &DataLink::fieldChanged, this, [this](const QString& name) {
        if (!m_writing && name.compare(m_fieldName, Qt::CaseInsensitive) == 0)
            refresh();
    });
    // Unguarded: what the editor holds and the field cannot take refuses the store.
    connect(m_link, &DataLink::aboutToPost, this, &FieldLink::write);
}

void FieldLink::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void FieldLink::unbind() {
    m_link->detach();
}

void FieldLink::setFieldName(const QString& name) {
    m_fieldName = name;
    refresh();
}

void FieldLink::setErrorReport(ErrorReport* report) {
    m_guard.setErrorReport(report);
    m_link->setErrorReport(report);
}

bool FieldLink::isBound() const {
    const DataSet* ds = dataSet();
    return ds && ds->isActive() && ds->fieldIndex(m_fieldName) >= 0 && ds->currentRow() >= 0;
}

bool FieldLink::canModify() const {
    const DataSet* ds = dataSet();
    // No row to edit (an empty data set): typing or ticking would make one
    // out of nothing, a row the user never asked for.
    if (!ds || !ds->isActive() || ds->isReadOnly() || ds->currentRow() < 0)
        return false;
    const int field = ds->fieldIndex(m_fieldName);
    if (field < 0)
        return false;
    const FieldDef& def = ds->fieldDef(field);
    return !def.readOnly && !def.autoNumber;
}

void FieldLink::refresh() {
    if (m_writing)
        return;
    // Showing the field's value replaces what the editor held, so nothing is left for write() to
    // store.
    m_modified = false;
    const bool bound = isBound();
    m_show(bound ? dataSet()->field(m_fieldName).value() : QVariant());
    emit editableChanged(canModify());
}

void FieldLink::modified() {
    if (!canModify())
        return;
    DataSet* ds = dataSet();
    if (ds->isEditing()) {
        m_modified = true;
        return;
    }
    // Whatever edit() announces while it runs finds m_writing set, so refresh() returns early and
    // the typed text survives. The rollback lowers the flag on a throw too, before the refresh()
    // below needs it down.
    const bool editing = m_guard.run(datacontroltexts::editingTheField(m_fieldName), [&] {
        const QScopedValueRollback writing(m_writing, true);
        ds->edit();
    });
    if (editing)
        m_modified = true;
    else
        refresh(); // the row takes no edit: show what it holds
}

void FieldLink::commit() {
    m_guard.run(datacontroltexts::writingTheField(m_fieldName), [this] { write(); });
}

void FieldLink::write() {
    DataSet* ds = dataSet();
    // Makes repeated calls harmless: after a commit() the call made before the post finds nothing
    // modified and leaves the field alone.
    if (!m_modified || !ds || !ds->isEditing())
        return;
    const QScopedValueRollback writing(m_writing, true);
    const QVariant held = m_read();
    Field field = ds->field(m_fieldName);
    if (held.typeId() == QMetaType::QString)
        field.setAsString(held.toString());
    else
        field.setValue(held);
    // Reached only when the field took the value: if the assignment throws, the mark stays and the
    // next commit() or store tries again.
    m_modified = false;
}

} // namespace fl
