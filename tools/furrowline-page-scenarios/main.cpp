#include "pageharness/pageharness.h"
#include "scenarios/tfrmscenarios.h"

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, QStringLiteral("Scenarios"), QSize(900, 600),
                              [](fl::PageHarnessContext&, QWidget* window) -> QWidget* {
                                  return new fl::TfrmScenarios(window);
                              });
}
