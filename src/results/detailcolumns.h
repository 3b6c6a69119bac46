#pragma once

#include "widgets/db/gridcolumn.h"

#include <QList>
#include <QString>

namespace fl {

/// The results page's number pattern of the summary grid and the months
/// (the result values carry their own, data/resultcolumns.h).
inline const QString oneDecimalPattern = QStringLiteral("# ### ##0.0");

/// A designed grid column of the results page.
GridColumn resultsColumn(const QString& field, const QString& title, int width,
                         const QString& pattern = {});

/// The 17 shown columns of the detailed table (its ids and show flag are
/// exported but not shown), as the page and the report show them.
QList<GridColumn> detailColumns();

} // namespace fl
