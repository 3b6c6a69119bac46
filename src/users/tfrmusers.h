#pragma once

#include "data/useraccounts.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace fl {

class ErrorReport;
class Messages;
class TdmIrrigation;

/// The users page of the System tab, for the logged-in user (Session.User):
///
/// - "Change password": the current password and the new one twice;
/// - "My details": first name, last name and initials;
/// - "My last logins": the user's ten latest logins (start, end, version);
/// - for an active administrator only, "User accounts": every user with the
///   last login, and the changes of an administrator on the selected user
///   (activate or deactivate, make or remove administrator, reset the
///   password) and a new user.
///
/// Each change is one transaction (UserAccounts). A refused change says why
/// in an error box and stores nothing; a database failure goes to the
/// general error report. Every password field is emptied as soon as its
/// change was tried, whatever came of it: passwords leave the page only to
/// be checked and hashed, and are never shown, logged or kept.
class TfrmUsers : public QWidget {
    Q_OBJECT

public:
    TfrmUsers(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
              QWidget* parent = nullptr);
    ~TfrmUsers() override;

    /// The page became current: the user's details, logins and, for an
    /// administrator, the user list are read again.
    void pageBroughtForward();
    /// Puts the focus into the current-password field (after the first login
    /// of the default administrator).
    void focusChangePassword();

    void btnChangePasswordClick();
    void btnSaveDetailsClick();
    void btnAddUserClick();
    void btnToggleActiveClick();
    void btnToggleAdminClick();
    void btnResetPasswordClick();

    QLineEdit* edtCurrentPassword() const { return m_edtCurrentPassword; }
    QLineEdit* edtNewPassword() const { return m_edtNewPassword; }
    QLineEdit* edtRepeatPassword() const { return m_edtRepeatPassword; }
    QPushButton* btnChangePassword() const { return m_btnChangePassword; }
    QLineEdit* edtFirstname() const { return m_edtFirstname; }
    QLineEdit* edtLastname() const { return m_edtLastname; }
    QLineEdit* edtInitials() const { return m_edtInitials; }
    QPushButton* btnSaveDetails() const { return m_btnSaveDetails; }
    QTableWidget* dbgLogins() const { return m_dbgLogins; }
    QGroupBox* gbUsers() const { return m_gbUsers; }
    QTableWidget* dbgUsers() const { return m_dbgUsers; }
    QPushButton* btnToggleActive() const { return m_btnToggleActive; }
    QPushButton* btnToggleAdmin() const { return m_btnToggleAdmin; }
    QLineEdit* edtResetPassword() const { return m_edtResetPassword; }
    QLineEdit* edtResetRepeat() const { return m_edtResetRepeat; }
    QPushButton* btnResetPassword() const { return m_btnResetPassword; }
    QLineEdit* edtNewUsername() const { return m_edtNewUsername; }
    QLineEdit* edtNewFirstname() const { return m_edtNewFirstname; }
    QLineEdit* edtNewLastname() const { return m_edtNewLastname; }
    QLineEdit* edtNewInitials() const { return m_edtNewInitials; }
    QLineEdit* edtNewUserPassword() const { return m_edtNewUserPassword; }
    QLineEdit* edtNewUserRepeat() const { return m_edtNewUserRepeat; }
    QCheckBox* cbxNewAdministrator() const { return m_cbxNewAdministrator; }
    QPushButton* btnAddUser() const { return m_btnAddUser; }

    /// The UserID of the row selected in the user list; 0 for none.
    int selectedUserId() const;
    /// Selects a user's row in the user list (nothing when it is not shown).
    void selectUser(int userId);

private:
    QWidget* makeOwnAccount();
    QWidget* makeUserAccounts();
    void readOwnAccount();
    void readUsers();
    void updateUserButtons();
    /// Runs one change: a refusal is shown as an error box, any other failure
    /// goes to the error report under context. True when it was stored.
    bool runChange(const QString& context, const std::function<void()>& change);

    UserAccounts m_accounts;
    Messages& m_messages;
    ErrorReport& m_errorReport;
    QList<UserAccount> m_users; // the user list's rows, in its order

    QLineEdit* m_edtCurrentPassword = nullptr;
    QLineEdit* m_edtNewPassword = nullptr;
    QLineEdit* m_edtRepeatPassword = nullptr;
    QPushButton* m_btnChangePassword = nullptr;
    QLineEdit* m_edtFirstname = nullptr;
    QLineEdit* m_edtLastname = nullptr;
    QLineEdit* m_edtInitials = nullptr;
    QPushButton* m_btnSaveDetails = nullptr;
    QTableWidget* m_dbgLogins = nullptr;
    QGroupBox* m_gbUsers = nullptr;
    QTableWidget* m_dbgUsers = nullptr;
    QPushButton* m_btnToggleActive = nullptr;
    QPushButton* m_btnToggleAdmin = nullptr;
    QLineEdit* m_edtResetPassword = nullptr;
    QLineEdit* m_edtResetRepeat = nullptr;
    QPushButton* m_btnResetPassword = nullptr;
    QLineEdit* m_edtNewUsername = nullptr;
    QLineEdit* m_edtNewFirstname = nullptr;
    QLineEdit* m_edtNewLastname = nullptr;
    QLineEdit* m_edtNewInitials = nullptr;
    QLineEdit* m_edtNewUserPassword = nullptr;
    QLineEdit* m_edtNewUserRepeat = nullptr;
    QCheckBox* m_cbxNewAdministrator = nullptr;
    QPushButton* m_btnAddUser = nullptr;
};

} // namespace fl
