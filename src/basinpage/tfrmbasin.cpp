/*
 * Builds the basin box and runs its export and import on the connection of the reference-data
 * module. Whether a basin exists is asked of the database each time and not remembered, and that
 * answer decides which of the two buttons is enabled. Both buttons ask for a folder first, then
 * work inside ErrorReport::guard() under a wait cursor and a progress object, and report through
 * Messages. After a stored import the reference data is read again before the box is refreshed and
 * basinImported() is emitted; problems go to a separate window that is created once and reused.
 */
#include "basinpage/tfrmbasin.h"

#include "basin/basinexport.h"
#include "basin/basinimport.h"
#include "basin/basinmapfolder.h"
#include "basinpage/basinpagetexts.h"
#include "basinpage/tfrmbasinproblems.h"
#include "core/error.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/printabletext.h"
#include "core/progress.h"
#include "core/tsession.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "data/useraccounts.h"
#include "widgets/cursor/waitcursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fl {

namespace {

// For texts on the screen only: the import and the export are given the folder as it was chosen.
QString shown(const QString& path) {
    return escapeControls(QDir::toNativeSeparators(path), false);
}

/// The installation's map folder: "Maps" beside the program.
QString installedMaps() {
    // Taken from the program's own directory, not the working directory, so the result does not
    // depend on where the program was started from.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Maps"));
}

} // namespace

// The four services are kept as references and must outlive the widget. The child widgets belong
// to their Qt parents and need no deletion here.
TfrmBasin::TfrmBasin(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
                     ProgressFactory& progress, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_messages(messages)
    , m_errorReport(errorReport)
    , m_progress(progress) {
    setObjectName(QStringLiteral("frmBasin"));
    m_gbBasin = new QGroupBox(basinpagetexts::basin, this);
    m_gbBasin->setObjectName(QStringLiteral("gbBasin"));
    m_lbState = new QLabel(m_gbBasin);
    m_lbState->setObjectName(QStringLiteral("lbBasinState"));
    m_lbState->setWordWrap(true);
    m_btnExport = new QPushButton(basinpagetexts::exportBasin, m_gbBasin);
    m_btnExport->setObjectName(QStringLiteral("btnExportBasin"));
    m_btnImport = new QPushButton(basinpagetexts::importBasin, m_gbBasin);
    m_btnImport->setObjectName(QStringLiteral("btnImportBasin"));
    connect(m_btnExport, &QPushButton::clicked, this, &TfrmBasin::btnExportClick);
    connect(m_btnImport, &QPushButton::clicked, this, &TfrmBasin::btnImportClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnExport);
    buttons->addWidget(m_btnImport);
    buttons->addStretch(1);
    auto* box = new QVBoxLayout(m_gbBasin);
    box->addWidget(m_lbState);
    box->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_gbBasin);
    // Hidden explicitly, so that showing the parent does not show the box as well; it appears once
    // pageBroughtForward() has found an administrator.
    setVisible(false);
}

TfrmBasin::~TfrmBasin() = default;

// The pointer is a QPointer, so this gives null again once the window has been destroyed, not a
// dangling address.
TfrmBasinProblems* TfrmBasin::problemsWindow() const {
    return m_problems.data();
}

Connection& TfrmBasin::connection() const {
    return m_irrigation.connection();
}

