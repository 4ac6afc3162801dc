// A window draws with SDL's software renderer where OpenGL is a software
// rasteriser (as under the virtual display), with GL where it is hardware
// or the run starts in full screen, and with what SDL's render-driver
// variable names when it is set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineFactory.h"
#include "engine/core/EngineBase.h"
#include "engine/sdl/RendererChoice.h"
#include "support/Desktop.h"

namespace {

TEST(RendererChoice, SoftwareRasterisersAreToldByTheirNames) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << c.name;
    EXPECT_EQ(SoftwareRendererFor(c.name, false), c.software) << c.name << ", in a window";
    EXPECT_FALSE(SoftwareRendererFor(c.name, true)) << c.name << ", in full screen: scaled, GL holds the rate";
  }
}

std::vector<std::string> Lines;
void Sink(const char16_t* format, va_list) {
  std::string narrow;
  for (const char16_t* p = format; *p; ++p) narrow += static_cast<char>(*p);
  Lines.push_back(narrow);
}

// What OpenGL calls itself here, asked on a hidden window of our own.
std::string GlName() {
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  std::string name;
  if (context) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  return name;
}

// The renderer's name and the log of one start of the window engine.
std::string StartAndName() {
  Lines.clear();
  Hge = CreateGameEngine(EngineBackend::Sdl);
  Hge->System_SetLogSink(Sink);
  std::string name = "none";
  if (Hge->System_Initiate()) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(dynamic_cast<EngineBase*>(Hge)->GetRenderer().Sdl(), &info) == 0 && info.name)
      name = info.name;
  }
  Hge->System_SetLogSink(nullptr);
  Hge->Release();
  Hge = nullptr;
  return name;
}

TEST(RendererChoice, TheVirtualDisplaysSoftwareOpenGlGivesTheSoftwareRendererUnlessSdlIsTold) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  DesktopLock desktop;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  const std::string gl = GlName();
  if (!IsSoftwareRasteriser(gl)) GTEST_SKIP() << "OpenGL here is not a software rasteriser: " << gl;
  EXPECT_EQ(StartAndName(), "software");
  EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [](const std::string& l) {
    return l.find("a software rasteriser") != std::string::npos;
  })) << "the choice is logged";
  // Asked once: a later start in the same run does not ask OpenGL again.
  EXPECT_EQ(StartAndName(), "software");
  for (const std::string& l : Lines) EXPECT_EQ(l.find("OpenGL:"), std::string::npos) << l;
  for (const char* driver : {"opengl", "software"}) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    EXPECT_EQ(StartAndName(), driver);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
}

}  // namespace
