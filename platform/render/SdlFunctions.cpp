// The SDL functions of the window, its input, the rumble and the display check, forwarded to libSDL2
// opened on the first call: a run without a window never maps SDL nor the X11, Wayland and sound
// libraries it links. A function not listed here fails at link time with its name: add its line.
// A browser build links the browser's own GL and no SDL or stb library: nothing to forward there.
#ifndef __EMSCRIPTEN__

#include <SDL.h>

#include "platform/engine/SharedLibrary.h"
#include "platform/render/ForwardedFunction.h"

namespace {

// Out of line: every function below shares this one copy.
[[gnu::noinline]] void* SdlSymbol(const char* name) {
    // A function-local static is built when control first reaches it, so a run that calls no
    // forwarded function never builds it. The language guarantees a single construction even when
    // several threads arrive together, and later calls reuse the same object. At namespace scope
    // it would be built at program start instead, even for runs that never touch SDL. The two file
    // names are alternatives for one library: the numbered name is the one programs normally load
    // at run time, while the plain one usually comes with the development files.
    static engine::SharedLibrary library{"libSDL2-2.0.so.0", "libSDL2.so"};
    // The name is looked up exactly as spelled, which works because SDL exports its functions with
    // C linkage, free of C++ name mangling. The result is an untyped pointer, so nothing here can
    // check that it fits the signature it will be called with; that rests on the entries below
    // agreeing with SDL.h.
    return library.Require(name);
}

} // namespace

// Fixes the resolver, so an entry gives only the result type, the name, the parameter list and the
// argument list. Both lists need their own parentheses: these keep the inner commas from splitting
// them, so `(window, w, h)` arrives as one macro argument. A function without parameters still
// passes `()` twice, as SDL_Quit does. StbFunctions.cpp defines the same macro name over its own
// resolver, so the two sources must stay separate translation units.
#define FORWARD(result, name, params, args) FLOORFALL_FORWARD(SdlSymbol, result, name, params, args)

// In each entry the third field declares the parameters with their types and the fourth repeats
// just their names, in the same order, because the preprocessor cannot derive one from the other.
// Take care with neighbours of one type: in SDL_GL_GetDrawableSize both `w` and `h` are `int*`, so
// swapping them in the last field would still compile and exchange width and height. Only
// functions with a fixed parameter list fit this scheme; one ending in `...` has no argument list
// that could be repeated here.
FORWARD(void, SDL_ClearError, (), ())
FORWARD(void, SDL_ClearQueuedAudio, (SDL_AudioDeviceID dev), (dev))
FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
        (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
        (pixels, width, height, depth, pitch, format))
FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
        (title, x, y, w, h, flags))
FORWARD(void, SDL_Delay, (Uint32 ms), (ms))
FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
FORWARD(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
FORWARD(int, SDL_GL_GetAttribute, (SDL_GLattr attr, int* value), (attr, value))
FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (), ())
FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
FORWARD(void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
FORWARD(int, SDL_GL_LoadLibrary, (const char* path), (path))
FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
FORWARD(int, SDL_ShowSimpleMessageBox,
        (Uint32 flags, const char* title, const char* message, SDL_Window* window),
        (flags, title, message, window))
FORWARD(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))
FORWARD(SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController * gamecontroller), (gamecontroller))
FORWARD(const char*, SDL_GameControllerName, (SDL_GameController * gamecontroller), (gamecontroller))
FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
FORWARD(int, SDL_GameControllerRumble,
        (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
         Uint32 duration_ms),
        (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
FORWARD(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev))
FORWARD(const char*, SDL_GetCurrentVideoDriver, (), ())
FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
FORWARD(const char*, SDL_GetCurrentAudioDriver, (), ())
FORWARD(const char*, SDL_GetError, (), ())
FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
FORWARD(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))
FORWARD(Uint64, SDL_GetPerformanceCounter, (), ())
FORWARD(Uint64, SDL_GetPerformanceFrequency, (), ())
FORWARD(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev))
FORWARD(Uint32, SDL_GetTicks, (), ())
FORWARD(Uint64, SDL_GetTicks64, (), ())
FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
FORWARD(void, SDL_HapticClose, (SDL_Haptic * haptic), (haptic))
FORWARD(const char*, SDL_HapticName, (int device_index), (device_index))
FORWARD(SDL_Haptic*, SDL_HapticOpen, (int device_index), (device_index))
FORWARD(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic))
FORWARD(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 length),
        (haptic, strength, length))
FORWARD(int, SDL_HapticRumbleStop, (SDL_Haptic * haptic), (haptic))
FORWARD(void, SDL_HideWindow, (SDL_Window * window), (window))
FORWARD(int, SDL_Init, (Uint32 flags), (flags))
FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
FORWARD(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
FORWARD(int, SDL_NumHaptics, (), ())
FORWARD(int, SDL_NumJoysticks, (), ())
FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
        (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
         int allowed_changes),
        (device, iscapture, desired, obtained, allowed_changes))
FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
FORWARD(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len))
FORWARD(void, SDL_Quit, (), ())
FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
FORWARD(SDL_bool, SDL_ResetHint, (const char* name), (name))
FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
FORWARD(SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
        (name, value, priority))
FORWARD(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
FORWARD(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
FORWARD(void, SDL_ShowWindow, (SDL_Window * window), (window))
FORWARD(void, SDL_StartTextInput, (), ())
FORWARD(void, SDL_StopTextInput, (), ())
FORWARD(void, SDL_TLSCleanup, (), ())
FORWARD(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))
FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags))

#endif
