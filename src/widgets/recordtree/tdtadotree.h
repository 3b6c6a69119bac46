#pragma once

#include "widgets/recordtree/tdtdbtreeview.h"

namespace fl {

/// The record tree view over a data set of the relational engine (any data
/// set that can have a second cursor): its working data set is a read-only
/// clone of the bound one, which sees every row stored through it at once.
class TDTADOTree : public TDTDBTreeView {
    Q_OBJECT

public:
    explicit TDTADOTree(Messages& messages, QWidget* parent = nullptr);

protected:
    /// Fails with Error "DataSource Dataset is not TCustomADODataSet" when
    /// the bound data set cannot be cloned.
    void CreateWorkingDataSet() override;
};

} // namespace fl
