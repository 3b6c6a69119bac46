/*
 * Keeps an error's message both as UTF-8 for what() and as a QString, which messageOf() prefers
 * whenever the exception is an Error.
 */
#include "core/error.h"

#include <utility>

namespace fl {

Error::Error(const QString& message, QString where)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_where(std::move(where)) {}

QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace fl
