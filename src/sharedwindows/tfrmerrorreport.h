#pragma once

#include "core/errorreport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fl {

/// The general error report on screen: the message in large type, the
/// details (what failed, the engine's text, its kind, time and version)
/// in a read-only box, the log file the report was appended to, and the
/// buttons "Copy to clipboard" and "OK". Texts are plain text, never markup.
class TfrmErrorReport : public QDialog {
    Q_OBJECT

public:
    explicit TfrmErrorReport(const ErrorReportEntry& entry, QWidget* parent = nullptr);

    QString message() const;
    QString details() const;
    QString logFileText() const;
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* okButton() const { return m_ok; }

    /// Puts the whole report (the details) on the clipboard.
    void copyToClipboard() const;

private:
    ErrorReportEntry m_entry;
    QLabel* m_message;
    QPlainTextEdit* m_details;
    QLabel* m_logFile;
    QPushButton* m_copy;
    QPushButton* m_ok;
};

} // namespace fl
