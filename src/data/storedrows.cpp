#include "data/storedrows.h"

#include "data/rowset.h"
#include "data/statement.h"

namespace fl {

namespace {

// Between the values of a row: a control character no stored text holds
// (the pages refuse control characters in what they store).
constexpr QChar separator(0x1f);

QString valueText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("\u2400"); // null, unlike any text
    return value.toString();
}

} // namespace

StoredRows StoredRows::read(Connection& connection, const QString& sql, const QVariantMap& params) {
    Statement query(connection, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bind(it.key(), it.value());
    const RowSet rows = query.open();
    StoredRows stored;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < rows.columns().size(); ++c)
            values.append(rows.value(r, c));
        stored.m_rows.append(rowText(values));
        stored.m_values.append(values);
    }
    return stored;
}

QString StoredRows::rowText(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(valueText(value));
    return texts.join(separator);
}

} // namespace fl
