// The clients at the counter: eight kinds, five moods each. Bodies face
// the player; what lies below the counter (screen y 358) is hidden.
#include <cmath>
#include <stdexcept>

#include "tools/contentgen/Painter.h"

namespace {

// Builds one counter client out of flat shapes, painted from back to front. The client painter
// finds the row for the recipe's kind, which fixes sizes, colours and hair style, while the mood
// changes just the skin tint and what Face draws. Later shapes cover earlier ones, so the order
// matters: back hair, torso, clothes, head, front hair, face, then moustache and glasses. Heights
// hang on the head centre and radius, so a shift of the head carries the torso and clothes with
// it.
struct Look {
  const char* kind;
  float headR;      // head radius
  float shoulders;  // torso width as a share of the picture
  const char* skin;
  const char* hair;
  const char* shirt;
  // Compared as plain text. A value with no branch of its own, such as "short", gets just the
  // common fringe, and so would a misspelt one.
  const char* hairStyle;  // cap, pigtails, short, long, beard, bun, bald, granny
  bool glasses;
};

// Row order is free, but the kind names are also tested in the client painter to pick clothes, so
// rename them in both places.
const Look kLooks[] = {
    {"Boy", 32, 0.56f, "#f6d2b0", "#5c3a22", "#6f9b48", "cap", false},
    {"Girl", 30, 0.78f, "#f8dcc0", "#7a4a2a", "#e9a596", "pigtails", false},
    {"Man1", 42, 0.74f, "#efc7a2", "#3d2b1f", "#3f5f8a", "short", false},
    {"Woman1", 40, 0.7f, "#f6d2b0", "#4a2c1c", "#4e8c86", "long", false},
    {"Man2", 44, 0.94f, "#e9bc94", "#6b4428", "#d28a3a", "beard", false},
    {"Woman2", 40, 0.72f, "#f1c7a0", "#2f2220", "#b8432d", "bun", false},
    {"Ded", 40, 0.76f, "#efc7a2", "#e8e4dc", "#8a6a48", "bald", true},
    {"Babka", 40, 0.78f, "#f3cfb0", "#c9c4bc", "#7d4a6a", "granny", true},
};

const Look& LookOf(const std::string& kind) {
  for (const Look& l : kLooks) {
    if (kind == l.kind) return l;
  }
  throw std::runtime_error("unknown client kind " + kind);
}

// cx, cy and r are the head's centre and radius; y grows downwards. A mood outside the five gets
// open eyes and the open laughing mouth, the fallback branches.
void Face(Canvas& c, float cx, float cy, float r, const std::string& mood) {
  Color ink = ParseColor("#3d2b1f");
  float ex = r * 0.36f, ey = cy - r * 0.05f;
  // Eyes.
  if (mood == "hap") {
    for (float s : {-1.f, 1.f}) c.Stroke({cx + s * ex - 6, ey + 2, cx + s * ex, ey - 4, cx + s * ex + 6, ey + 2}, 3, ink);
  } else {
    for (float s : {-1.f, 1.f}) {
      c.Ellipse(cx + s * ex, ey, 4.2f, mood == "mad" ? 3.6f : 5, Flat(ink, 0));
      c.Ellipse(cx + s * ex - 1.2f, ey - 1.6f, 1.3f, 1.3f, Flat(ParseColor("white"), 0));
    }
  }
  // Brows: slanting in with anger, raised with joy.
  float tilt = mood == "mad" ? 6 : mood == "ang" ? 3 : mood == "nor" ? 0 : -2;
  // Pleased moods lift the whole brow two pixels, apart from the tilt.
  float by = ey - r * 0.28f - (mood == "hap" || mood == "sml" ? 2 : 0);
  for (float s : {-1.f, 1.f}) {
    // Positive tilt raises the outer end and lowers the inner one: with 6 for "mad" the outer end
    // goes up 3 and the inner end down 3. The factor s mirrors the brow.
    c.Stroke({cx + s * (ex + 8), by - tilt * 0.5f, cx + s * (ex - 7), by + tilt * 0.5f}, mood == "mad" ? 3.5f : 2.5f, ink);
  }
  // Mouth.
  float my = cy + r * 0.45f, mw = r * 0.34f;
  if (mood == "mad") {
    // Corners lie 6 below the middle, which reads as a frown; "sml" reverses this with its corners
    // above the middle.
    c.Stroke({cx - mw, my + 6, cx - mw * 0.4f, my, cx + mw * 0.4f, my, cx + mw, my + 6}, 3.5f, ink);
  } else if (mood == "ang") {
    c.Stroke({cx - mw * 0.8f, my + 4, cx, my, cx + mw * 0.8f, my + 4}, 3, ink);
  } else if (mood == "nor") {
    c.Stroke({cx - mw * 0.6f, my + 1, cx + mw * 0.6f, my + 1}, 3, ink);
  } else if (mood == "sml") {
    c.Stroke({cx - mw * 0.8f, my - 2, cx - mw * 0.3f, my + 3, cx + mw * 0.3f, my + 3, cx + mw * 0.8f, my - 2}, 3, ink);
  } else {
    c.Polygon({cx - mw, my - 4, cx + mw, my - 4, cx + mw * 0.6f, my + 7, cx, my + 10, cx - mw * 0.6f, my + 7},
              Flat(ParseColor("#7a2619"), 2, 0.6f));
    c.Ellipse(cx, my + 5, mw * 0.45f, 3, Flat(ParseColor("#e9857a"), 0));
  }
  // Cheeks: a blush when pleased, a red face when mad.
  if (mood == "sml" || mood == "hap") {
    for (float s : {-1.f, 1.f}) c.Ellipse(cx + s * r * 0.6f, cy + r * 0.25f, 6, 4, Flat(WithAlpha(ParseColor("#ef8a7a"), 0.55f), 0));
  }
  if (mood == "mad") {
    // An anger mark by the temple.
    float ax = cx + r * 0.72f, ay = cy - r * 0.72f;
    for (int k = 0; k < 4; ++k) {
      // Quarter turns started an eighth of a turn round, so the four ticks lie on the diagonals
      // with a gap in the middle.
      float a = k * 1.5708f + 0.785f;
      c.Stroke({ax + std::cos(a) * 3, ay + std::sin(a) * 3, ax + std::cos(a) * 9, ay + std::sin(a) * 9}, 3, ParseColor("#d8392b"));
    }
  }
}

}  // namespace

