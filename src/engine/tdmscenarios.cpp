#include "engine/tdmscenarios.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/engineerror.h"
#include "data/resultcolumns.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "engine/calculationfilelock.h"
#include "engine/calculationlock.h"
#include "engine/calculationtexts.h"
#include "engine/chartcrosstab.h"
#include "engine/inmemorycalculation.h"
#include "engine/inputvalueerror.h"
#include "engine/liverecalculation.h"
#include "engine/nonfiniteresult.h"
#include "engine/scenarioresultstable.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace fl {

namespace {

/// Result rows written to the engine at once (a scenario flushes its own at
/// its end): a few thousand keep a server's round trips few.
constexpr int resultRowsBuffered = 5000;

const QString areaTypeIdName = QStringLiteral("AreaTypeID");
const QString scenarioIdName = QStringLiteral("ScenarioID");

/// The name of a zone or an area for a message, or an empty text when it
/// cannot be read.
QString placeName(Connection& connection, const NonFiniteResult& result) {
    const bool zone = result.place() == NonFiniteResult::Place::Zone;
    try {
        Statement query(connection, zone ? QStringLiteral("SELECT ZoneName FROM Zones WHERE "
                                                          "ZoneID = :ID")
                                         : QStringLiteral("SELECT AreaName FROM Areas WHERE "
                                                          "AreaID = :ID"));
        query.bind(QStringLiteral("ID"), result.id());
        const RowSet rows = query.open();
        return rows.recordCount() > 0 ? rows.value(0, 0).toString() : QString();
    } catch (const Error&) {
        return {}; // the message names the key anyway
    }
}

/// What the user is told about a result that cannot be stored.
QString nonFiniteMessage(Connection& connection, const NonFiniteResult& result, int scenarioId,
                         const QString& scenarioName) {
    const bool zone = result.place() == NonFiniteResult::Place::Zone;
    const QString name = placeName(connection, result);
    const QString place = calculationtexts::resultPlace(
        zone ? calculationtexts::zoneWord.text() : calculationtexts::areaWord.text(),
        name.isEmpty() ? QString() : QLatin1Char('"') + name + QStringLiteral("\" "),
        zone ? QStringLiteral("ZoneID") : QStringLiteral("AreaID"), QString::number(result.id()));
    return calculationtexts::nonFiniteScenario(
        scenarioName, QString::number(scenarioId), result.column(), place,
        nonFiniteText(result.value()),
        zone ? calculationtexts::checkZoneData.text() : calculationtexts::checkAreaZones.text());
}

/// The ScenarioIDs of a list of scenarios, in its order.
QList<int> scenarioIds(QueryView& list) {
    QList<int> ids;
    ids.reserve(list.recordCount());
    for (list.first(); !list.eof(); list.next())
        ids.append(list.field(scenarioIdName).asInteger());
    return ids;
}

} // namespace

