/*
 * Converts single values of a query result to C++ types and walks the result row by row. RowSet
 * keeps the cells in one flat vector beside a current row number; field() checks the column and
 * the row, then hands out a FieldValue holding the cell. Numeric, boolean and date conversions
 * throw Error through cannotConvert() where the value does not fit.
 */
#include "data/rowset.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "core/progress.h"
#include "data/storedvalue.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {

[[noreturn]] void cannotConvert(const QVariant& value, const QString& target) {
    throw Error(datatexts::cannotReadValue(storedvalue::text(value), target));
}

} // namespace

// ---- FieldValue ------------------------------------------------------------

qint64 FieldValue::toInt64() const {
    if (isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::Bool:
        return m_value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A float read as a whole number is rounded to the nearest, halves
        // to the even neighbour (2.5 gives 2), as the calculation rounds.
        const double d = m_value.toDouble();
        // The limit lies just under 2^63 (about 9.223e18), since casting a NaN or a double outside
        // the range of qint64 is undefined.
        if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
            cannotConvert(m_value, datatexts::aWholeNumber);
        return static_cast<qint64>(roundHalfEven(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        // Whole numbers are parsed directly first, as a double has 53 bits of precision:
        // 9007199254740993 would come back as 9007199254740992. Texts such as 2.5 or 1e3 fail here
        // and go through the double below, giving 2 and 1000.
        const qint64 n = m_value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const double d = m_value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::abs(d) >= 9.2e18)
            cannotConvert(m_value, datatexts::aWholeNumber);
        return static_cast<qint64>(roundHalfEven(d));
    }
    case QMetaType::QDateTime:
        // No return follows because cannotConvert() is noreturn.
        cannotConvert(m_value, datatexts::aWholeNumber);
    default: {
        bool ok = false;
        const qint64 n = m_value.toLongLong(&ok);
        if (!ok)
            cannotConvert(m_value, datatexts::aWholeNumber);
        return n;
    }
    }
}

int FieldValue::toInt() const {
    const qint64 n = toInt64();
    // Checked before the cast, which would otherwise change the value: 2147483648 throws here.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        cannotConvert(m_value, datatexts::a32BitWholeNumber);
    return static_cast<int>(n);
}

double FieldValue::toDouble() const {
    if (isNull())
        return 0.0;
    if (m_value.typeId() == QMetaType::QDateTime)
        cannotConvert(m_value, datatexts::aNumber);
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d = m_value.typeId() == QMetaType::QString
                         ? m_value.toString().trimmed().toDouble(&ok)
                         : m_value.toDouble(&ok);
    if (!ok)
        cannotConvert(m_value, datatexts::aNumber);
    return d;
}

bool FieldValue::toBool() const {
    if (isNull())
        return false;
    const auto value = storedvalue::read(m_value, FieldType::Boolean);
    if (!value)
        cannotConvert(m_value, datatexts::trueOrFalse);
    return value->toBool();
}

QString FieldValue::toString() const {
    return storedvalue::text(m_value);
}

QDateTime FieldValue::toDateTime() const {
    if (isNull())
        return {};
    const auto value = storedvalue::read(m_value, FieldType::DateTime);
    if (!value)
        cannotConvert(m_value, datatexts::aDateAndTime);
    return value->toDateTime();
}

// ---- RowSet ----------------------------------------------------------------

RowSet::RowSet(QList<ColumnInfo> columns, std::vector<QVariant> values)
    : m_columns(std::move(columns))
    , m_values(std::move(values)) {
    // Six values under three columns make two rows; without columns the count is 0, which also
    // avoids dividing by zero.
    m_rowCount = m_columns.isEmpty() ? 0 : static_cast<int>(m_values.size() / m_columns.size());
}

int RowSet::columnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowSet::next() {
    // Stops at m_rowCount, so further calls leave eof() true and the position unchanged.
    if (m_row < m_rowCount)
        ++m_row;
}

FieldValue RowSet::field(const QString& name) const {
    const int column = columnIndex(name);
    if (column < 0)
        throw Error(datatexts::noColumnNamed(name));
    return field(column);
}

FieldValue RowSet::field(int column) const {
    // The column is checked first because the message for a missing row looks up the column's
    // name.
    if (column < 0 || column >= m_columns.size())
        throw Error(datatexts::noColumnNumbered(column));
    if (eof())
        throw Error(datatexts::noCurrentRow(m_columns.at(column).name));
    return FieldValue(value(m_row, column), m_columns.at(column).type);
}

const QVariant& RowSet::value(int row, int column) const {
    // Row 2, column 1 of a three-column result is element 7.
    return m_values.at(static_cast<size_t>(row) * m_columns.size() + column);
}

} // namespace fl
