#pragma once

#include <QByteArray>

#include <optional>

namespace fl::datetimetext {

/// A date-time as SQLite keeps it ("yyyy-MM-dd HH:mm:ss.zzz", the wall-clock
/// time without a zone) and as PostgreSQL's timestamp sends it in COPY's
/// binary format: microseconds since 2000-01-01 00:00:00, the same wall clock.
/// No time zone is involved on either side.

/// The microseconds of a stored text: the storage convention, also without
/// the milliseconds or with one or two of their digits, and with "T" in
/// place of the space (as other tools write). Years 1 to 9999. nullopt for
/// any other text.
std::optional<qint64> parse(const QByteArray& text);

/// The text in the storage convention, milliseconds truncated towards the
/// past; nullopt outside the years 1 to 9999.
std::optional<QByteArray> format(qint64 microseconds);

} // namespace fl::datetimetext
