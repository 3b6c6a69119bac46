#pragma once

#include <QString>
#include <QVariant>

namespace fl {

/// The logical types of stored and in-memory values.
///
/// Values travel as QVariant: Integer and SmallInt as int, Int64 as qlonglong,
/// Float as double, Boolean as bool, DateTime as a local QDateTime, Text and
/// Memo as QString. A null value (SQL NULL, an empty field) is an invalid
/// QVariant, whatever the field's type.
enum class FieldType { Integer, SmallInt, Int64, Float, Boolean, DateTime, Text, Memo };

/// "integer", "small integer", ... for messages (translatable: datatexts.h).
QString fieldTypeName(FieldType type);

/// The QVariant metatype values of this type travel as.
QMetaType metaTypeOf(FieldType type);

bool isNumeric(FieldType type);
bool isWholeNumber(FieldType type);
bool isText(FieldType type);

/// How date-times are kept as text on SQLite: local time, three millisecond digits.
inline const QString sqliteDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace fl
