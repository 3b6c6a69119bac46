#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::recordtreetexts {

// The record tree view's own texts, character for character, translatable
// under the context "RecordTree" (see ModuleText); lupdate finds them by that literal
// context.

inline constexpr char context[] = "RecordTree";

/// The information box of a row whose parent is missing: the key field's
/// name and the row's key.
inline QString missingParent(const QString& keyField, const QString& key) {
    return QCoreApplication::translate(
               context, "Не могу найти родителя (%1=%2). Нарушена структура таблицы.")
        .arg(keyField, key);
}

/// The question before a dragged node moves under another: both captions.
inline QString moveQuestion(const QString& dragged, const QString& target) {
    return QCoreApplication::translate("RecordTree", "Переместить элемент %1 в элемент %2?")
        .arg(dragged, target);
}

/// The error of a key that already has a node.
inline QString duplicateKey(const QString& key) {
    return QCoreApplication::translate("RecordTree", "Duplicate list Key %1").arg(key);
}

/// The error of a data source whose data set can have no second cursor.
inline constexpr ModuleText notAnAdoDataSet{
    context, QT_TRANSLATE_NOOP("RecordTree", "DataSource Dataset is not TCustomADODataSet")};

// What failed, for the general error report.
inline QString readingChildren(const QString& caption) {
    return QCoreApplication::translate("RecordTree", "Reading the children of '%1'").arg(caption);
}
inline QString renaming(const QString& caption) {
    return QCoreApplication::translate("RecordTree", "Renaming '%1'").arg(caption);
}
inline constexpr ModuleText movingANode{context, QT_TRANSLATE_NOOP("RecordTree", "Moving a node")};

} // namespace fl::recordtreetexts
