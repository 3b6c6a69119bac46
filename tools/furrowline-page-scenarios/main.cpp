/*
 * Runs the scenarios page alone in the page harness, which calls the factory with its context and
 * parent window and whose return value becomes the exit code of the process.
 */
#include "pageharness/pageharness.h"
#include "pageharness/pageharnesstexts.h"
#include "scenarios/tfrmscenarios.h"

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, fl::pageharnesstexts::scenarios, QSize(900, 600),
                              [](fl::PageHarnessContext& context, QWidget* window) -> QWidget* {
                                  return new fl::TfrmScenarios(context.irrigation,
                                                               context.scenarios, context.messages,
                                                               context.errorReport, window);
                              });
}
