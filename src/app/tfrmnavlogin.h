#pragma once

#include <QDialog>
#include <QTimer>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fl {

class Messages;
class UserLogin;

/// The login window: a white, borderless box with the user name and password
/// fields and the buttons "Login" and "Cancel", laid over the splash
/// window's lower panel (TfrmNavSplash::ShowLogin).
///
/// - When first shown with Debug.AutoFillLogin on, the fields take
///   Debug.LoginUserName and Debug.LoginPassword; with Debug.AutoSubmitLogin
///   as well, Login is pressed once, 500 ms later, as a click would press
///   it. An empty LoginUserName (or an emptied user name field) gives no
///   automatic attempt: there is nothing to submit.
/// - Login: the open login record is closed (UserLogin::Logout), then the
///   fields are checked (UserLogin::CheckLogin). Success closes the window
///   with the Accepted result; a failure beeps and shows the reason in an
///   error box, and the window stays with its fields as they were.
/// - Cancel closes the window with the Rejected result.
/// - A login whose password is still the default one from the settings
///   (LoginCheck::defaultPassword) does not close the window: it turns into
///   the new-password form ("Please choose a new password :", the fields
///   labNewPass and labRepeatPass, OK and Cancel). OK changes the password
///   with the users page's rules (UserAccounts::changeOwnPassword) and, once
///   stored, closes the window with Accepted; a refusal shows its reason and
///   the form stays. Cancel closes the login record and rejects. An
///   automatic (auto-submitted) login that meets the default password
///   cannot answer it: it says so in an error box, closes the login record
///   and rejects, so that a scripted start ends instead of waiting.
///
/// A database error of the check is not caught: it leaves the click to the
/// application's general error report, and the window stays open.
class TfrmNavLogin : public QDialog {
    Q_OBJECT

public:
    /// The window in its designed size, 385 by 161 pixels. login and messages
    /// must outlive it.
    TfrmNavLogin(UserLogin& login, Messages& messages, QWidget* parent = nullptr);

    QLineEdit* labUser() const { return m_labUser; }
    QLineEdit* labPass() const { return m_labPass; }
    QPushButton* btnLogin() const { return m_btnLogin; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QLineEdit* labNewPass() const { return m_labNewPass; }
    QLineEdit* labRepeatPass() const { return m_labRepeatPass; }
    /// Whether the window asks for a new password (the login has succeeded
    /// with the default password).
    bool asksNewPassword() const { return m_asksNewPassword; }
    /// The auto-submit timer: 500 ms, single shot, off until the window shows.
    QTimer* autoSubmitTimer() { return &m_autoSubmit; }

    /// The click handler of both buttons; sender is the button pressed.
    void btnClickExecute(QAbstractButton* sender);

    /// Cancel, Escape or a close: a login that waits for its new password
    /// closes its login record first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void autoSubmitTimeout();
    void tryLogin();
    void askNewPassword();
    void tryNewPassword();

    UserLogin& m_login;
    Messages& m_messages;
    QLabel* m_heading = nullptr;
    QLineEdit* m_labUser = nullptr;
    QLineEdit* m_labPass = nullptr;
    QPushButton* m_btnLogin = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QList<QWidget*> m_loginRows;
    QList<QWidget*> m_newPasswordRows;
    QLineEdit* m_labNewPass = nullptr;
    QLineEdit* m_labRepeatPass = nullptr;
    QTimer m_autoSubmit;
    bool m_shown = false;
    bool m_autoSubmitting = false;
    bool m_asksNewPassword = false;
};

} // namespace fl
