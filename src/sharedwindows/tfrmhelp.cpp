/*
 * Shows a Markdown guide in a text browser beside a tree of its headings, with a search bar below.
 * Loading fills the browser, shrinks wide pictures and then records each distinct heading's anchor
 * and text position; the tree, the guide's inner links and outside callers all go through
 * showSection(), which looks the anchor up in that index. The section last shown is remembered so
 * that the view can be scrolled to it again once the window is on screen. Searching works from the
 * browser's text cursor, which showSection() also moves.
 */
#include "sharedwindows/tfrmhelp.h"

#include "sharedwindows/sharedwindowtexts.h"
#include "sharedwindows/userguide.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace fl {

namespace {

constexpr int widestPicture = 720; // pictures wider than this are shown smaller

QToolButton* makeFindButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The widgets are created without a parent and get one when the layouts and the splitter take
// them. The guide is loaded last, since load() writes to both the browser and the tree.
TfrmHelp::TfrmHelp(const QString& guidePath, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_contents(new QTreeWidget)
    , m_browser(new QTextBrowser)
    , m_findBar(new QWidget)
    , m_findEdit(new QLineEdit)
    , m_notFound(new QLabel(sharedwindowtexts::helpNotFound)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(sharedwindowtexts::helpTitle);
    // Closing only hides the window, so the loaded guide, its index and the last section are still
    // there at the next show.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1100, 760);

    m_contents->setObjectName(QStringLiteral("tvContents"));
    m_contents->setHeaderLabel(sharedwindowtexts::helpContents);
    m_contents->setAccessibleName(sharedwindowtexts::helpContents);
    m_contents->setRootIsDecorated(true);
    m_browser->setObjectName(QStringLiteral("tbGuide"));
    m_browser->setAccessibleName(sharedwindowtexts::helpTitle);
    // The browser must not follow links itself; it still emits anchorClicked, and linkClicked()
    // decides what happens.
    m_browser->setOpenLinks(false);

    auto* findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(4, 2, 4, 2);
    auto* findLabel = new QLabel(sharedwindowtexts::helpFind, m_findBar);
    findLabel->setBuddy(m_findEdit);
    m_findEdit->setObjectName(QStringLiteral("edFind"));
    // The visible label's colon is left out of the name given to screen readers: "Find:" would
    // become "Find".
    m_findEdit->setAccessibleName(QString(sharedwindowtexts::helpFind).remove(QLatin1Char(':')));
    m_findEdit->setClearButtonEnabled(true);
    auto* previous = makeFindButton(sharedwindowtexts::helpFindPrevious, m_findBar);
    auto* next = makeFindButton(sharedwindowtexts::helpFindNext, m_findBar);
    m_notFound->setObjectName(QStringLiteral("lbNotFound"));
    m_notFound->setVisible(false);
    auto* closeFind = makeFindButton(QStringLiteral("×"), m_findBar);
    findLayout->addWidget(findLabel);
    findLayout->addWidget(m_findEdit, 1);
    findLayout->addWidget(previous);
    findLayout->addWidget(next);
    findLayout->addWidget(m_notFound);
    findLayout->addStretch();
    findLayout->addWidget(closeFind);
    m_findBar->setVisible(false);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(m_browser, 1);
    rightLayout->addWidget(m_findBar);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 830});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Shared by Return, the two buttons and the find-again shortcuts. A hidden bar is opened
    // first, so that a failed search has a place to show its message; the search then uses the
    // text still in the field.
    const auto findAgain = [this](bool backward) {
        if (!m_findBar->isVisible())
            showFindBar();
        find(m_findEdit->text(), backward);
    };
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &TfrmHelp::showFindBar);
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [findAgain] { findAgain(false); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
            [findAgain] { findAgain(true); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_findBar);
    // With this context the shortcut fires only while the focus is inside the find bar. Elsewhere
    // Escape is left to keyPressEvent(), which closes the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    const auto hideFindBar = [this] {
        m_findBar->setVisible(false);
        m_browser->setFocus();
    };
    connect(escape, &QShortcut::activated, this, hideFindBar);
    connect(closeFind, &QToolButton::clicked, this, hideFindBar);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [findAgain] { findAgain(false); });
    // textEdited comes from the user's typing, so the message of the previous search goes as soon
    // as the text it spoke of changes.
    connect(m_findEdit, &QLineEdit::textEdited, this, [this] { m_notFound->setVisible(false); });
    connect(next, &QToolButton::clicked, this, [findAgain] { findAgain(false); });
    connect(previous, &QToolButton::clicked, this, [findAgain] { findAgain(true); });
    // Activation covers the keyboard and the click signal a single mouse click. Where both arrive
    // for one item, the second call just shows the same section again.
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showSection(item->data(0, Qt::UserRole).toString()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showSection(item->data(0, Qt::UserRole).toString()); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TfrmHelp::linkClicked);

    load(guidePath);
}

