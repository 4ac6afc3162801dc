#pragma once
// A scripted player for level tests. It looks at what a person at the
// screen would see (the clients and their orders, money on the counter,
// question signs, the hand, the mat, an open question window, a tip that
// waits for a key) by reading the level rules' variables and the level
// scene's widgets, and decides the next thing a person would do: dismiss
// the tip, collect money, serve the held sushi to a client who ordered it
// (or bin it), open a question and answer it, or make the first waiting
// client's first recipe by clicking its items on the board and then the
// mat.
//
// The player only decides; the caller carries the action out: headless
// with HeadlessHands below (scripted input on the headless engine, through
// the real frame loop), or step by step from inside the frame loop with
// InputSteps, applied headless (ApplyHeadless) or in a window with
// xdotool (XdoArguments). Ask again after each action: every decision is
// made afresh from the state, so the player picks up wherever the level
// stands.
//
//   ScriptedPlayer player(GameScene);
//   HeadlessHands hands(*engine);
//   PlayHeadless(player, hands, [] { return LevelBalance > 5000; }, 20000);
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless/HeadlessEngine.h"
#include "game/level/CSceneGame.h"
#include "game/rules/LevelState.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"

namespace scripted_player {

struct Action {
  enum Kind { Wait, Click, RightClick, Key, Type };
  Kind kind = Wait;
  float x = 0, y = 0;  // screen pixels, for clicks
  int key = 0;         // virtual key code, for Key
  std::string text;    // for Type (ASCII)
  std::string what;    // what the player means by it, for failure messages
};

// What the player does of its own accord.
struct PlayerStyle {
  bool collectMoney = true;
  bool serve = true;
  bool makeSushi = true;
  bool openQuestions = true;
  int answerRank = 0;  // the answer it picks: 0 is right, 1..3 wrong
};

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(CSceneGame& scene, PlayerStyle style = {}) : scene_(scene), style_(style) {}

  PlayerStyle& Style() { return style_; }

  Action Next() {
    CSceneGame& s = scene_;
    if (s.state != GameSceneState::Playing && s.state != GameSceneState::Question) return Wait("no level");
    if (s.tutorialTip.IsTipVisible() && CSceneGame::IsModalTip(s.tutorialTip.id))
      return {Action::Key, 0, 0, 13, {}, "dismiss tip " + std::to_string(s.tutorialTip.id)};
    if (s.state == GameSceneState::Question) return AnswerQuestion();

    const int count = ClientCount();
    if (style_.collectMoney && s.heldItem.kind == ItemKind::None)
      for (int i = 0; i < count; ++i) {
        const ClientData& c = Clients[i];
        if (c.state == ClientState::MoneyWaiting && c.money != 0 && c.leaveCountdown <= 0)
          return ClickAt(c.x - 41 + 54.5f, 388, "collect the coins of client " + std::to_string(i));
      }
    if (s.heldItem.kind == ItemKind::Sushi && style_.serve) return Serve(s.heldItem.index);
    if (style_.openQuestions)
      for (int i = 0; i < count; ++i) {
        CLCBlinkButton& sign = s.clients[i].questionSign;
        if (Clients[i].state == ClientState::Asking && sign.IsVisible())
          return ClickOn(sign, "open the question of client " + std::to_string(i));
      }
    if (style_.makeSushi)
      for (int i = 0; i < count; ++i) {
        const ClientData& c = Clients[i];
        if (c.state == ClientState::Waiting && !c.order.empty()) return Make(c.order.front().recipe);
      }
    return Wait("nothing to do");
  }

  // The plate of client i, where a person drops a sushi.
  static float PlateX(const ClientData& c) { return c.x + 5; }
  static constexpr float PlateY = 389;

