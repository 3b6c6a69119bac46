/*
 * Builds the standard boxes on top of ask(), the one virtual call that shows them. Each method
 * pairs a kind with a caption and a set of buttons; the asking ones return true only for the
 * confirming button, so a different answer counts as refusal.
 */
#include "core/messages.h"

namespace fl {

void Messages::notice(const QString& text) {
    ask({MessageKind::Notice, titles::notice, text, Buttons::Ok});
}

void Messages::information(const QString& text) {
    ask({MessageKind::Information, titles::information, text, Buttons::Ok});
}

void Messages::error(const QString& text) {
    ask({MessageKind::Error, titles::error, text, Buttons::Ok});
}

bool Messages::confirmOkCancel(const QString& text) {
    return ask({MessageKind::Confirmation, titles::confirm, text, Buttons::OkCancel}) == Answer::Ok;
}

bool Messages::confirmYesNo(const QString& text) {
    return ask({MessageKind::Confirmation, titles::confirm, text, Buttons::YesNo}) == Answer::Yes;
}

bool Messages::question(const QString& text) {
    return ask({MessageKind::Confirmation, titles::question, text, Buttons::YesNo}) == Answer::Yes;
}

} // namespace fl
