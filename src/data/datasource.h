#pragma once

#include <QObject>
#include <QPointer>

namespace fl {

class DataSet;

/// Binds one data set to the controls that show it; controls follow the data
/// source, so the data set behind a page can be swapped in one place.
/// Non-visual: the data modules own the data sources of their tables.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

signals:
    /// Another data set (or none) is bound.
    void dataSetChanged(fl::DataSet* dataSet);

private:
    QPointer<DataSet> m_dataSet;
};

} // namespace fl
