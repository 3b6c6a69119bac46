#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace fl {

class ErrorReport;
class HelpDesk;
class HomePictureFrame;
class Messages;
class PageControl;
class TdmIrrigation;
class TdmScenarios;
class ProgressWindowFactory;
class TfraZoneData;
class TfrmBasin;
class TfrmContents;
class TfrmCropMix;
class TfrmMap;
class TfrmResults;
class TfrmScenarios;
class TfrmUsers;
class TtlxPanel;

/// The main window: every page of the program on its tabs, and the rules for
/// changing them.
///
/// Creating it makes the pages in the order of their numbers in PageList
/// (0 "frmScenarios", 1 "fraZoneData", 2 "frmMap", 3 "frmResults",
/// 4 "frmCropMix"), docks them into the tab sheets that carry their numbers,
/// initialises the irrigation data frame, shows Home with "Scenario list" as
/// the sub-tab, and last makes the contents page (5 "frmContents") in the
/// Home tab's scroll box; after it the users page (6 "frmUsers") of the
/// System tab. Releasing it releases the pages 6 to 0.
///
/// Rules: the Home button shows exactly while another tab than Home is
/// shown; the "Results" sub-tab opens only when CheckResultsUpToDate allows
/// it, and the results page is refreshed whenever it is asked for.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    TfrmMain(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
             ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TfrmMain() override;

    using PageEntry = QPair<QString, QWidget*>;
    /// The pages by number.
    const QList<PageEntry>& PageList() const { return m_pageList; }
    /// The number of the page docked in a tab sheet; -1 for none.
    int pageNumber(const QWidget* sheet) const;

    PageControl* pcMain() const { return m_pcMain; }
    PageControl* pcScenarios() const { return m_pcScenarios; }
    QWidget* tsHome() const { return m_tsHome; }
    QWidget* tsScenarios() const { return m_tsScenarios; }
    QWidget* tsMaps() const { return m_tsMaps; }
    QWidget* tsIrrigation() const { return m_tsIrrigation; }
    QWidget* tsSList() const { return m_tsSList; }
    QWidget* tsSCropMixes() const { return m_tsSCropMixes; }
    QWidget* tsResults() const { return m_tsResults; }
    QWidget* tsSystem() const { return m_tsSystem; }

    QAction* actExit() const { return m_actExit; }
    QAction* actHome() const { return m_actHome; }
    QToolButton* btnExit() const { return m_btnExit; }
    QToolButton* btnHome() const { return m_btnHome; }
    TtlxPanel* panTop() const { return m_panTop; }
    QScrollArea* ScrollBox() const { return m_scrollBox; }
    QWidget* panRight() const { return m_panRight; }
    HomePictureFrame* panImage() const { return m_panImage; }

    TfrmScenarios* frmScenarios() const { return m_frmScenarios; }
    TfraZoneData* fraZoneData() const { return m_fraZoneData; }
    TfrmMap* frmMap() const { return m_frmMap; }
    TfrmResults* frmResults() const { return m_frmResults; }
    TfrmCropMix* frmCropMix() const { return m_frmCropMix; }
    TfrmContents* frmContents() const { return m_frmContents; }
    TfrmUsers* frmUsers() const { return m_frmUsers; }
    /// The basin box of the System tab, above the users page.
    TfrmBasin* frmBasin() const { return m_frmBasin; }

    /// At the start: tells the user how a basin gets in when the database
    /// holds none, instead of leaving the pages empty without a word.
    void tellWhenNoBasin();

    /// Makes Home the active tab.
    void actHomeExecute();
    /// Points the pages that draw maps at the basin's map files: the folder
    /// "Maps" beside a SQLite database when it holds them, else the one beside
    /// the executable (again after a basin is imported).
    void useBasinMapFolder();
    /// Makes the System tab with the users page active, the focus in its
    /// current-password field (after the default administrator's first login).
    void showUsersPage();

    /// The user guide's windows, shared with the program's F1 key; without
    /// one the window makes its own on the installed guide.
    void setHelpDesk(HelpDesk* desk) { m_helpDesk = desk; }
    HelpDesk& helpDesk();
    /// "Help" on the System tab: the user guide from its start.
    void btnHelpClick();
    /// "About Halvorn Irrigation" on the System tab: the About box, open
    /// until it is closed.
    void btnAboutClick();
    QPushButton* btnHelp() const { return m_btnHelp; }
    QPushButton* btnAbout() const { return m_btnAbout; }
    /// What the About box names as the database in use.
    QString databaseInUse() const;

    /// Where the picture frame goes in a picture area of this size: kept
    /// proportions, at most 600 by 450, 80 pixels smaller than the area's
    /// shorter side, centred.
    static QRect pictureFrameGeometry(QSize area);

signals:
    /// The window was closed (Exit, the title bar, Alt+F4): the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    /// Widens the contents column so that the page fits its box.
    void fitContentsColumn();
    QWidget* makeTopBand();
    QWidget* makeHomePage();
    QWidget* makeSystemStrip();
    void DockPages(PageControl& tabs);
    bool pcMainPageChanging(int newIndex);
    bool pcScenariosPageChanging(int newIndex);
    void pcMainPageChanged(int index);
    void panRightResize();

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    Messages& m_messages;
    ErrorReport& m_errorReport;

    QList<PageEntry> m_pageList;
    QList<QPair<const QWidget*, int>> m_pageNumbers; // tab sheet, page number

    QAction* m_actExit = nullptr;
    QAction* m_actHome = nullptr;
    QToolButton* m_btnExit = nullptr;
    QToolButton* m_btnHome = nullptr;
    TtlxPanel* m_panTop = nullptr;
    PageControl* m_pcMain = nullptr;
    PageControl* m_pcScenarios = nullptr;
    QWidget* m_tsHome = nullptr;
    QWidget* m_tsScenarios = nullptr;
    QWidget* m_tsMaps = nullptr;
    QWidget* m_tsIrrigation = nullptr;
    QWidget* m_tsSList = nullptr;
    QWidget* m_tsSCropMixes = nullptr;
    QWidget* m_tsResults = nullptr;
    QWidget* m_tsSystem = nullptr;
    QGroupBox* m_contentsBox = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_panRight = nullptr;
    TfrmBasin* m_frmBasin = nullptr;
    std::unique_ptr<ProgressWindowFactory> m_basinProgress;
    HomePictureFrame* m_panImage = nullptr;

    TfrmScenarios* m_frmScenarios = nullptr;
    TfraZoneData* m_fraZoneData = nullptr;
    TfrmMap* m_frmMap = nullptr;
    TfrmResults* m_frmResults = nullptr;
    TfrmCropMix* m_frmCropMix = nullptr;
    TfrmContents* m_frmContents = nullptr;
    TfrmUsers* m_frmUsers = nullptr;
    QPushButton* m_btnHelp = nullptr;
    QPushButton* m_btnAbout = nullptr;
    HelpDesk* m_helpDesk = nullptr;
};

} // namespace fl
