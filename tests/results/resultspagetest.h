#pragma once

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "results/tfrmresults.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QTemporaryDir>

#include <memory>

namespace fl::test {

/// The tests of the results page and its tabs: the page on the test's
/// database, built as the main window builds it, on both backends. A test
/// fills its database, then calls createModules() and createPage().
class ResultsPageTest : public BackendTest {
protected:
    /// The data modules on the test's database; errors go to folder's log.
    void createModules() {
        errorReport = std::make_unique<ErrorReport>(messages, folder.filePath("errors.log"));
        irrigation = std::make_unique<TdmIrrigation>(connection(), messages);
        scenarios = std::make_unique<TdmScenarios>(connection(), messages, progress);
    }

    /// The page on the modules, at this size, not shown yet.
    void createPage(int width, int height) {
        page = std::make_unique<TfrmResults>(*irrigation, *scenarios, messages, *errorReport);
        page->resize(width, height);
    }

    /// What the main window does when the results tab is picked.
    void refresh() {
        scenarios->CheckResultsUpToDate();
        page->RefreshResultsPage();
    }

    void TearDown() override {
        page.reset();
        scenarios.reset();
        irrigation.reset();
        BackendTest::TearDown();
    }

    QTemporaryDir folder;
    ScriptedMessages messages;
    RecordingProgressFactory progress;
    std::unique_ptr<ErrorReport> errorReport;
    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<TdmScenarios> scenarios;
    std::unique_ptr<TfrmResults> page;
};

} // namespace fl::test
