#pragma once

#include <QStringList>

namespace fl {

class Connection;

/// Creates the tables of the program's schema (Schema::furrowline()) in the
/// storage conventions of the connection's backend. Runs inside the caller's
/// transaction when there is one, so that a failure leaves nothing half made.
class SchemaInstaller {
public:
    explicit SchemaInstaller(Connection& connection);

    /// The tables of the schema that the database has already.
    QStringList existingTables() const;
    /// Drops those tables of the schema, and only those.
    void dropExistingTables();
    void createTables();

private:
    Connection& m_connection;
};

} // namespace fl
