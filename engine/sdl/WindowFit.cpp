/*
 * Measures a window as SDL records it and as the X11 server reports it, and compares sizes with
 * display bounds and renderer texture limits. Nothing is cached, so each call queries afresh.
 */
#include "engine/sdl/WindowFit.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

WindowSize SdlWindowSize(SDL_Window* window) {
  WindowSize size;
  SDL_GetWindowSize(window, &size.w, &size.h);
  return size;
}

WindowSize RealWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version first and fails if it is not filled in.
  SDL_VERSION(&info.version);
  XWindowAttributes attributes{};
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0)
    return {attributes.width, attributes.height};
#endif
  return SdlWindowSize(window);
}

bool CoversItsDisplay(SDL_Window* window, WindowSize size) {
  SDL_Rect bounds{};
  const int display = SDL_GetWindowDisplayIndex(window);
  // An unknown display counts as not covered.
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  return size.w >= bounds.w && size.h >= bounds.h;
}

WindowSize DrawableLimit(SDL_Renderer* renderer) {
  WindowSize largest;
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
    // Each axis is maximised separately: displays of 1920x1080 and 1080x1920 give 1920x1920.
    largest.w = std::max(largest.w, bounds.w);
    largest.h = std::max(largest.h, bounds.h);
  }
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    // Zero means no stated limit; without the test, min would make the width 0.
    if (info.max_texture_width > 0) largest.w = std::min(largest.w, info.max_texture_width);
    if (info.max_texture_height > 0) largest.h = std::min(largest.h, info.max_texture_height);
  }
  return largest;
}
