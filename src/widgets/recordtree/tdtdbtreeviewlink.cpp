#include "widgets/recordtree/tdtdbtreeviewlink.h"

#include "data/dataset.h"
#include "data/datasource.h"

namespace fl {

TDTDBTreeViewLink::TDTDBTreeViewLink(QObject* view)
    : QObject(view) {}

TDTDBTreeViewLink::~TDTDBTreeViewLink() {
    for (const auto& connection : m_sourceConnections)
        disconnect(connection);
    for (const auto& connection : m_dataSetConnections)
        disconnect(connection);
}

void TDTDBTreeViewLink::setDataSource(DataSource* source) {
    if (m_source == source)
        return;
    for (const auto& connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    if (source) {
        m_sourceConnections = {
            connect(source, &DataSource::dataSetChanged, this,
                    [this](DataSet* dataSet) {
                        attachDataSet(dataSet);
                        updateActive(true);
                    }),
            connect(source, &QObject::destroyed, this,
                    [this] {
                        m_sourceConnections.clear();
                        m_source = nullptr;
                        attachDataSet(nullptr);
                        updateActive(false);
                        emit dataSourceDestroyed();
                    }),
        };
    }
    attachDataSet(source ? source->dataSet() : nullptr);
    updateActive(true);
}

void TDTDBTreeViewLink::attachDataSet(DataSet* dataSet) {
    for (const auto& connection : m_dataSetConnections)
        disconnect(connection);
    m_dataSetConnections.clear();
    m_dataSet = dataSet;
    if (!dataSet)
        return;
    m_dataSetConnections = {
        connect(dataSet, &DataSet::activeChanged, this, [this] { updateActive(false); }),
        connect(dataSet, &DataSet::currentRowMoved, this,
                [this] {
                    if (m_active)
                        emit dataSetScrolled();
                }),
        connect(dataSet, &DataSet::rowsChanged, this,
                [this] {
                    if (m_active)
                        emit dataSetChanged();
                }),
        connect(dataSet, &DataSet::fieldChanged, this,
                [this](const QString& name) {
                    if (m_active)
                        emit recordChanged(name);
                }),
    };
}

void TDTDBTreeViewLink::updateActive(bool replaced) {
    const bool active = m_dataSet && m_dataSet->isActive();
    if (active == m_active && !(replaced && active))
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace fl