QString TfrmBasin::startFolder() const {
    // Beside a SQLite database, where its Maps folder is too.
    const QString file = connection().databaseFile();
    // "/data/river.db" gives "/data". A connection without a database file gives an empty text, so
    // the folder dialog gets no starting place.
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// A single table reported as having rows is enough to make this false, so a partly filled database
// does not count as empty.
bool TfrmBasin::basinIsEmpty() const {
    return BasinImport::tablesWithRows(connection()).isEmpty();
}

void TfrmBasin::pageBroughtForward() {
    m_errorReport.guard(basinpagetexts::basin, [&] {
        // The Valid test comes first, so the user's ID is looked up only when there is a valid
        // user. The account is asked for on each call, not remembered from an earlier one.
        const bool administrator =
            Session.User.Valid &&
            UserAccounts(connection()).isActiveAdministrator(Session.User.UserID);
        setVisible(administrator);
        if (!administrator)
            return;
        // Read once for the label and both buttons, so they cannot disagree: exactly one button is
        // enabled. Anyone but an administrator has left before this query runs.
        const bool empty = basinIsEmpty();
        m_lbState->setText(empty ? basinpagetexts::withoutBasin : basinpagetexts::withBasin);
        m_btnExport->setEnabled(!empty);
        m_btnImport->setEnabled(empty);
    });
}

// Does not test for an administrator, unlike pageBroughtForward(): the empty pages concern every
// user.
void TfrmBasin::tellWhenNoBasin() {
    m_errorReport.guard(basinpagetexts::basin, [&] {
        if (basinIsEmpty())
            m_messages.information(basinpagetexts::noBasinYet);
    });
}

void TfrmBasin::btnExportClick() {
    FileRequest request;
    request.mode = FileRequest::Mode::Folder;
    request.title = basinpagetexts::exportTitle;
    request.initialFolder = startFolder();
    const QString folder = m_messages.chooseFile(request);
    // An empty answer means no folder was chosen; the export ends without a message.
    if (folder.isEmpty())
        return;
    m_errorReport.guard(basinpagetexts::exportContext, [&] {
        // A folder that cannot be used is a matter for the user to put right, so its reason is
        // shown as a plain message instead of reaching the guard. Only this check is covered: an
        // Error thrown by the writing itself passes on to the guard. It runs before the wait
        // cursor and the progress object exist.
        try {
            BasinExport::refuseUnusableFolder(folder);
        } catch (const Error& e) {
            m_messages.error(e.message());
            return;
        }
        // The basin's own maps go with it; the installation's are no part of it.
        const QString maps = BasinMapFolder::besideDatabase(connection().databaseFile());
        // The file test comes first, so a database without a file never has a map folder examined.
        // Without own maps, write() is given an empty path below.
        const bool ownMaps =
            !connection().databaseFile().isEmpty() && BasinMapFolder::holdsMapFiles(maps);
        BasinExport::Summary summary;
        {
            // The inner block ends the wait cursor and the progress object before the message box
            // opens; the summary is declared outside it to outlive them.
            const WaitCursor wait;
            std::unique_ptr<Progress> progress = m_progress.createProgress();
            summary =
                BasinExport(connection(), progress.get()).write(folder, ownMaps ? maps : QString());
        }
        m_messages.information(basinpagetexts::exported(shown(folder), summary.rows, summary.tables,
                                                        summary.mapFiles));
    });
}

void TfrmBasin::btnImportClick() {
    FileRequest request;
    request.mode = FileRequest::Mode::Folder;
    request.title = basinpagetexts::importTitle;
    request.initialFolder = startFolder();
    const QString folder = m_messages.chooseFile(request);
    if (folder.isEmpty())
        return;
    m_errorReport.guard(basinpagetexts::importContext, [&] {
        BasinImport::Options options;
        const QString databaseFile = connection().databaseFile();
        // The target stays empty for a database without a file. The same emptiness later decides
        // whether the closing message says that the maps were not copied.
        if (!databaseFile.isEmpty())
            options.mapsTarget = BasinMapFolder::besideDatabase(databaseFile);
        BasinImport::Outcome outcome;
        {
            // Scoped as in the export, so that neither the cursor nor the progress object is still
            // there when results are shown.
            const WaitCursor wait;
            std::unique_ptr<Progress> progress = m_progress.createProgress();
            outcome = BasinImport(connection(), progress.get()).run(folder, options);
        }
        const BasinProblems& problems = outcome.problems;
        // Leaves before anything is reloaded or signalled, as the database is unchanged. The
        // warnings are listed along with the errors.
        if (!outcome.stored) {
            showProblems(basinpagetexts::refused(shown(folder), problems.errorCount()),
                         problems.errorLines(), problems.warningLines(), problems.errorCount(),
                         problems.warningCount());
            return;
        }
        // The order matters: directly connected slots run inside the emit, so by then the
        // reference data must have been read again and the box must have switched from import to
        // export.
        m_irrigation.reloadBasin();
        pageBroughtForward();
        emit basinImported();
        // Passes no errors, so the window holds the warnings section alone. It is not modal, so
        // the closing message still follows.
        if (problems.warningCount() > 0)
            showProblems(
                basinpagetexts::importedWithWarnings(shown(folder), problems.warningCount()), {},
                problems.warningLines(), 0, problems.warningCount());
        QString text =
            basinpagetexts::imported(shown(folder), outcome.rows, outcome.tables, outcome.mapFiles);
        if (outcome.hasMaps && options.mapsTarget.isEmpty())
            text += QLatin1Char('\n') + basinpagetexts::mapsNotCopied(shown(installedMaps()));
        m_messages.information(text);
    });
}

// Builds one list with a heading for each kind that has lines. Two error lines and one warning
// line with matching counts give "2 errors:", the two lines, an empty line, "1 warnings:" and its
// line; with one kind only there is no empty line.
void TfrmBasin::showProblems(const QString& heading, const QStringList& errors,
                             const QStringList& warnings, qint64 errorCount, qint64 warningCount) {
    QStringList lines;
    if (!errors.isEmpty())
        lines << basinpagetexts::errorsHeading(errorCount) << errors;
    if (!warnings.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << basinpagetexts::warningsHeading(warningCount) << warnings;
    }
    // Created at the first problem and then reused, so a later list replaces the earlier one. The
    // parent is the top-level window, not this box, and if that destroys the dialog the QPointer
    // turns null and a new one is made.
    if (!m_problems)
        m_problems = new TfrmBasinProblems(window());
    m_problems->setProblems(heading, lines);
    m_problems->show();
    // An open window may lie behind others, where show() alone would not bring it forward.
    m_problems->raise();
}

} // namespace fl
