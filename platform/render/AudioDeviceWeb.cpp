// The browser's sound: Web Audio playing the game's mono float samples, which the mixer makes on the page's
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
// software-rendered page. The most the mixer makes at a time.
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

// Where the page may (a secure one): a worklet node on the sound's own thread, fed from the page's thread
// every 20 ms with what the mixer makes, to 120 ms ahead of what is heard. Elsewhere the processor node,
// which asks on the page's thread as it goes (and which Chromium calls deprecated in the console).
EM_JS(void, StartNode, (float* buffer, int frames), {
    var audio = Module.floorfallAudio;
    var context = audio.context;
    function mixed(count) {
        _floorfall_audio_fill(count);
        return HEAPF32.slice(buffer >> 2, (buffer >> 2) + count);
    }
    if (!context.audioWorklet || typeof AudioWorkletNode != "function") {
        var node = context.createScriptProcessor(frames, 0, 1);
        node.onaudioprocess = function(event) { event.outputBuffer.getChannelData(0).set(mixed(frames)); };
        node.connect(context.destination);
        audio.node = node;
        return;
    }
    var player = "registerProcessor('floorfall-sound', class extends AudioWorkletProcessor {" +
        "constructor() { super(); this.queue = []; this.at = 0; this.port.onmessage = (e) => this.queue.push(e.data); }" +
        "process(inputs, outputs) {" +
        "  const out = outputs[0][0]; let i = 0;" +
        "  while (i < out.length && this.queue.length) {" +
        "    const head = this.queue[0], n = Math.min(out.length - i, head.length - this.at);" +
        "    out.set(head.subarray(this.at, this.at + n), i); i += n; this.at += n;" +
        "    if (this.at == head.length) { this.queue.shift(); this.at = 0; }" +
        "  }" +
        "  out.fill(0, i); return true;" +
        "} });";
    var url = URL.createObjectURL(new Blob([player], {type : "text/javascript"}));
    context.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        if (Module.floorfallAudio != audio) return;
        var node = new AudioWorkletNode(context, "floorfall-sound", {numberOfInputs : 0, outputChannelCount : [1]});
        node.connect(context.destination);
        audio.node = node;
        // Samples handed over, on the context's clock; after a gap what is queued has been heard.
        var sent = 0;
        audio.feed = setInterval(function() {
            if (context.state != "running") return;
            var now = Math.round(context.currentTime * context.sampleRate);
            var until = now + Math.round(0.12 * context.sampleRate);
            sent = Math.max(sent, now);
            while (sent < until) {
                var count = Math.min(frames, until - sent);
                node.port.postMessage(mixed(count));
                sent += count;
            }
        }, 20);
    });
});

EM_JS(void, CloseContext, (), {
    var audio = Module.floorfallAudio;
    if (!audio) return;
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.removeEventListener(type, audio.resume, true);
    });
    document.removeEventListener("visibilitychange", audio.hide);
    if (audio.feed) clearInterval(audio.feed);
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
