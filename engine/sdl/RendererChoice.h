#pragma once
// Which SDL renderer draws in the window. Where OpenGL itself rasterises in
// software, SDL's software renderer drawing at 1:1 in a window costs a
// tenth of GL's CPU time; scaling the picture to a full screen it can no
// longer hold the frame rate, which GL does. So a run that starts in a
// window on such a machine draws with the software renderer, one that
// starts in full screen with GL, as does hardware OpenGL. SDL's own
// render-driver variable, when set, decides instead.
#include <string>

struct SDL_Renderer;
struct SDL_Window;

// Whether an OpenGL renderer name (GL_RENDERER) is a software rasteriser.
bool IsSoftwareRasteriser(const std::string& glRenderer);
// The choice for an OpenGL of that name and a start in full screen or not.
bool SoftwareRendererFor(const std::string& glRenderer, bool fullScreen);
// Decided at the run's first start (logged) and kept; false when SDL's
// render-driver variable is set.
bool PreferSoftwareRenderer(SDL_Window* window, bool fullScreen);
// SDL's software renderer (the video start-up has it present through the
// window system's own framebuffer, not through an OpenGL texture).
SDL_Renderer* SoftwareRenderer(SDL_Window* window);
