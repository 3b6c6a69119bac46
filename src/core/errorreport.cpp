/*
 * Turns a failure into one log line and, except for log(), one message to the user. report() and
 * reportUnknown() fill an entry and hand it to record(), which first has appendToLog() write the
 * line and then shows the entry through the presenter or, without one, as an error box. log() goes
 * to appendToLog() directly. When an exception interrupts one of these steps, a line on stderr
 * takes the place of the report.
 */
#include "core/errorreport.h"

#include "core/coretexts.h"
#include "core/error.h"
#include "core/fileversion.h"
#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace fl {

namespace {

// The exception's type as written in the code ("std::out_of_range").
QString typeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer must release it with free, not
    // delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString kindOf(const std::exception& error) {
    // DbError derives from Error, so it has to be tested first; the other way round a database
    // failure would be reported as a plain error.
    if (dynamic_cast<const DbError*>(&error))
        return coretexts::databaseEngineError;
    if (dynamic_cast<const Error*>(&error))
        return coretexts::errorKind;
    return typeName(error);
}

// Keeps the four-field log format intact: a line feed becomes a backslash and an "n", and a tab,
// which separates the fields, becomes a space.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
}

} // namespace

QString ErrorReportEntry::details() const {
    QStringList lines;
    lines << QStringLiteral("What failed: %1").arg(context)
          << QStringLiteral("Message: %1").arg(message) << QStringLiteral("Kind: %1").arg(kind)
          << QStringLiteral("Time: %1").arg(time.toString(Qt::ISODateWithMs))
          << QStringLiteral("Version: %1")
                 .arg(version.isEmpty() ? QStringLiteral("unknown") : version)
          << QStringLiteral("Log file: %1").arg(logFilePath);
    return lines.join(QLatin1Char('\n'));
}

ErrorReport::ErrorReport(Messages& messages, QString logFilePath)
    : m_messages(messages)
    , m_logFilePath(std::move(logFilePath))
    , m_version(ReadFileVersion()) {}

QString ErrorReport::defaultLogFilePath() {
    // Qt builds this folder from the organization and application names, so a path taken before
    // these are set differs from one taken afterwards.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(folder).filePath(QStringLiteral("furrowline-errors.log"));
}

void ErrorReport::report(const std::exception& error, const QString& context) noexcept {
    try {
        ErrorReportEntry entry;
        entry.message = messageOf(error);
        entry.kind = kindOf(error);
        entry.context = context;
        // A context "Import" with the place "a.csv, record 3" becomes "Import (a.csv, record 3)".
        if (const auto* located = dynamic_cast<const Error*>(&error);
            located && !located->where().isEmpty())
            entry.context += QStringLiteral(" (%1)").arg(located->where());
        record(std::move(entry));
    } catch (...) {
        std::fprintf(stderr, "furrowline: %s: %s\n", qPrintable(context), error.what());
    }
}

void ErrorReport::reportUnknown(const QString& context) noexcept {
    try {
        ErrorReportEntry entry;
        entry.message = coretexts::unknownError;
        entry.kind = coretexts::unknownKind;
        entry.context = context;
        record(std::move(entry));
    } catch (...) {
        std::fprintf(stderr, "furrowline: %s: unknown error\n", qPrintable(context));
    }
}

// The log line: time, version, context, message, tab-separated, one line.
void ErrorReport::log(const QString& context, const QString& message) noexcept {
    try {
        ErrorReportEntry entry;
        entry.message = message;
        entry.context = context;
        appendToLog(entry);
    } catch (...) {
        std::fprintf(stderr, "furrowline: %s\n", qPrintable(message));
    }
}

void ErrorReport::appendToLog(ErrorReportEntry& entry) {
    // The entry is stamped in place because record() passes the same object on to the presenter,
    // which then shows the time, version and path of the logged line. This happens before the file
    // is opened, so the values are there even when the log cannot be written.
    entry.time = QDateTime::currentDateTime();
    entry.version = m_version;
    entry.logFilePath = m_logFilePath;
    // Opening a file for appending creates the file but not its folders.
    QDir().mkpath(QFileInfo(m_logFilePath).absolutePath());
    QFile log(m_logFilePath);
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&log);
        out << entry.time.toString(Qt::ISODateWithMs) << '\t'
            << (m_version.isEmpty() ? QStringLiteral("-") : m_version) << '\t'
            << oneLine(entry.context) << '\t' << oneLine(entry.message) << '\n';
    } else {
        // A log that cannot be opened raises no exception, so record() still goes on to show the
        // message.
        std::fprintf(stderr, "furrowline: cannot write %s: %s\n", qPrintable(m_logFilePath),
                     qPrintable(log.errorString()));
    }
}

void ErrorReport::record(ErrorReportEntry entry) noexcept {
    try {
        appendToLog(entry);
        if (m_presenter)
            m_presenter->present(entry);
        else
            m_messages.error(entry.message);
    } catch (...) {
        std::fprintf(stderr, "furrowline: %s\n", qPrintable(entry.message));
    }
}

} // namespace fl
