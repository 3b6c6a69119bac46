#pragma once

#include "data/dataset.h"
#include "data/datasource.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace fl {

/// The tie between a record tree view and its data source: passes on the
/// notifications of the data source's data set as four signals. It is active
/// while there is a data source with a data set that is open.
///
/// Binding another data set to the data source counts as the link turning
/// inactive and active again. A data source that is destroyed leaves the
/// link without one (and inactive). While the data set has its controls
/// disabled it sends nothing, so nothing reaches the view.
class TDTDBTreeViewLink : public QObject {
    Q_OBJECT

public:
    explicit TDTDBTreeViewLink(QObject* view);
    ~TDTDBTreeViewLink() override;

    DataSource* dataSource() const { return m_source; }
    /// Attaches to another data source (or none).
    void setDataSource(DataSource* source);
    /// The data source's data set; null without either.
    DataSet* dataSet() const { return m_dataSet; }
    bool active() const { return m_active; }

signals:
    /// The link turned active or inactive, or its data set was replaced.
    void activeChanged();
    /// The data set's current row moved.
    void dataSetScrolled();
    /// The data set's rows changed as a whole.
    void dataSetChanged();
    /// A field of the current row changed.
    void recordChanged(const QString& fieldName);
    /// The data source is being destroyed (the link is already without it).
    void dataSourceDestroyed();

private:
    void attachDataSet(DataSet* dataSet);
    void updateActive(bool replaced);

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QMetaObject::Connection> m_dataSetConnections;
    bool m_active = false;
};

} // namespace fl
