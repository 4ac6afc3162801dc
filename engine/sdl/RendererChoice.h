#pragma once
// Which SDL renderer draws in the window. Where OpenGL itself rasterises in
// software, SDL's software renderer costs a fraction of its CPU time (and
// less memory), so it draws there; hardware OpenGL keeps SDL's GL renderer.
// SDL's own render-driver variable, when set, decides instead.
#include <string>

struct SDL_Renderer;
struct SDL_Window;

// Whether an OpenGL renderer name (GL_RENDERER) is a software rasteriser.
bool IsSoftwareRasteriser(const std::string& glRenderer);
// Asks OpenGL on this window once per run (logged); false when SDL's
// render-driver variable is set.
bool PreferSoftwareRenderer(SDL_Window* window);
// SDL's software renderer, presenting through the window system's own
// framebuffer (SDL would otherwise show it through an OpenGL texture).
SDL_Renderer* SoftwareRenderer(SDL_Window* window);
