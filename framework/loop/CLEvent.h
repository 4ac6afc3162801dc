#pragma once
// The input event the frame loop hands to the open scene, by value: a
// 32-byte payload and its type. The subclasses only pick the type and fill
// the payload's form; receivers look at `type` alone.
#include <cstdint>

enum EventType : std::uint32_t {
  MouseMove = 1,
  MouseDown = 2,
  MouseUp = 3,
  MouseWheel = 4,
  MouseIn = 5,
  MouseOut = 6,
  KeyPress = 7,
  KeyRelease = 8,
  Symbol = 9,
};

enum MouseButton : std::uint8_t {
  ButtonLeft = 0,
  ButtonRight = 1,
  ButtonMiddle = 2,
  ButtonWheel = 4,
};

// Types 1-6. x and y are screen pixels from the loop, relative to the
// component once dispatched to one.
struct MouseEventData {
  float x;
  float y;
  std::uint8_t left;
  std::uint8_t middle;
  std::uint8_t right;
  std::uint8_t button;  // MouseButton of a down, up or wheel event; 0 otherwise
  std::int32_t wheel;   // notches of this frame
};

// Types 7-9.
struct KeyEventData {
  std::int32_t key;      // virtual-key code of KeyPress/KeyRelease; 0 for Symbol
  std::uint16_t symbol;  // the typed UTF-16 unit of Symbol; 0 otherwise
};

struct EventData {
  union {
    MouseEventData mouse;
    KeyEventData keyboard;
    std::uint8_t bytes[32];
  };
};
static_assert(sizeof(EventData) == 32);

class CLEvent {
 public:
  // Every byte of the payload starts at 0.
  CLEvent() : data{}, type{} {}
  virtual ~CLEvent() = default;
  CLEvent(const CLEvent&) = default;
  CLEvent& operator=(const CLEvent&) = default;

  bool IsMouse() const { return type >= MouseMove && type <= MouseOut; }

  EventData data;
  EventType type;

 protected:
  CLEvent(EventType t, float x, float y, std::uint8_t left, std::uint8_t middle,
          std::uint8_t right, std::uint8_t button, std::int32_t wheel)
      : CLEvent() {
    type = t;
    data.mouse = MouseEventData{x, y, left, middle, right, button, wheel};
  }
  CLEvent(EventType t, std::int32_t key, std::uint16_t symbol) : CLEvent() {
    type = t;
    data.keyboard = KeyEventData{key, symbol};
  }
};

template <EventType Type>
class CLMouseEvent : public CLEvent {
 public:
  CLMouseEvent(float x, float y, std::uint8_t left, std::uint8_t middle, std::uint8_t right,
               std::uint8_t button, std::int32_t wheel)
      : CLEvent(Type, x, y, left, middle, right, button, wheel) {}
};
using CLEventMouseMove = CLMouseEvent<MouseMove>;
using CLEventMouseDown = CLMouseEvent<MouseDown>;
using CLEventMouseUp = CLMouseEvent<MouseUp>;
using CLEventMouseWheel = CLMouseEvent<MouseWheel>;
using CLEventMouseIn = CLMouseEvent<MouseIn>;
using CLEventMouseOut = CLMouseEvent<MouseOut>;

class CLEventKeyPress : public CLEvent {
 public:
  explicit CLEventKeyPress(std::int32_t key) : CLEvent(KeyPress, key, 0) {}
};

class CLEventKeyRelease : public CLEvent {
 public:
  explicit CLEventKeyRelease(std::int32_t key) : CLEvent(KeyRelease, key, 0) {}
};

class CLEventSymbol : public CLEvent {
 public:
  explicit CLEventSymbol(std::uint16_t symbol) : CLEvent(Symbol, 0, symbol) {}
};
