/*
 * The page where users change their own password and names and see their last logins, and where
 * administrators manage the accounts. The constructor builds both halves once; pageBroughtForward
 * then fills them from the accounts and the global Session, and decides whether the user list
 * shows. The button handlers copy the input, make the change through runChange, which turns
 * exceptions into messages, and mostly read the page again afterwards. The user list and m_users
 * run in parallel, row by row, so the selected row leads to the account it stands for.
 */
#include "users/tfrmusers.h"

#include "core/errorreport.h"
#include "core/messages.h"
#include "core/tsession.h"
#include "data/tdmirrigation.h"
#include "users/usertexts.h"
#include "widgets/table/columnfit.h"
#include "widgets/table/elidedtips.h"
#include "widgets/table/tablecopy.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>

namespace fl {

namespace {

const QString timePattern = QStringLiteral("yyyy-MM-dd hh:mm:ss");
constexpr int defaultFieldLength = 32767; // QLineEdit's own, as in the login window

// Text beyond maxLength is cut off by the field itself, also when pasted; 50 holds for names, and
// the initials pass 10.
QLineEdit* makeEdit(const QString& name, const QString& accessibleName, QWidget* parent,
                    int maxLength = 50) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setMaxLength(maxLength);
    return edit;
}

// A password field takes as much as the login window does, so that no
// password is cut short here and then typed whole at the login.
QLineEdit* makePasswordEdit(const QString& name, const QString& accessibleName, QWidget* parent) {
    QLineEdit* edit = makeEdit(name, accessibleName, parent, defaultFieldLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The accessible name is the caption without its shortcut mark, so that "&Save" is read out as
// "Save". Without auto-default, Enter in a dialog does not press the button by accident.
QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

// A read-only table without rows; the captions set the number of columns. Whole rows are selected,
// one at a time, which selectedUserId relies on when it takes the row from the first selected
// item.
QTableWidget* makeGrid(const QString& name, const QString& accessibleName,
                       const QStringList& captions, QWidget* parent) {
    auto* grid = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    grid->setObjectName(name);
    grid->setAccessibleName(accessibleName);
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    ElidedTips::install(grid, grid->horizontalHeader());
    TableCopy::install(grid);
    return grid;
}

// A time that is not set, such as a missing end of a login, gives an empty cell.
QString timeText(const QDateTime& time) {
    return time.isNull() ? QString() : time.toString(timePattern);
}

// Empties password fields; setText also drops the undo history.
void clearPasswords(std::initializer_list<QLineEdit*> edits) {
    for (QLineEdit* edit : edits)
        edit->setText(QString());
}

} // namespace

// Both halves must exist before pageBroughtForward, which writes to their widgets. The user list
// is hidden first, because an error while reading the own account is reported and skips readUsers,
// the only other place that sets its visibility.
TfrmUsers::TfrmUsers(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
                     QWidget* parent)
    : QWidget(parent)
    , m_accounts(irrigation.connection())
    , m_messages(messages)
    , m_errorReport(errorReport) {
    setObjectName(QStringLiteral("frmUsers"));
    auto* layout = new QVBoxLayout(this);
    // The own account keeps its height; the user list, where shown, takes the rest.
    layout->addWidget(makeOwnAccount(), 0, Qt::AlignTop);
    layout->addWidget(makeUserAccounts(), 1);
    m_gbUsers->setVisible(false);
    pageBroughtForward();
}

TfrmUsers::~TfrmUsers() = default;

// Builds three boxes side by side: password, details and last logins. They stay empty here;
// readOwnAccount fills them and enables the input only for a logged-in user.
QWidget* TfrmUsers::makeOwnAccount() {
    auto* own = new QWidget(this);
    auto* layout = new QHBoxLayout(own);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* password = new QGroupBox(usertexts::changePassword, own);
    password->setObjectName(QStringLiteral("gbChangePassword"));
    auto* passwordForm = new QFormLayout(password);
    m_edtCurrentPassword = makePasswordEdit(QStringLiteral("edtCurrentPassword"),
                                            usertexts::currentPassword, password);
    m_edtNewPassword =
        makePasswordEdit(QStringLiteral("edtNewPassword"), usertexts::newPassword, password);
    m_edtRepeatPassword = makePasswordEdit(QStringLiteral("edtRepeatPassword"),
                                           usertexts::repeatNewPassword, password);
    passwordForm->addRow(usertexts::currentPasswordLabel, m_edtCurrentPassword);
    passwordForm->addRow(usertexts::newPasswordLabel, m_edtNewPassword);
    passwordForm->addRow(usertexts::repeatNewPasswordLabel, m_edtRepeatPassword);
    // Disabled only to grey out the text; the minimum length shown is the constant of
    // UserAccounts, not a number repeated here.
    auto* rule = new QLabel(usertexts::passwordRule(UserAccounts::minimumPasswordLength), password);
    rule->setEnabled(false);
    passwordForm->addRow(QString(), rule);
    m_btnChangePassword =
        makeButton(QStringLiteral("btnChangePassword"), usertexts::changePasswordLabel, password);
    passwordForm->addRow(QString(), m_btnChangePassword);
    connect(m_btnChangePassword, &QPushButton::clicked, this, &TfrmUsers::btnChangePasswordClick);
    // Enter in the last field does the same as the button, which is not a default button.
    connect(m_edtRepeatPassword, &QLineEdit::returnPressed, this,
            &TfrmUsers::btnChangePasswordClick);
    layout->addWidget(password);

    auto* details = new QGroupBox(usertexts::myDetails, own);
    details->setObjectName(QStringLiteral("gbMyDetails"));
    auto* detailsForm = new QFormLayout(details);
    m_edtFirstname = makeEdit(QStringLiteral("edtFirstname"), usertexts::firstName, details);
    m_edtLastname = makeEdit(QStringLiteral("edtLastname"), usertexts::lastName, details);
    m_edtInitials = makeEdit(QStringLiteral("edtInitials"), usertexts::initials, details, 10);
    detailsForm->addRow(usertexts::firstNameLabel, m_edtFirstname);
    detailsForm->addRow(usertexts::lastNameLabel, m_edtLastname);
    detailsForm->addRow(usertexts::initialsLabel, m_edtInitials);
    m_btnSaveDetails =
        makeButton(QStringLiteral("btnSaveDetails"), usertexts::saveDetailsLabel, details);
    detailsForm->addRow(QString(), m_btnSaveDetails);
    connect(m_btnSaveDetails, &QPushButton::clicked, this, &TfrmUsers::btnSaveDetailsClick);
    layout->addWidget(details);

    auto* logins = new QGroupBox(usertexts::myLastLogins, own);
    logins->setObjectName(QStringLiteral("gbMyLogins"));
    auto* loginsLayout = new QVBoxLayout(logins);
    m_dbgLogins = makeGrid(QStringLiteral("dbgLogins"), usertexts::myLastLogins,
                           {usertexts::start, usertexts::end, usertexts::version}, logins);
    // Overrides the single selection of makeGrid: these rows are only for reading, and no action
    // here works on a chosen login.
    m_dbgLogins->setSelectionMode(QAbstractItemView::NoSelection);
    loginsLayout->addWidget(m_dbgLogins);
    // The login list takes the width that the two forms leave over.
    layout->addWidget(logins, 1);
    return own;
}

// Built whoever is logged in, so that the other methods can use these widgets without a null
// check; readUsers shows the box to active administrators only. The captions of the two toggle
// buttons are starting values that updateUserButtons replaces to suit the selected account.
QWidget* TfrmUsers::makeUserAccounts() {
    m_gbUsers = new QGroupBox(usertexts::userAccounts, this);
    m_gbUsers->setObjectName(QStringLiteral("gbUsers"));
    auto* layout = new QHBoxLayout(m_gbUsers);

    auto* listColumn = new QVBoxLayout;
    m_dbgUsers = makeGrid(QStringLiteral("dbgUsers"), usertexts::userAccounts,
                          {usertexts::userName, usertexts::name, usertexts::role, usertexts::active,
                           usertexts::lastLogin},
                          m_gbUsers);
    listColumn->addWidget(m_dbgUsers, 1);
    auto* selectedButtons = new QHBoxLayout;
    m_btnToggleActive =
        makeButton(QStringLiteral("btnToggleActive"), usertexts::deactivate, m_gbUsers);
    m_btnToggleAdmin =
        makeButton(QStringLiteral("btnToggleAdmin"), usertexts::makeAdministrator, m_gbUsers);
    selectedButtons->addWidget(m_btnToggleActive);
    selectedButtons->addWidget(m_btnToggleAdmin);
    selectedButtons->addStretch(1);
    listColumn->addLayout(selectedButtons);
    auto* reset = new QHBoxLayout;
    m_edtResetPassword = makePasswordEdit(QStringLiteral("edtResetPassword"),
                                          usertexts::newPasswordOfTheSelectedUser, m_gbUsers);
    m_edtResetRepeat =
        makePasswordEdit(QStringLiteral("edtResetRepeat"),
                         usertexts::repeatTheNewPasswordOfTheSelectedUser, m_gbUsers);
    // These two fields have no label beside them, so the placeholder tells the user what goes in.
    m_edtResetPassword->setPlaceholderText(usertexts::newPassword);
    m_edtResetRepeat->setPlaceholderText(usertexts::repeat);
    m_btnResetPassword =
        makeButton(QStringLiteral("btnResetPassword"), usertexts::resetPassword, m_gbUsers);
    reset->addWidget(m_edtResetPassword);
    reset->addWidget(m_edtResetRepeat);
    reset->addWidget(m_btnResetPassword);
    listColumn->addLayout(reset);
    layout->addLayout(listColumn, 1);

    auto* add = new QGroupBox(usertexts::newUser, m_gbUsers);
    add->setObjectName(QStringLiteral("gbNewUser"));
    auto* addForm = new QFormLayout(add);
    m_edtNewUsername = makeEdit(QStringLiteral("edtNewUsername"), usertexts::newUsersUserName, add);
    m_edtNewFirstname =
        makeEdit(QStringLiteral("edtNewFirstname"), usertexts::newUsersFirstName, add);
    m_edtNewLastname = makeEdit(QStringLiteral("edtNewLastname"), usertexts::newUsersLastName, add);
    m_edtNewInitials =
        makeEdit(QStringLiteral("edtNewInitials"), usertexts::newUsersInitials, add, 10);
    m_edtNewUserPassword = makePasswordEdit(QStringLiteral("edtNewUserPassword"),
                                            usertexts::newUsersInitialPassword, add);
    m_edtNewUserRepeat = makePasswordEdit(QStringLiteral("edtNewUserRepeat"),
                                          usertexts::repeatTheInitialPassword, add);
    m_cbxNewAdministrator = new QCheckBox(usertexts::administrator, add);
    m_cbxNewAdministrator->setObjectName(QStringLiteral("cbxNewAdministrator"));
    m_cbxNewAdministrator->setAccessibleName(usertexts::newUserIsAnAdministrator);
    addForm->addRow(usertexts::userName, m_edtNewUsername);
    addForm->addRow(usertexts::firstName, m_edtNewFirstname);
    addForm->addRow(usertexts::lastName, m_edtNewLastname);
    addForm->addRow(usertexts::initials, m_edtNewInitials);
    addForm->addRow(usertexts::password, m_edtNewUserPassword);
    addForm->addRow(usertexts::repeatPassword, m_edtNewUserRepeat);
    addForm->addRow(QString(), m_cbxNewAdministrator);
    m_btnAddUser = makeButton(QStringLiteral("btnAddUser"), usertexts::addUserLabel, add);
    addForm->addRow(QString(), m_btnAddUser);
    layout->addWidget(add);

    // Connected after the buttons are made, since updateUserButtons writes to them at once. It
    // also runs while readUsers rebuilds the rows.
    connect(m_dbgUsers, &QTableWidget::itemSelectionChanged, this, &TfrmUsers::updateUserButtons);
    connect(m_btnToggleActive, &QPushButton::clicked, this, &TfrmUsers::btnToggleActiveClick);
    connect(m_btnToggleAdmin, &QPushButton::clicked, this, &TfrmUsers::btnToggleAdminClick);
    connect(m_btnResetPassword, &QPushButton::clicked, this, &TfrmUsers::btnResetPasswordClick);
    connect(m_btnAddUser, &QPushButton::clicked, this, &TfrmUsers::btnAddUserClick);
    return m_gbUsers;
}

// Reads the whole page again, both when it is shown and after a change. Exceptions end here in the
// error report, so callers need not catch them; if the own account cannot be read, the user list
// keeps its previous content.
void TfrmUsers::pageBroughtForward() {
    try {
        readOwnAccount();
        readUsers();
    } catch (const std::exception& error) {
        m_errorReport.report(error, usertexts::pageContext);
    }
}

void TfrmUsers::focusChangePassword() {
    m_edtCurrentPassword->setFocus(Qt::OtherFocusReason);
}

// Shows the account of the session's user. Typed but unsaved names are replaced by the stored
// ones, as this also runs after changes made elsewhere on the page.
void TfrmUsers::readOwnAccount() {
    const int userId = Session.User.UserID;
    const bool loggedIn = Session.User.Valid && userId > 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_edtCurrentPassword, m_edtNewPassword, m_edtRepeatPassword, m_btnChangePassword,
             m_edtFirstname, m_edtLastname, m_edtInitials, m_btnSaveDetails})
        widget->setEnabled(loggedIn);
    // Emptied before the accounts are asked, so that no earlier logins stay visible if there is no
    // user or the reading throws.
    m_dbgLogins->setRowCount(0);
    if (!loggedIn)
        return;
    const UserAccount own = m_accounts.user(userId);
    m_edtFirstname->setText(own.firstname);
    m_edtLastname->setText(own.lastname);
    m_edtInitials->setText(own.initials);
    const QList<LoginEntry> logins = m_accounts.recentLogins(userId);
    m_dbgLogins->setRowCount(static_cast<int>(logins.size()));
    for (int row = 0; row < logins.size(); ++row) {
        const LoginEntry& login = logins[row];
        // The table takes ownership of the items and deletes them when the rows are removed.
        m_dbgLogins->setItem(row, 0, new QTableWidgetItem(timeText(login.timeStart)));
        m_dbgLogins->setItem(row, 1, new QTableWidgetItem(timeText(login.timeEnd)));
        m_dbgLogins->setItem(row, 2, new QTableWidgetItem(login.version));
    }
    ColumnFit::fit(*m_dbgLogins);
}

