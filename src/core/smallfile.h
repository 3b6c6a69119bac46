#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fl {

/// The whole content of a small text file of the program's own (the
/// connection file, the start-up settings): a regular file of at most
/// @p limit bytes, holding no NUL byte. Anything else (a folder, a pipe, a
/// device such as /dev/zero, a file too large) is refused without reading
/// more than the limit, and a pipe without waiting for a writer. Returns
/// none and sets @p problem to the reason, in words for a message ("it is
/// not a regular file").
std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit, QString& problem);

} // namespace fl
