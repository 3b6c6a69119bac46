/*
 * Builds the main window: a title band, a main row of tabs with a second row inside the scenarios
 * sheet, and the pages that fill them. The constructor makes the band and the empty sheets first.
 * FormCreate then makes the pages, numbers them by their place in m_pageList, ties numbers to
 * sheets in m_pageNumbers and lets DockPages move each page into its sheet. After that, tab
 * changes drive the window: the changing hooks run first and can refuse, and pcMainPageChanged
 * tells the page that came forward. Closing first stops the live recalculation, then announces the
 * end through closed().
 */
#include "mainwindow/tfrmmain.h"

#include "basin/basinmapfolder.h"
#include "basinpage/tfrmbasin.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "maps/reader/mapfiles.h"
#include "results/tresultsmaptab.h"
#include "sharedwindows/progresswindowfactory.h"

#include "core/errorreport.h"
#include "core/tsession.h"
#include "cropmix/tfrmcropmix.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/homepicture.h"
#include "mainwindow/mainwindowtexts.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindow/resultspagerule.h"
#include "mainwindow/tfrazonedata.h"
#include "mainwindow/tfrmcontents.h"
#include "maps/page/tfrmmap.h"
#include "results/tfrmresults.h"
#include "scenarios/tfrmscenarios.h"
#include "sharedwindows/helpdesk.h"
#include "sharedwindows/images.h"
#include "sharedwindows/tdgabout.h"
#include "sharedwindows/ttlxpanel.h"
#include "sharedwindows/userguide.h"
#include "users/tfrmusers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace fl {

