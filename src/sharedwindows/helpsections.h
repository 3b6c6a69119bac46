#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace fl::helpsections {

/// The user guide's section (a heading's anchor) that explains the page,
/// tab or dialog of this object name; empty for a name the guide has no
/// section for.
QString ofName(const QString& objectName);

/// Every section the program opens the guide at.
QStringList all();

/// The section for what a window shows now: of the window itself and its
/// visible widgets, the named one deepest down (on the main window the tab
/// sheets are nested, and only the shown ones are visible, so that is the
/// page in front). A window without one (a message box, a file dialog)
/// takes its parent window's; empty when no window up the line has one.
QString forWindow(const QWidget* window);

} // namespace fl::helpsections
