#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace fl {
class Connection;
}

namespace fl::test {

/// Every row of a query, each as its list of column values, for checking
/// what was stored.
QList<QVariantList> storedRows(Connection& connection, const QString& sql);

/// The first column of a query's rows, for checking what was stored.
QVariantList storedColumn(Connection& connection, const QString& sql);

} // namespace fl::test
