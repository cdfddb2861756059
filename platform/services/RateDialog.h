// The platform's native rate dialog: built from a title, a message and three button labels, with the store
// link its rate button opens. The player's answer comes back through `completed` in a later frame, and the
// dialog removes itself after any answer.
#pragma once

#include <string>

#include "platform/services/Browser.h"
#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"
#include "platform/services/Signal.h"

namespace services {

// As the dialog reports it.
enum class RateAnswer : int { RATED = 0, REMIND = 1, DECLINED = 2 };

class RateDialog {
  public:
    static constexpr const char* kService = "rate_dialog";

    RateDialog(EventLog& log, DeliveryQueue& deliveries, Browser& browser)
        : log_(log), deliveries_(deliveries), browser_(browser) {}

    void Create(std::string title, std::string message, std::string rate, std::string later,
                std::string noThanks);
    void SetLink(std::string link) { link_ = std::move(link); }
    // Refused (one log line) before Create.
    void Show();

    Signal<RateAnswer> completed;

    // The player's side. Ignored while no dialog is shown; rate opens the store link.
    bool IsShown() const { return shown_; }
    const std::string& Title() const { return title_; }
    void Answer(RateAnswer answer);

  private:
    EventLog& log_;
    DeliveryQueue& deliveries_;
    Browser& browser_;
    Owner life_;
    bool created_ = false;
    bool shown_ = false;
    std::string title_, message_, labels_[3], link_;
};

const char* RateAnswerName(RateAnswer answer);

} // namespace services
