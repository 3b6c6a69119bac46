#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::datacontroltexts {

// The data-aware controls' own texts, character for character, translatable
// under the context "DataControls" (see ModuleText); lupdate finds them by
// that literal context.

inline constexpr char context[] = "DataControls";

/// The confirmation of the grid's and the navigator's delete.
inline constexpr ModuleText deleteRecord{context,
                                         QT_TRANSLATE_NOOP("DataControls", "Delete record?")};

/// A Boolean value as a grid shows it.
inline constexpr ModuleText trueText{context, QT_TRANSLATE_NOOP("DataControls", "True")};
inline constexpr ModuleText falseText{context, QT_TRANSLATE_NOOP("DataControls", "False")};

/// A tick cell's state, for a screen reader.
inline constexpr ModuleText ticked{context, QT_TRANSLATE_NOOP("DataControls", "Ticked")};
inline constexpr ModuleText notTicked{context, QT_TRANSLATE_NOOP("DataControls", "Not ticked")};

/// A required column left empty: its title.
inline QString needsValue(const QString& title) {
    return QCoreApplication::translate("DataControls", "%1 needs a value.").arg(title);
}

// The navigator's button hints, in the order of DbNavigator::Button.
inline constexpr ModuleText firstRecord{context, QT_TRANSLATE_NOOP("DataControls", "First record")};
inline constexpr ModuleText priorRecord{context, QT_TRANSLATE_NOOP("DataControls", "Prior record")};
inline constexpr ModuleText nextRecord{context, QT_TRANSLATE_NOOP("DataControls", "Next record")};
inline constexpr ModuleText lastRecord{context, QT_TRANSLATE_NOOP("DataControls", "Last record")};
inline constexpr ModuleText insertRecord{context,
                                         QT_TRANSLATE_NOOP("DataControls", "Insert record")};
inline constexpr ModuleText deleteRecordHint{context,
                                             QT_TRANSLATE_NOOP("DataControls", "Delete record")};
inline constexpr ModuleText editRecord{context, QT_TRANSLATE_NOOP("DataControls", "Edit record")};
inline constexpr ModuleText postEdit{context, QT_TRANSLATE_NOOP("DataControls", "Post edit")};
inline constexpr ModuleText cancelEdit{context, QT_TRANSLATE_NOOP("DataControls", "Cancel edit")};

// What failed, for the general error report.
inline constexpr ModuleText showingChanges{
    context, QT_TRANSLATE_NOOP("DataControls", "Showing the changes of a data set")};
inline constexpr ModuleText editingARow{context,
                                        QT_TRANSLATE_NOOP("DataControls", "Editing a row")};
inline constexpr ModuleText storingTheRow{context,
                                          QT_TRANSLATE_NOOP("DataControls", "Storing the row")};
inline constexpr ModuleText gridKey{context, QT_TRANSLATE_NOOP("DataControls", "Grid key")};
inline constexpr ModuleText choosingFromTheList{
    context, QT_TRANSLATE_NOOP("DataControls", "Choosing from the list")};
inline QString editingTheCell(const QString& title) {
    return QCoreApplication::translate("DataControls", "Editing the cell '%1'").arg(title);
}
inline QString editingTheField(const QString& field) {
    return QCoreApplication::translate("DataControls", "Editing the field '%1'").arg(field);
}
inline QString writingTheField(const QString& field) {
    return QCoreApplication::translate("DataControls", "Writing the field '%1'").arg(field);
}

} // namespace fl::datacontroltexts
