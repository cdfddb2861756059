// The browser's sound: a Web Audio processor node that asks the game for mono float samples on the page's
// own thread, a buffer at a time. A browser lets a page sound only after a touch, a click or a key: the
// sound starts with the first one. A hidden page's sound is suspended until it is shown again.
#include "platform/render/AudioDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace render {
namespace {

// About 43 ms at 48 kHz: a processor node's buffer is a power of two, and a shorter one starves in a
// software-rendered page.
constexpr int kBufferFrames = 2048;

// The one device that plays, and the buffer the page copies from.
AudioDevice::Source* playing = nullptr;
std::vector<float> samples(kBufferFrames);

// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(int, OpenContext, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context();
    } catch (e) {
        return 0;
    }
    var audio = {context : context};
    audio.resume = function() { if (context.state != "running" && !document.hidden) context.resume(); };
    // A hidden page is silent, as the game stands still; it sounds again when shown, if it did before.
    audio.hide = function() {
        if (document.hidden && context.state == "running") {
            audio.hidden = true;
            context.suspend();
        } else if (!document.hidden && audio.hidden) {
            audio.hidden = false;
            context.resume();
        }
    };
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.addEventListener(type, audio.resume, true);
    });
    document.addEventListener("visibilitychange", audio.hide);
    Module.floorfallAudio = audio;
    return context.sampleRate | 0;
});

EM_JS(void, StartNode, (float* buffer, int frames), {
    var audio = Module.floorfallAudio;
    var node = audio.context.createScriptProcessor(frames, 0, 1);
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        _floorfall_audio_fill(out.length);
        out.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
    };
    node.connect(audio.context.destination);
    audio.node = node;
});

EM_JS(void, CloseContext, (), {
    var audio = Module.floorfallAudio;
    if (!audio) return;
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.removeEventListener(type, audio.resume, true);
    });
    document.removeEventListener("visibilitychange", audio.hide);
    if (audio.node) audio.node.disconnect();
    audio.context.close();
    Module.floorfallAudio = null;
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void floorfall_audio_fill(int frames) {
    frames = std::min(frames, kBufferFrames);
    if (playing && *playing)
        (*playing)(samples.data(), frames);
    else
        std::memset(samples.data(), 0, sizeof(float) * size_t(frames));
}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (playing) {
        error = "the page's sound is open already";
        return nullptr;
    }
    int rate = OpenContext();
    if (rate <= 0) {
        error = "this browser gives the page no Web Audio";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->rate_ = rate;
    device->driver_ = "Web Audio";
    return device;
}

// The page has one thread: nothing to give back.
void AudioDevice::LeaveThread() {}

AudioDevice::~AudioDevice() {
    CloseContext();
    playing = nullptr;
}

void AudioDevice::Start(Source source) {
    source_ = std::move(source);
    playing = &source_;
    StartNode(samples.data(), kBufferFrames);
}

} // namespace render
