// The scene object that carries the SDK layer (ad manager, SDK manager, consent gate, idle-time adverts,
// remote configuration, attribution, A/B tests and what the player sees of them). The loading scene makes it
// once; it survives every later scene load.
#pragma once

namespace content {

void AddSdkObject();

} // namespace content
