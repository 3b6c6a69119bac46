#pragma once

#include "data/fieldtype.h"

#include <QString>
#include <QVariant>

namespace fl {

// Conversions between the values of a field and what callers hand in: the
// data sets use them for setValue, setAsString, asString and searches.

/// The value in the QVariant type of the field's type (see fieldtype.h).
/// Accepts numbers of any kind for numeric fields (a fraction only for a
/// float), text in the C locale, date-times in ISO or storage form; an
/// invalid QVariant or an invalid date-time stays null. Throws Error naming
/// the field for a value the type cannot take or a number out of its range.
QVariant toFieldValue(const QVariant& value, FieldType type, const QString& fieldName);

/// The value of text typed by a user: booleans by any leading part of "True"
/// or "False" (any letter case), numbers with the locale's decimal separator,
/// date-times under shortDatePattern with an optional time ("H:mm",
/// "H:mm:ss", "H:mm:ss.zzz"; two-digit years fall within 50 years before or
/// after the current year). An empty text gives null. Throws Error naming
/// the field for a text the type cannot take, a float that is not finite
/// ("nan", "inf", digits beyond the range of a double) among them.
QVariant fieldValueFromText(const QString& text, FieldType type, const QString& fieldName,
                            const QString& shortDatePattern);

/// The plain text of a value: whole numbers in decimal, floats in the general
/// form with the locale's decimal separator, "True"/"False", date-times under
/// shortDatePattern followed by " HH:mm:ss" unless at midnight; empty for null.
QString fieldValueText(const QVariant& value, FieldType type, const QString& shortDatePattern);

} // namespace fl
