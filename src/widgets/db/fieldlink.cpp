#include "widgets/db/fieldlink.h"

#include "data/dataset.h"
#include "data/datasource.h"

#include <QScopedValueRollback>

namespace fl {

FieldLink::FieldLink(std::function<void(const QVariant&)> show, std::function<QVariant()> read,
                     QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_read(std::move(read)) {}

void FieldLink::setDataSource(DataSource* source) {
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection =
            connect(source, &DataSource::dataSetChanged, this, [this](DataSet* ds) { bind(ds); });
    bind(source ? source->dataSet() : nullptr);
}

void FieldLink::unbind() {
    disconnect(m_sourceConnection);
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = nullptr;
    m_dataSet = nullptr;
}

void FieldLink::setFieldName(const QString& name) {
    m_fieldName = name;
    refresh();
}

void FieldLink::bind(DataSet* dataSet) {
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections = {
            connect(dataSet, &DataSet::activeChanged, this, &FieldLink::refresh),
            connect(dataSet, &DataSet::currentRowMoved, this, &FieldLink::refresh),
            connect(dataSet, &DataSet::rowsChanged, this, &FieldLink::refresh),
            connect(dataSet, &DataSet::stateChanged, this,
                    [this] {
                        // Back to browsing without our write: cancelled or
                        // stored; show what the row holds now.
                        if (!m_writing && !m_dataSet->isEditing())
                            refresh();
                    }),
            connect(dataSet, &DataSet::fieldChanged, this,
                    [this](const QString& name) {
                        if (!m_writing && name.compare(m_fieldName, Qt::CaseInsensitive) == 0)
                            refresh();
                    }),
            connect(dataSet, &DataSet::aboutToPost, this, &FieldLink::commit),
            connect(dataSet, &QObject::destroyed, this, [this] { bind(nullptr); }),
        };
    }
    refresh();
}

bool FieldLink::isBound() const {
    return m_dataSet && m_dataSet->isActive() && m_dataSet->fieldIndex(m_fieldName) >= 0 &&
           m_dataSet->currentRow() >= 0;
}

bool FieldLink::canModify() const {
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->isReadOnly())
        return false;
    const int field = m_dataSet->fieldIndex(m_fieldName);
    if (field < 0)
        return false;
    const FieldDef& def = m_dataSet->fieldDef(field);
    return !def.readOnly && !def.autoNumber;
}

void FieldLink::refresh() {
    if (m_writing)
        return;
    m_modified = false;
    const bool bound = isBound();
    m_show(bound ? m_dataSet->field(m_fieldName).value() : QVariant());
    emit editableChanged(canModify());
}

void FieldLink::modified() {
    if (!canModify())
        return;
    if (!m_dataSet->isEditing()) {
        const QScopedValueRollback writing(m_writing, true);
        m_dataSet->edit(); // on an empty data set this makes the first row
    }
    m_modified = true;
}

void FieldLink::commit() {
    if (!m_modified || !m_dataSet || !m_dataSet->isEditing())
        return;
    const QScopedValueRollback writing(m_writing, true);
    const QVariant held = m_read();
    Field field = m_dataSet->field(m_fieldName);
    if (held.typeId() == QMetaType::QString)
        field.setAsString(held.toString());
    else
        field.setValue(held);
    m_modified = false;
}

} // namespace fl
