#include "sharedwindows/tfrmprogress.h"

#include "sharedwindows/clockpicture.h"
#include "sharedwindows/sharedwindowtexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace fl {

namespace {

// The label and bar change at most once per this many milliseconds: reports
// come far faster than anyone can read them.
constexpr int repaintIntervalMs = 40;

// Pending events run at a report when at least this many milliseconds have
// passed since they last ran: often enough that input and repaints are
// handled without a noticeable wait, rarely enough that a run of a million
// reports does not spend most of its time asking an empty event queue.
constexpr int eventIntervalMs = 8;

constexpr int clientWidth = 446;
constexpr int upperHeight = 60;
constexpr int barHeight = 21;
constexpr int pictureWidth = 57;

} // namespace

TfrmProgress::TfrmProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(sharedwindowtexts::progressTitle);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(clientWidth, upperHeight + barHeight);

    m_content = new QWidget(this);
    auto* upper = new QFrame(m_content);
    upper->setFrameStyle(QFrame::Box | QFrame::Plain);
    upper->setLineWidth(1);
    upper->setFixedHeight(upperHeight);

    auto* picture = new ClockPicture(upper);
    picture->setObjectName(QStringLiteral("imgClock"));
    picture->setFixedWidth(pictureWidth);

    m_message = new QLabel(sharedwindowtexts::progressPreparing, upper);
    m_message->setObjectName(QStringLiteral("lbMsg"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // A fixed size keeps a new message from asking the window for a new
    // layout at every report.
    m_message->setFixedSize(clientWidth - 2 - pictureWidth, upperHeight - 2);
    m_message->setAutoFillBackground(true);
    QPalette white = m_message->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_message->setPalette(white);

    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(picture);
    upperLayout->addWidget(m_message, 1);

    m_bar = new QProgressBar(m_content);
    m_bar->setObjectName(QStringLiteral("pb"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setFixedHeight(barHeight);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #7a8aa0; background: #eef1f5; text-align: center; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 #1d4f91, stop:1 #6bb6f0); }"));

    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(upper);
    contentLayout->addWidget(m_bar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);

    m_latestMessage = m_message->text();
    m_showLatest.setSingleShot(true);
    connect(&m_showLatest, &QTimer::timeout, this, &TfrmProgress::showLatest);
}

QString TfrmProgress::message() const {
    return m_latestMessage;
}

int TfrmProgress::position() const {
    return m_latestPosition;
}

void TfrmProgress::updateProgress(const QString& msg, int step, int stepCount) {
    m_latestMessage = msg;
    m_latestPosition = progressPosition(step, stepCount);
    // The first report, a phase's last and any report once the interval has
    // passed go to the label and bar at once; those in between wait for the
    // interval's end, when the latest of them is shown. The widgets always
    // repaint whole: holding back what they show, not their repaints, keeps
    // every frame on the screen complete.
    if (!m_lastShown.isValid() || step >= stepCount || m_lastShown.hasExpired(repaintIntervalMs))
        showLatest();
    else if (!m_showLatest.isActive())
        m_showLatest.start(int(qMax<qint64>(1, repaintIntervalMs - m_lastShown.elapsed())));
    // The whole user interface runs at the run's first report, at the last
    // report of every phase (the bar's end: the run's last report among them)
    // and otherwise once the interval has passed, whether or not the window
    // repaints now.
    if (!m_lastEvents.isValid() || step >= stepCount || m_lastEvents.hasExpired(eventIntervalMs)) {
        QCoreApplication::processEvents();
        m_lastEvents.start();
    }
}

void TfrmProgress::showLatest() {
    m_showLatest.stop();
    if (m_message->text() != m_latestMessage)
        m_message->setText(m_latestMessage);
    m_bar->setValue(m_latestPosition);
    m_lastShown.start();
}

void TfrmProgress::runPosition(int k, int n) {
    if (n > 1)
        setWindowTitle(sharedwindowtexts::progressRunTitle(k, n));
}

void TfrmProgress::closeEvent(QCloseEvent* event) {
    if (m_allowClose)
        event->accept();
    else
        event->ignore(); // a run owns the window: refused without a word
}

void TfrmProgress::showEvent(QShowEvent* event) {
    if (!m_centred) {
        if (const QScreen* where = screen()) {
            QRect placed = frameGeometry();
            placed.moveCenter(where->availableGeometry().center());
            move(placed.topLeft());
        }
        m_centred = true;
    }
    QWidget::showEvent(event);
}

} // namespace fl
