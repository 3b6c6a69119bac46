/*
 * Lays out a page of links and help texts at fixed positions and turns clicks on the links into
 * tab changes in the main window. One table holds each link's name, caption, positions and help;
 * the constructor walks it in the order of the Link enum and connects each link to the handlers. A
 * click runs lbClick, which switches the outer page first and then, where needed, a sub-tab or
 * inner page. The hover handlers share m_handPointer, which keeps the application-wide cursor
 * override set at most once.
 */
#include "mainwindow/tfrmcontents.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "mainwindow/contentslink.h"
#include "mainwindow/helptext.h"
#include "mainwindow/mainwindowtexts.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindow/tfrmmain.h"

#include <QApplication>
#include <QFrame>
#include <QTabWidget>

#include <exception>

namespace fl {

namespace {

struct LinkText {
    const char* name;
    ModuleText caption;
    QPoint at;
    QPoint helpAt;
    ModuleText help;
};

const QList<LinkText>& linkTexts() {
    using namespace mainwindowtexts;
    // Rows must follow the Link enum and number LinkCount: the constructor reads them by index and
    // casts that index to a Link. The list has no fixed size, so the compiler does not check this.
    static const QList<LinkText> texts{
        {"lbScenarios", scenariosLink, {16, 66}, {16, 86}, scenariosHelp},
        {"lbSList", scenarioListLink, {48, 148}, {48, 164}, scenarioListHelp},
        {"lbSCropMixes", scenarioCropMixesLink, {48, 306}, {48, 322}, scenarioCropMixesHelp},
        {"lbSResults", scenarioResultsLink, {48, 371}, {48, 387}, scenarioResultsHelp},
        {"lbMaps", mapsLink, {16, 461}, {16, 480}, mapsHelp},
        {"lbIData", irrigationDataLink, {16, 500}, {16, 520}, irrigationDataHelp},
        {"lbEvap", evaporationLink, {48, 564}, {48, 580}, evaporationHelp},
        {"lbRain", rainfallLink, {48, 611}, {48, 627}, rainfallHelp},
        {"lbCropF", cropFactorsLink, {48, 659}, {48, 675}, cropFactorsHelp},
        {"lbCropM", cropMixesLink, {48, 691}, {48, 707}, cropMixesHelp},
        {"lbIZones", irrigationZonesLink, {48, 721}, {48, 737}, irrigationZonesHelp},
    };
    return texts;
}

/// A help text's lines: one for each line break, none re-wrapped.
QStringList helpLines(const ModuleText& help) {
    // Blank lines stay as empty entries, and an empty text gives one empty line.
    return help.text().split(QLatin1Char('\n'));
}

} // namespace

TfrmContents::TfrmContents(TfrmMain& main, ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_errorReport(errorReport)
    , m_panContents(new QFrame(this)) {
    setObjectName(QStringLiteral("frmContents"));
    setWindowTitle(mainwindowtexts::contents);
    // Must come before rect() and height() are read below. The fixed size is also why the panel's
    // geometry can be set just once.
    setFixedSize(420, 772);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_panContents->setObjectName(QStringLiteral("panContents"));
    m_panContents->setFrameShape(QFrame::NoFrame);
    m_panContents->setGeometry(rect());
    m_panContents->setFocusPolicy(Qt::ClickFocus);
    m_panContents->setAccessibleName(mainwindowtexts::contents);

    const QList<LinkText>& texts = linkTexts();
    // A help text has the room down to the next link (the last one down to
    // the page's end).
    const auto placeHelp = [this](HelpText* help, QPoint at, int nextTop) {
        help->move(at);
        // The introduction starts at 23 and the first link at 66, which leaves 43 pixels; the last
        // help text starts at 737 on a page 772 high, which leaves 35.
        help->setRoomHeight(nextTop - at.y());
        m_helpTexts.append(help);
    };
    placeHelp(
        new HelpText(helpLines(mainwindowtexts::introduction), QColor(0, 0, 128), m_panContents),
        {16, 23}, texts.first().at.y());
    for (int i = 0; i < LinkCount; ++i) {
        const LinkText& text = texts[i];
        auto* link = new ContentsLink(text.caption, m_panContents);
        link->setObjectName(QString::fromLatin1(text.name));
        // Moving the corner back by the offset puts the point at that offset inside the link on
        // the table's position.
        link->move(text.at - ContentsLink::textOffset());
        m_links[i] = link;
        auto* help = new HelpText(helpLines(text.help), palette().color(QPalette::WindowText),
                                  m_panContents);
        placeHelp(help, text.helpAt, i + 1 < LinkCount ? texts[i + 1].at.y() : height());
        link->setAccessibleDescription(help->text());
        connect(link, &ContentsLink::entered, this, [this, link] { lbMouseEnter(link); });
        connect(link, &ContentsLink::left, this, [this, link] { lbMouseLeave(link); });
        connect(link, &ContentsLink::mouseUpDown, this, [this, link] { lbMouseUpDown(link); });
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // Exceptions are caught here because they must not leave a slot.
        connect(link, &ContentsLink::clicked, this, [this, i] {
            try {
                lbClick(static_cast<Link>(i));
            } catch (const std::exception& error) {
                m_errorReport.report(error, mainwindowtexts::contents);
            }
        });
    }
    // The links stay above the help texts.
    for (ContentsLink* link : m_links)
        link->raise();
    // The signal reports every focus change in the application, so those that do not involve the
    // panel are filtered out.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == m_panContents || now == m_panContents)
            panContentsInOut();
    });
}

