#pragma once

#include <QString>

#include <stdexcept>

namespace fl {

/// A failure that carries a message meant for the user: the engine's own text
/// for a database failure, the file system's for a file. Every layer raises
/// these; what no handler can answer reaches the application's general error
/// report, which shows message().
class Error : public std::runtime_error {
public:
    /// @p where says where the failure lies when the message itself cannot
    /// (a fixed text): a file and a record, say. Empty for most errors.
    explicit Error(const QString& message, QString where = {});

    const QString& message() const noexcept { return m_message; }
    const QString& where() const noexcept { return m_where; }

private:
    QString m_message;
    QString m_where;
};

/// A failure reported by the relational engine; message() is the engine's text.
class DbError : public Error {
public:
    using Error::Error;
};

/// The user-facing text of any exception: message() of an Error, what() of
/// anything else.
QString messageOf(const std::exception& e);

} // namespace fl

namespace fl {

/// A component that is not of the kind its user needs (a control found by
/// its name that is no tab control).
class InvalidTypeError : public Error {
public:
    using Error::Error;
};

} // namespace fl