ZEM_PAINTER(client) {
  const Look& look = LookOf(r.Get("kind"));
  std::string mood = r.Get("mood", "nor");
  float W = c.W(), H = c.H();
  // The centre moves down as the radius grows, keeping big heads inside the top edge: radius 40
  // gives a centre at 50 and a crown at about 7.6.
  float cx = W / 2, hr = look.headR, hy = hr + 10;
  Color skin = ParseColor(look.skin);
  // Tinted before any skin is drawn, so neck, ears and head all match.
  if (mood == "mad") skin = Mix(skin, ParseColor("#e0604f"), 0.3f);
  else if (mood == "ang") skin = Mix(skin, ParseColor("#e0604f"), 0.12f);
  Color hair = ParseColor(look.hair), shirt = ParseColor(look.shirt);
  std::string style = look.hairStyle;
  // The cap peaks 1.3 radii above the centre. For radius 32 the extra 6 puts that peak at 6.4
  // instead of 0.4, leaving room for the outline.
  if (style == "cap") hy += 6;

  // Hair behind the head.
  if (style == "pigtails") {
    for (float s : {-1.f, 1.f}) c.Ellipse(cx + s * hr * 1.15f, hy + hr * 0.3f, hr * 0.42f, hr * 0.7f, Flat(hair, 2.5f));
  }
  if (style == "bun" || style == "granny") c.Ellipse(cx, hy - hr * 1.05f, hr * 0.5f, hr * 0.42f, Flat(hair, 2.5f));

  // Torso: shoulders from under the chin to the picture's bottom.
  float tw = W * look.shoulders, ty = hy + hr * 0.85f;
  Shadow(c, RoundRectSdf(cx - tw / 2, ty, tw, H - ty + 20, tw * 0.3f), {cx - tw / 2, ty, cx + tw / 2, H}, 0, 3, 6, 0.2f);
  // Runs 30 past the bottom so the lower outline falls outside the picture.
  c.RoundRect(cx - tw / 2, ty, tw, H - ty + 30, tw * 0.3f, FlatGrad(Shade(shirt, 1.12f), Shade(shirt, 0.9f), ty, H, 3));
  c.RoundRect(cx - hr * 0.32f, ty - 6, hr * 0.64f, 16, 5, Flat(skin, 2));  // neck
  std::string kind = look.kind;
  if (style == "long") {
    // Two strands falling past the ears onto the shoulders.
    for (float s : {-1.f, 1.f}) {
      // Drawn over the torso but before the head, so the strands lie on the shoulders while the
      // head hides their inner edges.
      c.RoundRect(cx + s * hr * 0.95f - hr * 0.32f, hy - hr * 0.6f, hr * 0.64f, hr * 2.2f, hr * 0.3f, Flat(hair, 2.5f));
    }
  }
  // Clothes go by kind, not hair style; Woman1 has no branch and keeps the plain shirt.
  if (kind == "Man1") {
    c.Polygon({cx - 14, ty + 2, cx + 14, ty + 2, cx, ty + 26}, Flat(ParseColor("#fbfaf4"), 2));
    c.Polygon({cx - 5, ty + 8, cx + 5, ty + 8, cx + 7, ty + 60, cx, ty + 70, cx - 7, ty + 60}, Flat(ParseColor("#c4492f"), 2));
  } else if (kind == "Woman2") {
    c.Polygon({cx - 18, ty + 2, cx, ty + 34, cx + 18, ty + 2}, Flat(ParseColor("#fbfaf4"), 2));
    c.RoundRect(cx - tw / 2 + 6, ty + 70, tw - 12, 22, 4, Flat(ParseColor("#e3ad3d"), 2));
  } else if (kind == "Man2") {
    c.RoundRect(cx - tw * 0.3f, ty + 20, tw * 0.6f, H, 10, Flat(ParseColor("#fbf1dc"), 2.5f, 0.7f));  // apron
  } else if (kind == "Ded") {
    for (float y = ty + 20; y < H; y += 18) c.Ellipse(cx, y, 3, 3, Flat(ParseColor("#e3ad3d"), 1));
  } else if (kind == "Babka") {
    c.Polygon({cx - tw / 2 + 4, ty + 10, cx + tw / 2 - 4, ty + 10, cx, ty + 70}, Flat(ParseColor("#e9a596"), 2.5f));
  } else if (kind == "Girl") {
    c.RoundRect(cx - 12, ty + 4, 24, 10, 5, Flat(ParseColor("#fbfaf4"), 2));
  } else if (kind == "Boy") {
    Words(c, "7", cx - 20, ty + 14, 40, 40, 30, ParseColor("#fff5e1"));
  }

  // Head and ears.
  for (float s : {-1.f, 1.f}) c.Ellipse(cx + s * hr * 0.98f, hy + 2, hr * 0.2f, hr * 0.26f, Flat(skin, 2));
  c.Ellipse(cx, hy, hr, hr * 1.06f, Flat(skin, 2.5f));

  // Hair over the head.
  if (style == "cap") {
    c.Polygon({cx - hr * 1.0f, hy - hr * 0.5f, cx - hr * 0.9f, hy - hr * 1.0f, cx, hy - hr * 1.3f, cx + hr * 0.9f,
               hy - hr * 1.0f, cx + hr * 1.0f, hy - hr * 0.5f},
              Flat(ParseColor("#4f79a8"), 2.5f));
    c.RoundRect(cx - hr * 0.1f, hy - hr * 0.66f, hr * 1.5f, hr * 0.24f, 5, Flat(ParseColor("#3f5f8a"), 2));
  } else if (style == "bald") {
    for (float s : {-1.f, 1.f}) c.Ellipse(cx + s * hr * 0.85f, hy - hr * 0.2f, hr * 0.26f, hr * 0.4f, Flat(hair, 2));
  } else {
    // A larger value means a higher hairline.
    float fringe = style == "beard" ? 0.55f : 0.45f;
    // The first six points trace the outer hair from side to side; the last three come back along
    // the hairline and leave the forehead open.
    c.Polygon({cx - hr * 1.02f, hy - hr * 0.1f, cx - hr * 0.85f, hy - hr * 0.78f, cx - hr * 0.3f, hy - hr * 1.1f,
               cx + hr * 0.4f, hy - hr * 1.1f, cx + hr * 0.9f, hy - hr * 0.75f, cx + hr * 1.02f, hy - hr * 0.1f,
               cx + hr * 0.7f, hy - hr * fringe, cx - hr * 0.2f, hy - hr * (fringe + 0.05f), cx - hr * 0.75f, hy - hr * 0.3f},
              Flat(hair, 2.5f));
  }
  if (style == "beard") {
    // A crescent: its upper edge dips to 1.15 radii below the centre, leaving the mouth at 0.45
    // clear.
    c.Polygon({cx - hr * 0.85f, hy + hr * 0.2f, cx - hr * 0.4f, hy + hr * 0.7f, cx, hy + hr * 1.15f, cx + hr * 0.4f,
               hy + hr * 0.7f, cx + hr * 0.85f, hy + hr * 0.2f, cx + hr * 0.9f, hy + hr * 0.6f, cx, hy + hr * 1.35f,
               cx - hr * 0.9f, hy + hr * 0.6f},
              Flat(hair, 2));
  }
  if (kind == "Babka") {
    // A headscarf knot under the chin is too low; a flower pin instead.
    c.Ellipse(cx + hr * 0.7f, hy - hr * 0.75f, 6, 6, Flat(ParseColor("#e9a596"), 1.5f));
  }

  // Comes after the hair so that the fringe cannot cover the brows or the anger mark.
  Face(c, cx, hy, hr, mood);
  if (kind == "Ded") {
    c.Stroke({cx - hr * 0.4f, hy + hr * 0.3f, cx, hy + hr * 0.22f, cx + hr * 0.4f, hy + hr * 0.3f}, 5, hair);
  }
  if (look.glasses) {
    Style g;
    // Without a fill the eyes stay visible through the lenses.
    g.hasFill = false;
    g.line = ParseColor("#3d2b1f");
    g.lineWidth = 2;
    // The offsets 0.36 and 0.05 repeat the eye position in Face; change them together.
    for (float s : {-1.f, 1.f}) c.Ellipse(cx + s * hr * 0.36f, hy - hr * 0.05f, 9, 8, g);
    // The bridge joins the inner rims, 9 being the lens half-width: radius 40 gives 14.4 - 9, or
    // 5.4 each side of the middle.
    c.Stroke({cx - hr * 0.36f + 9, hy - hr * 0.05f, cx + hr * 0.36f - 9, hy - hr * 0.05f}, 2, g.line);
  }
}
