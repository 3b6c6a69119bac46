#include "maps/page/tfrmmap.h"
#include "pageharness/pageharness.h"
#include "pageharness/pageharnesstexts.h"

#include <QTimer>

int main(int argc, char** argv) {
    return fl::runPageHarness(argc, argv, fl::pageharnesstexts::maps, QSize(1000, 700),
                              [](fl::PageHarnessContext& context, QWidget* window) -> QWidget* {
                                  auto* page = new fl::TfrmMap(context.irrigation, context.messages,
                                                               context.errorReport, window);
                                  // Alone in its window the page is brought forward once, when the
                                  // window is first shown (the event loop runs after the showing).
                                  QTimer::singleShot(0, page, &fl::TfrmMap::pageBroughtForward);
                                  return page;
                              });
}
