#include "core/errorreport.h"

#include "core/error.h"
#include "core/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace fl {

ErrorReport::ErrorReport(Messages& messages, QString logFilePath)
    : m_messages(messages)
    , m_logFilePath(std::move(logFilePath)) {}

QString ErrorReport::defaultLogFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(folder).filePath(QStringLiteral("furrowline-errors.log"));
}

void ErrorReport::report(const std::exception& error, const QString& context) noexcept {
    record(messageOf(error), context);
}

void ErrorReport::reportUnknown(const QString& context) noexcept {
    record(QStringLiteral("Unknown error"), context);
}

void ErrorReport::record(const QString& message, const QString& context) noexcept {
    try {
        QDir().mkpath(QFileInfo(m_logFilePath).absolutePath());
        QFile log(m_logFilePath);
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&log);
            out << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << '\t' << context
                << '\t' << QString(message).replace(QLatin1Char('\n'), QLatin1String("\\n"))
                << '\n';
        } else {
            std::fprintf(stderr, "furrowline: cannot write %s: %s\n", qPrintable(m_logFilePath),
                         qPrintable(log.errorString()));
        }
        m_messages.error(message);
    } catch (...) {
        std::fprintf(stderr, "furrowline: %s\n", qPrintable(message));
    }
}

} // namespace fl
