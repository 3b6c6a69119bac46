#include "core/error.h"

namespace fl {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace fl
