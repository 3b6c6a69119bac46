/*
 * Turns a data link's notifications into the signals a record tree view listens to. Changes of
 * activity pass through updateActive, which keeps m_active; row moves, row changes and field
 * changes are dropped while that flag is false.
 */
#include "widgets/recordtree/tdtdbtreeviewlink.h"

#include "data/dataset.h"
#include "data/datasource.h"

namespace fl {

TDTDBTreeViewLink::TDTDBTreeViewLink(QObject* view)
    : QObject(view)
    , m_link(new DataLink(this)) {
    // Another data set (or none, the data source gone) counts as a change of
    // active state even where the link stays active.
    connect(m_link, &DataLink::dataSetChanged, this, [this] { updateActive(true); });
    connect(m_link, &DataLink::activeChanged, this, [this] { updateActive(false); });
    connect(m_link, &DataLink::currentRowMoved, this, [this] {
        if (m_active)
            emit dataSetScrolled();
    });
    connect(m_link, &DataLink::rowsChanged, this, [this] {
        if (m_active)
            emit dataSetChanged();
    });
    connect(m_link, &DataLink::fieldChanged, this, [this](const QString& name) {
        if (m_active)
            emit recordChanged(name);
    });
}

void TDTDBTreeViewLink::setDataSource(DataSource* source) {
    if (dataSource() == source)
        return;
    m_link->setDataSource(source);
}

void TDTDBTreeViewLink::updateActive(bool replaced) {
    const DataSet* dataSet = m_link->dataSet();
    const bool active = dataSet && dataSet->isActive();
    // An open data set that replaces another open one is announced although the flag stays true; a
    // closed one replacing none is not.
    if (active == m_active && !(replaced && active))
        return;
    // Stored before the signal, so that a slot calling active() reads the new state.
    m_active = active;
    emit activeChanged();
}

} // namespace fl
