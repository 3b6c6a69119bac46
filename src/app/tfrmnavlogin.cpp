#include "app/tfrmnavlogin.h"

#include "app/startuptexts.h"
#include "core/messages.h"
#include "core/tdebug.h"
#include "data/userlogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fl {

namespace {

constexpr int autoSubmitDelayMs = 500;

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

    const auto addField = [this](const QString& caption, int top, const QString& name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setGeometry(83, top, 274, 19);
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(8, top, 70, 19);
        return field;
    };
    m_labUser = addField(startuptexts::userName, 35, QStringLiteral("labUser"));
    m_labPass = addField(startuptexts::password, 62, QStringLiteral("labPass"));
    m_labPass->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*" (42), whatever the style's own mark.
    m_labPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    m_btnLogin = new QPushButton(startuptexts::login, this);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setGeometry(192, 96, 75, 25);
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
        tryLogin();
    else if (sender == m_btnCancel)
        reject();
}

void TfrmNavLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    if (Debug.AutoSubmitLogin && !m_labUser->text().isEmpty())
        m_btnLogin->click();
}

void TfrmNavLogin::tryLogin() {
    m_login.Logout();
    const LoginCheck check = m_login.CheckLogin(m_labUser->text(), m_labPass->text());
    if (check.succeeded) {
        accept();
        return;
    }
    QApplication::beep();
    m_messages.error(startuptexts::loginFailed(check.errorText));
}

} // namespace fl
