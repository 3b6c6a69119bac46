#pragma once

#include "widgets/db/dblookupcombobox.h"

namespace fl {

/// A lookup selector that also tells when the user picked another row with
/// the keyboard while its list was closed (arrow keys, Home, End, a typed
/// letter), where no list closes and so no closeUp() comes.
class RegionChooser : public DbLookupComboBox {
    Q_OBJECT

public:
    explicit RegionChooser(QWidget* parent = nullptr);

signals:
    /// Another row was chosen with the keyboard on the closed selector.
    void keyboardChoice();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace fl
