/*
 * Answers the shapefile reader's column lookups from a referenced data set, where next() decides
 * which row text() and number() read.
 */
#include "maps/page/datasetattributes.h"

#include "data/dataset.h"

namespace fl {

bool DataSetAttributes::isOpen() const {
    return m_dataSet.isActive();
}

QString DataSetAttributes::text(const QString& column) const {
    return m_dataSet.field(column).asString();
}

double DataSetAttributes::number(const QString& column) const {
    return m_dataSet.field(column).asFloat();
}

void DataSetAttributes::next() {
    m_dataSet.next();
}

} // namespace fl