 private:
  static int ClientCount() { return static_cast<int>(std::min<std::size_t>(Clients.size(), MaxClients)); }
  static Action Wait(const std::string& why) { return {Action::Wait, 0, 0, 0, {}, why}; }
  static Action ClickAt(float x, float y, const std::string& what) { return {Action::Click, x, y, 0, {}, what}; }
  static Action ClickOn(CLComponent& c, const std::string& what) {
    return ClickAt(c.GetX() + c.GetWidth() / 2, c.GetY() + c.GetHeight() / 2, what);
  }

  Action AnswerQuestion() {
    CQuestionWindow& w = scene_.questionWindow;
    if (w.openCounter < CQuestionWindow::AcceptsClicksFrom) return Wait("the window opens");
    if (!IsClientIndex(scene_.questionClient)) return ClickOn(w.cancelButton, "cancel");
    const ClientData& c = Clients[scene_.questionClient];
    for (int s = 0; s < CQuestionWindow::AnswerSlots; ++s)
      if (c.answerRanks[s] == style_.answerRank)
        // The caption starts at the slot's left edge: click on its words.
        return ClickAt(w.GetX() + w.answerButtons[s].GetX() + 40,
                       w.GetY() + w.answerButtons[s].GetY() + w.answerButtons[s].GetHeight() / 2,
                       "answer with slot " + std::to_string(s));
    return ClickOn(w.guessButton, "guess");
  }

  Action Serve(int recipe) {
    const int count = ClientCount();
    for (int i = 0; i < count; ++i) {
      const ClientData& c = Clients[i];
      if (c.state == ClientState::Leaving || c.state == ClientState::MoneyWaiting ||
          c.state == ClientState::Answering || c.state == ClientState::Arriving)
        continue;
      for (const OrderLine& line : c.order)
        if (line.recipe == recipe && line.count > 0)
          return ClickAt(PlateX(c), PlateY, "serve client " + std::to_string(i));
    }
    return ClickOn(scene_.binZone, "bin a sushi nobody wants");
  }

  static bool InRecipe(const RecipeInfo& r, ItemKind kind, int index) {
    const int bit = 1 << index;
    switch (kind) {
      case ItemKind::Ingredient: return (r.ingredientMask & bit) != 0;
      case ItemKind::Spice: return (r.spiceMask & bit) != 0;
      case ItemKind::Instrument: return (r.instrumentMask & bit) != 0;
      default: return false;
    }
  }

  Action Make(int recipe) {
    CSceneGame& s = scene_;
    const RecipeInfo r = GetRecipe(recipe);
    const ItemKind held = s.heldItem.kind;
    if (held == ItemKind::Ingredient || held == ItemKind::Spice || held == ItemKind::Instrument) {
      if (InRecipe(r, held, s.heldItem.index) && !s.MatHolds(held, s.heldItem.index))
        return ClickAt(680, 520, "put the item on the mat");
      return {Action::RightClick, 1000, 300, 0, {}, "drop an item the recipe does not need"};
    }
    for (const MatItem& item : s.matItems)
      if (item.kind != ItemKind::None && !InRecipe(r, item.kind, item.index))
        return {Action::RightClick, 680, 520, 0, {}, "clear the mat"};

    struct Group {
      ItemKind kind;
      int mask, count;
    };
    const Group groups[] = {{ItemKind::Ingredient, r.ingredientMask, IngredientCount},
                            {ItemKind::Spice, r.spiceMask, SpiceCount},
                            {ItemKind::Instrument, r.instrumentMask, InstrumentCount}};
    for (const Group& g : groups)
      for (int i = 0; i < g.count; ++i) {
        if (!((g.mask >> i) & 1) || s.MatHolds(g.kind, i)) continue;
        CLCBlinkButton* button = s.BoardButton(g.kind, i);
        if (!button || !button->IsVisible()) return Wait("an item is not on the board");
        return ClickOn(*button, "take an item for recipe " + std::to_string(recipe));
      }
    return Wait("the items fly to the mat");
  }

  CSceneGame& scene_;
  PlayerStyle style_;
};

