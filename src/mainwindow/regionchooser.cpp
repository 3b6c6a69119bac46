#include "mainwindow/regionchooser.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace fl {

RegionChooser::RegionChooser(QWidget* parent)
    : DbLookupComboBox(parent) {}

void RegionChooser::keyPressEvent(QKeyEvent* event) {
    const int before = currentIndex();
    const bool listWasOpen = view()->isVisible();
    DbLookupComboBox::keyPressEvent(event);
    // A key that opens the list leads to a closeUp() later instead.
    if (!listWasOpen && !view()->isVisible() && currentIndex() != before)
        emit keyboardChoice();
}

} // namespace fl
