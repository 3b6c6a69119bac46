/*
 * Creates a progress window, shows it without blocking and hands its ownership to the caller.
 */
#include "sharedwindows/progresswindowfactory.h"

#include "sharedwindows/tfrmprogress.h"

namespace fl {

std::unique_ptr<Progress> ProgressWindowFactory::createProgress() {
    auto window = std::make_unique<TfrmProgress>();
    window->show();
    return window;
}

} // namespace fl