TdmScenarios::TdmScenarios(Connection& con1, Messages& messages, ProgressFactory& progressFactory,
                           std::unique_ptr<ScenarioCalculation> calculation, QObject* parent)
    : QObject(parent)
    , m_connection(con1)
    , m_messages(messages)
    , m_progressFactory(progressFactory)
    , m_calculation(calculation ? std::move(calculation) : std::make_unique<InMemoryCalculation>())
    , m_qrySRecalc(new QueryView(con1, sql::qrySRecalc, this))
    , m_qrySHasResults(new QueryView(con1, sql::qrySHasResults, this))
    , m_qrySWithMixChanges(new QueryView(con1, sql::qrySWithMixChanges, this))
    , m_qryZones(new QueryView(con1, sql::scenarios::qryZones, this))
    , m_areas(new TableView(con1, QStringLiteral("Areas"), this))
    , m_qryResults_AT(new QueryView(con1, sql::qryResults_AT, this))
    , m_xtabResults(new QueryView(con1, QString(), this))
    , m_qryResultsDetail_S_AT(new QueryView(con1, sql::qryResultsDetail_S_AT, this))
    , m_qryAreas_T(new QueryView(con1, sql::qryAreas_T, this))
    , m_cmd1(con1)
    , m_scenarioResults(con1, QStringLiteral("ScenarioResults"), scenarioResultColumns(),
                        resultRowsBuffered) {
    const QString scenarios = QStringLiteral("Scenarios");
    m_qrySRecalc->setUpdateTable(scenarios, scenarioIdName);
    m_qrySHasResults->setUpdateTable(scenarios, scenarioIdName);
    m_qrySWithMixChanges->setUpdateTable(scenarios, QStringLiteral("Scenarios.ScenarioID"));
    m_qryAreas_T->setUpdateTable(QStringLiteral("Areas"), QStringLiteral("AreaID"));

    // The detailed results' titles and patterns.
    QueryView& detail = *m_qryResultsDetail_S_AT;
    detail.setDisplayLabel(QStringLiteral("AreaName"), calculationtexts::areaTitle);
    for (const QString& month : monthNames())
        detail.setDisplayFormat(month, QStringLiteral("# ### ##0.0"));
    for (const ResultColumn& value : resultValueColumns()) {
        detail.setDisplayFormat(value.name, value.displayFormat);
        if (value.title)
            detail.setDisplayLabel(value.name, value.titleText());
    }

    m_areas->open();
}

TdmScenarios::~TdmScenarios() {
    m_live.reset();
}

LiveRecalculation& TdmScenarios::live() {
    if (!m_live)
        m_live = std::make_unique<LiveRecalculation>(m_connection, *this);
    return *m_live;
}

const QStringList& TdmScenarios::monthNames() const {
    return fl::monthNames();
}

void TdmScenarios::CalculateScenarios() {
    if (m_calculating)
        return;
    m_calculating = true;
    emit calculatingChanged(true);
    const auto idle = qScopeGuard([this] {
        m_calculating = false;
        emit calculatingChanged(false);
    });
    try {
        // The user confirms the scenarios out of date now; when another run
        // changed them while this one waited, the user is asked again.
        for (;;) {
            m_lastRun = {};
            m_qrySRecalc->close();
            m_qrySRecalc->open();
            const int n = m_qrySRecalc->recordCount();
            if (n == 0) {
                m_messages.notice(calculationtexts::nothingToRecalculate());
                break;
            }
            const QList<int> confirmed = scenarioIds(*m_qrySRecalc);
            if (!m_messages.confirmOkCancel(calculationtexts::confirmRecalculation(n)))
                break;
            runCalculation(confirmed);
            if (!m_lastRun.changedWhileWaiting)
                break;
            emit outOfDateChangedWhileWaiting();
        }
    } catch (...) {
        try {
            refreshLists();
        } catch (...) {
            // the first failure is the one to report
        }
        throw;
    }
    try {
        refreshLists();
    } catch (const std::exception&) {
        // On a lost connection the lists cannot be read again; the run's own
        // error is the one that tells what happened.
        if (m_lastRun.started && !m_lastRun.committed)
            throw Error(m_lastRun.error);
        throw;
    }
    // Input data that give results no database can hold are the user's to
    // mend, another run holds the database, or the server went: unlike other
    // failures, these are reported after the rollback.
    if (m_lastRun.started && !m_lastRun.committed &&
        (m_lastRun.inputDataError || m_lastRun.anotherRunning || m_lastRun.databaseBusy ||
         m_lastRun.connectionLost))
        throw Error(m_lastRun.error);
}

