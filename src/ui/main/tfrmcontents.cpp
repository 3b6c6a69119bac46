/*
 * Lays out a contents page of clickable links, each with a help text below it, and switches the
 * main window to the page a link stands for. One table supplies names, captions, positions and
 * help lines, and its row number doubles as the Link value passed to lbClick(). Links into the
 * irrigation data take a second step that looks up a tab control by object name and may throw; the
 * click handler hands such errors to the error report. Hovering recolours a link and sets an
 * application-wide hand pointer, which a single flag keeps balanced.
 */
#include "ui/main/tfrmcontents.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "ui/main/contentslink.h"
#include "ui/main/helptext.h"
#include "ui/main/pagecontrol.h"
#include "ui/main/tfrmmain.h"

#include <QApplication>
#include <QFrame>
#include <QTabWidget>

#include <exception>

namespace fl {

namespace {

// One row of the page: the link's object name and caption, the top left corners of link and help
// text within the page, and the help lines.
struct LinkText {
    const char* name;
    const char* caption;
    QPoint at;
    QPoint helpAt;
    QStringList help;
};

// Every help text line stands as written, spaces included: nothing is
// re-wrapped.
const QList<LinkText>& linkTexts() {
    // The rows must stay in the order of the Link enumeration, with at least LinkCount of them:
    // the constructor reads texts[i] and passes the same i to lbClick(). They must also run down
    // the page, because each help text's room is measured to the next row's link.
    static const QList<LinkText> texts{
        {"lbScenarios",
         "Scenarios",
         {16, 66},
         {16, 86},
         {"The scenarios tab is used to define future scenarios in terms of ",
          "changes to \"present day\" crop mixes and irrigation methods.  ",
          "Scenarios can be inherited from previously defined scenarios, i.e. an ",
          "entire scenario can be copied and then modified as a new scenario.", "",
          "The following sub-pages are available under the Scenarios tab:"}},
        {"lbSList",
         "Scenario list",
         {48, 148},
         {48, 164},
         {"Add (inherit), edit, delete or calculate scenarios.",
          "*  Edit scenarios by specifying predefined crop mixes",
          "    to replace a specified percentage of crop enterprise",
          "    within an Agro-Economic region (see Maps)",
          "*  Inherit scenarios by selecting a base (parent) ",
          "    scenario and clicking on the \"Inherit scenario\" button.",
          "*  Calculate scenarios by clicking on the \"Calculate",
          "    Scenarios\" button.  (The tool automatically determines",
          "    which scenarios are out of date and must be ", "    re-calculated)"}},
        {"lbSCropMixes",
         "Scenario crop mixes",
         {48, 306},
         {48, 322},
         {"Specify predefined crop mixes to replace a specified percentage ",
          "of crop enterprise within an Agro-Economic region. Crop ",
          " enterprises are Annual/Cash, Fodder or Orchard crops"}},
        {"lbSResults",
         "Scenario results",
         {48, 371},
         {48, 387},
         {"Summary (annual) and detail (monthly) scenario results are ",
          "displayed in graph and table form.  Results can be exported ",
          "to comma delimited text files (CSV). If results are out of date ",
          "(or not yet calculated), a warning message will be ", "displayed."}},
        {"lbMaps",
         "Maps",
         {16, 461},
         {16, 480},
         {"View maps of Irrigation Zones and Agro-Economic Regions"}},
        {"lbIData",
         "Irrigation data",
         {16, 500},
         {16, 520},
         {"A series of pages showing present day irrigation data.  The data",
          "form the basis for current day irrigation water demands and crop",
          "economic returns.  The data can be viewed, but not edited."}},
        {"lbEvap",
         "A-Pan evaporation",
         {48, 564},
         {48, 580},
         {"Monthly A-Pan evaporation per irrigation zone.",
          "Used to calculate crop water demands"}},
        {"lbRain",
         "Rainfall",
         {48, 611},
         {48, 627},
         {"Monthly rainfall per irrigation zone.", "Used to calculate crop water demands"}},
        {"lbCropF",
         "Crop factors",
         {48, 659},
         {48, 675},
         {"Factors to relate A-Pan evaporation to crop water demands"}},
        {"lbCropM",
         "Crop mixes",
         {48, 691},
         {48, 707},
         {"Crop mix percentages per Agro-Economic Zone"}},
        {"lbIZones",
         "Irrigation zones",
         {48, 721},
         {48, 737},
         {"List of irrigation zones with current areas (ha) under irrigation."}},
    };
    return texts;
}

const QStringList introduction{
    "Use the links below to navigate to different sections of the ",
    "scenario tool, or click on the tabs along the top edge of the form. "};

} // namespace

// The main window and the error report are kept by reference, so both must outlive this page. The
// fixed size is set first, because the panel's geometry and the last help text's room are taken
// from it.
TfrmContents::TfrmContents(TfrmMain& main, ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_errorReport(errorReport)
    , m_panContents(new QFrame(this)) {
    setObjectName(QStringLiteral("frmContents"));
    setWindowTitle(QStringLiteral("Contents"));
    setFixedSize(420, 772);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_panContents->setObjectName(QStringLiteral("panContents"));
    m_panContents->setFrameShape(QFrame::NoFrame);
    m_panContents->setGeometry(rect());
    // The panel can take the focus by a click on its empty area; the focusChanged handler below
    // relies on this.
    m_panContents->setFocusPolicy(Qt::ClickFocus);
    m_panContents->setAccessibleName(QStringLiteral("Contents"));

    const QList<LinkText>& texts = linkTexts();
    // A help text has the room down to the next link (the last one down to
    // the page's end).
    const auto placeHelp = [this](HelpText* help, QPoint at, int nextTop) {
        help->move(at);
        help->setRoomHeight(nextTop - at.y());
        m_helpTexts.append(help);
    };
    placeHelp(new HelpText(introduction, QColor(0, 0, 128), m_panContents), {16, 23},
              texts.first().at.y());
    for (int i = 0; i < LinkCount; ++i) {
        const LinkText& text = texts[i];
        auto* link = new ContentsLink(QString::fromUtf8(text.caption), m_panContents);
        link->setObjectName(QString::fromLatin1(text.name));
        link->move(text.at);
        m_links[i] = link;
        auto* help = new HelpText(text.help, palette().color(QPalette::WindowText), m_panContents);
        placeHelp(help, text.helpAt, i + 1 < LinkCount ? texts[i + 1].at.y() : height());
        // Gives screen readers the help text together with its link, as the two are separate
        // widgets.
        link->setAccessibleDescription(help->text());
        connect(link, &ContentsLink::entered, this, [this, link] { lbMouseEnter(link); });
        connect(link, &ContentsLink::left, this, [this, link] { lbMouseLeave(link); });
        connect(link, &ContentsLink::mouseUpDown, this, [this, link] { lbMouseUpDown(link); });
        // The row number is captured by value, since the loop variable is gone by the time of a
        // click. Exceptions are caught here because they must not travel from a slot into Qt's
        // event loop.
        connect(link, &ContentsLink::clicked, this, [this, i] {
            try {
                lbClick(static_cast<Link>(i));
            } catch (const std::exception& error) {
                m_errorReport.report(error, QStringLiteral("Contents"));
            }
        });
    }
    // The links stay above the help texts.
    for (ContentsLink* link : m_links)
        link->raise();
    // The application's signal reports every focus change, so the handler picks out those in which
    // the panel gains or loses the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == m_panContents || now == m_panContents)
            panContentsInOut();
    });
}

