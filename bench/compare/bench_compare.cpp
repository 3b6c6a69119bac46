// The results page's "Compare" tab on the large synthetic basin L
// (BasinSize::large(): 200 scenarios, all calculated; area type 2 with 100
// regions, area type 1 with the zones' areas, area type 3 with 95
// catchments), in interleaved runs:
//
//   build: CompareTab::compare() for the deepest scenario against its
//         parent (inputs read with their lookup texts and matched, the
//         results per area read and differenced, the inputs table, the
//         sortable results table and the chart of the differences filled:
//         what a refresh or a choice runs), and with it the tab then laid
//         out and painted at 1600 x 900, as a figure of its own;
//   bare: the statements it runs, as bare prepared QSqlQuery walks reading
//         every value (the four lookups, both scenarios' crop and method
//         changes, the areas of the type and both scenarios' values).
//
// Both paths must give the same rows: the bare walks are matched and
// differenced by hand, and the tab's table and inputs must equal them (the
// numbers bit for bit), or the run stops (benchcheck.h).
//   bench_compare [REPEATS] [--small] [--plant-difference[=values|inputs]]
//     (default 7 repeats; --small: the demo-sized basin, for the tests)
#include "benchcheck.h"
#include "core/errorreport.h"
#include "core/progress.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "data/tdmirrigation.h"
#include "data/translatedsql.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "engine/tdmscenarios.h"
#include "quietprogress.h"
#include "results/comparetab.h"
#include "sqlitebasin.h"
#include "timing.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr const char* benchName = "bench_compare";

// Setup failures end the run here with status 1 and one line on stderr. Differences between the
// two paths go through fl::bench::pathsDiffer instead.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", benchName, what);
        std::exit(1);
    }
}

using fl::bench::Figures;
using fl::bench::millisecondsOf;

using Rows = std::vector<std::vector<QVariant>>;

