/*
 * Keeps one services pointer per world, null until Attach sets it; the pointer is plain, so
 * nothing here deletes it.
 */
#include "sdk/SdkServices.h"

#include "platform/engine/World.h"

namespace Corvane {
namespace {

struct AttachedHub {
    services::Services* hub = nullptr;
};

} // namespace

services::Services* SdkServices::Hub() {
    return engine::World::Current().Local<AttachedHub>().hub;
}

void SdkServices::Attach(services::Services* hub) {
    engine::World::Current().Local<AttachedHub>().hub = hub;
}

} // namespace Corvane
