/*
 * Turns UTF-8 into code points and code points into placed glyph quads. LayoutText picks a font
 * size, by binary search when best fit is on, and has LayoutAt choose a font face in whole pixels
 * and call BreakLines to split the text and record each character's advance. It then walks the
 * lines and places glyphs with those same advances, so measured and drawn widths come from one
 * source. Breaking is done in face pixels, and the factor k converts back to text units.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace kf {

// The lead byte gives the length and its first bits, and each continuation byte adds six more: E2
// 82 AC goes 0x2, 0x82, 0x20AC. Every branch moves i forward by at least one, so malformed input
// cannot stall the loop.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    std::uint32_t cp = 0, minimum = 0;
    // The minimum is the smallest value that needs this many bytes; C0 80 decodes to 0, below
    // 0x80, and is rejected as overlong further down.
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, minimum = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, minimum = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, minimum = 0x10000;
    if (len == 0) {  // a stray continuation byte or 0xF8..0xFF
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    if (k < len) {  // truncated: replace what we read, resume at the byte that broke it
      // E2 82 41 gives one U+FFFD and then 'A', since the byte that broke the sequence is read
      // again as a new start.
      out.push_back(0xFFFD);
      i += k;
      continue;
    }
    i += len;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.push_back(cp);
  }
  return out;
}

namespace {

struct Line {
  std::size_t begin = 0, end = 0;  // code points [begin, end), trailing spaces excluded
  int width = 0;                   // face pixels
};

int PixelSizeFor(const TextSettings& s, float fontSize) {
  float px = fontSize * s.pixelScale;
  if (!std::isfinite(px)) return 1;  // broken data draws tiny, never crashes
  // Clamping the pixel size does not change the text's size, because LayoutAt's k makes up the
  // difference: size 600 at scale 1 uses a 512 pixel face and k of about 1.17.
  return static_cast<int>(std::lround(std::clamp(px, 1.0f, 512.0f)));
}

const FontAsset& FontOf(const TextSettings& s) { return s.font ? *s.font : *Fonts::Default().get(); }

// Breaks into lines. maxWidth < 0: no wrapping.
void BreakLines(const std::u32string& t, FontFace& face, int spacingPx, int maxWidth, std::vector<Line>& lines,
                std::vector<int>& advances) {
  lines.clear();
  // One entry per code point; line breaks and carriage returns keep 0, so they add no width.
  advances.assign(t.size(), 0);
  Line cur;
  int pen = 0;
  std::size_t lastSpace = std::string::npos;
  std::uint32_t prev = 0;
  auto trimmedWidth = [&](std::size_t b, std::size_t e) {
    int w = 0;
    std::size_t last = e;
    while (last > b && (t[last - 1] == ' ' || t[last - 1] == '\t')) --last;
    for (std::size_t i = b; i < last; ++i) w += advances[i];
    return std::pair<std::size_t, int>(last, w);
  };
  // Closes the current line at `end` without its trailing spaces, so centred and right-aligned
  // lines are not shifted by them.
  auto finish = [&](std::size_t end) {
    auto [last, w] = trimmedWidth(cur.begin, end);
    cur.end = last;
    cur.width = w;
    lines.push_back(cur);
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::uint32_t cp = t[i];
    if (cp == '\n') {
      finish(i);
      cur = Line{i + 1, i + 1, 0};
      pen = 0;
      prev = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (cp == '\r') continue;
    // Measured only: the glyphs of the size finally chosen are drawn by the caller.
    const int advance = face.Advance(cp == '\t' ? ' ' : cp);
    int adv = advance + face.Kerning(prev, cp) + spacingPx;
    advances[i] = adv;
    bool isSpace = cp == ' ' || cp == '\t';
    // Spaces never cause a break; they may hang past the edge and are trimmed. The test i >
    // cur.begin leaves at least one character on each line, even when the width is smaller than a
    // glyph.
    if (maxWidth >= 0 && !isSpace && pen + adv > maxWidth && i > cur.begin) {
      // A space at the very start of the line does not count, as breaking there would produce an
      // empty line.
      if (lastSpace != std::string::npos && lastSpace > cur.begin) {
        // Break after the last space; the word moves down whole.
        finish(lastSpace);
        cur = Line{lastSpace + 1, lastSpace + 1, 0};
      } else {
        finish(i);  // a word longer than the line breaks where it must
        cur = Line{i, i, 0};
      }
      pen = 0;
      // Recounts the part of the word already passed. With advances of 10 and a width of 40, "aa
      // bb" overflows at the last b; the first line keeps "aa", and pen restarts at 10 for the b
      // that moved down.
      for (std::size_t j = cur.begin; j < i; ++j) pen += advances[j];
      lastSpace = std::string::npos;
      // Kerning against a character on the previous line does not apply.
      if (cur.begin == i) {
        adv = advance + spacingPx;
        advances[i] = adv;
      }
    }
    if (isSpace) lastSpace = i;
    pen += adv;
    prev = cp;
  }
  // Runs even for empty text, so there is at least one line, and text ending in a newline gets an
  // empty last line.
  finish(t.size());
}

struct Fit {
  std::vector<Line> lines;
  std::vector<int> advances;
  FontFace* face = nullptr;
  float k = 1;  // text units per face pixel
  float lineHeight = 0, blockHeight = 0, blockWidth = 0;
};

void LayoutAt(const std::u32string& t, const TextSettings& s, float fontSize, float maxWidthUnits, Fit& f) {
  int px = PixelSizeFor(s, fontSize);
  f.face = &Fonts::Face(FontOf(s), px);
  // Size 36 at scale 1.5 uses a 54 pixel face, so k is 0.667. Dividing by the rounded px also
  // absorbs the rounding of the pixel size.
  f.k = fontSize / static_cast<float>(px);
  int spacingPx = static_cast<int>(std::lround(s.characterSpacing / f.k));
  // The small addition keeps a width that should be exactly 45 pixels from being floored to 44 by
  // float error.
  int maxW = maxWidthUnits < 0 ? -1 : static_cast<int>(std::floor(maxWidthUnits / f.k + 0.01f));
  BreakLines(t, *f.face, spacingPx, maxW, f.lines, f.advances);
  f.lineHeight = f.face->lineSkip() * s.lineSpacing * f.k;
  int widest = 0;
  for (auto& l : f.lines) widest = std::max(widest, l.width);
  f.blockWidth = widest * f.k;
  float glyphHeight = (f.face->ascent() - f.face->descent()) * f.k;
  // Line spacing counts only between lines: three lines with a line height of 40 and a glyph
  // height of 36 make 116.
  f.blockHeight = f.lines.empty() ? 0 : (f.lines.size() - 1) * f.lineHeight + glyphHeight;
}

}  // namespace

void LayoutText(const std::u32string& text, const TextSettings& s, const UiRect& rect, TextLayoutResult& out) {
  out.glyphs.clear();
  bool hasRect = rect.size.x > 0 && rect.size.y > 0;
  float maxWidth = s.wrap && hasRect ? rect.size.x : -1.0f;
  float fontSize = std::isfinite(s.fontSize) && s.fontSize > 0 ? s.fontSize : 1.0f;
  Fit fit;
  if (s.bestFit && hasRect) {
    // The largest whole size that fits; binary search (fit shrinks with size).
    int lo = std::max(1, static_cast<int>(std::floor(s.fontSizeMin)));
    // Keeps the range non-empty when the maximum is below the minimum; the minimum then wins.
    int hi = std::max(lo, static_cast<int>(std::floor(s.fontSizeMax)));
    auto fits = [&](int size) {
      LayoutAt(text, s, static_cast<float>(size), maxWidth, fit);
      return fit.blockHeight <= rect.size.y + 0.01f && fit.blockWidth <= rect.size.x + 0.01f;
    };
    // If no size fits, the smallest is used and the text overflows the rect.
    int best = lo;
    // For sizes 10 to 40 where 27 is the largest that fits, it tries 25, 33, 29, 27 and 28.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(mid)) best = mid, lo = mid + 1;
      else hi = mid - 1;
    }
    fontSize = static_cast<float>(best);
  }
  // Needed after the search too, because fit holds the last size tried, which may not be the best
  // one.
  LayoutAt(text, s, fontSize, maxWidth, fit);
  out.usedFontSize = fontSize;
  out.lineCount = static_cast<int>(fit.lines.size());
  out.textSize = {fit.blockWidth, fit.blockHeight};

  // Without a rect the block itself serves as one, starting at the origin.
  UiRect r = hasRect ? rect : UiRect{{0, 0}, {fit.blockWidth, fit.blockHeight}};
  // Relies on the enum's order, three columns to a row: LowerCenter is 7, so column 1 and row 2.
  int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // Y grows upwards, so the block hangs down from `top`.
  float top = row == 0 ? r.max().y : row == 1 ? r.center().y + fit.blockHeight * 0.5f : r.min.y + fit.blockHeight;
  FontFace& face = *fit.face;
  const float k = fit.k;
  for (std::size_t li = 0; li < fit.lines.size(); ++li) {
    const Line& line = fit.lines[li];
    float w = line.width * k;
    float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w * 0.5f : r.max().x - w;
    float baseline = top - face.ascent() * k - li * fit.lineHeight;
    float pen = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      std::uint32_t cp = text[i];
      if (cp == '\r') continue;
      const Glyph& g = face.Get(cp == '\t' ? ' ' : cp);
      // Kerning is part of the advance that led to this character.
      float kern = static_cast<float>(fit.advances[i] - g.advance) * k;
      if (i == line.begin) kern = 0;
      pen += kern;
      // A glyph without a bitmap adds no quad but still moves the pen.
      if (g.region.valid()) {
        LaidGlyph lg;
        // The offset's y locates the bitmap's top edge above the baseline, so its height is
        // subtracted to reach the bottom.
        lg.min = {x + pen + g.offset.x * k, baseline + (g.offset.y - g.region.size.y) * k};
        lg.max = lg.min + glm::vec2(g.region.size) * k;
        lg.uvMin = {g.region.uvMin.x, g.region.uvMax.y};  // bottom-left of the bitmap
        lg.uvMax = {g.region.uvMax.x, g.region.uvMin.y};
        lg.page = g.region.page;
        out.glyphs.push_back(lg);
      }
      pen += g.advance * k;
    }
  }
}

// Newlines still split the text, and the widest line is returned. The font size is used as given,
// so it must be positive.
float MeasureLineWidth(const std::u32string& text, const TextSettings& s) {
  Fit fit;
  LayoutAt(text, s, s.fontSize, -1.0f, fit);
  return fit.blockWidth;
}

}  // namespace kf