namespace {

/// The Home tab's contents column as designed.
constexpr int contentsColumnWidth = 433;

constexpr double pictureRatio = 1.33256; // the Home picture's width to height

// The sheet has no parent until addTab takes it over. Its layout has no margins, so a page fills
// it to the edges; DockPages and FormCreate add to that layout without checking that there is one.
QWidget* makeSheet(const QString& name) {
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    return sheet;
}

// Returns a changed copy; the widget itself is untouched. The white shows only where the widget
// also has autoFillBackground set, as the callers do.
QPalette whitePalette(const QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

} // namespace

// The four services are kept as references, so they must outlive the window. The order of the body
// matters: the band's Home action and button must exist before the changing hooks use them, and
// every sheet before FormCreate docks pages into it.
TfrmMain::TfrmMain(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                   ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_messages(messages)
    , m_errorReport(errorReport) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(mainwindowtexts::title);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    setMinimumSize(600, 600);
    resize(963, 776);
    // Centres the window in the part of the screen that taskbars leave free. This comes after
    // resize because rect() must already have the new size; without a primary screen the position
    // is left to the system.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTopBand());

    QFont tabFont(QStringLiteral("Tahoma"));
    tabFont.setPointSize(10);
    m_pcMain = new PageControl(this);
    m_pcMain->setObjectName(QStringLiteral("pcMain"));
    m_pcMain->setAccessibleName(mainwindowtexts::mainTabs);
    m_pcMain->tabBar()->setFont(tabFont);
    m_tsHome = makeHomePage();
    m_tsScenarios = makeSheet(QStringLiteral("tsScenarios"));
    m_tsMaps = makeSheet(QStringLiteral("tsMaps"));
    m_tsIrrigation = makeSheet(QStringLiteral("tsIrrigation"));
    // The rest of the code recognises a sheet by its pointer and never by its index, so the order
    // here decides only what the user sees.
    m_pcMain->addTab(m_tsHome, mainwindowtexts::homeTab);
    m_pcMain->addTab(m_tsScenarios, mainwindowtexts::scenariosTab);
    m_pcMain->addTab(m_tsMaps, mainwindowtexts::mapsTab);
    m_pcMain->addTab(m_tsIrrigation, mainwindowtexts::irrigationDataTab);
    m_tsSystem = makeSheet(QStringLiteral("tsSystem"));
    m_pcMain->addTab(m_tsSystem, mainwindowtexts::systemTab);
    layout->addWidget(m_pcMain, 1);

    m_pcScenarios = new PageControl(m_tsScenarios);
    m_pcScenarios->setObjectName(QStringLiteral("pcScenarios"));
    m_pcScenarios->setAccessibleName(mainwindowtexts::scenarioTabs);
    m_pcScenarios->tabBar()->setFont(tabFont);
    m_tsSList = makeSheet(QStringLiteral("tsSList"));
    m_tsSCropMixes = makeSheet(QStringLiteral("tsSCropMixes"));
    m_tsResults = makeSheet(QStringLiteral("tsResults"));
    m_pcScenarios->addTab(m_tsSList, mainwindowtexts::scenarioListTab);
    m_pcScenarios->addTab(m_tsSCropMixes, mainwindowtexts::scenarioCropMixesTab);
    m_pcScenarios->addTab(m_tsResults, mainwindowtexts::resultsTab);
    m_tsScenarios->layout()->addWidget(m_pcScenarios);

    // The hooks and the signal are connected only after all the tabs are added, so filling the tab
    // rows asks no rule and reaches no page that is still null.
    m_pcMain->setPageChanging([this](int index) { return pcMainPageChanging(index); });
    m_pcScenarios->setPageChanging([this](int index) { return pcScenariosPageChanging(index); });
    connect(m_pcMain, &PageControl::currentChanged, this, &TfrmMain::pcMainPageChanged);

    FormCreate();
}

// Members are destroyed before QWidget deletes its children, so a basin page left to Qt would
// outlive m_basinProgress, which it was given by reference. It is not in m_pageList, so the loop
// below does not delete it a second time. Each page deleted here takes itself out of its parent,
// which therefore does not delete it again.
TfrmMain::~TfrmMain() {
    delete m_frmBasin; // before the progress factory it was given
    m_frmBasin = nullptr;
    // The pages go in the reverse order of their making, before the tabs
    // that hold them.
    for (qsizetype number = m_pageList.size() - 1; number >= 0; --number)
        delete m_pageList[number].second;
    m_pageList.clear();
}

QWidget* TfrmMain::makeTopBand() {
    m_panTop = new TtlxPanel(this);
    m_panTop->setObjectName(QStringLiteral("panTop"));
    // The title's 20 pixels, the buttons' 25 and the two margins of 4 take 53 of these 57 pixels,
    // so a taller row needs a taller band.
    m_panTop->setFixedHeight(57);
    m_panTop->setBorderColor(Qt::gray);
    auto* layout = new QVBoxLayout(m_panTop);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    auto* title = new QLabel(mainwindowtexts::bandTitle, m_panTop);
    title->setObjectName(QStringLiteral("labTitle"));
    QFont titleFont(QStringLiteral("Arial"));
    // A size in pixels keeps the text inside the 20-pixel strip whatever the screen's font
    // scaling.
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without this the label would not paint the strip's background colour from its palette.
    title->setAutoFillBackground(true);
    QPalette strip = title->palette();
    strip.setColor(QPalette::Window, QColor(128, 128, 192));
    strip.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(strip);
    title->setFixedHeight(20);
    layout->addWidget(title);

    // The buttons sit at fixed places under the strip, as designed.
    auto* buttons = new QWidget(m_panTop);
    buttons->setFixedHeight(25);
    layout->addWidget(buttons);

    m_actExit = new QAction(Images16().icon(ImageIndex::Exit), mainwindowtexts::exitAction, this);
    m_actExit->setObjectName(QStringLiteral("actExit"));
    m_actExit->setToolTip(mainwindowtexts::exitTip);
    m_actExit->setStatusTip(mainwindowtexts::exitStatusTip);
    // A tool button shows the icon text, which keeps the accelerator only
    // when it is set as such.
    m_actExit->setIconText(m_actExit->text());
    connect(m_actExit, &QAction::triggered, this, &QWidget::close);
    m_actHome = new QAction(Images16().icon(ImageIndex::Home), mainwindowtexts::home, this);
    m_actHome->setObjectName(QStringLiteral("actHome"));
    connect(m_actHome, &QAction::triggered, this, &TfrmMain::actHomeExecute);

    const auto makeButton = [buttons](QAction* action, int x) {
        auto* button = new QToolButton(buttons);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Exit at 12 starts at 8 in this widget and ends at 83; Home at 105 starts at 101. The top
        // of 1 and the height of 24 use up the row's 25 pixels. No layout manages the buttons, so
        // a wider text does not push its neighbour along.
        button->setGeometry(x - 4, 1, 75, 24); // x in the band, less its margin
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(action->text().remove(QLatin1Char('&')));
        return button;
    };
    m_btnExit = makeButton(m_actExit, 12);
    m_btnExit->setObjectName(QStringLiteral("btnExit"));
    m_btnHome = makeButton(m_actHome, 105);
    m_btnHome->setObjectName(QStringLiteral("btnHome"));
    // Home is the first tab shown, so its button starts hidden. A tool button takes its text and
    // icon from its action but not its visibility, so both have to be switched, here and in
    // pcMainPageChanging.
    m_actHome->setVisible(false);
    m_btnHome->setVisible(false);
    return m_panTop;
}

QWidget* TfrmMain::makeHomePage() {
    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("tsHome"));
    auto* layout = new QHBoxLayout(home);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* column = new QWidget(home);
    column->setObjectName(QStringLiteral("panContentsColumn"));
    column->setFixedWidth(contentsColumnWidth);
    column->setAutoFillBackground(true);
    column->setPalette(whitePalette(column));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(10, 5, 5, 10);
    m_contentsBox = new QGroupBox(mainwindowtexts::contentsBox, column);
    m_contentsBox->setObjectName(QStringLiteral("gbContents"));
    auto* boxLayout = new QVBoxLayout(m_contentsBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollBox = new QScrollArea(m_contentsBox);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox"));
    m_scrollBox->setAccessibleName(mainwindowtexts::contents);
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    // The contents keep their own size and the area scrolls over them, instead of stretching or
    // squeezing them to fit.
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setAutoFillBackground(true);
    m_scrollBox->setPalette(whitePalette(m_scrollBox));
    m_scrollBox->viewport()->setAutoFillBackground(true);
    // The viewport is a widget of its own that covers the area, so it needs the white background
    // as well.
    m_scrollBox->viewport()->setPalette(whitePalette(m_scrollBox));
    boxLayout->addWidget(m_scrollBox);
    columnLayout->addWidget(m_contentsBox);
    layout->addWidget(column);

    m_panRight = new QWidget(home);
    m_panRight->setObjectName(QStringLiteral("panRight"));
    m_panRight->setAutoFillBackground(true);
    m_panRight->setPalette(whitePalette(m_panRight));
    m_panImage = new HomePictureFrame(m_panRight);
    // m_panRight is a plain widget, so its resize events are caught in eventFilter, which places
    // the picture by hand. The picture must exist before the filter is set, because panRightResize
    // uses it unchecked.
    m_panRight->installEventFilter(this);
    layout->addWidget(m_panRight, 1);
    return home;
}

void TfrmMain::fitContentsColumn() {
    // The page at 10, 10 is 10 pixels wider than itself, and a Home tab
    // shorter than the page adds a vertical scroll bar: the box takes both,
    // so that the page never scrolls sideways. The column is widened from
    // its designed 433 pixels only as far as that needs.
    const int scrollBar =
        m_scrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBox);
    // Needs the widget that FormCreate puts into the scroll box; called earlier, widget() would be
    // null.
    m_scrollBox->setMinimumWidth(m_scrollBox->widget()->width() + scrollBar +
                                 2 * m_scrollBox->frameWidth());
    QWidget* column = m_contentsBox->parentWidget();
    // The column's minimumSizeHint comes from its layout, so it already counts the minimum width
    // just set together with the margins and the group box around it.
    column->setFixedWidth(qMax(contentsColumnWidth, column->minimumSizeHint().width()));
}

