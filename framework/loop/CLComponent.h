#pragma once
// The base of everything a scene shows or lets the player click: a
// rectangle in float pixels, visibility, alpha, the mouse-inside flag of the
// event dispatch and a strict life cycle. A component must be initialised,
// then resumed, before it may be updated or drawn; breaking that rule is a
// programming error that ends the program (FatalError).
#include <cstdint>
#include <vector>

#include "framework/loop/CLEvent.h"
#include "framework/loop/RectF.h"

class CLTexture;

enum ComponentState : std::uint32_t {
  StateUninitialized = 0,  // constructed or freed
  StateNotLoaded = 1,      // initialised, paused
  StateLoaded = 2,         // running: the only state that may update and draw
};

class CLComponent {
 public:
  CLComponent() = default;
  virtual ~CLComponent() = default;
  CLComponent(const CLComponent&) = delete;
  CLComponent& operator=(const CLComponent&) = delete;

  virtual void Initialize();
  virtual void Free();
  virtual bool Begin();
  virtual bool End();
  virtual void Update();
  virtual void Draw();
  virtual bool Pause();
  virtual bool Resume();
  // Half-open: the left and top edges are inside, the right and bottom not.
  virtual bool IsPointInside(float px, float py);
  // IsPointInside at this frame's MouseX, MouseY.
  virtual bool IsMouseOver();
  virtual void OnEvent(CLEvent event);
  virtual float GetX();
  virtual float GetY();
  virtual float GetWidth();
  virtual float GetHeight();
  virtual PointF GetPosition();
  // A negative width or height is given as 0.
  virtual SizeF GetSize();
  // As stored, negative sizes included.
  virtual RectF GetRect();
  virtual bool IsVisible();
  virtual std::uint8_t GetAlpha();
  // The setters return the component, so calls chain.
  virtual CLComponent* SetX(float x);
  virtual CLComponent* SetY(float y);
  virtual CLComponent* SetWidth(float width);
  virtual CLComponent* SetHeight(float height);
  virtual CLComponent* SetPosition(float x, float y);
  virtual CLComponent* SetSize(float width, float height);
  virtual CLComponent* SetRect(float x, float y, float width, float height);
  virtual CLComponent* Show();
  virtual CLComponent* Hide();
  virtual CLComponent* SetVisible(bool visible);
  virtual CLComponent* SetAlpha(std::uint8_t alpha);
  // Appends the textures this component draws now, hidden or not, so that
  // its scene can decode them before their first draw (PrepareTextures).
  // Widgets that hold pictures override it; the base holds none.
  virtual void CollectTextures(std::vector<CLTexture*>& out) { (void)out; }

  ComponentState GetState() const { return state_; }
  bool IsBegun() const { return begun_; }
  bool IsMouseInside() const { return mouseInside_; }
  void SetMouseInside(bool inside) { mouseInside_ = inside; }
  std::int32_t GetUpdateCount() const { return updates_; }
  std::int32_t GetDrawCount() const { return draws_; }

  // The frame that holds this component (CLCFrame::AddChild sets it), or
  // null for a component of a scene.
  CLComponent* GetParent() const { return parent_; }
  void SetParent(CLComponent* parent) { parent_ = parent; }
  // The offsets of the enclosing frames added up: where the rectangle lies
  // on the screen. Not meant for use inside a frame's Draw, which moves its
  // children to screen coordinates for the time of their own Draw.
  PointF GetScreenPosition();
  // IsPointInside at this frame's MouseX, MouseY, measured against the
  // rectangle on the screen: the widgets use it where they poll the pointer.
  bool IsMouseOverOnScreen();

  // The checks of the base operations, for overrides that replace them
  // (the messages always name CLComponent).
  void CheckCanInitialize() const;
  void CheckRunning(bool forDraw) const;

 protected:
  bool mouseInside_ = false;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::int32_t updates_ = 0;
  std::int32_t draws_ = 0;
  bool begun_ = false;
  bool visible_ = true;
  std::uint8_t alpha_ = 255;
  ComponentState state_ = StateUninitialized;
  CLComponent* parent_ = nullptr;
};

// The mouse dispatch of scenes and frames: each component in list order gets
// the event with coordinates relative to itself; down, up and wheel only when
// the point is inside it; move, in and out become In, Move or Out by its
// mouse-inside flag. Hidden components are visited too. Key and symbol
// events go nowhere.
void DispatchMouseEvent(const std::vector<CLComponent*>& components, const CLEvent& event);
