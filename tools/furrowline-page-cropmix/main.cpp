/*
 * Hands the page harness a factory that builds the crop mix page, with the harness's window as
 * parent, from the context's modules, message and error report services; the harness's result
 * becomes the exit code.
 */
#include "cropmix/tfrmcropmix.h"
#include "pageharness/pageharness.h"
#include "pageharness/pageharnesstexts.h"

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, fl::pageharnesstexts::scenarioCropMixes, QSize(1000, 540),
                              [](fl::PageHarnessContext& context, QWidget* window) -> QWidget* {
                                  return new fl::TfrmCropMix(context.irrigation, context.scenarios,
                                                             context.messages, context.errorReport,
                                                             window);
                              });
}
