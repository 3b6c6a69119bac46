#pragma once

#include <QMetaType>

namespace fl {

/// Whether values of this metatype are whole numbers of any C++ width and
/// signedness (int, qlonglong, unsigned, char, ...).
constexpr bool isWholeNumberMetaType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

/// Whether values of this metatype are unsigned whole numbers.
constexpr bool isUnsignedMetaType(int typeId) {
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

/// Whether values of this metatype are floating-point numbers.
constexpr bool isFloatingMetaType(int typeId) {
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

} // namespace fl
