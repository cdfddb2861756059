// The SDK demo scene: buttons that show adverts and send level events by hand, and the on-screen log.
#pragma once

namespace content {

inline constexpr char kSdkDemoScene[] = "sdk-demo";
// The level number the demo's event buttons pass.
inline constexpr int kSdkDemoLevel = 3;

void BuildSdkDemoScene();

} // namespace content
