/*
 * Maps field types to their shown names and to the Qt types that hold their values, and groups
 * them as whole, numeric or text. metaTypeOf must agree with what toFieldValue returns for the
 * same type. A new enumerator needs a case in both switches, or it gets an empty name and an
 * invalid QMetaType.
 */
#include "data/fieldtype.h"
#include "data/datatexts.h"

#include <QDateTime>

namespace fl {

QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return datatexts::integerType;
    case FieldType::SmallInt:
        return datatexts::smallIntegerType;
    case FieldType::Int64:
        return datatexts::int64Type;
    case FieldType::Float:
        return datatexts::floatType;
    case FieldType::Boolean:
        return datatexts::booleanType;
    case FieldType::DateTime:
        return datatexts::dateTimeType;
    case FieldType::Text:
        return datatexts::textType;
    case FieldType::Memo:
        return datatexts::memoType;
    }
    return {};
}

QMetaType metaTypeOf(FieldType type) {
    switch (type) {
    case FieldType::Integer:
    // SmallInt shares int with Integer; checkedWhole enforces its smaller range.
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

// Boolean and DateTime are not numeric, so Field::displayText ignores a displayFormat on them.
bool isNumeric(FieldType type) {
    return isWholeNumber(type) || type == FieldType::Float;
}

bool isText(FieldType type) {
    return type == FieldType::Text || type == FieldType::Memo;
}

} // namespace fl
