#pragma once

// The scenario list page on a small basin, on either backend, with the
// message seam answering and the error report writing into a temporary
// folder; helpers that read the stored rows back.

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "scenarios/tdgscenarioedit.h"
#include "scenarios/tfrmscenarios.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

/// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace fl::test {

/// The scenarios of the basin:
///   1 Present day ─ 2 Child ─ 3 Grandchild
///                 └ 6 Sibling
///   4 Second base ─ 5 Only child
/// Child has three crop changes and three method changes, one of which names
/// a method that does not exist (77); Sibling has result rows.
extern const char* const scenarioBasinSql;

/// The stamp the connection's clock gives every write.
QDateTime fixedNow();

class ScenarioPageTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The modules and the page on the database as it is now.
    void makePage();

    // ---- the page
    TfrmScenarios& page() { return *m_page; }
    TdmIrrigation& irrigation() { return *m_irrigation; }
    TdmScenarios& scenarios() { return *m_scenarios; }
    /// Makes the scenario current by clicking its node (opening its parents).
    void clickScenario(int id);
    /// The key of the selected node; empty when none.
    QString selectedKey() const;
    QString currentKey();
    QWidget* detailsControl(const char* name);

    // ---- stored rows
    QVariant stored(int id, const QString& column);
    int count(const QString& sqlWhat);
    /// The crop changes of a scenario as "region/enterprise/percent/mix" in
    /// stored order; the method changes as "region/old/percent/new".
    QStringList cropChanges(int id);
    QStringList methodChanges(int id);
    /// The error box texts shown so far.
    QStringList errorTexts() const;

    ScriptedMessages messages;
    RecordingProgressFactory progress;
    /// What the user does in the scenario editor that "Edit scenario" shows;
    /// a dialog still open afterwards is closed with Cancel.
    std::function<void(TdgScenarioEdit&)> onEditor;
    /// How often the editor was shown.
    int editorsShown = 0;

private:
    QTemporaryDir m_logFolder;
    std::unique_ptr<ErrorReport> m_errorReport;
    std::unique_ptr<TdmIrrigation> m_irrigation;
    std::unique_ptr<TdmScenarios> m_scenarios;
    std::unique_ptr<TfrmScenarios> m_page;
};

} // namespace fl::test
