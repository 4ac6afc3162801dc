/*
 * Asks OpenGL for its renderer name and turns the answer into a choice between SDL's software
 * renderer and an accelerated one. PreferSoftwareRenderer looks at the driver hint first, then has
 * GlRendererName query a throwaway context and matches the name in lower case. The window needs
 * SDL_WINDOW_OPENGL, or no context can be made and the choice falls to false.
 */
#include "engine/sdl/RendererChoice.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineText.h"

namespace {

// The name OpenGL gives its renderer on this window, from a context made
// only to ask (empty without OpenGL).
std::string GlRendererName(SDL_Window* window) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned GlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
  // Copied while the context lives, since GL owns the string.
  std::string text = name ? reinterpret_cast<const char*>(name) : "";
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
  return text;
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string name = glRenderer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Found anywhere in the name, so "llvmpipe (LLVM, 256 bits)" matches; an empty name never does.
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

bool SoftwareRendererFor(const std::string& glRenderer, bool fullScreen) {
  return IsSoftwareRasteriser(glRenderer) && !fullScreen;
}

bool PreferSoftwareRenderer(SDL_Window* window, bool fullScreen) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && *driver) {
    EngineLog(u"Renderer asked for: %s", EngineUtf16(driver).c_str());
    return false;
  }
  // Later calls ignore fullScreen: a first call in full screen on llvmpipe stores 0, and a
  // windowed one afterwards still gets false.
  static int software = -1;  // the answer, once asked
  if (software < 0) {
    const std::string gl = GlRendererName(window);
    software = SoftwareRendererFor(gl, fullScreen) ? 1 : 0;
    const std::u16string name = EngineUtf16(gl.empty() ? "none" : gl);
    if (software)
      EngineLog(u"OpenGL: %s, a software rasteriser: SDL's software renderer draws", name.c_str());
    else if (IsSoftwareRasteriser(gl))
      EngineLog(u"OpenGL: %s, a software rasteriser, but in full screen GL draws", name.c_str());
    else
      EngineLog(u"OpenGL: %s", name.c_str());
  }
  return software == 1;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // Null on failure; the caller destroys the renderer.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
