/*
 * Makes a button open the link shown in the text on its own object. OnCreate finds the button,
 * OnEnable adds one click listener, and each click reads the text afresh and passes it through
 * OpenableLink before it is opened.
 */
#include "sdk/URLButton.h"

#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"

namespace Corvane::GDPR {
namespace {

// The prefix must be in lower case, since only the text's letters are lowered. The cast matters
// because tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

void URLButton::OnCreate() {
    thisButton = gameObject()->GetComponent<engine::Button>();
}

void URLButton::OnEnable() {
    // Added once: enabling the button again must not open the link twice per click.
    if (listening_ || !thisButton) return;
    listening_ = true;
    // The listener may outlive this component, so it holds a reference that it tests before use.
    engine::Ref<URLButton> self(this);
    thisButton->AddListener([self] {
        if (self) self->OpenLink();
    });
}

std::string URLButton::OpenableLink(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    // Cannot fail once a first character was found. Both positions are inclusive, hence the + 1: "
    // ab " has first 1 and last 2, so two characters are taken.
    size_t last = text.find_last_not_of(" \t\r\n\f\v");
    std::string link = text.substr(first, last - first + 1);
    bool web = StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://");
    if (!web) return {};
    // A link is one word; anything with white space or control characters inside is not a link.
    for (unsigned char c : link)
        if (std::iscntrl(c) || std::isspace(c)) return {};
    return link;
}

void URLButton::OpenLink() {
    const engine::Text* text = gameObject()->GetComponent<engine::Text>();
    std::string link = OpenableLink(text ? text->text : "");
    if (link.empty()) {
        engine::Log::Write("URLButton: '" + (text ? text->text : std::string()) +
                           "' is not an http or https link; not opened");
        return;
    }
    engine::Application::OpenURL(link);
}

} // namespace Corvane::GDPR
