#pragma once

#include "data/dataset.h"

#include <QPointer>

namespace fl {

/// A read-only second cursor over the rows of another data set: its own
/// current row, filter and order, the same fields (lookups and display
/// settings included), and every row stored or deleted through the origin
/// seen at once. It follows the origin's rows until the origin is closed;
/// opening it again takes the origin's rows of that moment.
class CloneDataSet : public DataSet {
    Q_OBJECT

public:
    /// Opens at once, on the first row; throws Error when origin is closed.
    explicit CloneDataSet(DataSet& origin, QObject* parent = nullptr);
    ~CloneDataSet() override;

    bool canClone() const override { return true; }
    std::unique_ptr<DataSet> createClone(QObject* parent = nullptr) override;

protected:
    void openData() override;
    bool isModifiable() const override { return false; }

private:
    QPointer<DataSet> m_origin;
};

} // namespace fl
