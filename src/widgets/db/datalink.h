#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/edgeguard.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace fl {

/// The tie between a control and the data set it shows: follows a data
/// source (the data set it binds now and any it binds later) or a data set
/// set directly, and passes on that data set's notifications. A control
/// connects to the link once and never handles the data set's connections.
/// A link is a visual control's: while the data set has its controls
/// disabled, nothing reaches it.
///
/// Neither the data set nor the data source need outlive the link: a data
/// set that goes away leaves the link without one, and a data source that
/// goes away leaves it without either (dataSetChanged(nullptr), then
/// dataSourceDestroyed()).
class DataLink : public QObject {
    Q_OBJECT

public:
    explicit DataLink(QObject* parent = nullptr);

    /// Follows this data source (or none): binds its data set now and any
    /// it binds later.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }

    /// Binds this data set (or none), leaving any data source.
    void setDataSet(DataSet* dataSet);
    /// The data set bound now; null without one.
    DataSet* dataSet() const { return m_dataSet; }

    /// Where an error of a control's reaction to a notification goes: with a
    /// report it is caught here and reported, so that it never unwinds into
    /// the data set's operation that notified (which has done its work).
    void setErrorReport(ErrorReport* report) { m_guard.setErrorReport(report); }
    ErrorReport* errorReport() const { return m_guard.errorReport(); }

    /// Stops following the data source and the data set without a signal:
    /// for an owner's destructor, after which it cannot answer one.
    void detach();

signals:
    /// The link was bound anew: by setDataSource() or setDataSet() (even to
    /// the same data set), by the data source binding another data set, or
    /// by the data set or the data source going away (null then). Owners
    /// show the bound data set afresh.
    void dataSetChanged(fl::DataSet* dataSet);
    /// The data source went away; the link is already without it.
    void dataSourceDestroyed();

    // The bound data set's notifications, passed on as they come.
    void activeChanged(bool active);
    void stateChanged(fl::DataSetState state);
    void currentRowMoved();
    void rowsChanged();
    void fieldChanged(const QString& fieldName);
    void aboutToPost();

private:
    void bind(DataSet* dataSet);
    void dropConnections(QList<QMetaObject::Connection>& connections);

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QMetaObject::Connection> m_dataSetConnections;
    EdgeGuard m_guard;
};

} // namespace fl
