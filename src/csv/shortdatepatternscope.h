#pragma once

#include "data/dataset.h"

#include <QString>

#include <utility>

namespace fl {

/// Puts a short date pattern in force on a data set for its lifetime; the
/// pattern in force before comes back at restore() or at the latest when it
/// goes, also when an error passes.
class ShortDatePatternScope {
public:
    ShortDatePatternScope(DataSet& dataSet, const QString& pattern)
        : m_dataSet(&dataSet)
        , m_previous(dataSet.shortDatePattern()) {
        dataSet.setShortDatePattern(pattern);
    }
    ~ShortDatePatternScope() { restore(); }
    ShortDatePatternScope(const ShortDatePatternScope&) = delete;
    ShortDatePatternScope& operator=(const ShortDatePatternScope&) = delete;

    void restore() {
        if (DataSet* dataSet = std::exchange(m_dataSet, nullptr))
            dataSet->setShortDatePattern(m_previous);
    }

private:
    DataSet* m_dataSet;
    QString m_previous;
};

} // namespace fl