void TdmScenarios::runCalculation(const QList<int>& confirmed) {
    m_lastRun.started = true;
    m_lastRun.scenarios = int(confirmed.size());
    int scenarios = m_lastRun.scenarios;
    const CalculationContext context{m_connection, *m_areas, *m_qryZones, m_scenarioResults,
                                     m_reporter};

    bool ownTransaction = false;
    bool runBegun = false;
    // SQLite: held from the start of the run to its end, after the commit or
    // rollback, so that another run waiting can tell a run from a busy file.
    CalculationFileLock fileLock;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Progress> progress;
    // Whatever happens, the progress window goes and the calculation lets go
    // of the run.
    const auto release = qScopeGuard([&] {
        if (runBegun)
            m_calculation->endRun();
        m_reporter.setProgress(nullptr);
        m_reporter.setScenarioCounter(QString());
        if (progress) {
            progress->setAllowClose(true);
            progress.reset();
        }
    });

    // All or nothing, without a message: every scenario of the run stays as
    // it was. On a lost connection the server has rolled back (or, when the
    // commit itself was cut off, perhaps committed), and the roll back here
    // fails: the first error is the one to keep.
    bool committing = false;
    const auto rollBack = [&](const QString& error) {
        m_lastRun.error = error;
        if (m_connection.isLost()) {
            m_lastRun.connectionLost = true;
            m_lastRun.commitUnknown = committing;
            m_lastRun.error = lostConnectionText(error) +
                              (committing ? calculationtexts::resultsCommitUnknown.text()
                                          : calculationtexts::serverRollsBack.text());
        }
        // A COPY still open would keep the connection from rolling back.
        m_scenarioResults.cancelCopy();
        try {
            if (ownTransaction || m_lastRun.connectionLost)
                m_connection.rollback(); // on a lost connection: gives the session up
        } catch (const std::exception& failure) {
            if (!m_lastRun.connectionLost)
                m_lastRun.error += calculationtexts::rollBackFailed(messageOf(failure));
        }
    };

    try {
        progress = m_progressFactory.createProgress();
        m_reporter.setProgress(progress.get());
        progress->updateProgress(calculationtexts::preparing, 0, 10);
        bool waited = false;
        try {
            calculationlock::beginRun(
                m_connection, m_runLockWait,
                [&] {
                    waited = true;
                    progress->updateProgress(calculationtexts::waitingForAnotherRun, 0, 10);
                },
                fileLock);
        } catch (const calculationlock::AnotherCalculationRunning&) {
            m_lastRun.anotherRunning = true;
            throw;
        } catch (const DbError& e) {
            m_lastRun.databaseBusy = e.message().startsWith(busyText({}));
            throw;
        }
        ownTransaction = true;
        // Another run may have calculated some of the list while this one
        // waited: the list is read again under the lock.
        m_qrySRecalc->close();
        m_qrySRecalc->open();
        if (waited && scenarioIds(*m_qrySRecalc) != confirmed) {
            // Not what the user said yes to: give the database back unchanged.
            m_connection.rollback();
            ownTransaction = false;
            m_lastRun = {};
            m_lastRun.changedWhileWaiting = true;
            return;
        }
        scenarios = m_qrySRecalc->recordCount();
        m_lastRun.scenarios = scenarios;
        if (waited)
            progress->updateProgress(calculationtexts::preparing, 0, 10);
        m_calculation->beginRun(context);
        runBegun = true;
        QList<int> planned;
        planned.reserve(scenarios);
        for (int k = 0; k < scenarios; ++k) {
            m_qrySRecalc->moveTo(k);
            planned.append(m_qrySRecalc->field(scenarioIdName).asInteger());
        }
        m_calculation->planScenarios(planned);
        // Every scenario's old rows go before the first new row is written
        // (while the first scenarios are computed): on PostgreSQL the new
        // rows may go in one COPY, during which the connection runs nothing
        // else; they are marked calculated after it.
        for (const int scenarioId : planned) {
            m_cmd1.setSql(sql::deleteScenarioResults(scenarioId));
            m_cmd1.execute();
        }

        std::vector<QDateTime> calculatedAt;
        calculatedAt.reserve(std::size_t(scenarios));
        for (int k = 1; k <= scenarios; ++k) {
            // Events run at every report: find the run's row again each time.
            m_qrySRecalc->moveTo(k - 1);
            const int scenarioId = m_qrySRecalc->field(scenarioIdName).asInteger();
            m_lastRun.scenarioIds.append(scenarioId);
            m_reporter.setScenarioCounter(calculationtexts::scenarioCounter(k, scenarios));
            if (Progress* window = m_reporter.progress())
                window->runPosition(k, scenarios);
            try {
                m_calculation->BuildScenarioCropMixes(scenarioId);
                m_calculation->BuildScenarioMethodMixes(scenarioId);
                m_calculation->CalculateZoneDemands();
                m_calculation->AggregateAreaResults(scenarioId);
            } catch (const NonFiniteResult& e) {
                // The message reads the place's name, which a transaction
                // with a COPY open or cancelled cannot: the rows written so
                // far are stored, to go with the rollback.
                try {
                    m_scenarioResults.endCopy();
                } catch (const DbError&) {
                    m_scenarioResults.cancelCopy(); // then the message names the key alone
                }
                m_qrySRecalc->moveTo(k - 1);
                const QString name = m_qrySRecalc->field(QStringLiteral("ScenarioName")).asString();
                m_lastRun.inputDataError = true;
                throw Error(nonFiniteMessage(m_connection, e, scenarioId, name));
            }
            calculatedAt.push_back(m_connection.now());
        }
        m_scenarioResults.endCopy();
        for (int k = 1; k <= scenarios; ++k) {
            m_qrySRecalc->moveTo(k - 1);
            m_qrySRecalc->edit();
            m_qrySRecalc->setValue(QStringLiteral("IsCalculated"), true);
            m_qrySRecalc->setValue(QStringLiteral("LastCalculated"),
                                   calculatedAt[std::size_t(k - 1)]);
            m_qrySRecalc->post();
        }
        committing = true;
        m_connection.commit();
        m_lastRun.committed = true;
        m_lastRun.resultRows = m_calculation->resultRowsWritten();
    } catch (const InputValueError& e) {
        m_lastRun.inputDataError = true;
        rollBack(e.message());
    } catch (const std::exception& e) {
        rollBack(messageOf(e));
    } catch (...) {
        rollBack(calculationtexts::calculationFailed);
    }
    m_lastRun.seconds = double(clock.nsecsElapsed()) / 1e9;
}

