// The scenario report as PDF, read back with poppler's pdftotext and pdfinfo.
#include "core/displaypattern.h"
#include "core/error.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/scenariocomparison.h"
#include "results/scenarioreport.h"
#include "results/tdgreportchoice.h"
#include "resultspagetest.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace fl::test {
namespace {

/// What a poppler tool prints for a file.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    // Runs the tool directly with an argument list, without a shell, so spaces in a path need no
    // quoting.
    process.start(tool, arguments);
    // waitForFinished also returns false when the tool could not be started or takes longer than
    // 60 seconds. The failure comes back as text, so the caller's content checks fail and those
    // that print the text show the reason.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& file) {
    // -layout keeps the cells of a table row on one line, which the row checks rely on, and the
    // lone dash sends the text to standard output. Pages are separated by form feeds, at which
    // some tests split.
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

/// A scenario's name as the tables print it (one line of layout text keeps
/// runs of spaces; compare with them folded).
QString folded(QString text) {
    // Folds spaces and tabs but leaves line breaks alone, so a row that was broken over two lines
    // still fails to match. The argument is a copy, so the caller's text stays as it was.
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

class ScenarioReportTest : public ResultsPageTest {
protected:
    // The report is built on the modules and the message object, so createModules has to come
    // first. Nothing is calculated here: tests that need current results call calculate()
    // themselves.
    void SetUp() override {
        ResultsPageTest::SetUp();
        BasinWriter(connection()).write(demoBasin());
        createModules();
        report = std::make_unique<ScenarioReport>(*irrigation, *scenarios, messages, *errorReport);
        report->setMapFolder(QStringLiteral(FL_DEMO_MAPS_DIR));
        report->setSource({QStringLiteral("demo.db"), QStringLiteral("Planner")});
    }
    void TearDown() override {
        // The report goes before the base class tears down the objects it was constructed with.
        report.reset();
        ResultsPageTest::TearDown();
    }
    void calculate() {
        scenarios->CalculateScenarios();
        // A failed assertion ends this helper, not the test that called it; the test is marked as
        // failed but carries on.
        ASSERT_TRUE(scenarios->lastRun().committed);
    }
    // Sorted by ID, so first() and last() in the tests mean the lowest and the highest scenario
    // ID.
    QList<int> allScenarios() {
        QList<int> ids;
        Statement query(connection(),
                        QStringLiteral("SELECT ScenarioID FROM Scenarios ORDER BY ScenarioID"));
        RowSet rows = query.open();
        for (rows.first(); !rows.eof(); rows.next())
            ids.append(rows.field(0).toInt());
        return ids;
    }
    // Expects the scenario to exist: the first row is read without asking whether there is one.
    QString name(int id) {
        Statement query(
            connection(),
            QStringLiteral("SELECT ScenarioName FROM Scenarios WHERE ScenarioID = :ScenarioID"));
        query.bind(QStringLiteral("ScenarioID"), id);
        RowSet rows = query.open();
        rows.first();
        return rows.field(0).toString();
    }
    // Calls without an argument give the same path throughout a test, so the file that is written
    // is the one read back. The parameter hides the method name() inside this body.
    QString file(const QString& name = QStringLiteral("report.pdf")) const {
        return folder.filePath(name);
    }

    std::unique_ptr<ScenarioReport> report;
};

TEST_P(ScenarioReportTest, HoldsEveryScenarioItsChangesAndEveryCrossTabValueOnA4Pages) {
    calculate();
    const QList<int> ids = allScenarios();
    ASSERT_EQ(ids.size(), 6);
    // The return value is the number of pages, checked below against both pdfinfo and the printed
    // page numbers. The last two entries of the request choose the result column and the area
    // type.
    const int pages = report->write(
        {QStringLiteral("Catchment forum"), ids, QStringLiteral("GrossMargin_Rk"), 2}, file());
    ASSERT_TRUE(QFileInfo::exists(file()));
    // Setting this variable to a path keeps a copy of the report for viewing. QFile::copy does not
    // overwrite, so an existing file at that path stays as it is.
    if (qEnvironmentVariableIsSet("FL_KEEP_REPORT"))
        QFile::copy(file(), qEnvironmentVariable("FL_KEEP_REPORT"));

    const QString info = poppler(QStringLiteral("pdfinfo"), {file()});
    // The line break in the pattern ends the number: without it, 1 page would also match a line
    // that says 12.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("pts (A4)"))) << info.toStdString();

    const QString text = folded(pdfText(file()));
    EXPECT_TRUE(text.contains(QStringLiteral("Catchment forum")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    // arg() replaces both places of %1, so this looks for the last page's own number, such as
    // "Page 7 of 7".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_FALSE(text.contains(QStringLiteral("out of date")));
    ScenarioComparison comparison(connection());
    for (int id : ids) {
        const QString scenario = name(id);
        EXPECT_TRUE(text.contains(folded(scenario))) << scenario.toStdString();
        // Its own changes: every region and replacement it names.
        for (const InputDifference& input : comparison.inputs(id, comparison.parentOf(id))) {
            // Entries with the status Removed are left out of the check; the report need not name
            // their replacement.
            if (input.status == ChangeStatus::Removed)
                continue;
            EXPECT_TRUE(text.contains(folded(input.replacement)))
                << input.replacement.toStdString();
        }
        // Every cross-tab value of the shown areas, as the page formats it.
        const DisplayPattern pattern(QStringLiteral("# ### ##0.0"));
        // The scenario is compared with itself because just row.value is read. Areas without a
        // value are passed over. The single spaces in the number pattern survive the folding, so a
        // formatted value can be sought as it is.
        for (const AreaDifference& row :
             comparison.results(id, id, QStringLiteral("GrossMargin_Rk"), 2))
            if (row.value)
                EXPECT_TRUE(text.contains(pattern.format(*row.value)))
                    << row.areaName.toStdString() << " "
                    << pattern.format(*row.value).toStdString();
    }
}

TEST_P(ScenarioReportTest, MarksAnOutOfDateScenarioAndSaysSoOnTheFirstPage) {
    // calculate() is deliberately not called, which leaves the scenario out of date.
    const int id = allScenarios().first();
    report->write({QStringLiteral("Old figures"), {id}, QStringLiteral("Annual"), 2}, file());
    // One entry per page, split at the form feeds, so the checks below can insist on the first
    // page.
    const QStringList pages = pdfText(file()).split(QLatin1Char('\f'));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(folded(pages.first()).contains(QStringLiteral("Out of date:")));
    EXPECT_TRUE(
        folded(pages.first()).contains(folded(name(id)) + QStringLiteral(" (out of date)")));
}

TEST_P(ScenarioReportTest, PrintsNamesWithMarkupQuotesAndControlCharactersAsText) {
    const int id = allScenarios().last();
    Statement rename(
        connection(),
        QStringLiteral("UPDATE Scenarios SET ScenarioName = :Name WHERE ScenarioID = :ScenarioID"));
    // The \x escape ends at the z, which is no hexadecimal digit, so the name holds the character
    // with code 1. Binding the name spares any escaping of its quotes in the SQL.
    rename.bind(QStringLiteral("Name"), QStringLiteral("<h1>Big</h1> \"quoted\" a\x01z"));
    rename.bind(QStringLiteral("ScenarioID"), id);
    rename.execute();
    report->write({QStringLiteral("<b>Title</b>"), {id}, QStringLiteral("Annual"), 2}, file());
    const QString text = folded(pdfText(file()));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Title</b>")));
    // The control character is expected as visible text, a backslash followed by x01, and the tags
    // as the characters they are typed with.
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>Big</h1> \"quoted\" a\\x01z")));
}

TEST_P(ScenarioReportTest, ARefusedTargetLeavesNoFileAndAnUnknownScenarioIsAnError) {
    calculate();
    const QString readOnly = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Read and execute permission let the folder be entered and searched, but no file can be
    // created in it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString target = readOnly + QStringLiteral("/report.pdf");
    const QList<int> ids = allScenarios();
    // Root is not held back by permission bits, so the refusal cannot be provoked when the tests
    // run as root. The missing folder below covers that case.
    if (::geteuid() != 0) {
        EXPECT_THROW(report->write({QStringLiteral("x"), ids, QStringLiteral("Annual"), 2}, target),
                     Error);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // A folder that is not there, as root too.
    const QString missing = folder.filePath(QStringLiteral("none/report.pdf"));
    EXPECT_THROW(report->write({QStringLiteral("x"), ids, QStringLiteral("Annual"), 2}, missing),
                 Error);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // From here on the target itself is writable, so the error has to come from the request: first
    // an unknown scenario, then a result column that does not exist.
    EXPECT_THROW(report->write({QStringLiteral("x"), {99999}, QStringLiteral("Annual"), 2}, file()),
                 Error);
    EXPECT_THROW(
        report->write({QStringLiteral("x"), ids, QStringLiteral("Jan; DROP TABLE Zones"), 2},
                      file()),
        Error);
    // This test has written nothing to file() successfully, so a file there could only be left
    // over from one of the two refused requests.
    EXPECT_FALSE(QFileInfo::exists(file()));
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_P(ScenarioReportTest, LongTablesRunOnOverPagesWithTheirHeaderAndNoRowCut) {
    if (backend() != Backend::SQLite)
        GTEST_SKIP() << "the page layout does not depend on the engine";
    calculate();
    // 300 crop changes of scenario 2 and an area type of 1 805 areas with a
    // result for scenarios 1 and 2 each.
    QStringList script{
        QStringLiteral("INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (9, 'Farms')")};
    // The replacement numbers 1000 to 1299 are all different, so each row can be found by its own
    // text: change 37 is sought further down as "#1037 37". The remainders spread the rows over
    // the IDs 1 to 9 and keep the percentage below 100.
    for (int c = 0; c < 300; ++c)
        script.append(
            QStringLiteral("INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, "
                           "ReplaceEnterprise, ReplacePercentage, MixID) VALUES (2, %1, %2, %3, 1)")
                .arg(1 + c % 9)
                .arg(1000 + c)
                .arg(c % 100));
    for (int a = 0; a < 1805; ++a) {
        // The number in the name is padded to four digits, Farm 0000 to Farm 1804, so no farm's
        // name is the beginning of another's.
        script.append(
            QStringLiteral("INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) "
                           "VALUES (%1, 9, 'Farm %2', True)")
                .arg(50000 + a)
                .arg(a, 4, 10, QLatin1Char('0')));
        // The values differ by scenario: farm 19 gets 19.25 for scenario 1 and 38.25 for scenario
        // 2, so swapped or repeated columns would be noticed. Farm 0 alone has the same value in
        // both.
        for (int scenario : {1, 2})
            script.append(QStringLiteral("INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) "
                                         "VALUES (%1, %2, %3)")
                              .arg(scenario)
                              .arg(50000 + a)
                              .arg(a * scenario + 0.25));
    }
    // Everything goes in as one script joined with semicolons, which works because no value
    // contains one.
    db().run(script.join(QLatin1Char(';')));

    const int pages =
        report->write({QStringLiteral("Long"), {1, 2}, QStringLiteral("Annual"), 9}, file());
    // pdftotext also ends the last page with a form feed. Skipping empty parts drops the piece
    // after it, so the count can equal the number of pages.
    const QStringList text = pdfText(file()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(text.size(), pages);
    EXPECT_GT(pages, 60);
    // Every farm's row of the cross-tab is whole on one line: its name and
    // both values.
    const DisplayPattern pattern(QStringLiteral("# ### ##0.0"));
    const QString all = folded(text.join(QLatin1Char('\n')));
    // Samples 95 of the farms, from 0 to 1786 in steps of 19.
    for (int a = 0; a < 1805; a += 19) {
        const QString row = QStringLiteral("Farm %1 %2 %3")
                                .arg(a, 4, 10, QLatin1Char('0'))
                                .arg(pattern.format(a + 0.25), pattern.format(2 * a + 0.25));
        EXPECT_TRUE(all.contains(row)) << row.toStdString();
    }
    // Each page of a table starts with its header row.
    int crossTabPages = 0;
    // "Farm 0" finds the pages with farms 0000 to 0999, which are enough to show that the header
    // is repeated.
    for (const QString& page : text)
        if (page.contains(QStringLiteral("Farm 0")))
            ++crossTabPages;
    // Without a good number of such pages the header comparison below would pass for a table that
    // never ran on.
    EXPECT_GT(crossTabPages, 30);
    int withHeader = 0;
    for (const QString& page : text)
        if (page.contains(QStringLiteral("Farm 0")) &&
            folded(page).contains(QStringLiteral("Area ")))
            ++withHeader;
    EXPECT_EQ(withHeader, crossTabPages);
    // The 300 changes, each row whole.
    for (int c = 0; c < 300; c += 37)
        EXPECT_TRUE(all.contains(QStringLiteral("#%1 %2").arg(1000 + c).arg(c % 100))) << c;
}

TEST_P(ScenarioReportTest, TheResultsPageAsksForTheScenariosAndTheFileAndSaysWhereItWent) {
    calculate();
    // Only the first two scenarios shown: the dialog starts with them ticked.
    db().run(QStringLiteral("UPDATE Scenarios SET ShowResults = False WHERE ScenarioID > 2"));
    createPage(1200, 800);
    page->show();
    refresh();
    QList<int> ticked;
    // The dialog is modal and blocks actSaveReportExecute, so the answer is scheduled beforehand.
    // The timer fires inside the dialog's own event loop, when the dialog is the active modal
    // widget. The captured list outlives the call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TdgReportChoice*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ticked = dialog->chosenScenarios();
        dialog->setTitle(QStringLiteral("For the ministry"));
        // Narrows the choice from scenarios 1 and 2 to 2 alone, so the report shows whether the
        // dialog's answer was used and not its starting state.
        dialog->setChosenScenarios({ticked.last()});
        dialog->accept();
    });
    messages.queueFile(file());
    page->actSaveReportExecute();

    EXPECT_EQ(ticked, QList<int>({1, 2}));
    ASSERT_EQ(messages.fileRequests().size(), 1);
    EXPECT_EQ(messages.fileRequests().front().initialFolder, page->exportFolder());
    ASSERT_TRUE(QFileInfo::exists(file()));
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("Report written to ") + file()));
    const QString text = folded(pdfText(file()));
    EXPECT_TRUE(text.contains(QStringLiteral("For the ministry")));
    EXPECT_TRUE(text.contains(folded(name(2))));
    EXPECT_TRUE(text.contains(QStringLiteral("Detailed results: ") + folded(name(2))));
    // Looks for the heading together with the name, as scenario 1 may still be mentioned elsewhere
    // in the report.
    EXPECT_FALSE(text.contains(QStringLiteral("Detailed results: ") + folded(name(1))));
    // The summary of the page's own choice: gross margin by region.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Summary: Gross margin [R1000] by Agro-economic regions")));
}

TEST_P(ScenarioReportTest, CancellingTheChoiceWritesNothing) {
    calculate();
    createPage(1200, 800);
    refresh();
    // Clears what the calculation and the refresh reported, so the last check sees the cancelled
    // action alone.
    messages.clear();
    // Closing the dialog counts as rejecting it. As above, the timer has to be set before the call
    // that opens the dialog.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    page->actSaveReportExecute();
    // The scenarios are chosen before the file is asked for, so a cancelled choice must not lead
    // to a file question.
    EXPECT_TRUE(messages.fileRequests().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ScenarioReportTest);

} // namespace
} // namespace fl::test
