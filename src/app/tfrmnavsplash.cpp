/*
 * Builds the borderless start-up window from nested panels: a header with picture and program
 * details, and below it a client panel with a line and a text area for the start-up steps. Steps
 * passed to ShowSplashInfo go on to m_splashInfo, which was given those two widgets. ShowLogin
 * covers the client panel with the login dialog, waits for its end and records the result in
 * Session.LoggedIn. Once a close is accepted m_splashInfo is gone, and later steps are dropped
 * without an error.
 */
#include "app/tfrmnavsplash.h"

#include "app/seedlingpicture.h"
#include "app/startuptexts.h"
#include "app/tfrmnavlogin.h"
#include "app/tsplashinfo.h"
#include "core/tappinfo.h"
#include "core/tsession.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace fl {

namespace {

constexpr int clientWidth = 427;
constexpr int clientHeight = 264;
constexpr int margin = 5;
constexpr int headerHeight = 116;
const QColor navy(0, 0, 128);

QFont fontOf(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* navyLabel(QWidget* parent, const QString& text, const QFont& font, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setTextColour(label, QPalette::WindowText, navy);
    label->move(at);
    // The size is measured from the text and font, so this has to follow setFont.
    label->adjustSize();
    return label;
}

} // namespace

TfrmNavSplash::TfrmNavSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmNavSplash"));
    setFixedSize(clientWidth, clientHeight);
    setTextColour(this, QPalette::Window, Qt::white);
    setAutoFillBackground(true);

    // One flat panel with a single-line border inside the white margin.
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setGeometry(margin, margin, clientWidth - 2 * margin, clientHeight - 2 * margin);
    // Read after the frame and geometry are set, since it depends on both: the panel is 417 by 254
    // pixels, and the border of 1 leaves 415 by 252, starting at (1, 1).
    const QRect inside = panel->contentsRect();

    auto* header = new QWidget(panel);
    header->setObjectName(QStringLiteral("panHeader"));
    header->setGeometry(inside.left(), inside.top(), inside.width(), headerHeight);
    auto* picture = new SeedlingPicture(header);
    picture->setObjectName(QStringLiteral("imgSeedling"));
    picture->setGeometry(15, 18, 64, 64);
    m_labAppName = navyLabel(header, AppInfo.Name, fontOf(QStringLiteral("Arial"), 32), {100, 16});
    m_labModule = navyLabel(header, AppInfo.Module, fontOf(QStringLiteral("Arial"), 16), {103, 54});
    m_labVersion = navyLabel(header, startuptexts::version(AppInfo.Version),
                             fontOf(QStringLiteral("Tahoma"), 11), {103, 74});
    m_labAppName->setObjectName(QStringLiteral("labAppName"));
    m_labModule->setObjectName(QStringLiteral("labModule"));
    m_labVersion->setObjectName(QStringLiteral("labVersion"));

    m_panClient = new QFrame(panel);
    m_panClient->setObjectName(QStringLiteral("panClient"));
    // Takes what the header leaves: it starts at 1 + 116 = 117 and is 252 - 116 = 136 pixels high.
    m_panClient->setGeometry(inside.left(), inside.top() + headerHeight, inside.width(),
                             inside.height() - headerHeight);

    m_labSplashInfo = new QLineEdit(m_panClient);
    m_labSplashInfo->setObjectName(QStringLiteral("labSplashInfo"));
    m_labSplashInfo->setGeometry(79, 9, 326, 19);
    m_labSplashInfo->setFrame(false);
    m_labSplashInfo->setReadOnly(true);
    // Neither step display takes the keyboard focus, as both are there for reading.
    m_labSplashInfo->setFocusPolicy(Qt::NoFocus);
    m_labSplashInfo->setFont(fontOf(QStringLiteral("Tahoma"), 11));
    setTextColour(m_labSplashInfo, QPalette::Text, Qt::black);

    m_memSplashInfo = new QPlainTextEdit(m_panClient);
    m_memSplashInfo->setObjectName(QStringLiteral("memSplashInfo"));
    m_memSplashInfo->setGeometry(79, 42, 326, 68);
    m_memSplashInfo->setFrameStyle(QFrame::NoFrame);
    m_memSplashInfo->setReadOnly(true);
    m_memSplashInfo->setFocusPolicy(Qt::NoFocus);
    m_memSplashInfo->setFont(fontOf(QStringLiteral("Tahoma"), 11));
    setTextColour(m_memSplashInfo, QPalette::Text, Qt::gray);

    // Made after both widgets, whose pointers it receives.
    m_splashInfo = std::make_unique<TSplashInfo>(m_labSplashInfo, m_memSplashInfo);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred in the available area, which leaves out task bars and the like. Without a screen
        // the window system picks the place.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Defined here, where TSplashInfo is a complete type, as std::unique_ptr needs in order to delete
// it.
TfrmNavSplash::~TfrmNavSplash() = default;

void TfrmNavSplash::ShowSplashInfo(const QString& text) {
    if (m_splashInfo)
        m_splashInfo->ShowSplashInfo(text);
}

std::unique_ptr<TfrmNavLogin> TfrmNavSplash::createLoginWindow(UserLogin& login,
                                                               Messages& messages) const {
    auto window = std::make_unique<TfrmNavLogin>(login, messages);
    // The dialog has no parent, so its position must be in screen coordinates. It gets the panel's
    // 415 by 136 pixels instead of its designed 385 by 161; its lowest widget ends at 92 + 32 =
    // 124, so nothing is cut off.
    window->setGeometry(QRect(m_panClient->mapToGlobal(QPoint(0, 0)), m_panClient->size()));
    return window;
}

bool TfrmNavSplash::ShowLogin(UserLogin& login, Messages& messages) {
    const std::unique_ptr<TfrmNavLogin> window = createLoginWindow(login, messages);
    // exec() runs its own event loop, so this window keeps repainting while the call waits for the
    // login to end.
    Session.LoggedIn = window->exec() == QDialog::Accepted;
    return Session.LoggedIn;
}

void TfrmNavSplash::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close that was refused leaves the window in use, so the step display is kept in that case.
    if (event->isAccepted())
        m_splashInfo.reset();
}

} // namespace fl
