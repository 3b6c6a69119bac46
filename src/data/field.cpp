/*
 * Reads and writes one column of a data set's current row. Reads go through value(), which asks
 * for the current row each time, so the same Field gives another value once the data set moves.
 * Writes from clear and setAsString pass through setValue. The number and boolean accessors turn
 * null into 0 or false, so only isNull tells the two apart.
 */
#include "data/dataset.h"

#include "data/datasetimpl.h"

namespace fl {

// ---------------------------------------------------------------- Field

const FieldDef& Field::def() const {
    return m_dataSet->d->fields[m_index];
}

bool Field::isNull() const {
    return !value().isValid();
}

QVariant Field::value() const {
    return m_dataSet->valueAt(m_dataSet->currentRow(), m_index);
}

int Field::asInteger() const {
    const QVariant v = value();
    return v.isValid() ? wholeNumber(v, type(), FieldType::Integer, name()).toInt() : 0;
}

qint64 Field::asInt64() const {
    const QVariant v = value();
    return v.isValid() ? wholeNumber(v, type(), FieldType::Int64, name()).toLongLong() : 0;
}

double Field::asFloat() const {
    const QVariant v = value();
    return v.isValid() ? toFieldValue(v, FieldType::Float, name()).toDouble() : 0.0;
}

bool Field::asBoolean() const {
    const QVariant v = value();
    return v.isValid() && toFieldValue(v, FieldType::Boolean, name()).toBool();
}

QString Field::asString() const {
    return fieldValueText(value(), type(), m_dataSet->shortDatePattern());
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    return v.isValid() ? toFieldValue(v, FieldType::DateTime, name()).toDateTime() : QDateTime();
}

void Field::setValue(const QVariant& value) {
    m_dataSet->d->setFieldValue(m_index, value);
}

void Field::clear() {
    setValue(QVariant());
}

// Text that cannot be parsed throws before setValue runs, so the field keeps its value.
void Field::setAsString(const QString& text) {
    setValue(fieldValueFromText(text, type(), name(), m_dataSet->shortDatePattern()));
}

QString Field::displayText() const {
    const FieldDef& field = def();
    if (field.displayFormat.isEmpty() || !isNumeric(field.type))
        return asString();
    // The parsed pattern is kept in the data set under its format string, so fields with the same
    // displayFormat share one.
    auto& patterns = m_dataSet->d->patterns;
    auto found = patterns.find(field.displayFormat);
    if (found == patterns.end())
        found = patterns.insert(field.displayFormat, DisplayPattern(field.displayFormat));
    return found->format(value());
}

} // namespace fl
