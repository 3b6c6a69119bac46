/*
 * Shows a heading above a read-only list and copies both as plain text. The window keeps no copy
 * of the texts: the getters and the copy button read them back from the widgets that setProblems()
 * filled.
 */
#include "basinpage/tfrmbasinproblems.h"

#include "basinpage/basinpagetexts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fl {

TfrmBasinProblems::TfrmBasinProblems(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmBasinProblems"));
    setWindowTitle(basinpagetexts::problemsTitle);
    setModal(false);
    m_lbHeading = new QLabel(this);
    m_lbHeading->setObjectName(QStringLiteral("lbHeading"));
    m_lbHeading->setWordWrap(true);
    m_list = new QPlainTextEdit(this);
    m_list->setObjectName(QStringLiteral("memProblems"));
    m_list->setReadOnly(true);
    // Keeps each problem on one row; long ones are scrolled sideways.
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Must follow setReadOnly(), which sets these flags itself and would drop the selection by
    // keyboard.
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_list->setAccessibleName(basinpagetexts::problemsTitle);
    auto* buttons = new QDialogButtonBox(this);
    m_btnCopy = buttons->addButton(basinpagetexts::copyList, QDialogButtonBox::ActionRole);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    QPushButton* close = buttons->addButton(basinpagetexts::close, QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(m_btnCopy, &QPushButton::clicked, this, &TfrmBasinProblems::btnCopyClick);
    // reject() only hides the dialog, so the owner can fill and show it again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lbHeading);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(820, 420);
}

// Replaces the whole list. Set as plain text, so characters such as "<" in a line appear as they
// are.
void TfrmBasinProblems::setProblems(const QString& heading, const QStringList& lines) {
    m_lbHeading->setText(heading);
    m_list->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TfrmBasinProblems::heading() const {
    return m_lbHeading->text();
}

QString TfrmBasinProblems::listText() const {
    return m_list->toPlainText();
}

// Copies the whole list whatever is selected, ending with a line break.
void TfrmBasinProblems::btnCopyClick() {
    QGuiApplication::clipboard()->setText(m_lbHeading->text() + QLatin1Char('\n') +
                                          m_list->toPlainText() + QLatin1Char('\n'));
}

} // namespace fl