// Rebuilds the list and keeps the selection by user id, not by row, since accounts may have been
// added or may come in another order.
void TfrmUsers::readUsers() {
    // The role is asked of the accounts rather than taken from the session, so someone who has
    // lost it no longer sees the list after the next reading.
    const bool administrator =
        Session.User.Valid && m_accounts.isActiveAdministrator(Session.User.UserID);
    m_gbUsers->setVisible(administrator);
    // Must come before the clearing, which loses both the selected row and the account behind it.
    const int selected = selectedUserId();
    // Cleared before the table: a selection signal sent while the rows go then finds no account,
    // and selectedUserId answers 0 instead of pointing to an old entry.
    m_users.clear();
    m_dbgUsers->setRowCount(0);
    if (administrator)
        m_users = m_accounts.users();
    m_dbgUsers->setRowCount(static_cast<int>(m_users.size()));
    for (int row = 0; row < m_users.size(); ++row) {
        const UserAccount& user = m_users[row];
        // Trimming removes the joining space when one part is missing: an empty first name and
        // "Smith" give "Smith", not " Smith".
        const QString name = (user.firstname + QLatin1Char(' ') + user.lastname).trimmed();
        const QStringList cells{user.username, name,
                                user.isAdministrator() ? usertexts::administrator : usertexts::user,
                                user.active ? usertexts::yes : usertexts::no,
                                timeText(user.lastLogin)};
        for (int column = 0; column < cells.size(); ++column)
            m_dbgUsers->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    ColumnFit::fit(*m_dbgUsers);
    selectUser(selected);
    // Called outright because no signal comes when nothing was selected before or after.
    updateUserButtons();
}

// Returns 0 when nothing is selected.
int TfrmUsers::selectedUserId() const {
    const QList<QTableWidgetItem*> items = m_dbgUsers->selectedItems();
    if (items.isEmpty())
        return 0;
    const int row = items.first()->row();
    // The table can briefly have more rows than m_users while readUsers rebuilds it; such a row
    // counts as no selection.
    return row < m_users.size() ? m_users[row].userId : 0;
}

// Clears the selection if the id is not in the list, as for 0 or an account that is gone, so that
// the buttons cannot act on some other user.
void TfrmUsers::selectUser(int userId) {
    for (int row = 0; row < m_users.size(); ++row) {
        if (m_users[row].userId == userId) {
            m_dbgUsers->selectRow(row);
            return;
        }
    }
    m_dbgUsers->clearSelection();
}

// Sets the three buttons to suit the selected account. The toggles name the change they would
// make: an inactive account offers to activate, an administrator offers to remove the role.
// Without a selection they are disabled and show the captions for an active ordinary user.
void TfrmUsers::updateUserButtons() {
    const int userId = selectedUserId();
    const UserAccount* user = nullptr;
    for (const UserAccount& account : m_users)
        if (account.userId == userId)
            user = &account;
    m_btnToggleActive->setEnabled(user != nullptr);
    m_btnToggleAdmin->setEnabled(user != nullptr);
    m_btnResetPassword->setEnabled(user != nullptr);
    m_btnToggleActive->setText(user && !user->active ? usertexts::activate : usertexts::deactivate);
    m_btnToggleAdmin->setText(user && user->isAdministrator() ? usertexts::removeAdministratorRole
                                                              : usertexts::makeAdministrator);
    // Follows the caption, or a screen reader would go on naming the opposite action.
    m_btnToggleActive->setAccessibleName(m_btnToggleActive->text());
    m_btnToggleAdmin->setAccessibleName(m_btnToggleAdmin->text());
}

// Runs one change and returns true only if it went through, so callers do their follow-up work on
// true. A refusal is an ordinary answer to the user's input and shows its own message; other
// exceptions go to the error report under the given context.
bool TfrmUsers::runChange(const QString& context, const std::function<void()>& change) {
    try {
        change();
        // The refusal is caught first, so that it gets its plain message even where it is a
        // std::exception as well.
        return true;
    } catch (const AccountRefusal& refusal) {
        m_messages.error(refusal.message());
    } catch (const std::exception& error) {
        m_errorReport.report(error, context);
    }
    return false;
}

void TfrmUsers::btnChangePasswordClick() {
    const QString current = m_edtCurrentPassword->text();
    const QString next = m_edtNewPassword->text();
    const QString repeated = m_edtRepeatPassword->text();
    // Emptied before the change is tried, so that the passwords are not left on screen behind a
    // message, whether it succeeds or not. The change works on the copies taken above.
    clearPasswords({m_edtCurrentPassword, m_edtNewPassword, m_edtRepeatPassword});
    if (runChange(usertexts::changePassword, [&] {
            m_accounts.changeOwnPassword(Session.User.UserID, current, next, repeated);
        }))
        m_messages.information(usertexts::yourPasswordHasBeenChanged);
    // All three fields are empty by now, so typing starts again at the first, also after a
    // refusal.
    m_edtCurrentPassword->setFocus(Qt::OtherFocusReason);
}

// The fields are copied first and the session is changed only after the accounts have accepted the
// names; after a refusal the session keeps the old ones and the typed text stays for correction.
void TfrmUsers::btnSaveDetailsClick() {
    const QString firstname = m_edtFirstname->text();
    const QString lastname = m_edtLastname->text();
    const QString initials = m_edtInitials->text();
    if (!runChange(usertexts::saveDetails, [&] {
            m_accounts.changeOwnNames(Session.User.UserID, firstname, lastname, initials);
        }))
        return;
    // The session shows the user by these names from now on.
    Session.User.Firstname = firstname;
    Session.User.Lastname = lastname;
    Session.User.FullName = firstname + QLatin1Char(' ') + lastname;
    Session.User.Initials = initials;
    pageBroughtForward();
}

// Adds the account on behalf of the session's user. After a refusal the names and the role stay
// filled in, but the passwords must be typed again.
void TfrmUsers::btnAddUserClick() {
    // The values go in by position, so their order must match the members of NewAccount; the two
    // passwords come second and third.
    NewAccount account{m_edtNewUsername->text(),   m_edtNewUserPassword->text(),
                       m_edtNewUserRepeat->text(), m_cbxNewAdministrator->isChecked(),
                       m_edtNewFirstname->text(),  m_edtNewLastname->text(),
                       m_edtNewInitials->text()};
    clearPasswords({m_edtNewUserPassword, m_edtNewUserRepeat});
    int userId = 0;
    const bool added = runChange(
        usertexts::addUser, [&] { userId = m_accounts.addUser(Session.User.UserID, account); });
    // The change is over, so the local password copies are dropped before the page is read again.
    account.password.clear();
    account.repeatedPassword.clear();
    if (!added)
        return;
    for (QLineEdit* edit :
         {m_edtNewUsername, m_edtNewFirstname, m_edtNewLastname, m_edtNewInitials})
        edit->clear();
    m_cbxNewAdministrator->setChecked(false);
    pageBroughtForward();
    // Only now is the new account in the list; readUsers has just restored the earlier selection,
    // which this replaces.
    selectUser(userId);
}

// Asks for the opposite of the state in the list as last read: an account shown as active is to
// become inactive. The page is read again even after a refusal, so that the list shows what is
// stored.
void TfrmUsers::btnToggleActiveClick() {
    const int userId = selectedUserId();
    bool active = false;
    for (const UserAccount& user : m_users)
        if (user.userId == userId)
            active = user.active;
    runChange(usertexts::setUserActive,
              [&] { m_accounts.setActive(Session.User.UserID, userId, !active); });
    pageBroughtForward();
}

void TfrmUsers::btnToggleAdminClick() {
    const int userId = selectedUserId();
    bool administrator = false;
    for (const UserAccount& user : m_users)
        if (user.userId == userId)
            administrator = user.isAdministrator();
    // The variable keeps the old role, so its negation is the new one, here and in the choice of
    // role id below.
    const bool changed = runChange(usertexts::setAdministrator, [&] {
        m_accounts.setAdministrator(Session.User.UserID, userId, !administrator);
    });
    // Users who change their own role need the session to follow, as it holds a copy of the role
    // id as text. Reading the page then hides the list if they are no longer administrators.
    if (changed && userId == Session.User.UserID)
        Session.User.RoleID = QString::number(administrator ? UserAccounts::userRoleId
                                                            : UserAccounts::administratorRoleId);
    pageBroughtForward();
}

// Sets a new password for the selected user without asking for the old one. The page is not read
// again, as the list shows nothing that depends on the password.
void TfrmUsers::btnResetPasswordClick() {
    const int userId = selectedUserId();
    const QString next = m_edtResetPassword->text();
    const QString repeated = m_edtResetRepeat->text();
    clearPasswords({m_edtResetPassword, m_edtResetRepeat});
    QString username;
    // Looked up in the list for the message alone; the change itself goes by user id.
    for (const UserAccount& user : m_users)
        if (user.userId == userId)
            username = user.username;
    if (runChange(usertexts::resetPassword,
                  [&] { m_accounts.resetPassword(Session.User.UserID, userId, next, repeated); }))
        m_messages.information(usertexts::passwordReset(username));
}

} // namespace fl
