#pragma once
// What the window really is on the display, and how large it may be drawn.
// SDL takes a full-screen request as granted: without a window manager (or
// under one that ignores it) the window keeps its old size while SDL lays
// the picture out for the whole desktop. And a window made larger than the
// renderer can hold crashes the driver at the next frame.
struct SDL_Renderer;
struct SDL_Window;

struct WindowSize {
  int w = 0;
  int h = 0;
  bool operator==(const WindowSize&) const = default;
};

// SDL's idea of the window's size.
WindowSize SdlWindowSize(SDL_Window* window);
// The size the window has on the display: on X11 the server's answer,
// elsewhere SDL's.
WindowSize RealWindowSize(SDL_Window* window);
// Whether a window of that size covers the whole display it is on.
bool CoversItsDisplay(SDL_Window* window, WindowSize size);
// The largest window that can be drawn: the renderer's largest texture, but
// no larger than the largest display (the display alone when the renderer
// names no limit, as SDL's software renderer does).
WindowSize DrawableLimit(SDL_Renderer* renderer);
