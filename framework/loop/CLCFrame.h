#pragma once
// A component that owns an ordered list of children positioned relative to
// it: it forwards its life cycle, draws them with its position and alpha
// composed in, and passes mouse events on with coordinates relative to
// itself. The children are not owned (they are members of the widget).
#include <vector>

#include "framework/loop/CLComponent.h"

class CLCFrame : public CLComponent {
 public:
  void Initialize() override;
  void Free() override;
  bool Begin() override;
  bool End() override;
  void Update() override;
  void Draw() override;
  bool Pause() override;
  void CollectTextures(std::vector<CLTexture*>& out) override;
  bool Resume() override;
  void OnEvent(CLEvent event) override;
  virtual void EnableEvents();
  virtual void DisableEvents();
  virtual bool AreEventsEnabled();

  // Appends a child (no check for duplicates) and makes this frame its parent.
  void AddChild(CLComponent* child);
  const std::vector<CLComponent*>& GetChildren() const { return children_; }

 protected:
  std::vector<CLComponent*> children_;
  bool eventsEnabled_ = true;
};
