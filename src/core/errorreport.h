#pragma once

#include <QDateTime>
#include <QString>

#include <exception>
#include <utility>

namespace fl {

class Messages;

/// What one error report says: shown to the user and appended to the log.
struct ErrorReportEntry {
    QDateTime time;
    QString version; ///< the program's file version; empty without one
    QString message; ///< for the user: the engine's or the file system's own text
    QString kind;    ///< what failed: "Database engine error", "Error", or the exception's type
    QString context; ///< where: the operation or the event being handled, and the
                     ///< place an Error names in its where() after it, in brackets
    QString logFilePath;

    /// The whole report as plain text, one "Label: value" line each (what is
    /// copied to the clipboard).
    QString details() const;
};

/// Shows an error report to the user: the error report dialog on screen,
/// a recorder in tests. Never throws.
class ErrorReportPresenter {
public:
    virtual ~ErrorReportPresenter() = default;
    virtual void present(const ErrorReportEntry& entry) noexcept = 0;
};

/// The application's general error report: the one place that answers an
/// exception nobody else could. It appends the report, with the time, the
/// program's version and the context, to a log file in the user's data
/// folder, and shows it: through the presenter when one is set (the error
/// report dialog), else as an error box through the message seam. The user
/// goes on working afterwards.
class ErrorReport {
public:
    ErrorReport(Messages& messages, QString logFilePath = defaultLogFilePath());

    /// Never throws: a failure to write the log is itself only logged to stderr.
    void report(const std::exception& error, const QString& context) noexcept;
    void reportUnknown(const QString& context) noexcept;
    /// Appends a problem the user is told of elsewhere (a start-up setting
    /// that was not used) to the log only, under context. Never throws.
    void log(const QString& context, const QString& message) noexcept;

    /// Runs work and reports whatever it throws under context; true when it
    /// finished. For the places where Qt calls into a page (its slots and
    /// handlers), through which an exception must not unwind.
    template <typename Work>
    bool guard(const QString& context, Work&& work) noexcept {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (const std::exception& error) {
            report(error, context);
        } catch (...) {
            reportUnknown(context);
        }
        return false;
    }

    const QString& logFilePath() const { return m_logFilePath; }

    /// Where reports are shown; null (the default) for an error box. Not owned.
    void setPresenter(ErrorReportPresenter* presenter) { m_presenter = presenter; }
    /// The version written with each report; the running program's file
    /// version by default.
    void setVersion(const QString& version) { m_version = version; }
    const QString& version() const { return m_version; }

    /// "<user data folder>/furrowline-errors.log".
    static QString defaultLogFilePath();

private:
    void record(ErrorReportEntry entry) noexcept;
    void appendToLog(ErrorReportEntry& entry);

    Messages& m_messages;
    QString m_logFilePath;
    QString m_version;
    ErrorReportPresenter* m_presenter = nullptr;
};

} // namespace fl
