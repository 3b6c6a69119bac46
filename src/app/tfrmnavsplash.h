#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace fl {

class Messages;
class TSplashInfo;
class TfrmNavLogin;
class UserLogin;

/// The splash window shown while the database is connected and the user
/// logs in: 427 by 264 pixels, white, without border or title bar, centred
/// on the screen. A header shows the seedling picture and AppInfo's Name,
/// Module and "Version: " + Version; the lower panel panClient shows the
/// start-up steps (ShowSplashInfo) and is where the login window lies
/// (ShowLogin).
class TfrmNavSplash : public QWidget {
    Q_OBJECT

public:
    /// Takes its labels from AppInfo as it is now and makes its TSplashInfo.
    explicit TfrmNavSplash(QWidget* parent = nullptr);
    ~TfrmNavSplash() override;

    /// " " + text becomes the status line and a new line of the message
    /// list, both repainted at once. Does nothing once the window has closed.
    void ShowSplashInfo(const QString& text);

    /// Runs the login window modally over panClient: Session.LoggedIn := it
    /// closed with the Accepted result. Returns Session.LoggedIn.
    bool ShowLogin(UserLogin& login, Messages& messages);

    /// The login window ShowLogin runs, not yet shown: no owner, at the
    /// screen position of panClient's top-left corner and in its size.
    std::unique_ptr<TfrmNavLogin> createLoginWindow(UserLogin& login, Messages& messages) const;

    QLabel* labAppName() const { return m_labAppName; }
    QLabel* labModule() const { return m_labModule; }
    QLabel* labVersion() const { return m_labVersion; }
    QFrame* panClient() const { return m_panClient; }
    QLineEdit* labSplashInfo() const { return m_labSplashInfo; }
    QPlainTextEdit* memSplashInfo() const { return m_memSplashInfo; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_labAppName = nullptr;
    QLabel* m_labModule = nullptr;
    QLabel* m_labVersion = nullptr;
    QFrame* m_panClient = nullptr;
    QLineEdit* m_labSplashInfo = nullptr;
    QPlainTextEdit* m_memSplashInfo = nullptr;
    std::unique_ptr<TSplashInfo> m_splashInfo;
};

} // namespace fl
