// The event queue in the phone's language: the left button is the finger, the window's
// coordinates become the surface's through the letterbox, the keys become the phone's own
// gestures, losing the focus is the phone's deactivation, and a change of the window's size is
// the stand-in's business alone.
#include "platform/device.h"
#include "platform/test_mode.h"

#include <cstring>

extern "C" int __real_SDL_PollEvent(SDL_Event* event);

namespace standin {
namespace {

// Marks the events the test script puts into the queue, so that the scripted mode can tell
// them from whatever the desktop sends.
constexpr Uint8 kScriptedDevice = 0xA5;

// Landscape pixels to the surface's, whose x runs up the window and y along it.
void LandscapeToSurface(const Device& d, int lx, int ly, Uint16& x, Uint16& y) {
    x = Uint16(d.width - ly);
    y = Uint16(lx);
}

// Window pixels to the surface's; a point off the picture goes to the nearest pixel on its
// edge. True when the point lay on the picture.
bool WindowToSurface(const Device& d, Uint16& x, Uint16& y) {
    // While a button is held the pointer can leave the window, to the left or above: SDL 1.2's
    // unsigned coordinates then hold the negative values.
    int lx = 0, ly = 0;
    const bool inside = WindowToLandscape(d.view, Sint16(x), Sint16(y), lx, ly);
    LandscapeToSurface(d, lx, ly, x, y);
    return inside;
}

void NotePointer(Device& d, int wx, int wy) {
    int lx = 0, ly = 0;
    if (WindowToLandscape(d.view, wx, wy, lx, ly)) d.gestures.PointerAt(lx, ly);
    else d.gestures.PointerGone();
}

// Before the first move over the window nothing has said where the pointer is: SDL knows.
void LearnPointer(Device& d) {
    if (d.gestures.PointerKnown() || !(SDL_GetAppState() & SDL_APPMOUSEFOCUS)) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    NotePointer(d, x, y);
}

void Hold(Device& d, const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION && d.heldCount > d.held.size() / 2 &&
        d.held[d.heldCount - 1].type == SDL_MOUSEMOTION) {
        d.held[d.heldCount - 1] = event;  // where the pointer ended up matters most
        return;
    }
    if (d.heldCount < d.held.size()) d.held[d.heldCount++] = event;
}

bool Unhold(Device& d, SDL_Event& event) {
    if (d.heldCount == 0) return false;
    event = d.held[0];
    std::memmove(&d.held[0], &d.held[1], (d.heldCount - 1) * sizeof(SDL_Event));
    --d.heldCount;
    return true;
}

// A touch of a key's gesture, as the mouse event the phone's finger would make.
void GestureEvent(Device& d, const Touch& touch, SDL_Event& event) {
    std::memset(&event, 0, sizeof event);
    Uint16 x = 0, y = 0;
    LandscapeToSurface(d, touch.x, touch.y, x, y);
    switch (touch.kind) {
        case Touch::Kind::Press:
        case Touch::Kind::Release: {
            const bool down = touch.kind == Touch::Kind::Press;
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            d.gestureFingerDown = down;
            break;
        }
        case Touch::Kind::Drag:
            event.type = SDL_MOUSEMOTION;
            event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
            event.motion.x = x;
            event.motion.y = y;
            break;
    }
}

bool TranslateKey(Device& d, SDL_Event& event, bool scripted) {
    const bool down = event.type == SDL_KEYDOWN;
    // The stand-in's own keys work in every mode: they change only how the picture is
    // shown, never what the game sees.
    switch (d.keys.Take(down, event.key.keysym.sym, event.key.keysym.mod)) {
        case ToggleKeys::Verdict::Toggle: ToggleFullscreen(d); return false;
        case ToggleKeys::Verdict::Swallow: return false;
        case ToggleKeys::Verdict::Game: break;
    }
    if (scripted) return event.key.which == kScriptedDevice;
    if (down && event.key.keysym.sym == SDLK_SPACE) LearnPointer(d);
    switch (d.gestures.Key(down, event.key.keysym.sym, event.key.keysym.mod, d.frame, d.fingerDown)) {
        case KeyGestures::Verdict::Game:
            event.key.which = 0;
            return true;
        case KeyGestures::Verdict::Swallow:
        case KeyGestures::Verdict::Gesture:
            return false;
        case KeyGestures::Verdict::Deactivate:
            std::memset(&event, 0, sizeof event);
            event.type = SDL_ACTIVEEVENT;
            event.active.gain = 0;
            event.active.state = SDL_APPACTIVE;
            return true;
        case KeyGestures::Verdict::Quit:
            std::memset(&event, 0, sizeof event);
            event.type = SDL_QUIT;
            return true;
    }
    return false;
}

// True when the event should reach the game, after rewriting it in the phone's terms.
bool Translate(Device& d, SDL_Event& event) {
    const bool scripted = TestMode::Get().Scripted();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (scripted && event.button.which != kScriptedDevice) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (!scripted) NotePointer(d, Sint16(event.button.x), Sint16(event.button.y));
            // The right button is a double tap where it is pressed, as Space is.
            if (event.button.button == SDL_BUTTON_RIGHT && !scripted) {
                if (down && !d.fingerDown && d.gestures.PointerKnown()) {
                    int lx = 0, ly = 0;
                    WindowToLandscape(d.view, Sint16(event.button.x), Sint16(event.button.y), lx, ly);
                    d.gestures.DoubleTapAt(lx, ly, d.frame);
                }
                return false;
            }
            // The finger is the left button; the others, the wheel among them, touch nothing.
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            // The bars are the phone's bezel: a press there touches nothing, and so neither
            // does its release. A finger already on the picture stays on its edge.
            if (!down && !d.fingerDown) return false;
            const bool onPicture = WindowToSurface(d, event.button.x, event.button.y);
            if (down && !onPicture) return false;
            d.fingerDown = down;
            event.button.which = 0;
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (scripted && event.motion.which != kScriptedDevice) return false;
            if (!scripted) NotePointer(d, Sint16(event.motion.x), Sint16(event.motion.y));
            // The phone only reports a finger that touches the screen; the pointer resting
            // somewhere is the stand-in's to know.
            if (!(event.motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) || !d.fingerDown) return false;
            WindowToSurface(d, event.motion.x, event.motion.y);
            const Sint16 xrel = event.motion.xrel, yrel = event.motion.yrel;
            const double sx = d.view.ScaleX() > 0 ? d.view.ScaleX() : 1;
            const double sy = d.view.ScaleY() > 0 ? d.view.ScaleY() : 1;
            event.motion.xrel = Sint16(-yrel / sy);
            event.motion.yrel = Sint16(xrel / sx);
            event.motion.which = 0;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return TranslateKey(d, event, scripted);
        case SDL_VIDEORESIZE:
            // The player's window, the stand-in's concern: the game keeps the phone's screen.
            if (!d.fullscreen) SetWindow(d, event.resize.w, event.resize.h, false);
            return false;
        case SDL_ACTIVEEVENT:
            if (event.active.gain == 0 && (event.active.state & SDL_APPMOUSEFOCUS)) {
                d.gestures.PointerGone();
            }
            if (event.active.gain == 0 && (event.active.state & SDL_APPINPUTFOCUS)) {
                d.gestures.ForgetHeldKeys();
            }
            if (scripted) return false;
            // Switching to another window is the phone's deactivation.
            if (event.active.gain == 0 && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) {
                event.active.state = SDL_APPACTIVE;
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

bool NextEvent(Device& d, SDL_Event& event) {
    for (;;) {
        // A key's gesture has the screen until its finger is lifted; what the desktop sent
        // meanwhile follows it, in its order.
        Touch touch;
        if (!d.fingerDown && d.gestures.Next(d.frame, touch)) {
            GestureEvent(d, touch, event);
            return true;
        }
        if (!d.gestures.Busy() && !d.gestureFingerDown && Unhold(d, event)) {
            if (Translate(d, event)) return true;
            continue;
        }
        if (!__real_SDL_PollEvent(&event)) return false;
        // Everything that comes meanwhile waits, so that the game hears it in its order (a
        // click, then Escape) after the gesture.
        if ((d.gestures.Busy() || d.gestureFingerDown || d.heldCount > 0) && !TestMode::Get().Scripted()) {
            Hold(d, event);
            continue;
        }
        if (Translate(d, event)) return true;
    }
}

}  // namespace standin