// An action as the input device sees it: pointer moves, button and key
// changes and typed text, to be applied one per frame (or two) in order.
struct InputStep {
  enum Kind { Move, Down, Up, KeyDown, KeyUp, Text };
  Kind kind = Move;
  float x = 0, y = 0;
  int code = 0;  // button (1 left, 2 right) or virtual key
  std::string text;
};

inline std::vector<InputStep> InputSteps(const Action& a) {
  switch (a.kind) {
    case Action::Click:
    case Action::RightClick: {
      const int button = a.kind == Action::Click ? 1 : 2;
      return {{InputStep::Move, a.x, a.y, 0, {}}, {InputStep::Down, a.x, a.y, button, {}},
              {InputStep::Up, a.x, a.y, button, {}}};
    }
    case Action::Key:
      return {{InputStep::KeyDown, 0, 0, a.key, {}}, {InputStep::KeyUp, 0, 0, a.key, {}}};
    case Action::Type:
      return {{InputStep::Text, 0, 0, 0, a.text}};
    case Action::Wait:
      break;
  }
  return {};
}

// Applies a step to the headless engine; the next frame polls it.
inline void ApplyHeadless(const InputStep& step, HeadlessEngine& engine) {
  switch (step.kind) {
    case InputStep::Move: engine.MoveMouse(step.x, step.y); break;
    case InputStep::Down: engine.SetButton(step.code, true); break;
    case InputStep::Up: engine.SetButton(step.code, false); break;
    case InputStep::KeyDown: engine.PressKey(step.code); break;
    case InputStep::KeyUp: engine.ReleaseKey(step.code); break;
    case InputStep::Text: engine.TypeText(step.text); break;
  }
}

// The xdotool arguments of a step in the window `window` (its id); the
// window shows the 1024 x 768 screen at its own pixels.
inline std::string XdoArguments(const InputStep& step, const std::string& window) {
  const int xdoButton = step.code == 2 ? 3 : 1;
  switch (step.kind) {
    case InputStep::Move:
      return "mousemove --window " + window + " " + std::to_string(static_cast<int>(step.x)) + " " +
             std::to_string(static_cast<int>(step.y));
    case InputStep::Down: return "mousedown " + std::to_string(xdoButton);
    case InputStep::Up: return "mouseup " + std::to_string(xdoButton);
    case InputStep::KeyDown: return step.code == 13 ? "keydown Return" : "keydown " + std::to_string(step.code);
    case InputStep::KeyUp: return step.code == 13 ? "keyup Return" : "keyup " + std::to_string(step.code);
    case InputStep::Text: return "type --delay 50 '" + step.text + "'";
  }
  return {};
}

// Carries actions out on the headless engine, one input step per frame
// (a typed text gets a frame per character); a wait is one frame.
class HeadlessHands {
 public:
  explicit HeadlessHands(HeadlessEngine& engine) : engine_(engine) {}

  // False when the engine loop ended.
  bool Do(const Action& a) {
    const std::vector<InputStep> steps = InputSteps(a);
    if (steps.empty()) return engine_.StepFrame();
    for (const InputStep& step : steps) {
      ApplyHeadless(step, engine_);
      const std::size_t frames = step.kind == InputStep::Text ? step.text.size() + 1 : 1;
      for (std::size_t f = 0; f < frames; ++f)
        if (!engine_.StepFrame()) return false;
    }
    return true;
  }

 private:
  HeadlessEngine& engine_;
};

// Plays until `done` holds; false when it did not within `maxActions`
// decisions or the loop ended.
inline bool PlayHeadless(ScriptedPlayer& player, HeadlessHands& hands, const std::function<bool()>& done,
                         int maxActions) {
  for (int n = 0; n < maxActions; ++n) {
    if (done()) return true;
    if (!hands.Do(player.Next())) return false;
  }
  return done();
}

}  // namespace scripted_player
