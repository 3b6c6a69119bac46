/*
 * Runs the zone data frame alone in the page harness. Construction and filling are separate steps:
 * the factory makes the frame with the harness's window as parent, then initialises it, and only
 * then hands it back.
 */
#include "mainwindow/tfrazonedata.h"
#include "pageharness/pageharness.h"
#include "pageharness/pageharnesstexts.h"

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, fl::pageharnesstexts::irrigationData, QSize(1000, 600),
                              [](fl::PageHarnessContext& context, QWidget* window) -> QWidget* {
                                  auto* frame =
                                      new fl::TfraZoneData(context.irrigation, context.messages,
                                                           context.errorReport, window);
                                  // As the main window does once the frame is placed.
                                  frame->InitFrame();
                                  return frame;
                              });
}
