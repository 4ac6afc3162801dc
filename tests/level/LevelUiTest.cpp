// The level's clock and bar, cursor, tooltip, tutorial tips, level-1
// guidance and the test code, through the frame loop.
#include <gtest/gtest.h>

#include "framework/base/Random.h"
#include "level/LevelFixture.h"

using namespace level_test;

namespace {
class LevelUi : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    for (StandInSubScene* s : {&win, &loose}) SubSceneMap[s->GetId()] = s;
  }
  // The map holds bare pointers to this fixture's members, so they must be erased before the
  // fixture object goes. The base tear-down still runs with both registered.
  void TearDown() override {
    LevelFixture::TearDown();
    for (StandInSubScene* s : {&win, &loose}) SubSceneMap.erase(s->GetId());
  }
  StandInSubScene win{static_cast<std::uint32_t>(SceneId::Win)},
      loose{static_cast<std::uint32_t>(SceneId::Loose)};
};

TEST_F(LevelUi, ClockMedalAndBalanceBar) {
  StartLevel(2);
  Frames(1);
  CSceneGame& s = Scene();
  const LevelTimes times = LevelTimeTable[1];
  struct Row {
    int seconds;
    Medal medal;
  };
  // The limits are exclusive: at gold - 1 seconds the medal is still gold, at exactly gold it is
  // already silver. The clock counts 60 ticks to a second.
  const Row rows[] = {{0, Medal::Gold}, {times.gold - 1, Medal::Gold}, {times.gold, Medal::Silver},
                      {times.silver, Medal::Bronze}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seconds);
    LevelTicks = static_cast<std::uint64_t>(row.seconds) * 60;
    s.UpdateClock();
    EXPECT_EQ(s.medalImage.GetTexture(), &s.medalTextures[static_cast<int>(row.medal)]);
    EXPECT_EQ(s.clockLabel.GetText(), FormatWString(u"%d:%02d", row.seconds / 60, row.seconds % 60));
  }
  // Each balance on a fresh level, drawn by the loop: 0 and 10000 end the
  // level in that step, under the result card.
  for (int balance : {0, 2500, 5000, 9800, 10000}) {
    SCOPED_TRACE(balance);
    StartLevel(2);
    LevelBalance = balance;
    Frames(1);
    ExpectBalanceBarDrawn(balance);
  }
}

TEST_F(LevelUi, CursorFollowsTheOption) {
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    CustomCursorOption = option;
    StartLevel(1);
    MoveTo(600, 300);
    CSceneGame& s = Scene();
    EXPECT_EQ(engine->System_GetStateBool(EngineBoolState::HideMouse), option);
    EXPECT_EQ(Drawn(s.cursorHandTexture), option);
    if (option) {
      // The hand is drawn 10 left of and 48 above the mouse: 600 - 10 and 300 - 48.
      EXPECT_EQ(QuadsOf(s.cursorHandTexture)[0].x, 590);
      EXPECT_EQ(QuadsOf(s.cursorHandTexture)[0].y, 252);
    }
    Click(323, 616);  // rice: drawn at the mouse whatever the option says
    ASSERT_TRUE(Drawn(s.ingredientSlots[0].itemTexture));
  }
}

