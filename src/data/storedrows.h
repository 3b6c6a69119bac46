#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace fl {

class Connection;

/// The rows one statement reads now, each as one comparable text: what an
/// editor remembers of the stored rows it opened with, so that at OK it can
/// tell whether someone else has stored other rows since (two planners on
/// one scenario). The statement orders its rows; equal texts mean equal
/// stored values.
class StoredRows {
public:
    StoredRows() = default;

    /// Runs sql with params on connection and keeps its rows.
    static StoredRows read(Connection& connection, const QString& sql,
                           const QVariantMap& params = {});

    const QStringList& rows() const { return m_rows; }
    /// The values of each row, in the statement's columns.
    const QList<QVariantList>& values() const { return m_values; }
    bool contains(const QString& row) const { return m_rows.contains(row); }
    bool operator==(const StoredRows& other) const { return m_rows == other.m_rows; }
    bool operator!=(const StoredRows& other) const { return !(*this == other); }

    /// The comparable text of one row's values (as read() makes it).
    static QString rowText(const QVariantList& values);

private:
    QStringList m_rows;
    QList<QVariantList> m_values;
};

} // namespace fl
