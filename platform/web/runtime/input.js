// The page as the phone's screen: the canvas is exactly the game's landscape picture, as
// large as the window allows at its shape, centred, in whole device pixels (so the present's
// nearest scaling is the only scaling); and the browser's events in the phone's terms:
//   - one finger is the finger: the first pointer down (touch, pen or the mouse's main
//     button) is followed until it lifts; other pointers are ignored;
//   - the browser's Back and the Escape key are the back gesture;
//   - the page hidden, the window losing focus, or the phone held upright is deactivation
//     (held upright, the page asks for the phone to be turned sideways).
(function () {
  "use strict";
  const q = (Module["quorvane"] = Module["quorvane"] || {});
  const kPress = 1, kDrag = 2, kRelease = 4, kBack = 6, kDeactivate = 7;

  let pictureWidth = 480, pictureHeight = 320;  // the landscape picture, in game pixels
  let finger = null;  // the followed pointer's id
  let lastX = 0, lastY = 0;
  let started = false;

  function send(kind, x, y) {
    if (Module["_quorvane_web_input"]) Module["_quorvane_web_input"](kind, x | 0, y | 0);
  }

  function deactivate() {
    send(kDeactivate, 0, 0);
    q.wakeFrame();
  }

  // True on a phone or tablet held upright: there the game asks to be turned sideways.
  function upright() {
    return navigator.maxTouchPoints > 0 && window.innerHeight > window.innerWidth;
  }

  q.layout = function () {
    const canvas = Module["canvas"];
    if (!canvas) return;
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const width = Math.round(root.clientWidth * ratio);
    const height = Math.round(root.clientHeight * ratio);
    const scale = Math.min(width / pictureWidth, height / pictureHeight);
    const w = Math.max(1, Math.floor(pictureWidth * scale));
    const h = Math.max(1, Math.floor(pictureHeight * scale));
    const left = Math.floor((width - w) / 2), top = Math.floor((height - h) / 2);
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    canvas.style.width = w / ratio + "px";
    canvas.style.height = h / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = top / ratio + "px";
    const wasUpright = document.body.classList.contains("upright");
    const isUpright = upright();
    document.body.classList.toggle("upright", isUpright);
    if (isUpright && !wasUpright) deactivate();
  };

  // A pointer's position in landscape game pixels; off the picture it goes to the nearest
  // pixel on its edge (a finger that slides off the picture stays on its edge).
  function position(event) {
    const rect = Module["canvas"].getBoundingClientRect();
    const x = Math.floor(((event.clientX - rect.left) / rect.width) * pictureWidth);
    const y = Math.floor(((event.clientY - rect.top) / rect.height) * pictureHeight);
    lastX = Math.min(Math.max(x, 0), pictureWidth - 1);
    lastY = Math.min(Math.max(y, 0), pictureHeight - 1);
  }

  function onDown(event) {
    event.preventDefault();
    if (finger !== null) return;
    if (event.pointerType === "mouse" && event.button !== 0) return;
    finger = event.pointerId;
    try {
      Module["canvas"].setPointerCapture(finger);
    } catch (e) {
      // A pointer the browser no longer knows: it is followed without capture.
    }
    position(event);
    send(kPress, lastX, lastY);
    armBack();
  }

  function onMove(event) {
    if (event.pointerId !== finger) return;
    event.preventDefault();
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    for (const e of events.length ? events : [event]) {
      position(e);
      send(kDrag, lastX, lastY);
    }
  }

  function onUp(event) {
    if (event.pointerId !== finger) return;
    event.preventDefault();
    // A cancelled pointer (the browser took the touch over) lifts where it last was.
    if (event.type !== "pointercancel") position(event);
    finger = null;
    send(kRelease, lastX, lastY);
  }

  // The browser's Back is the back gesture: one history entry of the page's own stands in
  // front, re-armed by the next touch (so that Back twice without touching leaves the page,
  // as browsers expect of a page).
  let armed = false;
  function armBack() {
    if (armed) return;
    armed = true;
    history.pushState({ quorvane: true }, "");
  }
  function onPopState() {
    if (!armed) return;
    armed = false;
    send(kBack, 0, 0);
  }

  function onKey(event) {
    if (event.key !== "Escape" || event.repeat) return;
    event.preventDefault();
    send(kBack, 0, 0);
  }

  // The page's own links and buttons (its notices) keep their taps.
  function stop(event) {
    const target = event.target;
    if (target && target.closest && target.closest("a, button")) return;
    event.preventDefault();
  }

  // Called when the game has set its video mode: the canvas and its context exist.
  q.videoMode = function (width, height) {
    performance.mark("quorvane-video-mode");
    pictureWidth = width;
    pictureHeight = height;
    const canvas = Module["canvas"];
    // emscripten's SDL listens on the canvas for itself; the page takes the input instead.
    if (typeof SDL !== "undefined" && SDL.receiveEvent) {
      for (const type of ["touchstart", "touchend", "touchmove", "mousedown", "mouseup",
                          "mousemove", "DOMMouseScroll", "mousewheel", "wheel", "mouseout"]) {
        canvas.removeEventListener(type, SDL.receiveEvent, true);
      }
    }
    q.layout();
    if (started) return;
    started = true;
    canvas.addEventListener("pointerdown", onDown);
    canvas.addEventListener("pointermove", onMove);
    canvas.addEventListener("pointerup", onUp);
    canvas.addEventListener("pointercancel", onUp);
    canvas.addEventListener("lostpointercapture", onUp);
    // No scrolling, zooming, selection or long-press menu over the game.
    for (const type of ["touchstart", "touchmove", "touchend", "dblclick", "contextmenu",
                        "selectstart", "gesturestart"]) {
      document.addEventListener(type, stop, { passive: false });
    }
    window.addEventListener("popstate", onPopState);
    document.addEventListener("keydown", onKey);
    window.addEventListener("resize", q.layout);
    window.addEventListener("orientationchange", q.layout);
    if (window.matchMedia) {
      const media = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
      if (media.addEventListener) media.addEventListener("change", q.layout);
    }
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") deactivate();
    });
    window.addEventListener("blur", deactivate);
    window.addEventListener("pagehide", deactivate);
  };
})();
