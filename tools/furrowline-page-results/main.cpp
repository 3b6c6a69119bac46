/*
 * Runs the results page alone in the page harness. The factory builds the page, has the scenarios
 * module check its results, then refreshes the page before handing it back.
 */
#include "engine/tdmscenarios.h"
#include "pageharness/pageharness.h"
#include "pageharness/pageharnesstexts.h"
#include "results/tfrmresults.h"

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, fl::pageharnesstexts::results, QSize(1280, 800),
                              [](fl::PageHarnessContext& context, QWidget* window) -> QWidget* {
                                  auto* page = new fl::TfrmResults(
                                      context.irrigation, context.scenarios, context.messages,
                                      context.errorReport, window);
                                  // The main window refreshes whatever the check answers.
                                  context.scenarios.CheckResultsUpToDate();
                                  // Comes after the check, so that the page is filled from the
                                  // state the check leaves behind.
                                  page->RefreshResultsPage();
                                  return page;
                              });
}