// Destroying the child widgets can still move the focus, and the handler would then run on a
// half-destroyed page, so it is disconnected first. A hand pointer still set is taken back as
// well; otherwise the application would keep it after the page is gone.
TfrmContents::~TfrmContents() {
    disconnect(qApp, nullptr, this, nullptr);
    setNormalPointer();
}

// Selects the outer page first and then, for the scenario links, the page inside it. The plain
// Scenarios and Irrigation data links leave the inner page as it was.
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
        // The numbers are tab positions in pcZoneData, not rows of the link table: irrigation
        // zones is the last link here but tab 0.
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
    case LinkCount:
        break;
    }
}

// The outer page is switched before the tab control is looked for, so it stays switched even when
// the lookup throws.
void TfrmContents::showInnerPage(int position) {
    m_main.pcMain()->setCurrentWidget(m_main.tsIrrigation());
    QWidget* frame = m_main.PageList().value(1).second;
    // A missing frame, a missing child and a child of another class all end as a null tabs pointer
    // and so in the one exception below, whose text names the frame, or "page 1" when there is
    // none.
    QObject* component = frame ? frame->findChild<QObject*>(QStringLiteral("pcZoneData")) : nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(component);
    if (!tabs)
        throw InvalidTypeError(QStringLiteral("Invalid class typecast: pcZoneData of %1 is not a "
                                              "tab control")
                                   .arg(frame ? frame->objectName() : QStringLiteral("page 1")));
    tabs->setCurrentIndex(position);
}

void TfrmContents::lbMouseEnter(ContentsLink* link) {
    // The palette is changed on a copy and set back, so only this link's text colour differs.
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

// A mouse press or release is treated like leaving the link. Colour and pointer are thus restored
// even if the page is switched away while the mouse is still over it.
void TfrmContents::lbMouseUpDown(ContentsLink* link) {
    lbMouseLeave(link);
}

// A further way back to the normal pointer, for a focus change without a leave signal; it does
// nothing if no hand is set.
void TfrmContents::panContentsInOut() {
    setNormalPointer();
}

void TfrmContents::setHandPointer() {
    // The pointer of the whole application, as the links' users expect from
    // the program; every way off a link brings the normal one back.
    if (m_handPointer)
        return;
    // Qt stacks override cursors, and each one set needs exactly one restore. Through the flag,
    // entering two links in a row pushes one cursor only.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    m_handPointer = true;
}

void TfrmContents::setNormalPointer() {
    // Without this check, a second call would take away an override cursor set elsewhere, such as
    // an hourglass.
    if (!m_handPointer)
        return;
    QApplication::restoreOverrideCursor();
    m_handPointer = false;
}

} // namespace fl
