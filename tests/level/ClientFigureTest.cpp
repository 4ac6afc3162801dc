// What a client figure draws: body by kind and mood, bubble pieces and
// question box by state and step, the order with its count badges, the
// plate pile over the counter, the leaving fade and the coins.
#include <gtest/gtest.h>

#include "level/ClientsSupport.h"

using namespace level_test;

namespace {
using Figures = ClientsFixture;

TEST_F(Figures, BodyShowsTheMoodOfTheSatisfaction) {
  struct Row {
    int satisfaction, mood;
  };
  const Row rows[] = {{2000, 0}, {2001, 1}, {4001, 2}, {8000, 3}, {10000, 4}, {0, 0}, {-300, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.satisfaction);
    Seat({MakeClient(ClientKind::Woman1, ClientState::OrderShowing, 0, row.satisfaction)});
    const int kind = static_cast<int>(ClientKind::Woman1);
    for (int mood = 0; mood < 5; ++mood) {
      ClientLook& look = Scene().clientLooks[kind * 5 + mood];
      const auto quads = QuadsOf(look.texture);
      if (mood != row.mood) {
        EXPECT_TRUE(quads.empty()) << mood;
        continue;
      }
      ASSERT_EQ(quads.size(), 1u);
      EXPECT_FLOAT_EQ(quads[0].x, SeatX(0) - 179.0f / 2);
      EXPECT_FLOAT_EQ(quads[0].y, 110);
    }
  }
}

TEST_F(Figures, GirlAtTheSecondSeatHasHerBubbleAndSignInPlace) {
  CSceneGame& s = Scene();
  Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0),
        MakeClient(ClientKind::Girl, ClientState::Waiting, 1)});
  ASSERT_FLOAT_EQ(Clients[1].x, 460);
  const auto think0 = QuadsOf(s.thinkTextures[0]);
  ASSERT_EQ(think0.size(), 4u);  // two figures, each normal and hover picture
  EXPECT_FLOAT_EQ(think0[2].x, 513);
  EXPECT_FLOAT_EQ(think0[2].y, 255);

  Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0),
        MakeClient(ClientKind::Girl, ClientState::Asking, 1)});
  const auto sign = QuadsOf(s.questionSignTexture);
  ASSERT_EQ(sign.size(), 1u);
  EXPECT_FLOAT_EQ(sign[0].x, 468);
  EXPECT_FLOAT_EQ(sign[0].y, 121);
  const auto box = QuadsOf(s.questionBoxTexture);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_FLOAT_EQ(box[0].x, 390);
  EXPECT_FLOAT_EQ(box[0].y, 109);
  EXPECT_TRUE(QuadsOf(s.thinkTextures[3]).size() == 2u);  // only the waiting man's bubble
}

TEST_F(Figures, BubbleAndQuestionBoxFadeByStep) {
  struct Row {
    ClientState state;
    std::uint32_t t;
    int think[4];
    int box;
  };
  const Row rows[] = {
      {ClientState::OrderShowing, 1, {100, 0, 0, 0}, 0},
      {ClientState::OrderShowing, 12, {255, 255, 150, 0}, 0},
      {ClientState::OrderShowing, 16, {255, 255, 255, 50}, 0},
      {ClientState::OrderHiding, 9, {255, 255, 255, 0}, 0},
      {ClientState::OrderHiding, 12, {255, 255, 100, 0}, 0},
      {ClientState::OrderHiding, 17, {255, 100, 0, 0}, 0},
      {ClientState::OrderHiding, 24, {0, 0, 0, 0}, 0},
      {ClientState::QuestionShowing, 3, {0, 0, 0, 0}, 100},
      {ClientState::QuestionHiding, 4, {0, 0, 0, 0}, 125},
      {ClientState::Answering, 9, {0, 0, 0, 0}, 0},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.state) * 100 + static_cast<int>(row.t));
    ClientData c = MakeClient(ClientKind::Man2, row.state);
    c.stepTimer = row.t - 1;  // the step counts once before the figure draws
    Seat({c});
    ASSERT_EQ(Clients[0].stepTimer, row.t);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(AlphaOf(s.thinkTextures[k]), row.think[k]) << k;
    EXPECT_EQ(AlphaOf(s.questionBoxTexture), row.box);
  }
}

