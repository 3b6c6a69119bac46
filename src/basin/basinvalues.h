#pragma once

#include "data/schema.h"

#include <QString>
#include <QVariant>

namespace fl {

/// The text of values in a basin file, the same in every locale: numbers
/// with "." as decimal point (floats in their shortest form that reads back
/// as the same double, whole numbers without a point), booleans 0 and 1,
/// date-times as "yyyy-MM-dd HH:mm:ss.zzz", NULL as an empty field.
namespace basinvalues {

/// The field text of a stored value of a column of that type; a null value
/// gives an empty text. An empty text value is written quoted (""), so that
/// it reads back as an empty text and not as NULL.
QString format(const QVariant& value, FieldType type);

/// A field read back: the value, or what is wrong with the text.
struct Parsed {
    QVariant value;  ///< null for an empty field
    QString problem; ///< empty when the text is a value of the column
    bool nonFinite = false;
    bool tooLong = false;
    bool outOfRange = false;
};

/// The value of a field's text for a column; @p quoted tells an empty text
/// ("") from an empty field (NULL). Numbers, booleans and date-times may
/// have spaces around them; texts are taken as they are.
Parsed parse(const QString& text, bool quoted, const ColumnDef& column);

/// Characters of a text as a user counts them (a character outside the
/// basic plane counts once), as the column lengths are meant.
qsizetype characterCount(const QString& text);

} // namespace basinvalues

} // namespace fl