TEST_F(LevelUi, TooltipWidthsPlacesAndHoverNames) {
  StartLevel(1);
  Frames(1);
  CCToolTip& tip = Scene().toolTip;
  // Widths by text width, through a label scale that makes the text that wide.
  const WString probe = u"xxxxxxxxxx";
  tip.SetText(probe);
  // Text width at scale 1, given that the label stands at 0.7. The search below starts 10% under
  // the estimated scale and stops at the first one whose whole-pixel width is the target.
  const float unit = tip.text.GetTextWidth() / 0.7f;
  ASSERT_GT(unit, 0);
  auto widen = [&](float target) {
    for (float scale = target / unit * 0.9f; scale < target / unit * 1.1f; scale += 0.0002f) {
      tip.text.SetScale(scale);
      if (static_cast<int>(tip.text.GetTextWidth()) == static_cast<int>(target)) break;
    }
    tip.Layout();
  };
  struct Row {
    float text;
    float width;
    int middles;
  };
  // The tooltip is built of 46-pixel pieces: two ends and up to eight middles. These rows fit the
  // text plus 6, rounded up to whole pieces: 86 + 6 = 92 needs no middle, 87 + 6 = 93 takes one
  // (138), and 454 + 6 = 460 uses all eight.
  const Row rows[] = {{0, 92, 0}, {40, 92, 0}, {86, 92, 0}, {87, 138, 1}, {454, 460, 8}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Width 0 needs an empty text, because widen(0) would never enter its loop and would leave the
    // scale as it was.
    if (row.text == 0) tip.SetText(u"");
    else widen(row.text);
    EXPECT_EQ(tip.GetWidth(), row.width);
    EXPECT_EQ(tip.background[9].GetX(), row.width - 46);
    int middles = 0;
    for (int k = 1; k <= 8; ++k) middles += tip.background[k].IsVisible();
    EXPECT_EQ(middles, row.middles);
    tip.SetText(probe);
  }
  widen(87);
  struct Place {
    float mx, my, x, y;
  };
  // With the 138-wide tooltip, a mouse at x 1000 pushes it left until its right edge is at 1024
  // (886 + 138). It sits 18 above the mouse and isn't held at the top, hence y -8.
  for (const Place& p : {Place{1000, 400, 886, 382}, Place{100, 10, 100, -8}}) {
    MouseX = p.mx;
    MouseY = p.my;
    tip.Update();
    EXPECT_EQ(tip.GetX(), p.x);
    EXPECT_EQ(tip.GetY(), p.y);
  }
  tip.text.SetScale(0.7f);
  MoveTo(323, 616);
  EXPECT_TRUE(tip.IsVisible());
  EXPECT_EQ(tip.text.GetText(), GetIngredientName(0));
  MoveTo(CentreX(Scene().spiceSlots[0].button), CentreY(Scene().spiceSlots[0].button));
  EXPECT_EQ(tip.text.GetText(), GetSpiceName(0));
  MoveTo(900, 100);
  EXPECT_FALSE(tip.IsVisible());
}

TEST_F(LevelUi, TipMotionAndAlpha) {
  StartLevel(1);
  Frames(1);
  CCTutorialTip& tip = Scene().tutorialTip;
  tip.ShowTip(1);
  struct Row {
    int updates;
    float y;
    int alpha;
    TipState state;
  };
  // Rows add up: after 5 updates alpha is 5 * 12 = 60, after 19 it is 228, and the 20th jumps to
  // 255 and TipShown. Hiding mirrors this: 228 after one update, 0 after 19 more.
  const Row rows[] = {{5, 361, 60, TipAppearing}, {14, 342, 228, TipAppearing}, {1, 342, 255, TipShown}};
  for (const Row& row : rows) {
    for (int i = 0; i < row.updates; ++i) tip.Update();
    EXPECT_EQ(tip.GetX(), 201);
    EXPECT_EQ(tip.GetY(), row.y);
    EXPECT_EQ(tip.GetAlpha(), row.alpha);
    EXPECT_EQ(tip.state, row.state);
  }
  tip.HideTip();
  tip.Update();
  EXPECT_EQ(tip.GetAlpha(), 228);
  for (int i = 0; i < 19; ++i) tip.Update();
  EXPECT_EQ(tip.GetAlpha(), 0);
  EXPECT_EQ(tip.state, TipHidden);
  tip.HideTip();
  EXPECT_EQ(tip.state, TipHidden);

  tip.ShowTip(6);  // still: in place from its first step
  for (int i = 0; i < 7; ++i) tip.Update();
  EXPECT_EQ(tip.GetX(), 98);
  EXPECT_EQ(tip.GetY(), 407);
  // Here HideTip reaches TipHidden at once, without the fading updates tip 1 went through.
  tip.HideTip();
  EXPECT_EQ(tip.state, TipHidden);
  tip.Update();
  EXPECT_EQ(tip.GetAlpha(), 0);

  ProgressRecord record;
  EXPECT_TRUE(tip.ShowTipOnce(3, record));
  EXPECT_TRUE(record.tipShown[3]);
  EXPECT_FALSE(tip.ShowTipOnce(4, record)) << "one tip at a time";
  // Setting the state by hand skips the fade, so the next refusal can only come from the record's
  // flag and not from a tip still on screen.
  tip.state = TipHidden;
  EXPECT_FALSE(tip.ShowTipOnce(3, record)) << "once";
  EXPECT_TRUE(tip.ShowTipEveryTime(16, record));
  tip.state = TipHidden;
  EXPECT_TRUE(tip.ShowTipEveryTime(16, record));
}