TEST_F(Figures, OrderShowsTwoLinesAtMostWithCountBadges) {
  // A Man1 at the first seat: bubble base (187, 10), order centre 289.5, top 36.
  struct Row {
    const char* what;
    std::vector<OrderLine> order;
    float lefts[2];  // relative to the centre minus half the picture
    int badges[2];   // count badge picture per order picture, -1 none
  };
  const Row rows[] = {
      {"one piece, centred", {{4, 1}}, {0, 0}, {-1, -1}},
      {"three pieces, room for the badge", {{4, 3}}, {-3, 0}, {1, -1}},
      {"two lines", {{4, 1}, {9, 5}}, {-31, 25}, {-1, 3}},
      {"three lines show the first two", {{4, 2}, {9, 1}, {12, 4}}, {-31, 25}, {0, -1}},
  };
  CSceneGame& s = Scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0, 9000, row.order)});
    const std::size_t shown = std::min<std::size_t>(row.order.size(), 2);
    for (std::size_t k = 0; k < shown; ++k) {
      const CLTexture& sushi = s.sushiTextures[row.order[k].recipe];
      const auto quads = QuadsOf(sushi);
      ASSERT_EQ(quads.size(), 1u) << k;
      EXPECT_FLOAT_EQ(quads[0].x, 289.5f - sushi.GetWidth() / 2.0f + row.lefts[k]) << k;
      EXPECT_FLOAT_EQ(quads[0].y, 36) << k;
      if (row.badges[k] < 0) continue;
      const auto badge = QuadsOf(s.countBadgeTextures[row.badges[k]]);
      ASSERT_EQ(badge.size(), 1u) << k;
      EXPECT_FLOAT_EQ(badge[0].x, quads[0].x + quads[0].w - 16) << k;
      EXPECT_FLOAT_EQ(badge[0].y, 36 + sushi.GetHeight() / 2.0f - 5) << k;
    }
    if (row.order.size() == 3) {
      EXPECT_FALSE(Drawn(s.sushiTextures[row.order[2].recipe]));
    }
    int badgesDrawn = 0;
    for (const CLTexture& badge : s.countBadgeTextures) badgesDrawn += static_cast<int>(QuadsOf(badge).size());
    EXPECT_EQ(badgesDrawn, (row.badges[0] >= 0) + (row.badges[1] >= 0));
  }
}

TEST_F(Figures, PlatePileLiesOnTheCounter) {
  CSceneGame& s = Scene();
  ClientData c = MakeClient(ClientKind::Ded, ClientState::Waiting, 1);
  c.plate = {{3, 1}, {7, 2}, {11, 1}};
  Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0), c});
  const float x = SeatX(1);
  const auto& quads = engine->Quads();
  const auto counter = std::find_if(quads.begin(), quads.end(), [&](const RecordingEngine::Quad& q) {
    return q.texture == s.workplaceTexture.GetHandle();
  });
  ASSERT_NE(counter, quads.end());
  const float centres[3][2] = {{x - 30, 372}, {x + 40, 372}, {x - 30, 390}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CLTexture& sushi = s.sushiTextures[c.plate[i].recipe];
    const auto pile = QuadsOf(sushi);
    // Once behind the counter with the figure, once over it.
    ASSERT_EQ(pile.size(), 2u);
    EXPECT_FLOAT_EQ(pile[1].x + pile[1].w / 2, centres[i][0]);
    EXPECT_FLOAT_EQ(pile[1].y + pile[1].h / 2, centres[i][1]);
    const auto over = std::find_if(counter, quads.end(), [&](const RecordingEngine::Quad& q) {
      return q.texture == sushi.GetHandle();
    });
    EXPECT_NE(over, quads.end());
  }
  const auto plates = SeenQuadsOf(s.plateTexture);
  ASSERT_EQ(plates.size(), 4u);  // two figures, each behind and over the counter
  EXPECT_FLOAT_EQ(plates[3].x, x - 80);
  EXPECT_FLOAT_EQ(plates[3].y, 365);
}

