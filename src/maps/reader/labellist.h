#pragma once

#include "maps/reader/attributetable.h"

#include <QStringList>

namespace fl {

/// Labels from a list, as the reader's attribute table: row n labels record
/// n, every column reads the row's label, and next() on the last row stays
/// there (as a data set does). Numbers read 0.
class LabelList : public AttributeTable {
public:
    explicit LabelList(QStringList labels)
        : m_labels(std::move(labels)) {}

    bool isOpen() const override { return true; }
    QString text(const QString&) const override { return m_labels.value(m_row); }
    double number(const QString&) const override { return 0; }
    void next() override {
        if (m_row + 1 < m_labels.size())
            ++m_row;
    }

private:
    QStringList m_labels;
    qsizetype m_row = 0;
};

} // namespace fl