/// Runs a prepared statement of the backend and keeps every value of every row.
Rows walk(QSqlDatabase& db, const fl::SqlDialect& dialect, const QString& text,
          const QVariantMap& values = {}) {
    // The dialect turns the :Name text into the backend's own SQL and lists the placeholder names
    // by position, which is why the values are bound by index below.
    const auto translated = dialect.translate(text);
    QSqlQuery query(db);
    // Forward-only reading spares the driver a cache of the rows already passed, which keeps the
    // bare walk close to a lower bound.
    query.setForwardOnly(true);
    check(query.prepare(translated->main.sql), "prepare failed");
    // Values are looked up by placeholder name, so a name that the caller left out of the map
    // binds a null QVariant instead of stopping the run.
    for (int i = 0; i < translated->main.placeholders.size(); ++i)
        query.bindValue(i, values.value(translated->main.placeholders[i]));
    check(query.exec(), "exec failed");
    Rows rows;
    // The column count comes from the executed query and is taken once, so the loop below adds
    // little but the reads themselves.
    const int columns = query.record().count();
    while (query.next()) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = query.value(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The statements the tab runs (ScenarioComparison), as it writes them.
const QString regionsSql = QStringLiteral("SELECT AgroEconID, Description FROM AgroEconGroups");
const QString enterprisesSql =
    QStringLiteral("SELECT EnterpriseID, Description FROM CropEnterprises");
const QString mixesSql = QStringLiteral("SELECT MixID, Description FROM AltCropMixes");
const QString methodsSql = QStringLiteral("SELECT MethodID, MethodName FROM IrrigationMethods");
// bareInputs reads these columns by position: the first three form the key that pairs the rows of
// the two scenarios, the fourth is the percentage shown. methodSql keeps the same layout so that
// one matching routine serves both.
const QString cropSql = QStringLiteral(
    "SELECT AgroEconID, ReplaceEnterprise, MixID, ReplacePercentage FROM ScenarioCropChanges "
    "WHERE ScenarioID = :ScenarioID");
const QString methodSql =
    QStringLiteral("SELECT AgroEconID, OldMethodID, NewMethodID, ReplacePercentage FROM "
                   "ScenarioMethodChanges WHERE ScenarioID = :ScenarioID");
// compareResults sets row i of this walk against entry i of the tab's differences, so the order
// matters. AreaID settles the order of areas that share a name.
const QString areasSql = QStringLiteral(
    "SELECT AreaID, AreaName FROM Areas WHERE AreaTypeID = :AreaTypeID ORDER BY AreaName, AreaID");
// A column name cannot be bound as a value, so it is put into the text; it comes from the fixed
// list of cases in main. The join restricts the results to one area type. No order is asked for,
// because compareResults looks the values up by AreaID.
QString valuesSql(const QString& column) {
    return QStringLiteral("SELECT ScenarioResults.AreaID, ScenarioResults.%1 FROM ScenarioResults "
                          "INNER JOIN Areas ON Areas.AreaID = ScenarioResults.AreaID WHERE "
                          "Areas.AreaTypeID = :AreaTypeID AND ScenarioResults.ScenarioID = "
                          ":ScenarioID")
        .arg(column);
}

// Raw rows of one bare run. The members with "base" in their name hold the scenario compared
// against, their counterparts the scenario itself; the lookups and the areas serve both.
struct BareWalks {
    Rows regions, enterprises, mixes, methods;
    Rows crops, baseCrops, methodChanges, baseMethodChanges;
    Rows areas, values, baseValues;
};

// Runs the eleven statements one after another and does nothing else with the rows. main times
// this call alone, so matching and differencing by hand stay out of the bare figure. Scenario a is
// the one examined and b its base, and the sign of the differences depends on that order.
BareWalks bareWalks(QSqlDatabase& db, const fl::SqlDialect& dialect, int a, int b,
                    const QString& column, int areaType) {
    BareWalks w;
    w.regions = walk(db, dialect, regionsSql);
    w.enterprises = walk(db, dialect, enterprisesSql);
    w.mixes = walk(db, dialect, mixesSql);
    w.methods = walk(db, dialect, methodsSql);
    w.crops = walk(db, dialect, cropSql, {{QStringLiteral("ScenarioID"), a}});
    w.baseCrops = walk(db, dialect, cropSql, {{QStringLiteral("ScenarioID"), b}});
    w.methodChanges = walk(db, dialect, methodSql, {{QStringLiteral("ScenarioID"), a}});
    w.baseMethodChanges = walk(db, dialect, methodSql, {{QStringLiteral("ScenarioID"), b}});
    w.areas = walk(db, dialect, areasSql, {{QStringLiteral("AreaTypeID"), areaType}});
    w.values = walk(db, dialect, valuesSql(column),
                    {{QStringLiteral("AreaTypeID"), areaType}, {QStringLiteral("ScenarioID"), a}});
    w.baseValues =
        walk(db, dialect, valuesSql(column),
             {{QStringLiteral("AreaTypeID"), areaType}, {QStringLiteral("ScenarioID"), b}});
    return w;
}

/// The inputs rows as the tab shows them, derived from the bare walks: the
/// texts of (change, region, replaced, replacement, A %, B %), sorted.
QStringList bareInputs(const BareWalks& w) {
    // Builds an id-to-text table from a two-column lookup walk. Should an id occur twice, the
    // later row replaces the earlier one.
    const auto texts = [](const Rows& rows) {
        QHash<int, QString> t;
        for (const auto& row : rows)
            t.insert(row[0].toInt(), row[1].toString());
        return t;
    };
    const auto regions = texts(w.regions), enterprises = texts(w.enterprises),
               mixes = texts(w.mixes), methods = texts(w.methods);
    // An id with no row in its lookup is shown by number, so 12 becomes "#12". A null id converts
    // to 0 and is looked up as such.
    const auto text = [](const QHash<int, QString>& t, const QVariant& id) {
        return t.value(id.toInt(), QStringLiteral("#%1").arg(id.toInt()));
    };
    // A null percentage becomes an empty cell, the same text as for a change that the other
    // scenario lacks.
    const auto percent = [](const QVariant& v) {
        return v.isNull() ? QString() : QString::number(v.toInt());
    };
    QStringList lines;
    // Pairs the changes of both scenarios by (region, replaced, replacement), one to one and in
    // reading order. If the scenario has a key twice with 10 and 20 and the base has it once with
    // 15, the lines end in "10|15" and "20|". With 10 once against 15 and 25 in the base they end
    // in "10|15" and "|25".
    const auto match = [&](const char* kind, const Rows& mine, const Rows& base,
                           const QHash<int, QString>& replaced,
                           const QHash<int, QString>& replacement) {
        using Key = std::tuple<int, int, int>;
        // Each key holds a queue of the base percentages not yet paired. A list is needed because
        // one scenario may repeat a key, and a single value per key would lose the repeats.
        QMap<Key, QList<QVariant>> left;
        for (const auto& row : base)
            left[{row[0].toInt(), row[1].toInt(), row[2].toInt()}].append(row[3]);
        const auto line = [&](const std::vector<QVariant>& row, const QString& a,
                              const QString& b) {
            return QStringList({QLatin1String(kind), text(regions, row[0]), text(replaced, row[1]),
                                text(replacement, row[2]), a, b})
                .join(QLatin1Char('|'));
        };
        for (const auto& row : mine) {
            auto found = left.find({row[0].toInt(), row[1].toInt(), row[2].toInt()});
            // takeFirst uses the base entry up, so a second row with the same key cannot be paired
            // with it again.
            const QString b =
                found == left.end() || found->isEmpty() ? QString() : percent(found->takeFirst());
            lines.append(line(row, percent(row[3]), b));
        }
        // What is still queued exists only in the base. Walking the base rows and taking one entry
        // at a time gives each leftover one line. With 15 already paired and 25 left, the first
        // base row of that key emits 25 and the second finds the queue empty.
        for (const auto& row : base) {
            auto found = left.find({row[0].toInt(), row[1].toInt(), row[2].toInt()});
            if (found != left.end() && !found->isEmpty())
                lines.append(line(row, QString(), percent(found->takeFirst())));
        }
    };
    match("Crop mix", w.crops, w.baseCrops, enterprises, mixes);
    // Both ids of a method change refer to the same lookup, so methods is passed for the replaced
    // and for the replacement text.
    match("Method", w.methodChanges, w.baseMethodChanges, methods, methods);
    // The change queries ask for no order, so both sides are sorted and compared as collections of
    // lines. Repeated lines still count, since sorting keeps them.
    lines.sort();
    return lines;
}

// Reads the six columns as displayed and joins them the way bareInputs does, so the two lists can
// be compared directly. An item must exist in each cell, an empty one included, because its text
// is read without a test.
QStringList tabInputs(const QTableWidget& table) {
    QStringList lines;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells.append(table.item(r, c)->text());
        lines.append(cells.join(QLatin1Char('|')));
    }
    lines.sort();
    return lines;
}

// Recomputes difference and percentage for the areas in the order of the bare walk and requires
// the tab's entries to agree in name, presence and bits. With plant set, the first area's bare
// value is altered, which must make the comparison fail.
void compareResults(const BareWalks& w, const QList<fl::AreaDifference>& tab, bool plant) {
    // A null result is stored as an empty optional. An area with no result row gives the same on
    // lookup, since value() returns a default-constructed optional, so the two cases are treated
    // alike.
    const auto byArea = [](const Rows& rows) {
        QHash<int, std::optional<double>> v;
        for (const auto& row : rows)
            v.insert(row[0].toInt(),
                     row[1].isNull() ? std::nullopt : std::optional<double>(row[1].toDouble()));
        return v;
    };
    const auto values = byArea(w.values), baseValues = byArea(w.baseValues);
    // The counts must agree first, because the loop below indexes the tab's list by the position
    // in the bare areas.
    if (qsizetype(w.areas.size()) != tab.size())
        fl::bench::pathsDiffer(
            benchName,
            QStringLiteral("%1 areas bare, %2 on the tab").arg(w.areas.size()).arg(tab.size()));
    // Two missing values are equal and a missing one differs from a present one; two present
    // values must have identical bits, with no tolerance.
    const auto same = [](const std::optional<double>& x, const std::optional<double>& y) {
        return x.has_value() == y.has_value() && (!x || fl::bench::sameBits(*x, *y));
    };
    for (size_t i = 0; i < w.areas.size(); ++i) {
        const int area = w.areas[i][0].toInt();
        std::optional<double> a = values.value(area), b = baseValues.value(area), d, p;
        // The change is made before the difference is derived, so d and p follow it. A value of 5
        // becomes 6, and a missing one becomes 1.
        if (plant && i == 0)
            a = a.value_or(0) + 1;
        // A difference needs both values; a percentage also needs a base other than zero and a
        // finite difference. Dividing by the absolute base keeps the sign of the change: 80
        // against -100 gives d = 180 and p = 180, where dividing by -100 itself would show a fall.
        if (a && b) {
            d = *a - *b;
            if (*b != 0.0 && std::isfinite(*d))
                p = *d / std::abs(*b) * 100.0;
        }
        const fl::AreaDifference& t = tab[qsizetype(i)];
        // Names are compared as well as numbers, so a different order of the areas is noticed even
        // where their values happen to agree.
        if (t.areaName != w.areas[i][1].toString() || !same(t.value, a) || !same(t.baseValue, b) ||
            !same(t.difference, d) || !same(t.percent, p))
            fl::bench::pathsDiffer(benchName,
                                   QStringLiteral("area %1 (%2): tab %3 | %4, bare %5 | %6")
                                       .arg(t.areaName, w.areas[i][1].toString(),
                                            fl::bench::exact(t.value.value_or(NAN)),
                                            fl::bench::exact(t.baseValue.value_or(NAN)),
                                            fl::bench::exact(a.value_or(NAN)),
                                            fl::bench::exact(b.value_or(NAN))));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that. A value already given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const fl::bench::Plant plant(argc, argv);
    QApplication app(argc, argv);
    int repeats = 7;
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--small") == 0)
            small = true;
        else
            repeats = std::max(1, atoi(argv[i]));
    }

    // Declared before the connection and therefore destroyed after it, so the database is closed
    // by the time the folder is removed.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("L.db"));
    fl::bench::writeSQLiteBasin(
        path, fl::BasinGenerator::synthetic(small ? fl::BasinSize() : fl::BasinSize::large()));
    fl::Connection connection;
    fl::bench::openSQLiteFile(connection, path);
    fl::ScriptedMessages messages;
    fl::bench::QuietProgressFactory progress;
    fl::TdmScenarios scenarios(connection, messages, progress);
    // Progress goes to stderr, which leaves only the figures on stdout.
    std::fprintf(stderr, "%s: calculating basin %s ...\n", benchName, small ? "S" : "L");
    // The results must be calculated and committed before anything is timed, since both paths read
    // them from ScenarioResults.
    scenarios.CalculateScenarios();
    check(scenarios.lastRun().committed, "the calculation failed");
    fl::TdmIrrigation irrigation(connection, messages);
    fl::ErrorReport report(messages, folder.filePath(QStringLiteral("errors.log")));

    QSqlDatabase db = connection.database();
    const fl::SqlDialect& dialect = connection.dialect();
    // The deepest scenario (highest id among those with a parent) against its parent.
    int a = 0, b = 0;
    // Each row overwrites the pair, so the last one in ScenarioID order stays: rows (2, 1) and (5,
    // 3) leave a = 5 and b = 3. Without a row both remain 0, which the check below catches.
    for (const auto& row : walk(db, dialect,
                                QStringLiteral("SELECT ScenarioID, ParentID FROM Scenarios WHERE "
                                               "ParentID <> 0 ORDER BY ScenarioID")))
        std::tie(a, b) = std::make_tuple(row[0].toInt(), row[1].toInt());
    check(a != 0, "no scenario has a parent");

    // Without a parent the action belongs to this scope. It is declared before the tab, so it
    // outlives the tab that holds its address.
    QAction exportAction(QStringLiteral("Export to CSV"), nullptr);
    fl::CompareTab tab(irrigation, scenarios, messages, report, &exportAction);
    // The size is fixed and the tab shown because a hidden widget is not painted; the figure with
    // layout and paint would otherwise measure little.
    tab.resize(1600, 900);
    tab.show();
    scenarios.CheckResultsUpToDate();
    tab.refresh();
    tab.setScenarios(a, b);
    // Handles the events of the first show here, so that their cost does not fall into the first
    // timed run.
    QApplication::processEvents();

    // One measured choice. The column goes both to the tab's choices and into the bare SQL, so it
    // must be the name of a ScenarioResults column.
    struct Case {
        const char* name;
        QString column;
        int areaType;
    };
    const std::vector<Case> cases = {{"regions (Gross margin)", "GrossMargin_Rk", 2},
                                     {"catchments (Annual)", "Annual", 3},
                                     {"zones (Annual)", "Annual", 1}};
    // Times of one case, a sample per repeat. The tab figure spans build and show together, bare
    // covers the plain walks and engine covers ScenarioComparison without widgets.
    struct Result {
        Figures tab, build, show, bare, engine;
        int areas = 0, inputs = 0;
    };
    // Runs parallel to cases: entry k here belongs to case k, in the measuring loop and in the
    // report.
    std::vector<Result> results(cases.size());
    // The table is looked up once by object name and the pointer reused for every case and repeat,
    // so the tab must keep the same widget when it refreshes.
    auto* inputs = tab.findChild<QTableWidget*>(QStringLiteral("tblCompareInputs"));
    check(inputs, "no inputs table");
    bool first = true;

    // Each pass runs every case through the tab, the comparison class and the bare walks in turn,
    // so a slow spell of the machine falls on all of them and not on one path alone.
    for (int r = 0; r < repeats; ++r) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            Result& result = results[k];
            // Choose the pair and the case as the user does, then time the build.
            tab.setChoices(c.areaType, c.column);
            tab.refresh();
            double build = 0, show = 0;
            // The timings are nested: the outer one covers both inner ones, so 40 ms of build and
            // 25 ms of show give about 65 ms for the tab.
            result.tab.ms.push_back(millisecondsOf([&] {
                build = millisecondsOf([&] { tab.compare(); });
                show = millisecondsOf([&] {
                    QApplication::processEvents(); // lays the tables and the chart out
                    tab.repaint();
                });
            }));
            result.build.ms.push_back(build);
            result.show.ms.push_back(show);
            // A new object for each repeat, made outside the timing. Its results are dropped,
            // because this run only shows how much of the build is reading and matching and how
            // much is filling widgets.
            fl::ScenarioComparison comparison(connection);
            result.engine.ms.push_back(millisecondsOf([&] {
                comparison.inputs(a, b);
                comparison.results(a, b, c.column, c.areaType);
            }));
            BareWalks walks;
            result.bare.ms.push_back(millisecondsOf(
                [&] { walks = bareWalks(db, dialect, a, b, c.column, c.areaType); }));
            check(tab.scenarioId() != 0, "no scenario chosen");
            // The bare walks use a and b directly. If the tab had moved to another pair, the two
            // paths would answer different questions, so this is reported separately from a
            // difference in values.
            if (tab.scenarioId() != a || tab.baseScenarioId() != b) {
                std::fprintf(stderr, "%s: the tab compares %d with %d, not %d with %d\n", benchName,
                             tab.scenarioId(), tab.baseScenarioId(), a, b);
                std::exit(1);
            }
            // Every repeat is checked, not just the last. The planted change applies only to the
            // first case of the first repeat, where the run should already stop.
            compareResults(walks, tab.differences(), plant.in("values", true) && first);
            QStringList bare = bareInputs(walks);
            // Appending a digit alters the last cell of the first line, so "...|50" reads
            // "...|500". With no lines there is nothing to alter.
            if (plant.in("inputs") && first && !bare.isEmpty())
                bare.first() += QStringLiteral("0");
            if (bare != tabInputs(*inputs))
                fl::bench::pathsDiffer(
                    benchName, QStringLiteral("the inputs differ:\n  tab  %1\n  bare %2")
                                   .arg(tabInputs(*inputs).join(QStringLiteral("\n       ")),
                                        bare.join(QStringLiteral("\n       "))));
            first = false;
            result.areas = int(tab.differences().size());
            result.inputs = inputs->rowCount();
        }
    }

    std::printf("%s: basin %s, scenario %d against its parent %d, %d interleaved runs, medians "
                "(min-max) in ms\n",
                benchName, small ? "S" : "L", a, b, repeats);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Result& r = results[k];
        std::printf("%s: %d areas, %d input rows\n", cases[k].name, r.areas, r.inputs);
        // The ratio divides the two medians and is not a median of ratios: 30 ms against 12 ms
        // prints 2.50. The target is only printed and does not affect the exit status.
        std::printf("  build %8.1f (%.1f-%.1f)  bare %8.1f (%.1f-%.1f)  ratio %.2f (target 3)\n",
                    r.build.median(), r.build.low(), r.build.high(), r.bare.median(), r.bare.low(),
                    r.bare.high(), r.build.median() / r.bare.median());
        std::printf("  with layout and paint %8.1f (%.1f-%.1f)  ratio %.2f\n", r.tab.median(),
                    r.tab.low(), r.tab.high(), r.tab.median() / r.bare.median());
        std::printf("  layout and paint alone %.1f; ScenarioComparison alone %.1f (ratio %.2f)\n",
                    r.show.median(), r.engine.median(), r.engine.median() / r.bare.median());
    }
    return 0;
}
