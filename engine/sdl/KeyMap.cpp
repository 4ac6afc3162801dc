/*
 * Turns the keycode and scancode of one SDL key into the single number the game reads, by a chain
 * of lookups where the first hit wins. The number pad is matched by place, then letters, digits
 * and named keys by keycode, and place serves again as the last resort. The tables are constant
 * and no state is kept, so the order of the steps alone settles conflicts.
 */
#include "engine/sdl/KeyMap.h"

#include <SDL.h>

namespace {
struct KeyRow {
  SDL_Keycode sdl;
  int vk;
};

// Keys whose code does not depend on where the key sits.
constexpr KeyRow ByKeycode[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_RETURN, 13},
    {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},        {SDLK_LALT, 18},         {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},          {SDLK_HOME, 36},         {SDLK_LEFT, 37},
    {SDLK_UP, 38},           {SDLK_RIGHT, 39},        {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_LGUI, 91},         {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93},
    {SDLK_F1, 112},          {SDLK_F2, 113},          {SDLK_F3, 114},
    {SDLK_F4, 115},          {SDLK_F5, 116},          {SDLK_F6, 117},
    {SDLK_F7, 118},          {SDLK_F8, 119},          {SDLK_F9, 120},
    {SDLK_F10, 121},         {SDLK_F11, 122},         {SDLK_F12, 123},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},       {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

struct PadRow {
  SDL_Scancode sdl;
  int vk;
};

// SDL gives these keys keycodes of their own, which ByKeycode does not list. Enter here shares 13
// with the main Enter, so callers cannot tell the two apart.
constexpr PadRow ByScancode[] = {
    {SDL_SCANCODE_KP_0, 96},         {SDL_SCANCODE_KP_1, 97},      {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},         {SDL_SCANCODE_KP_4, 100},     {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},        {SDL_SCANCODE_KP_7, 103},     {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},        {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_ENTER, 13},
};
}  // namespace

int VirtualKeyFromSdl(int sdlKeycode, int sdlScancode) {
  for (const PadRow& row : ByScancode) {
    if (row.sdl == sdlScancode) return row.vk;
  }
  // SDL's letter keycodes are lower case: unchanged, 'q' (113) would read as F2. 113 - 97 + 65
  // gives 81, 'Q'.
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return sdlKeycode - 'a' + 'A';
  if (sdlKeycode >= '0' && sdlKeycode <= '9') return sdlKeycode;
  // Must precede the fallback by place: on a French layout the comma sits on the US M key and has
  // to give 188, not 'M'.
  for (const KeyRow& row : ByKeycode) {
    if (row.sdl == sdlKeycode) return row.vk;
  }
  // A letter of a layout whose keys are not Latin: take the key's place on
  // a US keyboard, as the letter keys' codes do there.
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
    return 'A' + (sdlScancode - SDL_SCANCODE_A);
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
    return '1' + (sdlScancode - SDL_SCANCODE_1);
  // SDL numbers the 0 key after 9, where the sum above would give ':'.
  if (sdlScancode == SDL_SCANCODE_0) return '0';
  return 0;
}
