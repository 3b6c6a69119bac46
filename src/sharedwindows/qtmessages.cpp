/*
 * Turns message and file requests into modal Qt dialogs, and what the user did into plain return
 * values. ask and chooseFile take the same path: a static function builds the dialog, exec runs it
 * over the owner window, and the outcome is translated. As exec runs a nested event loop, the
 * owner can be destroyed meanwhile and delete the dialog as its child, so both methods check a
 * guarded pointer before touching the dialog again.
 */
#include "sharedwindows/qtmessages.h"

#include <QApplication>
#include <QFileDialog>

namespace fl {

namespace {

// The switch has no default, so a compiler can warn when a new kind is left out; the return after
// it serves values outside the enumeration.
QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Notice:
        return QMessageBox::NoIcon;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer for a box that went away without a button. A box with only OK has no refusal to give,
// so its answer is Ok even then.
Answer negativeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Ok;
}

} // namespace

QtMessages::QtMessages(QWidget* owner)
    : m_owner(owner) {}

// The QPointer turns null when the window is destroyed, so the fallback also covers an owner that
// has gone. With no active window either, the result is null and the dialog has no parent.
QWidget* QtMessages::owner() const {
    return m_owner ? m_owner.data() : QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> QtMessages::createBox(const MessageRequest& request, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(owner);
    box->setIcon(iconFor(request.kind));
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    switch (request.buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        // Escape and the title bar's close button count as a click on the escape button, so
        // dismissing a box gives the same answer as its negative button.
        box->setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
        break;
    }
    return box;
}

Answer QtMessages::answerFor(QMessageBox::StandardButton clicked, Buttons buttons) {
    switch (clicked) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return negativeAnswer(buttons);
    }
}

Answer QtMessages::ask(const MessageRequest& request) {
    std::unique_ptr<QMessageBox> box = createBox(request, owner());
    // The owner may go while the box waits; it then takes the box with it.
    const QPointer<QMessageBox> alive(box.get());
    box->exec();
    // The box has already been deleted by its parent here. Releasing the pointer keeps unique_ptr
    // from deleting it a second time.
    if (!alive) {
        (void)box.release();
        return negativeAnswer(request.buttons);
    }
    return answerFor(box->standardButton(box->clickedButton()), request.buttons);
}

std::unique_ptr<QFileDialog> QtMessages::createFileDialog(const FileRequest& request,
                                                          QWidget* owner) {
    auto dialog = std::make_unique<QFileDialog>(owner, request.title, request.initialFolder);
    const bool save = request.mode == FileRequest::Mode::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A folder request has passed through the non-save choices above, so it keeps AcceptOpen and
    // replaces only the file mode.
    if (request.mode == FileRequest::Mode::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    }
    const QStringList filters = nameFilters(request.filter);
    // An empty list leaves the dialog's own default filter in place.
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(request.defaultSuffix);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

QString QtMessages::chooseFile(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = createFileDialog(request, owner());
    const QPointer<QFileDialog> alive(dialog.get());
    const int result = dialog->exec();
    if (!alive) {
        (void)dialog.release();
        return {};
    }
    // A cancelled dialog can still report a selection, so the result code is tested as well.
    // Callers get an empty string for a cancelled, vanished or empty choice alike.
    const QStringList files = dialog->selectedFiles();
    if (result != QDialog::Accepted || files.isEmpty())
        return {};
    return files.first();
}

QStringList QtMessages::nameFilters(const QString& filter) {
    if (filter.isEmpty())
        return {};
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);

    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Descriptions stand at even positions and masks at odd ones: "PNG image|*.png|SVG
    // drawing|*.svg" has four parts and gives two filters. The bound drops a last description that
    // has no mask.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString& mask : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = mask.trimmed();
            // Qt takes "*.*" literally on some platforms and would hide names without a dot; "*"
            // matches every name. Masks are joined by spaces, as Qt expects: "*.csv; *.txt"
            // becomes "(*.csv *.txt)".
            masks.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        result.append(QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), masks.join(' ')));
    }
    return result;
}

} // namespace fl
