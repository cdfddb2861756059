/*
 * Runs the dialog as a small state machine: Create arms it, Show puts it up, and Answer takes it
 * down and reports the choice. Showing and answering are both recorded in the event log.
 */
#include "platform/services/RateDialog.h"

#include "platform/engine/Log.h"

namespace services {

const char* RateAnswerName(RateAnswer answer) {
    switch (answer) {
    case RateAnswer::RATED:
        return "RATED";
    case RateAnswer::REMIND:
        return "REMIND";
    case RateAnswer::DECLINED:
        return "DECLINED";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "DECLINED";
}

void RateDialog::Create(std::string title, std::string message, std::string rate, std::string later,
                        std::string noThanks) {
    title_ = std::move(title);
    message_ = std::move(message);
    labels_[0] = std::move(rate);
    labels_[1] = std::move(later);
    labels_[2] = std::move(noThanks);
    created_ = true;
}

void RateDialog::Show() {
    if (!created_) {
        engine::Log::Write("rate_dialog: shown before it was created, ignored");
        return;
    }
    shown_ = true;
    nlohmann::ordered_json params;
    params["title"] = title_;
    params["message"] = message_;
    params["link"] = link_;
    log_.Record(kService, "show", std::move(params));
}

void RateDialog::Answer(RateAnswer answer) {
    if (!shown_) return;
    shown_ = false;
    // Each answer uses up the dialog, so the next Show needs a new Create; the link stays set.
    created_ = false;
    nlohmann::ordered_json params;
    params["state"] = RateAnswerName(answer);
    log_.Record(kService, "answer", std::move(params));
    if (answer == RateAnswer::RATED && !link_.empty()) browser_.Open(link_);
    // Posted last, after the state is reset, so a handler may create and show the dialog again.
    deliveries_.PostIn(0, life_.Token(), [this, answer] { completed.Raise(answer); });
}

} // namespace services
