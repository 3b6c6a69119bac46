/*
 * Shows an error entry in a dialog built on the stack, and falls back to stderr when that fails.
 */
#include "sharedwindows/dialogerrorpresenter.h"

#include "sharedwindows/tfrmerrorreport.h"

#include <QApplication>

#include <cstdio>

namespace fl {

DialogErrorPresenter::DialogErrorPresenter(QWidget* owner)
    : m_owner(owner) {}

void DialogErrorPresenter::present(const ErrorReportEntry& entry) noexcept {
    try {
        QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
        TfrmErrorReport dialog(entry, owner);
        if (whileShown) {
            dialog.show();
            whileShown(dialog);
        } else {
            dialog.exec();
        }
    } catch (...) {
        // The function is noexcept, so an exception leaving it would terminate the program; the
        // message text is still written.
        std::fprintf(stderr, "furrowline: %s\n", qPrintable(entry.message));
    }
}

} // namespace fl
