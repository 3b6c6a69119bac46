#pragma once

#include "engine/scenarioreportfacts.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QTableWidget;

namespace fl {

/// The choice of a scenario report: its title and the scenarios it covers,
/// each with a tick (those shown on the results page ticked to start with).
/// Ticking here stores nothing. OK is offered only while a scenario is ticked.
///
/// Controls: edtReportTitle, tblReportScenarios.
class TdgReportChoice : public QDialog {
    Q_OBJECT

public:
    TdgReportChoice(const QList<ScenarioListing>& scenarios, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    /// The ticked scenarios, by id.
    QList<int> chosenScenarios() const;
    /// Ticks exactly these scenarios.
    void setChosenScenarios(const QList<int>& ids);

    QLineEdit& titleEdit() const { return *m_title; }
    QTableWidget& scenarioTable() const { return *m_table; }

    void done(int result) override;

private:
    QList<ScenarioListing> m_scenarios;
    QLineEdit* m_title;
    QTableWidget* m_table;
};

} // namespace fl