TEST_F(Figures, LeavingPlateFadesWithTheCountdown) {
  CSceneGame& s = Scene();
  ClientData c = MakeClient(ClientKind::Babka, ClientState::Leaving, 0, 9000, {});
  c.plate = {{2, 1}};
  c.leaveCountdown = 20;
  c.money = 0;
  Seat({c});
  // The countdown falls by 4 a step; the plate and its sushi lose 8 of alpha.
  for (int alpha : {32, 24, 16, 8}) {
    EXPECT_EQ(AlphaOf(s.plateTexture), alpha);
    EXPECT_EQ(AlphaOf(s.sushiTextures[2]), alpha);
    EXPECT_TRUE(Drawn(s.clientLooks[7 * 5 + 4].texture));  // the body stays whole
    Frames(1);
  }
  // At 0 the client with no money is gone (a newcomer's plate is far right).
  for (const auto& q : SeenQuadsOf(s.plateTexture)) EXPECT_GT(q.x, 900);
}

TEST_F(Figures, CoinsPileBySizeOfTheMoney) {
  CSceneGame& s = Scene();
  struct Row {
    int money, pile;
  };
  for (const Row& row : {Row{599, 0}, Row{600, 1}, Row{1099, 1}, Row{1100, 2}}) {
    SCOPED_TRACE(row.money);
    ClientData c = MakeClient(ClientKind::Man2, ClientState::MoneyWaiting, 2, 9000, {});
    c.money = row.money;
    c.plate = {{2, 1}};
    Seat({MakeClient(ClientKind::Man1, ClientState::Waiting, 0), MakeClient(ClientKind::Girl, ClientState::Waiting, 1), c});
    for (int k = 0; k < 3; ++k) {
      const auto quads = SeenQuadsOf(s.coinTextures[k]);
      if (k != row.pile) {
        EXPECT_TRUE(quads.empty()) << k;
        continue;
      }
      ASSERT_EQ(quads.size(), 2u);  // behind and over the counter
      EXPECT_FLOAT_EQ(quads[1].x, SeatX(2) - 41);
      EXPECT_FLOAT_EQ(quads[1].y, 360);
      EXPECT_FLOAT_EQ(quads[1].w, 109);
      EXPECT_FLOAT_EQ(quads[1].h, 56);
    }
    // Only the coins are left of the client.
    for (int mood = 0; mood < 5; ++mood) EXPECT_FALSE(Drawn(s.clientLooks[4 * 5 + mood].texture));
    EXPECT_EQ(SeenQuadsOf(s.plateTexture).size(), 4u);  // the other two figures' plates
    EXPECT_FALSE(Drawn(s.sushiTextures[2]));
  }
}

}  // namespace

namespace {

// Every look of every kind, orders of every recipe with count badges, and a
// held sushi, first shown mid-level: none is decoded in its frame, and no
// font page is made then either (the opening made them).
TEST_F(LevelFixture, PicturesFirstShownMidLevelWereDecodedAtTheOpening) {
  StartLevel(2);
  const long decodes = CLTexture::DecodeCount();
  std::vector<TextureHandle> pages;
  for (CLFont* font : {&StyloFont, &GabriolaFont, &GabriolaHlFont})
    for (std::uint32_t p = 0; p < font->PageSlots(); ++p) pages.push_back(font->PageTexture(p));
  for (TextureHandle page : pages) EXPECT_NE(page, 0u) << "a font page was left to its first draw";
  int recipe = 0;
  for (int kind = 0; kind < ClientKindCount; ++kind)
    for (int pass = 0; pass < 2; ++pass) {  // moods 0 to 3, then 4, 0, 1, 2
      Clients.clear();
      for (int seat = 0; seat < 4; ++seat) {
        const int mood = (4 * pass + seat) % 5, first = recipe++ % 30, second = recipe++ % 30;
        Clients.push_back(MakeClient(static_cast<ClientKind>(kind), ClientState::Waiting, seat,
                                     mood * 2000 + 1000, {{first, 2 + seat % 3}, {second, 1}}));
      }
      HeldRecipe = recipe % 30;
      HeldCount = 1;
      Frames(1);
    }
  EXPECT_EQ(CLTexture::DecodeCount(), decodes) << "a picture was decoded mid-level";
  std::vector<TextureHandle> after;
  for (CLFont* font : {&StyloFont, &GabriolaFont, &GabriolaHlFont})
    for (std::uint32_t p = 0; p < font->PageSlots(); ++p) after.push_back(font->PageTexture(p));
  EXPECT_EQ(after, pages);
}

}  // namespace