// Starts from an empty record, so no tip counts as seen. Each tip must be flagged as shown while
// still up, and must hold LevelTicks still for 10 frames. The click lands on the rice bowl on
// purpose: if it got through, the hand would hold rice. The 25 frames after it outlast the
// 20-update fade, so the next tip is up when the loop comes round.
TEST_F(LevelUi, OpeningTipsGoKeyByKeyWithTheClockStill) {
  StartLevel(1, ProgressRecord{});
  Frames(1);
  CSceneGame& s = Scene();
  for (int id : {0, 3, 4, 10, 25, 14}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(s.tutorialTip.IsTipVisible());
    EXPECT_EQ(s.tutorialTip.id, id);
    EXPECT_TRUE(GetCurrentRecord().tipShown[id]);
    const std::uint64_t ticks = LevelTicks;
    Frames(10);
    EXPECT_EQ(LevelTicks, ticks);
    Click(323, 616);  // swallowed: only dismisses
    EXPECT_EQ(s.heldItem.kind, ItemKind::None);
    Frames(25);
  }
}

TEST_F(LevelUi, LevelOneGuidancePulsesTheNextMissingItem) {
  StartLevel(1);
  Frames(1);
  CSceneGame& s = Scene();
  // Collects every lit hint, so the comparisons below also fail if a second one lights up.
  auto hinted = [&] {
    std::vector<int> on;
    for (int i = 0; i < HintCount; ++i)
      if (s.hints[i]) on.push_back(i);
    return on;
  };
  SeatWaitingClient(0);  // rice, eel, sesame, nori, wasabi
  Frames(1);
  EXPECT_EQ(hinted(), std::vector<int>{0});
  Click(323, 616);
  EXPECT_EQ(hinted(), std::vector<int>{}) << "a full hand: nothing";
  Click(680, 520);
  SeatWaitingClient(0);
  Frames(1);
  EXPECT_EQ(hinted(), std::vector<int>{3});
}

TEST_F(LevelUi, TheTestCodeWorksOnLevelTwoOnly) {
  struct Row {
    std::uint32_t level;
    const char* typed;
    bool on;
  };
  // A wrong key drops the progress to nothing and isn't tried as a new first letter. In "pexpelqo"
  // the x resets and the whole code follows, so it works; in "ppelqo" the second p is used up by
  // the reset, and the e after it matches nothing. The row after a success expects false, so a new
  // level must also start with the mode off.
  const Row rows[] = {{2, "pelqo", true}, {1, "pelqo", false}, {3, "pelqo", false},
                      {2, "pexpelqo", true}, {2, "ppelqo", false}, {2, "pelpelqo", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.typed) + " on " + std::to_string(row.level));
    StartLevel(row.level, ProgressRecord{});  // a modal tip is up meanwhile
    Frames(1);
    Type(row.typed);
    EXPECT_EQ(QuestionTestMode, row.on);
  }
}

// The screenshot is for looking at; the checks only cover that it was saved, that the workplace
// was drawn and that three frames, far fewer than 60 ticks, leave the clock at 0:00.
TEST_F(LevelUi, StartFrameLooksRight) {
  StartLevel(1);
  Frames(3);
  const std::string path = std::string(ZEMRIKU_BINARY_DIR) + "/level-start.png";
  ASSERT_TRUE(engine->SavePng(path));
  CSceneGame& s = Scene();
  EXPECT_TRUE(Drawn(s.workplaceTexture));
  EXPECT_EQ(s.clockLabel.GetText(), u"0:00");
}

}  // namespace
