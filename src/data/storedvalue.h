#pragma once

#include "data/backend.h"
#include "data/fieldtype.h"

#include <QVariant>

#include <optional>

namespace fl {

/// Conversions between the engine's stored values and the logical types.
namespace storedvalue {

/// The value the engine returned, in the logical type. Reads what another
/// tool may have written as well: booleans as 0/1, -1 or 'true'/'false'
/// text; date-times with or without milliseconds, with "T" or a space, or a
/// date alone; numbers kept as text. An empty date-time text is null.
/// Returns nullopt when the value cannot be read as that type.
std::optional<QVariant> read(const QVariant& raw, FieldType type);

/// A boolean that another tool wrote as text: "true", "t", "yes", "y", "on"
/// and "false", "f", "no", "n", "off" in any letter case, or a number (true
/// when not zero); surrounding spaces are ignored. nullopt for any other text.
std::optional<bool> booleanFromText(const QString& text);

/// A value bound as a parameter of that type, in the backend's storage
/// convention: booleans 0/1 on SQLite, date-times as local
/// "yyyy-MM-dd HH:mm:ss.zzz" text on both; an empty date-time is NULL, never ''.
QVariant forBinding(const QVariant& value, FieldType type, Backend backend);

/// Whether a value may be bound to a parameter of that type: a whole number
/// for integer types (in range) and floats, a number for floats, bool for
/// booleans, text for texts, a date-time (or date) for date-times; null
/// (also an empty date-time) for all.
bool fitsType(const QVariant& value, FieldType type);

/// The logical type a value travels as (for a column or parameter typed by its value).
std::optional<FieldType> typeOf(const QVariant& value);

/// A value's kind for messages: "integer", "text", ...
QString kindName(const QVariant& value);

/// One order for values of every kind, the same on every backend: nulls
/// first, then numbers (booleans as 0 and 1) by value, date-times by time,
/// texts by Unicode code point. Negative, zero or positive.
int compare(const QVariant& a, const QVariant& b);

/// The plain text of a value: numbers in their shortest exact form, booleans
/// "True"/"False", date-times in the storage convention.
QString text(const QVariant& value);

} // namespace storedvalue

} // namespace fl
