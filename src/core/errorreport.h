#pragma once

#include <QString>

#include <exception>

namespace fl {

class Messages;

/// The application's general error report: the one place that answers an
/// exception nobody else could. It shows the message in an error box through
/// the message seam and appends it, with the time and the context, to a log
/// file in the user's data folder.
class ErrorReport {
public:
    ErrorReport(Messages& messages, QString logFilePath = defaultLogFilePath());

    /// Never throws: a failure to write the log is itself only logged to stderr.
    void report(const std::exception& error, const QString& context) noexcept;
    void reportUnknown(const QString& context) noexcept;

    const QString& logFilePath() const { return m_logFilePath; }

    /// "<user data folder>/furrowline-errors.log".
    static QString defaultLogFilePath();

private:
    void record(const QString& message, const QString& context) noexcept;

    Messages& m_messages;
    QString m_logFilePath;
};

} // namespace fl
