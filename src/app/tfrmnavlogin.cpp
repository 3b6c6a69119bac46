/*
 * Runs the login as one modal dialog with two forms laid over each other: the login fields, and
 * the new-password fields that replace them when the default password was accepted. Both buttons
 * lead to btnClickExecute, where m_asksNewPassword decides whether the first button checks a login
 * or stores a new password. The automatic login goes through the same button click, with
 * m_autoSubmitting telling tryLogin that no user is present. The dialog's result is what the
 * caller sees; the login itself lives in UserLogin and Session.
 */
#include "app/tfrmnavlogin.h"

#include "app/startuptexts.h"
#include "core/messages.h"
#include "core/tdebug.h"
#include "core/tsession.h"
#include "data/useraccounts.h"
#include "data/userlogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fl {

namespace {

constexpr int autoSubmitDelayMs = 500;

// Sized in pixels rather than points, because the widgets around the text have fixed pixel
// positions.
QFont tahoma(int pixelSize) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TfrmNavLogin::TfrmNavLogin(UserLogin& login, Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_login(login)
    , m_messages(messages) {
    setObjectName(QStringLiteral("frmNavLogin"));
    resize(385, 161);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_heading = new QLabel(startuptexts::pleaseLogin, this);
    m_heading->setFont(tahoma(15));
    QPalette grey = m_heading->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_heading->setPalette(grey);
    m_heading->move(24, 8);
    m_heading->adjustSize();

    // Makes a field and its label at the height top and appends both to rows, so that a whole form
    // can be hidden or shown with one loop. Both forms use the heights 35 and 62 and therefore
    // must not be visible together.
    const auto addField = [this](const QString& caption, int top, const QString& name,
                                 QList<QWidget*>& rows) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setGeometry(83, top, 274, 19);
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(8, top, 70, 19);
        rows << field << label;
        return field;
    };
    const auto hideTyping = [](QLineEdit* field) {
        field->setEchoMode(QLineEdit::Password);
        // Every typed character shows as "*" (42), whatever the style's own mark.
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    };
    m_labUser = addField(startuptexts::userName, 35, QStringLiteral("labUser"), m_loginRows);
    m_labPass = addField(startuptexts::password, 62, QStringLiteral("labPass"), m_loginRows);
    hideTyping(m_labPass);

    // The new-password form, hidden until a login meets the default password.
    m_labNewPass =
        addField(startuptexts::newPassword, 35, QStringLiteral("labNewPass"), m_newPasswordRows);
    m_labRepeatPass = addField(startuptexts::repeatPassword, 62, QStringLiteral("labRepeatPass"),
                               m_newPasswordRows);
    hideTyping(m_labNewPass);
    hideTyping(m_labRepeatPass);
    auto* note = new QLabel(startuptexts::defaultPasswordNote, this);
    note->setObjectName(QStringLiteral("labNewPassNote"));
    note->setWordWrap(true);
    note->setGeometry(24, 92, 160, 32); // left of the buttons, inside the shown height
    m_labNewPass->setPlaceholderText(
        startuptexts::newPasswordRule(UserAccounts::minimumPasswordLength));
    m_newPasswordRows << note;
    for (QWidget* widget : std::as_const(m_newPasswordRows))
        widget->hide();

    m_btnLogin = new QPushButton(startuptexts::login, this);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setGeometry(192, 96, 75, 25);
    // Enter presses this button in either form, since askNewPassword changes its caption and keeps
    // the button.
    m_btnLogin->setDefault(true);
    m_btnCancel = new QPushButton(startuptexts::cancel, this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setGeometry(282, 96, 75, 25);
    connect(m_btnLogin, &QPushButton::clicked, this, [this] { btnClickExecute(m_btnLogin); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnClickExecute(m_btnCancel); });

    m_autoSubmit.setInterval(autoSubmitDelayMs);
    m_autoSubmit.setSingleShot(true);
    connect(&m_autoSubmit, &QTimer::timeout, this, &TfrmNavLogin::autoSubmitTimeout);
}

void TfrmNavLogin::btnClickExecute(QAbstractButton* sender) {
    if (sender == m_btnLogin)
        m_asksNewPassword ? tryNewPassword() : tryLogin();
    else if (sender == m_btnCancel)
        reject();
}

void TfrmNavLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can get further show events, for example after being hidden. Filling again would
    // overwrite what the user has typed and start another automatic attempt.
    if (m_shown)
        return;
    m_shown = true;
    if (!Debug.AutoFillLogin)
        return;
    m_labUser->setText(Debug.LoginUserName);
    m_labPass->setText(Debug.LoginPassword);
    if (Debug.AutoSubmitLogin && !Debug.LoginUserName.isEmpty())
        m_autoSubmit.start();
}

void TfrmNavLogin::autoSubmitTimeout() {
    m_autoSubmit.stop();
    // The field is read again here because the user can edit it while the timer runs.
    if (Debug.AutoSubmitLogin && !m_labUser->text().isEmpty()) {
        // click() runs the handler before it returns, so the flag covers exactly this attempt; a
        // later click by hand counts as the user's own.
        m_autoSubmitting = true;
        m_btnLogin->click();
        m_autoSubmitting = false;
    }
}

void TfrmNavLogin::tryLogin() {
    m_login.Logout();
    const LoginCheck check = m_login.CheckLogin(m_labUser->text(), m_labPass->text());
    // Three outcomes follow: a login with a changed password closes the window, one with the
    // default password needs a new one first, and a refused one leaves the window open for another
    // try.
    if (check.succeeded && !check.defaultPassword) {
        accept();
        return;
    }
    if (check.succeeded) {
        if (!m_autoSubmitting) {
            askNewPassword();
            return;
        }
        // Nobody is there to choose the new password: end rather than wait.
        const QString userName = Session.User.Username;
        // The name was copied beforehand, so the message does not depend on what Logout leaves in
        // Session.
        m_login.Logout();
        m_messages.error(startuptexts::defaultPasswordNotAutomatic(userName));
        // m_asksNewPassword is still false on this path, so reject() does not log out a second
        // time.
        reject();
        return;
    }
    QApplication::beep();
    m_messages.error(startuptexts::loginFailed(check.errorText));
}

void TfrmNavLogin::askNewPassword() {
    // From here on the first button stores a password, and reject() has a login to close. Nothing
    // sets the flag back, so the window stays in this form until it ends.
    m_asksNewPassword = true;
    // The typed password is not needed again: tryNewPassword passes Debug.DefaultAdminPassword in
    // its place.
    m_labPass->clear();
    for (QWidget* widget : std::as_const(m_loginRows))
        widget->hide();
    for (QWidget* widget : std::as_const(m_newPasswordRows))
        widget->show();
    m_heading->setText(startuptexts::chooseNewPassword);
    m_heading->adjustSize();
    m_btnLogin->setText(startuptexts::ok);
    m_labNewPass->setFocus();
}

void TfrmNavLogin::tryNewPassword() {
    const QString newPassword = m_labNewPass->text();
    const QString repeated = m_labRepeatPass->text();
    // The typed passwords go straight to the check and leave the fields,
    // whether they are stored or refused.
    m_labNewPass->clear();
    m_labRepeatPass->clear();
    m_labNewPass->setFocus();
    try {
        // A refusal is the one exception handled here. Another one leaves this method with the
        // window open, the fields already empty and the form still waiting.
        UserAccounts(m_login.connection())
            .changeOwnPassword(Session.User.UserID, Debug.DefaultAdminPassword, newPassword,
                               repeated);
    } catch (const AccountRefusal& refusal) {
        QApplication::beep();
        m_messages.error(refusal.message());
        return;
    }
    // Accepting does not pass through reject(), so the login made by tryLogin stays open for the
    // session.
    accept();
}

void TfrmNavLogin::reject() {
    if (m_asksNewPassword)
        m_login.Logout();
    QDialog::reject();
}

} // namespace fl
