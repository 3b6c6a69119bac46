#pragma once

// What the widget tests do to and read from the widgets as a user would:
// choices with the keyboard, the texts of a model, the errors shown.

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QWidget;

namespace fl {
class DbLookupComboBox;
class ScriptedMessages;
} // namespace fl

namespace fl::test {

/// A choice with the keyboard on the closed selector: the row at @p row, with
/// arrow keys from where it stands. A row the selector does not have, or a
/// key that does not move it, fails the test.
void chooseRowWithKeyboard(DbLookupComboBox& box, int row);
/// chooseRowWithKeyboard() on the row with this text.
void chooseWithKeyboard(DbLookupComboBox& box, const QString& text);

/// The column titles of a model.
QStringList columnTitles(const QAbstractItemModel& model);
/// The display texts of a row of a model.
QStringList rowTexts(const QAbstractItemModel& model, int row);

/// The texts of the error messages shown so far.
QStringList errorTexts(const ScriptedMessages& messages);

/// Makes every box of the messages take the keyboard focus from the window
/// while it is up and give it back when it closes, as a real box does (a
/// scripted box otherwise leaves the focus where it was).
void boxesTakeTheFocus(ScriptedMessages& messages, QWidget& window);

} // namespace fl::test
