// The link button opens only web links, once per click, however often it is enabled again.
#include "sdk/URLButton.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using Corvane::GDPR::URLButton;

// The link rule is checked first as a plain function, which returns the link without its
// surrounding blanks, or an empty string when it refuses. The second test checks it through a real
// button in a small world, where a recording function replaces the URL opener.
TEST(URLButton, OpensOnlyTrimmedHttpAndHttpsLinks) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://floorfall.example/privacy", "https://floorfall.example/privacy"},
        {"  http://a.example/x?y=1 \n", "http://a.example/x?y=1"},
        {"HTTPS://A.EXAMPLE", "HTTPS://A.EXAMPLE"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"https://a.example/; rm -rf ~", ""},
        {"ftp://a.example", ""},
        {"", ""},
    };
    for (auto [text, link] : cases)
        EXPECT_EQ(URLButton::OpenableLink(text), link) << "'" << text << "'";
}

TEST(URLButton, ClickOpensTheLinkOnceEvenAfterBeingEnabledAgain) {
    testsupport::TestWorld world;
    std::vector<std::string> opened;
    engine::Application::SetURLOpener([&](const std::string& url) { opened.push_back(url); });
    engine::GameObject* object = engine::CreateObject("Link");
    engine::Button* button = object->AddComponent<engine::Button>();
    object->AddComponent<engine::Text>()->text = " https://floorfall.example/privacy ";
    URLButton* link = object->AddComponent<URLButton>();
    engine::Engine::StepFrames(1);
    // The object and the component are each switched off and on. If enabling added another click
    // listener each time, a single click would record the link more than once.
    object->SetActive(false);
    object->SetActive(true);
    link->SetEnabled(false);
    link->SetEnabled(true);
    button->Click();
    // The second click must add nothing, which shows that the text is read at the click; a link
    // remembered from the start would be opened again.
    object->GetComponent<engine::Text>()->text = "not a link";
    button->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://floorfall.example/privacy"});
}

} // namespace