void TfrmMain::FormCreate() {
    // 1. No sheet holds a page yet.
    for (PageControl* tabs : {m_pcMain, m_pcScenarios})
        for (int i = 0; i < tabs->count(); ++i)
            m_pageNumbers.append({tabs->widget(i), -1});
    // A page's number is its index in m_pageList, so the page must be appended before its number
    // is set. A sheet that is not in m_pageNumbers is passed over without a word.
    const auto setNumber = [this](const QWidget* sheet, int number) {
        for (auto& entry : m_pageNumbers)
            if (entry.first == sheet)
                entry.second = number;
    };

    // 2. The pages 0 to 4, each given to the sheet that shows it.
    m_frmScenarios = new TfrmScenarios(m_irrigation, m_scenarios, m_messages, m_errorReport, this);
    m_frmScenarios->setObjectName(QStringLiteral("frmScenarios"));
    m_fraZoneData = new TfraZoneData(m_irrigation, m_messages, m_errorReport, this);
    m_fraZoneData->setObjectName(QStringLiteral("fraZoneData"));
    m_frmMap = new TfrmMap(m_irrigation, m_messages, m_errorReport, this);
    m_frmMap->setObjectName(QStringLiteral("frmMap"));
    m_frmResults = new TfrmResults(m_irrigation, m_scenarios, m_messages, m_errorReport, this);
    m_frmResults->setObjectName(QStringLiteral("frmResults"));
    m_frmCropMix = new TfrmCropMix(m_irrigation, m_scenarios, m_messages, m_errorReport, this);
    m_frmCropMix->setObjectName(QStringLiteral("frmCropMix"));
    // The order of this list gives the page numbers: m_frmScenarios becomes 0 and m_frmCropMix 4.
    // The object names must be set by now, because they are copied into m_pageList and DockPages
    // reads their first letters.
    const QList<QPair<QWidget*, QWidget*>> pages{{m_frmScenarios, m_tsSList},
                                                 {m_fraZoneData, m_tsIrrigation},
                                                 {m_frmMap, m_tsMaps},
                                                 {m_frmResults, m_tsResults},
                                                 {m_frmCropMix, m_tsSCropMixes}};
    for (const auto& [page, sheet] : pages) {
        // The pages are still direct children of the window and would appear on top of the tabs
        // once it is shown; DockPages shows each one in its place.
        page->hide();
        m_pageList.append({page->objectName(), page});
        setNumber(sheet, static_cast<int>(m_pageList.size()) - 1);
    }

    useBasinMapFolder();

    // A live run's results show on the results page at once, whether it is
    // showing or not (the refresh reports its own failures).
    connect(&m_scenarios.live(), &LiveRecalculation::runFinished, this,
            [this](const LiveRunOutcome& outcome) {
                if (outcome.state == LiveRunOutcome::State::Calculated)
                    m_frmResults->RefreshResultsPage();
            });

    // 3.-5.
    DockPages(*m_pcMain);
    // Main sheets without a number, Home and the scenarios sheet, are skipped by DockPages; the
    // System sheet is skipped too, as its page does not exist yet.
    DockPages(*m_pcScenarios);
    m_fraZoneData->InitFrame();
    m_pcMain->setCurrentWidget(m_tsHome);
    m_pcScenarios->setCurrentWidget(m_tsSList);

    // 6. The contents page, in its own size, at 10, 10 in the scroll box.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("ScrollBoxContents"));
    holder->setAutoFillBackground(true);
    holder->setPalette(whitePalette(holder));
    // The contents page is handed the whole window at a point where pages 0 to 4 are docked but
    // m_frmUsers and m_frmBasin are still null.
    m_frmContents = new TfrmContents(*this, m_errorReport, holder);
    // It takes number 5 in the list but no sheet is given that number, so pageNumber(m_tsHome)
    // stays -1.
    m_pageList.append({QStringLiteral("frmContents"), m_frmContents});
    m_frmContents->move(10, 10);
    holder->resize(m_frmContents->width() + 10, m_frmContents->height() + 10);
    m_scrollBox->setWidget(holder);
    m_frmContents->show();
    fitContentsColumn();

    // 7. The users page, docked into the System tab.
    m_frmUsers = new TfrmUsers(m_irrigation, m_messages, m_errorReport, m_tsSystem);
    m_pageList.append({m_frmUsers->objectName(), m_frmUsers});
    // DockPages has already run, so this number, 6, only serves pageNumber; the page is put into
    // the sheet by the next line. The cast there holds because makeSheet gives every sheet a
    // QVBoxLayout.
    setNumber(m_tsSystem, static_cast<int>(m_pageList.size()) - 1);
    static_cast<QVBoxLayout*>(m_tsSystem->layout())->addWidget(m_frmUsers, 1);
    m_tsSystem->layout()->addWidget(makeSystemStrip());

    // The basin box above it; an imported basin shows on every page.
    m_basinProgress = std::make_unique<ProgressWindowFactory>();
    m_frmBasin =
        new TfrmBasin(m_irrigation, m_messages, m_errorReport, *m_basinProgress, m_tsSystem);
    // Position 0 puts the basin box above the users page and the help strip, which are already in
    // the layout. The box gets no page number and is not added to m_pageList.
    if (auto* system = qobject_cast<QBoxLayout*>(m_tsSystem->layout()))
        system->insertWidget(0, m_frmBasin);
    else
        m_tsSystem->layout()->addWidget(m_frmBasin);
    connect(m_frmBasin, &TfrmBasin::basinImported, this, [this] {
        m_scenarios.reloadBasin();
        useBasinMapFolder();
    });
}

