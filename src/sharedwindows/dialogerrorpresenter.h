#pragma once

#include "core/errorreport.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace fl {

class TfrmErrorReport;

/// Presents error reports with the error report dialog, modal over its
/// owner (the application's active window when it has none or it is gone).
class DialogErrorPresenter : public ErrorReportPresenter {
public:
    explicit DialogErrorPresenter(QWidget* owner = nullptr);

    void present(const ErrorReportEntry& entry) noexcept override;

    /// Runs instead of the dialog's event loop, with the dialog built and
    /// shown: lets a test read it and press its buttons. Empty: exec().
    std::function<void(TfrmErrorReport&)> whileShown;

private:
    QPointer<QWidget> m_owner;
};

} // namespace fl
