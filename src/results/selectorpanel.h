#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

class QAction;
class QObject;
class QLabel;
class QWidget;

namespace fl {

class DataSource;
class DbLookupComboBox;

// The pieces of the results page's choice panels, the same on every tab:
// the selectors, their labels, their choices and the action buttons.

/// A drop-down of the rows of list, showing listField and choosing by
/// keyField; parent owns it.
DbLookupComboBox* makeSelector(const QString& name, DataSource& list, const QString& listField,
                               const QString& keyField, QWidget* parent);

/// The label above a selector, whose buddy the selector is; parent owns it.
/// A buddy without an accessible name of its own is named by the label's
/// text without "&" and ":".
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent);

/// Calls run once for each choice made on box, while receiver lives. A
/// choice from the list sends closeUp and then activated; a choice with the
/// keyboard on the closed selector sends activated alone.
void onEachChoice(DbLookupComboBox* box, QObject* receiver, std::function<void()> run);

/// A button of the panel for action, the panel's width wide, showing the
/// action's text; parent owns it.
QToolButton* actionButton(QAction* action, QWidget* parent);

} // namespace fl