void TfrmMain::tellWhenNoBasin() {
    m_frmBasin->tellWhenNoBasin();
}

QWidget* TfrmMain::makeSystemStrip() {
    // A strip under the users page: the program's own help and facts.
    auto* strip = new QWidget(m_tsSystem);
    strip->setObjectName(QStringLiteral("panSystemHelp"));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(10, 0, 10, 6);
    // The stretch comes before the buttons and so pushes them to the right edge.
    layout->addStretch();
    const auto makeButton = [strip, layout](const QString& name, const QString& text) {
        auto* button = new QPushButton(text, strip);
        button->setObjectName(name);
        // remove() changes the string in place, so it works on a copy. The accelerator mark is
        // dropped from the name that a screen reader speaks: "&Name" becomes "Name".
        button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    m_btnHelp = makeButton(QStringLiteral("btnHelp"), mainwindowtexts::help);
    m_btnAbout = makeButton(QStringLiteral("btnAbout"), mainwindowtexts::about);
    connect(m_btnHelp, &QPushButton::clicked, this, &TfrmMain::btnHelpClick);
    connect(m_btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    return strip;
}

// Makes the help desk at the first call unless setHelpDesk gave one before. One made here is a
// child of the window and goes with it; one given from outside stays its owner's and must outlive
// its use here.
HelpDesk& TfrmMain::helpDesk() {
    if (!m_helpDesk)
        m_helpDesk = new HelpDesk(userguide::installedPath(), this);
    return *m_helpDesk;
}

void TfrmMain::btnHelpClick() {
    helpDesk().open(QString(), this);
}

void TfrmMain::btnAboutClick() {
    // open() returns at once while the box stays on the screen, so it is made on the heap and
    // deletes itself when closed. Each click makes a new one, with the database named afresh.
    auto* about = new TdgAbout(databaseInUse(), this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

QString TfrmMain::databaseInUse() const {
    const QString file = m_irrigation.connection().databaseFile();
    // A file name means a SQLite database, and the path is shown with the system's own separators.
    // An empty name means a server, described by the global Session instead.
    if (!file.isEmpty())
        return mainwindowtexts::sqliteDatabase(QDir::toNativeSeparators(file));
    return mainwindowtexts::serverDatabase(Session.DatabaseName, Session.DataSource);
}

// Moves each numbered page of one tab row into its sheet. For the scenarios row the sheets lead to
// pages 0, 4 and 3, in tab order.
void TfrmMain::DockPages(PageControl& tabs) {
    for (int i = 0; i < tabs.count(); ++i) {
        QWidget* sheet = tabs.widget(i);
        const int number = pageNumber(sheet);
        // Skips sheets that have no page (-1) and keeps a number beyond the list from being used
        // as an index.
        if (number < 0 || number >= m_pageList.size())
            continue;
        QWidget* page = m_pageList[number].second;
        // The first three letters of the object name decide how a page is docked: "frmMap" gives
        // "frm" and loses its window frame, "fraZoneData" gives "fra" and is docked as it is. A
        // page renamed to start otherwise would stay hidden and undocked.
        const QString kind = m_pageList[number].first.left(3);
        if (kind == QLatin1String("frm"))
            page->setWindowFlags(Qt::Widget); // no border and no caption
        else if (kind != QLatin1String("fra"))
            continue;
        page->setParent(sheet);
        sheet->layout()->addWidget(page);
        // Qt hides a widget when its parent or window flags change, so showing it has to come
        // last.
        page->show();
    }
}

// A sheet that is not in the list gives the same -1 as a known sheet without a page.
int TfrmMain::pageNumber(const QWidget* sheet) const {
    for (const auto& entry : m_pageNumbers)
        if (entry.first == sheet)
            return entry.second;
    return -1;
}

void TfrmMain::actHomeExecute() {
    m_pcMain->setCurrentWidget(m_tsHome);
}

void TfrmMain::showUsersPage() {
    // The tab changes first: unless it was current already, this runs pcMainPageChanged, which
    // refreshes the users page before the focus goes into its field.
    m_pcMain->setCurrentWidget(m_tsSystem);
    m_frmUsers->focusChangePassword();
}

// Runs before the change, so it must judge by newIndex and not by the current tab. It never
// refuses; it only uses the moment to show or hide the Home button.
bool TfrmMain::pcMainPageChanging(int newIndex) {
    const bool home = m_pcMain->widget(newIndex) == m_tsHome;
    m_actHome->setVisible(!home);
    m_btnHome->setVisible(!home);
    return true;
}

void TfrmMain::pcMainPageChanged(int index) {
    if (m_pcMain->widget(index) == m_tsSystem) {
        m_frmUsers->pageBroughtForward(); // reports its own errors
        m_frmBasin->pageBroughtForward(); // so does this
    }
    if (m_pcMain->widget(index) != m_tsMaps)
        return;
    // An exception must not leave a slot and travel through Qt's event loop, so it is reported
    // here. The Maps tab is already in front by then and stays there.
    try {
        m_frmMap->pageBroughtForward();
    } catch (const std::exception& error) {
        m_errorReport.report(error, mainwindowtexts::maps);
    }
}

// Only the results sheet is guarded; the other sub-tabs open at once, without waiting for a
// calculation.
bool TfrmMain::pcScenariosPageChanging(int newIndex) {
    if (m_pcScenarios->widget(newIndex) != m_tsResults)
        return true;
    // A live run going ends first: the page then shows its results, and the
    // rule finds nothing out of date that the run is calculating.
    m_scenarios.live().waitUntilIdle();
    // The rule gets the check and the refresh as functions and lives only for this call, so
    // capturing this is enough.
    const ResultsPageRule rule([this] { return m_scenarios.CheckResultsUpToDate(); },
                               [this] { m_frmResults->RefreshResultsPage(); });
    try {
        return rule.allows();
    } catch (const std::exception& error) {
        // A check or refresh that throws is reported and refuses the change, so the user stays on
        // the present sub-tab.
        m_errorReport.report(error, mainwindowtexts::results);
        return false;
    }
}

// The shorter side sets the size and pictureRatio gives the other. An area of 800 by 600 takes the
// height min(520, 450) = 450, the width 599 from 599.65, and the place 100, 75. An area of 530 by
// 600 takes the width 450, the height 337 and the place 40, 131. A square area counts as wide.
QRect TfrmMain::pictureFrameGeometry(QSize area) {
    const int w = area.width();
    const int h = area.height();
    int frameWidth = 0;
    int frameHeight = 0;
    if (w < h) {
        frameWidth = std::min(w - 80, 600);
        frameHeight = static_cast<int>(std::trunc(frameWidth / pictureRatio));
    } else {
        frameHeight = std::min(h - 80, 450);
        frameWidth = static_cast<int>(std::trunc(frameHeight * pictureRatio));
    }
    // An area smaller than the margins leaves no frame rather than a
    // negative one.
    frameWidth = std::max(frameWidth, 0);
    // In an area of 60 by 100 the width comes out as -20 and the height as -15; both become 0, and
    // the empty frame sits at the middle, 30, 50.
    frameHeight = std::max(frameHeight, 0);
    const int top = static_cast<int>(std::trunc((h - frameHeight) / 2.0));
    const int left = static_cast<int>(std::trunc((w - frameWidth) / 2.0));
    return {left, top, frameWidth, frameHeight};
}

void TfrmMain::panRightResize() {
    m_panImage->setGeometry(pictureFrameGeometry(m_panRight->size()));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A live run going ends (commits or rolls back) before the window goes;
    // none starts after it.
    m_scenarios.live().setEnabled(false);
    // Live runs are switched off before the wait; the other way round, a new run could start
    // between the wait and the closing.
    m_scenarios.live().waitUntilIdle();
    // The base class settles whether the event is accepted, so closed() is emitted after it, and
    // only for a window that really closes.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panRight && event->type() == QEvent::Resize)
        panRightResize();
    // The resize is only observed: the event is passed on, so m_panRight still handles it itself.
    return QWidget::eventFilter(watched, event);
}

// Uses m_frmMap and m_frmResults unchecked, so FormCreate calls it only once both exist. The two
// get the same folder and so draw from the same map files.
void TfrmMain::useBasinMapFolder() {
    const QString folder =
        BasinMapFolder::of(m_irrigation.connection().databaseFile(), MapFiles::defaultFolder());
    m_frmMap->setMapFolder(folder);
    m_frmResults->resultsMap().setMapFolder(folder);
}

} // namespace fl
