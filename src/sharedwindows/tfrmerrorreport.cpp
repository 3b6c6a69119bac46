/*
 * Builds a modal dialog around one error report and puts that report's text on the clipboard on
 * request. The constructor keeps its own copy of the entry and fills the widgets from it once. The
 * read accessors return what the widgets hold, while copying goes back to the stored entry, so the
 * clipboard text does not pass through the details box.
 */
#include "sharedwindows/tfrmerrorreport.h"

#include "core/messages.h"
#include "sharedwindows/sharedwindowtexts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fl {

TfrmErrorReport::TfrmErrorReport(const ErrorReportEntry& entry, QWidget* parent)
    : QDialog(parent)
    , m_entry(entry)
    , m_message(new QLabel(this))
    , m_details(new QPlainTextEdit(this))
    , m_logFile(new QLabel(this))
    , m_copy(new QPushButton(sharedwindowtexts::copyToClipboard, this))
    , m_ok(new QPushButton(sharedwindowtexts::ok, this)) {
    setObjectName(QStringLiteral("frmErrorReport"));
    setWindowTitle(titles::error);
    setModal(true);

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    // Left to guess the format, a label would draw a message containing something like <b> as
    // markup and hide the tags.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(entry.message);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bigger = m_message->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.15);
    m_message->setFont(bigger);

    m_details->setReadOnly(true);
    m_details->setPlainText(entry.details());
    // A fixed-width font without wrapping keeps the report's own line breaks and column alignment;
    // long lines scroll sideways.
    m_details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setMinimumHeight(110);

    m_logFile->setTextFormat(Qt::PlainText);
    m_logFile->setText(
        sharedwindowtexts::addedToLogFile(QDir::toNativeSeparators(entry.logFilePath)));
    m_logFile->setWordWrap(true);
    m_logFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The roles decide what closes the dialog. An ActionRole button does not emit accepted, so
    // copying leaves the report open, while OK has AcceptRole and reaches accept() through the
    // box.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_copy, QDialogButtonBox::ActionRole);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    connect(m_copy, &QPushButton::clicked, this, [this] { copyToClipboard(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_message, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(sharedwindowtexts::details, this));
    layout->addWidget(m_details, 1);
    layout->addWidget(m_logFile);
    layout->addWidget(buttons);
    resize(520, 320);
}

QString TfrmErrorReport::message() const {
    return m_message->text();
}

QString TfrmErrorReport::details() const {
    return m_details->toPlainText();
}

QString TfrmErrorReport::logFileText() const {
    return m_logFile->text();
}

// Works on the entry rather than the box, so a selection made there does not limit what is copied.
void TfrmErrorReport::copyToClipboard() const {
    QApplication::clipboard()->setText(m_entry.details());
}

} // namespace fl