// If the file cannot be opened, the heading index stays empty, and showSection() then returns
// false for every anchor. Otherwise the text must be set before the two passes that walk the
// document.
void TfrmHelp::load(const QString& guidePath) {
    QFile file(guidePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_browser->setPlainText(sharedwindowtexts::helpGuideMissing(guidePath));
        return;
    }
    const QString folder = QFileInfo(guidePath).absolutePath();
    // Relative picture names are looked up beside the guide.
    m_browser->setSearchPaths({folder});
    m_browser->setMarkdown(QString::fromUtf8(file.readAll()));
    fitPictures(folder);
    indexHeadings();
}

// Limits wide pictures to widestPicture and keeps their proportions: 1440 by 900 becomes 720 by
// 900 * 720 / 1440 = 450. Only character formats change, not the text, so block positions stay the
// same.
void TfrmHelp::fitPictures(const QString& folder) {
    QTextCursor cursor(m_browser->document());
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (!picture.isValid())
                continue;
            // The reader can usually tell the size from the file's header without decoding the
            // picture. A missing or unreadable file gives an invalid size and is left as it is.
            const QSize size = QImageReader(folder + QLatin1Char('/') + picture.name()).size();
            if (!size.isValid() || size.width() <= widestPicture)
                continue;
            picture.setWidth(widestPicture);
            picture.setHeight(static_cast<double>(size.height()) * widestPicture / size.width());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

void TfrmHelp::indexHeadings() {
    QTreeWidgetItem* chapter = nullptr;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        const QString anchor = userguide::anchorOf(block.text());
        // Of several headings with the same anchor only the first is indexed; later ones get no
        // tree entry, because an anchor can lead to one place only.
        if (m_headings.contains(anchor))
            continue;
        m_headings.insert(anchor, block.position());
        m_order.append(anchor);
        // The tree has two levels. Headings of level 1 and 2 stand at the top, and deeper ones go
        // under the latest level 2 heading: after "## Setup", both "### Account" and "####
        // Password" become its direct children. A deeper heading before any chapter also stands at
        // the top.
        auto* item =
            level <= 2 || !chapter ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(chapter);
        item->setText(0, block.text());
        item->setToolTip(0, block.text());
        item->setData(0, Qt::UserRole, anchor);
        if (level == 2)
            chapter = item;
    }
    m_contents->expandAll();
}

bool TfrmHelp::showSection(const QString& anchor) {
    if (!m_headings.contains(anchor))
        return false;
    // Has to be set before scrollToSection(), which takes its target from here.
    m_section = anchor;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == anchor)
            m_contents->setCurrentItem(*it);
    // Moving the text cursor as well makes the next search start from this heading.
    QTextCursor cursor(m_browser->document());
    cursor.setPosition(m_headings.value(anchor));
    m_browser->setTextCursor(cursor);
    scrollToSection();
    return true;
}

// Uses the layout's place for the heading's block, which depends on the current line wrapping. The
// scroll bar limits the value to its range, so a section near the guide's end may stop below the
// top of the view.
void TfrmHelp::scrollToSection() {
    if (m_section.isEmpty())
        return;
    const QTextBlock block = m_browser->document()->findBlock(m_headings.value(m_section));
    const QRectF place = m_browser->document()->documentLayout()->blockBoundingRect(block);
    m_browser->verticalScrollBar()->setValue(static_cast<int>(place.top()));
}

bool TfrmHelp::find(const QString& text, bool backward) {
    m_notFound->setVisible(false);
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A hit becomes the browser's selection, so repeating the call moves on to the next one.
    if (m_browser->find(text, flags))
        return true;
    // Round the end of the guide, then once more from there.
    QTextCursor cursor(m_browser->document());
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    // Kept so that a search that fails both ways puts the reader's cursor and selection back.
    const QTextCursor before = m_browser->textCursor();
    m_browser->setTextCursor(cursor);
    if (m_browser->find(text, flags))
        return true;
    m_browser->setTextCursor(before);
    m_notFound->setVisible(true);
    return false;
}

void TfrmHelp::showFindBar() {
    m_findBar->setVisible(true);
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

// Other links count only by their fragment: "#setup" calls showSection("setup"). A link with
// neither an accepted scheme nor a fragment does nothing.
void TfrmHelp::linkClicked(const QUrl& url) {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (url.hasFragment())
        showSection(url.fragment());
}

void TfrmHelp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A section chosen before the window was shown was placed with another width and so other line
// breaks. The zero timer lets the pending layout work run first; each later show scrolls to the
// remembered section again.
void TfrmHelp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The view has its width now: the section's place is known.
    QTimer::singleShot(0, this, [this] { scrollToSection(); });
}

} // namespace fl
