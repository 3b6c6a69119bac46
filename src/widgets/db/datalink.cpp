/*
 * Keeps two sets of connections, one to the data source and one to the data set bound now, and
 * forwards the data set's notifications as the link's own signals. Both setters and the source's
 * own rebinding end in bind(), which swaps the data set's connections and then announces the new
 * binding.
 */
#include "widgets/db/datalink.h"
#include "widgets/db/datacontroltexts.h"

namespace fl {

DataLink::DataLink(QObject* parent)
    : QObject(parent) {}

void DataLink::setDataSource(DataSource* source) {
    // The old source goes first, or it could still rebind the link after the change.
    dropConnections(m_sourceConnections);
    m_source = source;
    if (source) {
        m_sourceConnections = {
            connect(source, &DataSource::dataSetChanged, this, &DataLink::bind),
            connect(source, &QObject::destroyed, this,
                    [this] {
                        // Qt removes a dying sender's connections itself, so the handles are only
                        // forgotten. The data set is unbound before dataSourceDestroyed() goes
                        // out, so listeners find neither.
                        m_sourceConnections.clear();
                        m_source = nullptr;
                        bind(nullptr);
                        emit dataSourceDestroyed();
                    }),
        };
    }
    bind(source ? source->dataSet() : nullptr);
}

void DataLink::setDataSet(DataSet* dataSet) {
    dropConnections(m_sourceConnections);
    m_source = nullptr;
    bind(dataSet);
}

// Does not go through bind(), which would emit dataSetChanged().
void DataLink::detach() {
    dropConnections(m_sourceConnections);
    dropConnections(m_dataSetConnections);
    m_source = nullptr;
    m_dataSet = nullptr;
}

void DataLink::bind(DataSet* dataSet) {
    // Without this, binding the same data set again would deliver each notification twice.
    dropConnections(m_dataSetConnections);
    m_dataSet = dataSet;
    if (dataSet) {
        // Each notification passes the guard: what a control's reaction throws
        // stops here (with an error report) instead of in the data set.
        const QString context = datacontroltexts::showingChanges;
        // Of the forwarded notifications, aboutToPost alone bypasses the guard: an exception from
        // an editor has to reach the data set to stop the store.
        m_dataSetConnections = {
            connect(dataSet, &DataSet::activeChanged, this,
                    [this, context](bool active) {
                        m_guard.run(context, [&] { emit activeChanged(active); });
                    }),
            connect(dataSet, &DataSet::stateChanged, this,
                    [this, context](DataSetState state) {
                        m_guard.run(context, [&] { emit stateChanged(state); });
                    }),
            connect(dataSet, &DataSet::currentRowMoved, this,
                    [this, context] { m_guard.run(context, [&] { emit currentRowMoved(); }); }),
            connect(dataSet, &DataSet::rowsChanged, this,
                    [this, context] { m_guard.run(context, [&] { emit rowsChanged(); }); }),
            connect(dataSet, &DataSet::fieldChanged, this,
                    [this, context](const QString& name) {
                        m_guard.run(context, [&] { emit fieldChanged(name); });
                    }),
            // A bound editor that cannot write what it holds refuses the store.
            connect(dataSet, &DataSet::aboutToPost, this, &DataLink::aboutToPost),
            // A data set that goes away leaves the link unbound, not dangling.
            connect(dataSet, &QObject::destroyed, this, [this] { bind(nullptr); }),
        };
    }
    // Comes last, so that listeners already find the new data set and its connections in place.
    emit dataSetChanged(dataSet);
}

void DataLink::dropConnections(QList<QMetaObject::Connection>& connections) {
    for (const auto& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
}

} // namespace fl
