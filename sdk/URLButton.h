// A button that opens the web link written on it. Only http and https links are opened, and never through
// a shell: the link goes to the system's opener as one argument.
#pragma once

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvane::GDPR {

class URLButton : public engine::Component {
  public:
    engine::Ref<engine::Button> thisButton;

    void OnCreate() override;
    void OnEnable() override;

    // The trimmed link, or empty when it is not an http or https link.
    static std::string OpenableLink(const std::string& text);

  private:
    void OpenLink();

    bool listening_ = false;
};

} // namespace Corvane::GDPR