void TdmScenarios::reloadBasin() {
    m_areas->close();
    m_areas->open();
    refreshLists();
}

void TdmScenarios::refreshLists() {
    m_qrySRecalc->close();
    m_qrySRecalc->open();
    m_qrySHasResults->close();
    m_qrySHasResults->open();
}

bool TdmScenarios::CheckResultsUpToDate() {
    m_qrySHasResults->close();
    m_qrySHasResults->open();
    const int current = m_qrySHasResults->recordCount();

    m_qrySRecalc->close();
    m_qrySRecalc->open();
    QString names;
    for (m_qrySRecalc->first(); !m_qrySRecalc->eof(); m_qrySRecalc->next())
        names += QLatin1Char('\n') + m_qrySRecalc->field(QStringLiteral("ScenarioName")).asString();
    if (!names.isEmpty())
        m_messages.notice(calculationtexts::resultsNotUpToDate(names));
    return m_qrySRecalc->recordCount() == 0 && current > 0;
}

void TdmScenarios::OpenSummaryResults(const QString& resultColumn, int areaTypeId,
                                      ChartCrossTab* crossTab) {
    m_xtabResults->close();
    const QString column = sql::checkedResultColumn(resultColumn);
    m_xtabResults->setSql(sql::xtabResults(column));
    m_xtabResults->clearParameters();
    m_xtabResults->declareParameter(areaTypeIdName, FieldType::Integer);
    m_xtabResults->setParameter(areaTypeIdName, areaTypeId);
    m_xtabResults->open();

    m_qryResults_AT->close();
    m_qryResults_AT->setParameter(areaTypeIdName, areaTypeId);
    m_qryResults_AT->open();

    if (crossTab)
        crossTab->rebuild(*m_qryResults_AT,
                          {QStringLiteral("Scenario"), QStringLiteral("AreaName"), column, true});
}

void TdmScenarios::OpenDetailResults(int scenarioId, int areaTypeId) {
    QueryView& detail = *m_qryResultsDetail_S_AT;
    detail.close();
    detail.setParameter(scenarioIdName, scenarioId);
    detail.setParameter(areaTypeIdName, areaTypeId);
    detail.open();
}

} // namespace fl
