#pragma once
// A screen of the game (or an overlay over one): an ordered list of
// components plus the operations the frame loop runs it through. The base
// hands every life-cycle call to the components in list order and routes
// mouse events to them; derived scenes override what they need and call
// the base for the component walk.
#include <cstdint>
#include <vector>

#include "framework/loop/CLComponent.h"
#include "framework/loop/CLEvent.h"

class CLScene {
 public:
  CLScene() = default;
  virtual ~CLScene() = default;
  CLScene(const CLScene&) = delete;
  CLScene& operator=(const CLScene&) = delete;

  virtual void Initialize();
  virtual void Free();
  virtual void Begin();
  virtual void End();
  virtual void Update();
  // Draws the visible components, first added first.
  virtual void Draw();
  virtual void Pause();
  // Resumes the components, then decodes the pictures they will draw
  // (CollectTextures, PrepareTextures), so no first draw waits on a decoder.
  virtual void Resume();
  virtual void OnFocusLost() {}
  virtual void OnFocusGained() {}
  // May the program close now? The base agrees.
  virtual bool OnExitRequest() { return true; }
  virtual std::uint32_t GetId() { return 0; }
  // 0 stays; another id switches; SceneIdClose closes.
  virtual std::uint32_t GetNextScene() { return 0; }
  // The base hands mouse events to the components (DispatchMouseEvent).
  virtual void OnEvent(CLEvent event);

  // Appends a component (no check for duplicates).
  void AddComponent(CLComponent* component);
  const std::vector<CLComponent*>& GetComponents() const { return components_; }

 protected:
  std::vector<CLComponent*> components_;
};

// The empty scene: key 0 of both scene maps.
extern CLScene NullScene;
