// The "shapes" maker: a picture drawn from its recipe's own lines, one
// shape per line, in order:
//   rect X Y W H [r=R]          ellipse CX CY RX RY       circle CX CY R
//   poly X,Y X,Y ...            stroke X,Y X,Y ... w=W col=C
//   text X Y W H "words" [size=S] [face=F] [align=left|center|right]
// with fill=C [fill2=C: gradient to the bottom] line=C|auto lw=W soft=S
// shadow=1 on the shapes, and col=C on text and strokes. Colours are
// palette names or #rrggbb[aa]; words=key:idx takes text from the tables.
#include <cmath>
#include <stdexcept>

#include "tools/contentgen/Painter.h"

namespace {

struct Cmd {
  std::string op;
  std::vector<std::string> args;
  std::map<std::string, std::string> kv;
  float Num(size_t i) const {
    if (i >= args.size()) throw std::runtime_error(op + ": missing argument " + std::to_string(i + 1));
    return std::stof(args[i]);
  }
  std::string Get(const std::string& k, const std::string& d = "") const {
    auto it = kv.find(k);
    return it == kv.end() ? d : it->second;
  }
};

Cmd ParseCmd(const std::string& line) {
  std::vector<std::string> tok = Tokenize(line);
  Cmd c;
  if (tok.empty()) return c;
  c.op = tok[0];
  for (size_t i = 1; i < tok.size(); ++i) {
    size_t eq = tok[i].find('=');
    if (eq != std::string::npos && eq > 0 && tok[i][0] != '"') {
      c.kv[tok[i].substr(0, eq)] = tok[i].substr(eq + 1);
    } else {
      c.args.push_back(tok[i]);
    }
  }
  return c;
}

std::vector<float> Points(const Cmd& c) {
  std::vector<float> p;
  for (const std::string& a : c.args) {
    size_t comma = a.find(',');
    if (comma == std::string::npos) throw std::runtime_error(c.op + ": point without comma: " + a);
    p.push_back(std::stof(a.substr(0, comma)));
    p.push_back(std::stof(a.substr(comma + 1)));
  }
  return p;
}

Style StyleOf(const Cmd& c, Box b) {
  Style s;
  std::string fill = c.Get("fill", "none");
  s.hasFill = fill != "none";
  Color f = ParseColor(s.hasFill ? fill : "cream");
  if (c.kv.count("fill2")) s.fill = Paint::VGrad(f, ParseColor(c.Get("fill2")), b.y0, b.y1);
  else s.fill = Paint::Flat(f);
  std::string line = c.Get("line", "none");
  if (line != "none") {
    s.line = line == "auto" ? Shade(f, 0.62f) : ParseColor(line);
    s.lineWidth = std::stof(c.Get("lw", "2.5"));
  }
  s.softness = std::stof(c.Get("soft", "1"));
  return s;
}

Align AlignOf(const std::string& a) {
  if (a == "left") return Align::Left;
  if (a == "right") return Align::Right;
  return Align::Center;
}

void Run(Canvas& cv, const Cmd& c, const PaintContext& ctx) {
  auto shape = [&](const Sdf& sdf, Box b) {
    if (c.Get("shadow") == "1") Shadow(cv, sdf, b, 1.5f, 3, 5, 0.3f);
    cv.FillShape(sdf, b, StyleOf(c, b));
  };
  if (c.op == "rect") {
    float x = c.Num(0), y = c.Num(1), w = c.Num(2), h = c.Num(3);
    shape(RoundRectSdf(x, y, w, h, std::stof(c.Get("r", "0"))), {x, y, x + w, y + h});
  } else if (c.op == "ellipse" || c.op == "circle") {
    float cx = c.Num(0), cy = c.Num(1), rx = c.Num(2), ry = c.op == "circle" ? rx : c.Num(3);
    shape(EllipseSdf(cx, cy, rx, ry), {cx - rx, cy - ry, cx + rx, cy + ry});
  } else if (c.op == "poly") {
    std::vector<float> p = Points(c);
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
      b = {std::min(b.x0, p[i]), std::min(b.y0, p[i + 1]), std::max(b.x1, p[i]), std::max(b.y1, p[i + 1])};
    }
    shape(PolygonSdf(p), b);
  } else if (c.op == "stroke") {
    cv.Stroke(Points(c), std::stof(c.Get("w", "3")), ParseColor(c.Get("col", "ink")), std::stof(c.Get("soft", "1")));
  } else if (c.op == "text") {
    std::string words = c.kv.count("words") ? ctx.Words(c.Get("words")) : (c.args.size() > 4 ? c.args[4] : "");
    Words(cv, words, c.Num(0), c.Num(1), c.Num(2), c.Num(3), std::stoi(c.Get("size", "32")),
          ParseColor(c.Get("col", "ink")), AlignOf(c.Get("align", "center")), c.Get("face", "sans"));
  } else if (!c.op.empty()) {
    throw std::runtime_error("unknown shape " + c.op);
  }
}

}  // namespace

ZEM_PAINTER(shapes) {
  for (const std::string& line : r.lines) {
    try {
      Run(c, ParseCmd(line), ctx);
    } catch (const std::exception& e) {
      throw std::runtime_error(r.Where() + ": " + line + ": " + e.what());
    }
  }
}
