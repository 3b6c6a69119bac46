// The results page's exports written without a window: furrowline-calc's
// --export-summary and --export-detail write exactly the page's files, on
// both backends, and refuse wrong calls; the chart saved as a picture.
#include "results/tfrmresults.h"

#include "comparebasin.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "csvreader.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/terminalprompt.h"
#include "results/comparetab.h"
#include "results/resultschart.h"
#include "resultsbasin.h"
#include "support/recordingprogress.h"
#include "support/svgfile.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"
#include "support/widgets/widgetdriving.h"
#include "widgets/db/dblookupcombobox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

using namespace fl;
using namespace fl::test;

namespace {

class NoPrompt : public TerminalPrompt {
public:
    bool isInteractive() const override { return false; }
    std::optional<QString> readLine() override { return std::nullopt; }
};

QByteArray contentOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

/// The results page as the user has it: refreshed, on the tab of @p tab.
struct UsersPage {
    UsersPage(Connection& connection, const QString& errorLog, int tab)
        : report(messages, errorLog)
        , irrigation(connection, messages)
        , scenarios(connection, messages, progress)
        , page(irrigation, scenarios, messages, report) {
        page.show();
        scenarios.CheckResultsUpToDate();
        page.RefreshResultsPage();
        if (tab != TfrmResults::SummaryPage)
            page.findChild<QTabWidget*>("pcResults")->setCurrentIndex(tab);
    }

    DbLookupComboBox& box(const char* name) { return *page.findChild<DbLookupComboBox*>(name); }

    /// Triggers the export action, the save dialog answered with @p file.
    void exportTo(const char* action, const QString& file) {
        messages.queueFile(file);
        page.findChild<QAction*>(action)->trigger();
        ASSERT_EQ(messages.texts().last(), "Data exported to " + file);
    }

    ScriptedMessages messages;
    RecordingProgressFactory progress;
    ErrorReport report;
    TdmIrrigation irrigation;
    TdmScenarios scenarios;
    TfrmResults page;
};

class Exports : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        db().run(resultsBasinSql);
        db().run(resultsBasinResultsSql());
        confile = writeFileIn(folder, "furrowline.CON", connectionFileOf(db().connectionString()));
    }

    int calc(const QStringList& arguments) {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        NoPrompt prompt;
        return CalcTool(outStream, errStream, prompt, false).run(QStringList{confile} + arguments);
    }

    /// Writes the file through the page as the user does: choices with the
    /// keyboard on the selectors, the save dialog answered.
    void exportThroughPage(bool summary, const QString& choice, const QString& areaType,
                           const QString& file) {
        UsersPage user(connection(), folder.filePath("errors.log"),
                       summary ? TfrmResults::SummaryPage : TfrmResults::DetailPage);
        chooseWithKeyboard(user.box(summary ? "cbxAT" : "cbxATDetail"), areaType);
        chooseWithKeyboard(user.box(summary ? "cbxRT" : "cbxS"), choice);
        user.exportTo(summary ? "actExportSummary" : "actExportDetail", file);
    }

    QTemporaryDir folder;
    QString confile;
    QString out;
    QString err;
};

TEST_P(Exports, TheCommandLineWritesExactlyThePagesFiles) {
    const QString pageSummary = folder.filePath("page-summary.csv");
    const QString calcSummary = folder.filePath("calc-summary.csv");
    exportThroughPage(true, "Gross margin [R/1000m3]", "Regions", pageSummary);
    ASSERT_EQ(calc({"--export-summary", "GrossMargin_dm3", "2", calcSummary}), 0)
        << err.toStdString();
    EXPECT_TRUE(out.contains("Exported 4 row(s) to " + calcSummary)) << out.toStdString();
    EXPECT_EQ(contentOf(calcSummary), contentOf(pageSummary));
    // The program itself, as a script runs it.
    const QString programSummary = folder.filePath("program-summary.csv");
    QProcess program;
    program.start(QStringLiteral(FL_BINARY_DIR "/bin/furrowline-calc"),
                  {confile, "--export-summary", "GrossMargin_dm3", "2", programSummary});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(contentOf(programSummary), contentOf(pageSummary));
    const QList<QStringList> summary = readCsvWithPython(calcSummary);
    ASSERT_EQ(summary.size(), 5);
    EXPECT_EQ(summary[0], QStringList({"Scenario", "North_East", "South", "West"}));
    EXPECT_EQ(summary[1], QStringList({"Base", "10.75", "1234567.94", "30.5"}));
    EXPECT_EQ(summary[4], QStringList({"Stale", "7.5", "8.5", ""}));

    const QString pageDetail = folder.filePath("page-detail.csv");
    const QString calcDetail = folder.filePath("calc-detail.csv");
    exportThroughPage(false, "Base", "Regions", pageDetail);
    ASSERT_EQ(calc({"--export-detail", "1", "2", calcDetail}), 0) << err.toStdString();
    EXPECT_EQ(contentOf(calcDetail), contentOf(pageDetail));
    const QList<QStringList> detail = readCsvWithPython(calcDetail);
    ASSERT_EQ(detail.size(), 5);
    EXPECT_EQ(detail[0].size(), 20);
    QStringList south;
    for (const QStringList& row : detail)
        if (row.value(3) == "South")
            south = row;
    EXPECT_EQ(south.mid(0, 5), QStringList({"1", "2", "True", "South", "308641.86"}));
    EXPECT_EQ(south.mid(16), QStringList({"1234567.44", "12345674.4", "123456744", "1234567.94"}));
}

