#pragma once

#include "maps/reader/attributetable.h"

namespace fl {

class DataSet;

/// A data set as the shapefile reader's attribute table: the reader reads
/// from the current row on and moves the data set on by one row per record;
/// next() on the last row stays there, as the reader expects.
class DataSetAttributes : public AttributeTable {
public:
    explicit DataSetAttributes(DataSet& dataSet)
        : m_dataSet(dataSet) {}

    bool isOpen() const override;
    QString text(const QString& column) const override;
    double number(const QString& column) const override;
    void next() override;

private:
    DataSet& m_dataSet;
};

} // namespace fl
