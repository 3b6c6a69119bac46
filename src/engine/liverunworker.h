#pragma once

#include "engine/scenariocalculation.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace fl {

class Connection;
class TdmScenarios;

/// Makes the calculation a live run uses; null gives the default one.
using CalculationMaker = std::function<std::unique_ptr<ScenarioCalculation>()>;

/// The live recalculation's side on its worker thread: a connection of its
/// own, opened on the user-interface connection's string, and a calculation
/// module of its own on it, so that a run is the same transaction of the same
/// code as a pressed "Calculate scenarios", while the user-interface thread
/// and its connection go on. Everything here is made, used and released on
/// the worker thread (run() and shutdown() arrive there as queued calls).
class LiveRunWorker : public QObject {
    Q_OBJECT

public:
    LiveRunWorker(QString connectionString, QString baseFolder, CalculationMaker makeCalculation);
    ~LiveRunWorker() override;

    /// Recalculates the scenarios out of date now, without a question, the
    /// run waiting up to lockWaitMs for another one; ends with finished().
    void run(qint64 lockWaitMs);
    /// Releases the module and closes the connection.
    void shutdown();

signals:
    /// A progress report of the run (at most one every few tens of
    /// milliseconds, and the last of each step count).
    void progressed(const QString& message, int step, int stepCount);
    /// state: a LiveRunOutcome::State; error: its text; scenarios calculated.
    void finished(int state, const QString& error, int scenarios);

private:
    class Answers;
    class Reports;

    void open();

    QString m_connectionString;
    QString m_baseFolder;
    CalculationMaker m_makeCalculation;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<Reports> m_reports;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TdmScenarios> m_module;
};

} // namespace fl