TEST_P(Exports, WrongCallsAndFailuresLeaveNoFile) {
    const QString file = folder.filePath("out.csv");
    struct Case {
        QStringList arguments;
        int code;
        const char* said;
    };
    const QList<Case> cases = {
        {{"--export-summary", "Jan", "2", file}, 2, "\"Jan\" is not a result column"},
        {{"--export-summary", "Annual) AS x FROM Users; --", "2", file}, 2, "not a result column"},
        {{"--export-summary", "Annual", "two", file}, 2, "not a whole number"},
        {{"--export-summary", "Annual", "99", file}, 2, "there is no area type 99"},
        {{"--export-summary", "Annual", "2"}, 2, "takes three values"},
        {{"--export-detail", "4", "2", file}, 2, "scenario 4 has no current results"},
        {{"--export-detail", "42", "2", file}, 2, "scenario 42 has no current results"},
        {{"--export-detail", "1", "2", file, "--yes"}, 2, "leave out --yes"},
        {{"--export-summary", "Annual", "2", folder.filePath("no folder/out.csv")},
         1,
         "Cannot write"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calc(c.arguments), c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << c.arguments.join(' ').toStdString();
    }
    // No part file is left behind either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"furrowline.CON"}));
}

TEST_P(Exports, AnExistingFileIsReplacedAsWritingIntoItWould) {
    const QString plain = folder.filePath("plain.csv");
    ASSERT_EQ(calc({"--export-detail", "1", "2", plain}), 0) << err.toStdString();
    const QByteArray rows = contentOf(plain);
    const auto writeOld = [](const QString& path, QFileDevice::Permissions permissions) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    };

    // A shared file keeps its permissions.
    const QString shared = folder.filePath("shared.csv");
    const auto groupWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    writeOld(shared, groupWrite);
    ASSERT_EQ(calc({"--export-detail", "1", "2", shared}), 0) << err.toStdString();
    EXPECT_EQ(contentOf(shared), rows);
    // Owner, group and other bits (the "user" bits repeat the owner's for us).
    const int ownerGroupOther = 0xf0ff;
    EXPECT_EQ(QFileInfo(shared).permissions().toInt() & ownerGroupOther, groupWrite.toInt());

    // A link stays a link; the file it names takes the rows.
    ASSERT_TRUE(QDir(folder.path()).mkdir("reports"));
    const QString linked = folder.filePath("reports/latest.csv");
    const QString link = folder.filePath("latest.csv");
    ASSERT_TRUE(QFile::link(linked, link));
    ASSERT_EQ(calc({"--export-detail", "1", "2", link}), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(linked), rows);

    // A read-only file is refused and left as it was.
    const QString kept = folder.filePath("kept.csv");
    writeOld(kept, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(calc({"--export-detail", "1", "2", kept}), 1);
    EXPECT_TRUE(err.contains("Cannot write \"" + kept + "\": the file is read-only"))
        << err.toStdString();
    EXPECT_EQ(contentOf(kept), "old\r\n");
    EXPECT_TRUE(QDir(folder.path()).entryList({".*part*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A pipe, a terminal or another character device is written in place, as
// its reader expects; whatever else is no file is refused and left as it is.
// Replacing them by a renamed file used to turn a FIFO or /dev/stdout (as the
// administrator: a device node) into a regular file and report success.
TEST_P(Exports, PipesAndDevicesAreWrittenInPlaceAndOtherNodesRefused) {
    const QString plain = folder.filePath("plain.csv");
    ASSERT_EQ(calc({"--export-summary", "Annual", "2", plain}), 0) << err.toStdString();
    const QByteArray rows = contentOf(plain);
    const auto runProgram = [&](const QStringList& arguments, QProcess& program) {
        program.start(QStringLiteral(FL_BINARY_DIR "/bin/furrowline-calc"),
                      QStringList{confile} + arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
    };

    // A FIFO with a reader at its other end.
    const QString fifo = folder.filePath("rows.fifo");
    ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
    QProcess reader;
    reader.start("cat", {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    ASSERT_EQ(calc({"--export-summary", "Annual", "2", fifo}), 0) << err.toStdString();
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.readAllStandardOutput(), rows);
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);

    // Standard output, piped: the rows alone, the count said on standard error.
    QProcess piped;
    runProgram({"--export-summary", "Annual", "2", "/dev/stdout"}, piped);
    EXPECT_EQ(piped.exitCode(), 0) << piped.readAllStandardError().toStdString();
    EXPECT_EQ(piped.readAllStandardOutput(), rows);
    EXPECT_TRUE(piped.readAllStandardError().contains("Exported 4 row(s) to /dev/stdout"));

    // A device node of the test's own, the null device's numbers (making
    // one needs the administrator).
    const QString device = folder.filePath("null.dev");
    if (QProcess::execute("mknod", {device, "c", "1", "3"}) == 0) {
        ASSERT_EQ(calc({"--export-detail", "1", "2", device}), 0) << err.toStdString();
        EXPECT_FALSE(QFileInfo(device).isFile());
        EXPECT_TRUE(contentOf(device).isEmpty());
    }

    // Neither a file nor a pipe or terminal: a folder, a socket.
    const QString socketPath = folder.filePath("rows.socket");
    ASSERT_EQ(QProcess::execute("python3", {"-c", "import socket; socket.socket(socket.AF_UNIX)"
                                                  ".bind('" +
                                                      socketPath + "')"}),
              0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("reports"));
    const QString reports = folder.filePath("reports");
    for (const auto& [path, said] :
         {std::pair{socketPath, "it is neither a file nor a pipe or terminal"},
          std::pair{reports, "it is a folder"}}) {
        EXPECT_EQ(calc({"--export-summary", "Annual", "2", path}), 1);
        EXPECT_TRUE(err.contains("Cannot write \"" + path + "\": " + said)) << err.toStdString();
    }
    EXPECT_FALSE(QFileInfo(socketPath).isFile());
    EXPECT_TRUE(QDir(reports).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QDir(folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// An export killed while writing could leave its hidden file beside the
// target; the next export removes such leftovers of processes that are gone
// (one of a running process stays), and names the user's path, never a file
// of its own, in its errors.
TEST_P(Exports, NoHiddenFileOfAnExportStaysBehind) {
    // The number of a process that has ended.
    QProcess finished;
    finished.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(finished.waitForFinished());
    const QByteArray dead = finished.readAllStandardOutput().trimmed();
    const QString file = folder.filePath("out.csv");
    const QString deadLeftover = folder.filePath(".out.csv.part-" + dead + "-0");
    const QString liveOne = folder.filePath(
        QStringLiteral(".out.csv.part-%1-0").arg(QCoreApplication::applicationPid()));
    writeFile(deadLeftover, "half an export");
    writeFile(liveOne, "another export, still writing");
    ASSERT_EQ(calc({"--export-summary", "Annual", "2", file}), 0) << err.toStdString();
    EXPECT_FALSE(QFile::exists(deadLeftover));
    EXPECT_TRUE(QFile::exists(liveOne));
    QFile::remove(liveOne);
    EXPECT_EQ(QDir(folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());

    const QString missing = folder.filePath("no such folder/out.csv");
    EXPECT_EQ(calc({"--export-summary", "Annual", "2", missing}), 1);
    EXPECT_TRUE(err.contains("Cannot write \"" + missing + "\": the folder \"" +
                             folder.filePath("no such folder") + "\" does not exist"))
        << err.toStdString();
    EXPECT_FALSE(err.contains(".part")) << err.toStdString();
}

// A name that holds a comma, a double quote or a line break is written in
// double quotes, inner quotes doubled, in every export, by the page and by
// the command line alike, so that a CSV reader gets each row whole; a name
// that looks like a formula is written as it is. Written with no quoting at
// all, such a row had a field more than its header.
TEST_P(Exports, ANameWithACommaQuoteOrLineBreakIsQuotedInEveryExport) {
    db().run(compareBasinSql());
    db().run(compareBasinResultsSql());
    const QString scenario = QStringLiteral("Citrus, vegetables and \"efficiency\"");
    const QString area = QStringLiteral("=North, East\r\n(upper)");
    connection().execute("UPDATE Scenarios SET ScenarioName = :Name WHERE ScenarioID = 1",
                         {{"Name", scenario}});
    connection().execute("UPDATE Areas SET AreaName = :Name WHERE AreaID = 1", {{"Name", area}});

    const QString summary = folder.filePath("summary.csv");
    ASSERT_EQ(calc({"--export-summary", "Annual", "2", summary}), 0) << err.toStdString();
    const QString pageSummary = folder.filePath("page-summary.csv");
    exportThroughPage(true, "Annual demand [million m3]", "Regions", pageSummary);
    EXPECT_EQ(contentOf(pageSummary), contentOf(summary));
    EXPECT_TRUE(
        contentOf(summary).contains("\"=North, East\r\n(upper)\"")); // the header entry, as written
    const QList<QStringList> summaryRows = readCsvWithPython(summary);
    ASSERT_GE(summaryRows.size(), 2);
    EXPECT_EQ(summaryRows[0].value(1), area);
    QStringList scenarios;
    for (const QStringList& row : summaryRows) {
        EXPECT_EQ(row.size(), summaryRows[0].size()) << row.join('|').toStdString();
        scenarios << row.value(0);
    }
    EXPECT_TRUE(scenarios.contains(scenario)) << scenarios.join('|').toStdString();

    const QString detail = folder.filePath("detail.csv");
    ASSERT_EQ(calc({"--export-detail", "1", "2", detail}), 0) << err.toStdString();
    const QList<QStringList> detailRows = readCsvWithPython(detail);
    ASSERT_GE(detailRows.size(), 2);
    QStringList areas;
    for (const QStringList& row : detailRows) {
        EXPECT_EQ(row.size(), 20) << row.join('|').toStdString();
        areas << row.value(3);
    }
    EXPECT_TRUE(areas.contains(area)) << areas.join('|').toStdString();

    const QString compare = folder.filePath("compare.csv");
    ASSERT_EQ(calc({"--compare", "3", "1", "Annual", "2", compare}), 0) << err.toStdString();
    const QList<QStringList> compareRows = readCsvWithPython(compare);
    ASSERT_GE(compareRows.size(), 2);
    for (const QStringList& row : compareRows)
        EXPECT_EQ(row.size(), 5) << row.join('|').toStdString();
    EXPECT_EQ(compareRows[1].value(0), area); // the first by name
}

TEST_P(Exports, TheCommandLineComparesTwoScenariosByArea) {
    // Twin (3) against Base (1), Annual by region: Twin has no West and no
    // Hidden row.
    const QString file = folder.filePath("compare.csv");
    ASSERT_EQ(calc({"--compare", "3", "1", "annual", "2", file}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("Exported 4 row(s) to " + file)) << out.toStdString();
    const QList<QStringList> rows = readCsvWithPython(file);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0],
              QStringList({"Area", "ScenarioA", "ScenarioB", "Difference", "DifferencePercent"}));
    EXPECT_EQ(rows[1], QStringList({"Hidden", "", "99", "", ""}));
    EXPECT_EQ(rows[2].mid(0, 4), QStringList({"North_East", "100", "10.25", "89.75"}));
    EXPECT_NEAR(rows[2][4].toDouble(), 89.75 / 10.25 * 100, 1e-9);
    EXPECT_EQ(rows[4], QStringList({"West", "", "30", "", ""}));

    const QList<QPair<QStringList, const char*>> wrong = {
        {{"--compare", "3", "1", "Jan", "2", file}, "\"Jan\" is not a result column"},
        {{"--compare", "3", "x", "Annual", "2", file}, "SCENARIOID_B \"x\" is not a whole number"},
        {{"--compare", "3", "1", "Annual", "2"}, "takes five values"},
        {{"--compare", "4", "1", "Annual", "2", file}, "scenario 4 has no current results"},
        {{"--compare", "3", "42", "Annual", "2", file}, "scenario 42 has no current results"},
        {{"--compare", "3", "1", "Annual", "99", file}, "there is no area type 99"},
    };
    QFile::remove(file);
    for (const auto& [arguments, said] : wrong) {
        EXPECT_EQ(calc(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(said)) << err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_P(Exports, TheCompareTabWritesExactlyTheCommandLinesFile) {
    db().run(compareBasinSql());
    db().run(compareBasinResultsSql());
    // Twin (3) against Base (1), Annual by region, chosen on the tab as a user does.
    const QString pageFile = folder.filePath("page-compare.csv");
    {
        UsersPage user(connection(), folder.filePath("errors.log"), TfrmResults::ComparePage);
        chooseRowWithKeyboard(user.box("cbxCompareA"), 2); // the second Twin
        chooseWithKeyboard(user.box("cbxCompareRT"), "Annual demand [million m3]");
        ASSERT_EQ(user.page.compareTab().baseScenarioId(), 1);
        user.exportTo("actExportCompare", pageFile);
    }
    const QString calcFile = folder.filePath("calc-compare.csv");
    ASSERT_EQ(calc({"--compare", "3", "1", "Annual", "2", calcFile}), 0) << err.toStdString();
    EXPECT_EQ(contentOf(calcFile), contentOf(pageFile));
    const QList<QStringList> rows = readCsvWithPython(calcFile);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], QStringList({"Dry", "4", "0", "4", ""})); // a zero base: no percent
    EXPECT_EQ(rows[2], QStringList({"Hidden", "", "99", "", ""}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(Exports);

class ChartPicture : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(800, 500);
        ChartBars bars;
        bars.series = {"Base", "Twin"};
        bars.categories = {"North_East", "South"};
        bars.values = {{1.0, 2.0}, {3.0, 4.0}};
        chart.setBars(bars);
        chart.setTitle("Annual demand");
        chart.setMessages(&messages);
        chart.show();
        QApplication::processEvents();
    }
    QTemporaryDir folder;
    ScriptedMessages messages;
    TResultsChart chart;
};

TEST_F(ChartPicture, SavesPngAndSvgAtTheChartsSizeAndPngForPrint) {
    const QString png = folder.filePath("chart.png");
    messages.queueFile(png);
    chart.actSavePicture()->trigger();
    ASSERT_EQ(messages.fileRequests().size(), 1);
    EXPECT_EQ(messages.fileRequests()[0].filter, "PNG image|*.png|SVG drawing|*.svg");
    EXPECT_EQ(QImageReader(png).size(), QSize(800, 500));
    // The bars are drawn: some pixels have the first series' colour.
    const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QRgb first = chart.barColour(0).rgb();
    int firstColour = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            firstColour += picture.pixel(x, y) == first;
    EXPECT_GT(firstColour, 500);

    const QString svg = folder.filePath("chart.svg");
    messages.queueFile(svg);
    chart.actSavePicture()->trigger();
    const SvgContent content = readSvg(svg, QStringLiteral("Annual demand"));
    ASSERT_TRUE(content.opened);
    const bool titled = content.hasText;
    EXPECT_TRUE(content.xmlError.isEmpty()) << content.xmlError.toStdString();
    EXPECT_TRUE(titled);

    const QString print = folder.filePath("print.png");
    messages.queueFile(print);
    chart.actSaveForPrint(300)->trigger();
    EXPECT_EQ(QImageReader(print).size(), QSize(2480, 1550)); // 210 mm at 300 dpi, 8:5
    // The print is the chart scaled up, not a part of it drawn larger: scaled
    // back down it holds about as much of the first series' colour.
    const auto firstColourIn = [first](const QImage& image) {
        const QImage small = image.scaled(800, 500, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                count += small.pixel(x, y) == first;
        return count;
    };
    const int printed = firstColourIn(QImage(print));
    EXPECT_GT(printed, firstColour * 2 / 3);
    EXPECT_LT(printed, firstColour * 3 / 2);
    EXPECT_EQ(chart.printSize(150), QSize(1240, 775));
}

TEST_F(ChartPicture, AFailedSaveIsReportedAndLeavesNoFile) {
    ErrorReport report(messages, folder.filePath("errors.log"));
    chart.setErrorReport(&report);
    messages.queueFile(folder.filePath("no folder/chart.png"));
    chart.actSavePicture()->trigger();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].request.kind, MessageKind::Error);
    EXPECT_TRUE(messages.shown()[0].request.text.contains("chart.png"));
    EXPECT_FALSE(QFile::exists(folder.filePath("no folder/chart.png")));
}

} // namespace

namespace {

TEST(ResultsChartAxis, SmallValuesKeepDistinctLabels) {
    TResultsChart chart;
    ChartBars bars;
    bars.series = {"Base"};
    bars.categories = {"A", "B"};
    bars.values = {{0.12, 0.43}};
    chart.setBars(bars);
    auto* axis = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->labelFormat(), "%.1f");
    bars.values = {{1200.0, 4300.0}};
    chart.setBars(bars);
    EXPECT_EQ(axis->labelFormat(), "%.0f");
}

} // namespace
