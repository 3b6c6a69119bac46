#include "data/fieldtype.h"

#include <QDateTime>

namespace fl {

QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::SmallInt:
        return QStringLiteral("small integer");
    case FieldType::Int64:
        return QStringLiteral("64-bit integer");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::DateTime:
        return QStringLiteral("date-time");
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Memo:
        return QStringLiteral("memo");
    }
    return {};
}

QMetaType metaTypeOf(FieldType type) {
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QMetaType::fromType<int>();
    case FieldType::Int64:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
        return QMetaType::fromType<double>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Text:
    case FieldType::Memo:
        return QMetaType::fromType<QString>();
    }
    return {};
}

bool isWholeNumber(FieldType type) {
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::Int64;
}

bool isNumeric(FieldType type) {
    return isWholeNumber(type) || type == FieldType::Float;
}

bool isText(FieldType type) {
    return type == FieldType::Text || type == FieldType::Memo;
}

} // namespace fl