TfrmContents::~TfrmContents() {
    // Child widgets are deleted only after this body, in the base destructor, and may still move
    // the focus then. The handler must not run on a page already half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    // The override belongs to the application and would outlast the page.
    setNormalPointer();
}

// A refused page change does not throw; PageControl returns false and keeps its page, and that
// result is not used here.
void TfrmContents::lbClick(Link which) {
    PageControl& pcMain = *m_main.pcMain();
    PageControl& pcScenarios = *m_main.pcScenarios();
    switch (which) {
    case lbScenarios:
        pcMain.setCurrentWidget(m_main.tsScenarios());
        break;
    case lbSList:
        pcMain.setCurrentWidget(m_main.tsScenarios());
        pcScenarios.setCurrentWidget(m_main.tsSList());
        break;
    case lbSCropMixes:
        pcMain.setCurrentWidget(m_main.tsScenarios());
        pcScenarios.setCurrentWidget(m_main.tsSCropMixes());
        break;
    case lbSResults:
        pcMain.setCurrentWidget(m_main.tsScenarios());
        pcScenarios.setCurrentWidget(m_main.tsResults()); // passes the results rule
        break;
    case lbMaps:
        pcMain.setCurrentWidget(m_main.tsMaps());
        break;
    case lbIData:
        pcMain.setCurrentWidget(m_main.tsIrrigation());
        break;
    case lbEvap:
        // The numbers are tab positions in TfraZoneData's Tab order, from Zones at 0 to CropMixes
        // at 4. They differ from the order of the links, so a reordered tab needs a change here
        // too.
        showInnerPage(1);
        break;
    case lbRain:
        showInnerPage(2);
        break;
    case lbCropF:
        showInnerPage(3);
        break;
    case lbCropM:
        showInnerPage(4);
        break;
    case lbIZones:
        showInnerPage(0);
        break;
    // Not a link; listed so that the switch names every enumerator.
    case LinkCount:
        break;
    }
}

void TfrmContents::showInnerPage(int position) {
    m_main.pcMain()->setCurrentWidget(m_main.tsIrrigation());
    // value() gives a default entry with a null frame when there is no entry 1, which ends in the
    // error below.
    QWidget* frame = m_main.PageList().value(1).second;
    // Found by the object name TfraZoneData gives its tab widget. A missing object and one of
    // another type both make the cast null, so one test covers them.
    QObject* component = frame ? frame->findChild<QObject*>(QStringLiteral("pcZoneData")) : nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(component);
    if (!tabs)
        throw InvalidTypeError(mainwindowtexts::notATabControl(
            frame ? frame->objectName() : mainwindowtexts::pageOne.text()));
    tabs->setCurrentIndex(position);
}

void TfrmContents::lbMouseEnter(ContentsLink* link) {
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    link->setPalette(palette);
    setHandPointer();
}

void TfrmContents::lbMouseLeave(ContentsLink* link) {
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, ContentsLink::linkColour());
    link->setPalette(palette);
    setNormalPointer();
}

void TfrmContents::lbMouseUpDown(ContentsLink* link) {
    lbMouseLeave(link);
}

void TfrmContents::panContentsInOut() {
    setNormalPointer();
}

void TfrmContents::setHandPointer() {
    // The pointer of the whole application, as the links' users expect from
    // the program; every way off a link brings the normal one back.
    if (m_handPointer)
        return;
    // Qt stacks override cursors, and each needs its own restore. Without the flag, two enters
    // followed by one leave would keep the hand.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    m_handPointer = true;
}

void TfrmContents::setNormalPointer() {
    if (!m_handPointer)
        return;
    // Restoring without an override of its own would remove one set elsewhere in the application.
    QApplication::restoreOverrideCursor();
    m_handPointer = false;
}

} // namespace fl
