#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datalink.h"

#include <QObject>

namespace fl {

/// The tie between a record tree view and its data source: a data link that
/// passes on the notifications of the data source's data set as four
/// signals, while it is active. It is active while there is a data source
/// with a data set that is open.
///
/// Binding another data set to the data source counts as the link turning
/// inactive and active again. A data source that is destroyed leaves the
/// link without one (and inactive). While the data set has its controls
/// disabled it sends nothing, so nothing reaches the view.
class TDTDBTreeViewLink : public QObject {
    Q_OBJECT

public:
    explicit TDTDBTreeViewLink(QObject* view);

    DataSource* dataSource() const { return m_link->dataSource(); }
    /// Attaches to another data source (or none).
    void setDataSource(DataSource* source);
    /// The data source's data set; null without either.
    DataSet* dataSet() const { return m_link->dataSet(); }
    bool active() const { return m_active; }
    /// Where the view's errors in following the data set go (see EdgeGuard).
    void setErrorReport(ErrorReport* report) { m_link->setErrorReport(report); }

signals:
    /// The link turned active or inactive, or its data set was replaced.
    void activeChanged();
    /// The data set's current row moved.
    void dataSetScrolled();
    /// The data set's rows changed as a whole.
    void dataSetChanged();
    /// A field of the current row changed.
    void recordChanged(const QString& fieldName);

private:
    void updateActive(bool replaced);

    DataLink* m_link;
    bool m_active = false;
};

} // namespace fl
