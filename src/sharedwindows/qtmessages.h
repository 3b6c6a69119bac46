#pragma once

#include "core/messages.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

namespace fl {

/// The message seam on screen: every box is a QMessageBox, every file request
/// a QFileDialog, both modal over the window that owns them.
///
/// Texts are shown as plain text, character for character (an engine message
/// that happens to look like markup is not interpreted).
class QtMessages : public Messages {
public:
    /// owner: the window the boxes belong to; when none is given (or it has
    /// gone), the application's active window.
    explicit QtMessages(QWidget* owner = nullptr);

    Answer ask(const MessageRequest& request) override;
    QString chooseFile(const FileRequest& request) override;

    /// The box that ask() runs, built but not shown: icon by kind (none for a
    /// notice, information, question for a confirmation, critical for an
    /// error), the requested buttons with the positive one as default.
    static std::unique_ptr<QMessageBox> createBox(const MessageRequest& request, QWidget* owner);

    /// The answer for the button that closed a box; NoButton (closed another
    /// way) gives Ok, Cancel or No, the negative answer of the box.
    static Answer answerFor(QMessageBox::StandardButton clicked, Buttons buttons);

    /// The dialog that chooseFile() runs, built but not shown.
    static std::unique_ptr<QFileDialog> createFileDialog(const FileRequest& request,
                                                         QWidget* owner);

    /// Qt name filters from a filter of "description|mask" pairs
    /// ("CSV (Comma Separated)|*.csv" gives "CSV (Comma Separated) (*.csv)";
    /// several masks of one pair are separated by ";", "*.*" means every file).
    /// A filter without "|" is taken as Qt filters separated by ";;".
    static QStringList nameFilters(const QString& filter);

private:
    QWidget* owner() const;

    QPointer<QWidget> m_owner;
};

} // namespace fl
