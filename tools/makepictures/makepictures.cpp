// Draws the product's pictures as PNG files: makepictures <folder>.
//   logo_<brand>.png  the seven brand logos of the start-up and help windows
//     (200 x 60, transparent ground)
//   logo_small_<brand>.png  the same logos drawn anew for the converter
//     windows, each at its own small size, on a white ground
//   keypad_yellow_<key>.png, keypad_grey_<key>.png  the keypad buttons of the
//     converter windows (74 x 53 and 68 x 48, no transparency)
//   light_red.png, light_green.png  the connection lights of the status bars
//     (13 x 13, 24-bit colour)
//   pointer_exit.png  the pointer the start-up window shows over its exit clip
// The files are checked in under resources/; run this again after changing
// a drawing.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kLogoWidth = 200;
constexpr int kLogoHeight = 60;

QImage canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QFont font(const char* family, int pixels, int weight = QFont::Bold, double spacing = 0) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// A logo: transparent ground, drawn smooth by `draw`.
QImage logo(void (*draw)(QPainter&)) {
  QImage image = canvas(kLogoWidth, kLogoHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

void fillTriangle(QPainter& p, QPointF a, QPointF b, QPointF c, QColor colour) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  p.fillPath(path, colour);
}

// The brand's name to the right of its mark, centred on the logo's height.
void wordmark(QPainter& p, int left, const QString& name, const QFont& f, QColor colour,
              const QString& tagline = {}, QColor tagColour = Qt::gray) {
  p.setFont(f);
  p.setPen(colour);
  if (tagline.isEmpty()) {
    p.drawText(QRect(left, 0, kLogoWidth - left, kLogoHeight), Qt::AlignLeft | Qt::AlignVCenter,
               name);
    return;
  }
  p.drawText(QRect(left, 6, kLogoWidth - left, 34), Qt::AlignLeft | Qt::AlignBottom, name);
  p.setFont(font("DejaVu Sans", 9, QFont::Normal, 1.5));
  p.setPen(tagColour);
  p.drawText(QRect(left + 1, 41, kLogoWidth - left, 14), Qt::AlignLeft | Qt::AlignTop, tagline);
}

// The brands' marks, each drawn in the frame of the big logo (200 x 60) and
// shared with the small logos, which scale them into their own box.
// KESTRA: a blue falcon's wing of three swept strokes.
const QColor kKestraBlue(22, 84, 160), kKestraLight(64, 146, 222);
void kestraMark(QPainter& p) {
  for (int i = 0; i < 3; ++i) {
    QPainterPath wing;
    const double y = 14 + i * 11;
    wing.moveTo(6 + i * 4, y + 10);
    wing.cubicTo(18 + i * 3, y - 4, 34, y - 8, 50, y - 6);
    wing.cubicTo(38, y - 1, 26 + i * 2, y + 4, 6 + i * 4, y + 10);
    p.fillPath(wing, i == 1 ? kKestraLight : kKestraBlue);
  }
}

// MARDELL: a green disc crossed by a white wave.
const QColor kMardellGreen(18, 128, 84);
void mardellMark(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kMardellGreen);
  p.drawEllipse(QRectF(6, 9, 42, 42));
  QPainterPath wave;
  wave.moveTo(9, 33);
  wave.cubicTo(17, 22, 24, 22, 27, 30);
  wave.cubicTo(30, 38, 38, 38, 45, 27);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

// RW: a red tile with the white monogram (drawn per size, as the monogram is
// text), and a thin rule.
const QColor kRwRed(196, 30, 40), kRwGrey(60, 60, 60);

// TOLVAR: two orange peaks.
const QColor kTolvarOrange(232, 118, 20), kTolvarDark(150, 70, 10);
void tolvarMark(QPainter& p) {
  fillTriangle(p, {22, 50}, {38, 16}, {54, 50}, kTolvarDark);
  fillTriangle(p, {4, 50}, {24, 10}, {44, 50}, kTolvarOrange);
}

// GRANSTEAD: a teal shield with a white chevron.
const QColor kGransteadTeal(16, 104, 112);
void gransteadMark(QPainter& p) {
  QPainterPath shield;
  shield.moveTo(6, 8);
  shield.lineTo(40, 8);
  shield.lineTo(40, 30);
  shield.cubicTo(40, 42, 30, 49, 23, 53);
  shield.cubicTo(16, 49, 6, 42, 6, 30);
  shield.closeSubpath();
  p.fillPath(shield, kGransteadTeal);
  QPainterPath chevron;
  chevron.moveTo(12, 24);
  chevron.lineTo(23, 34);
  chevron.lineTo(34, 24);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(chevron);
}

// MORVANTE: a purple diamond split in two tones.
const QColor kMorvantePurple(102, 45, 145), kMorvanteLight(160, 110, 200);
void morvanteMark(QPainter& p) {
  fillTriangle(p, {26, 6}, {6, 30}, {26, 54}, kMorvantePurple);
  fillTriangle(p, {26, 6}, {46, 30}, {26, 54}, kMorvanteLight);
}

// NEXILUS: a navy hexagon of joined nodes.
const QColor kNexilusNavy(24, 40, 92), kNexilusCyan(0, 160, 200);
void nexilusMark(QPainter& p) {
  QPointF corners[6];
  for (int i = 0; i < 6; ++i) {
    const double a = (60.0 * i - 90.0) * M_PI / 180.0;
    corners[i] = QPointF(27 + 20 * std::cos(a), 30 + 20 * std::sin(a));
  }
  p.setPen(QPen(kNexilusNavy, 3));
  p.drawPolygon(corners, 6);
  p.setPen(QPen(kNexilusCyan, 2.5));
  for (int i = 0; i < 6; i += 2) p.drawLine(QPointF(27, 30), corners[i]);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    p.setBrush(i % 2 ? kNexilusNavy : kNexilusCyan);
    p.drawEllipse(corners[i], 4, 4);
  }
  p.setBrush(kNexilusNavy);
  p.drawEllipse(QPointF(27, 30), 5, 5);
}

// ---- The big logos ----------------------------------------------------------

void kestra(QPainter& p) {
  kestraMark(p);
  wordmark(p, 58, "KESTRA", font("DejaVu Sans", 24, QFont::Bold, 1.5), kKestraBlue, "FLOW SYSTEMS",
           kKestraLight);
}

void mardell(QPainter& p) {
  mardellMark(p);
  wordmark(p, 56, "Mardell", font("DejaVu Serif", 26, QFont::Bold), kMardellGreen);
}

void rw(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kRwRed);
  p.drawRoundedRect(QRectF(6, 6, 60, 48), 6, 6);
  p.setFont(font("DejaVu Sans", 30, QFont::Black, -1));
  p.setPen(Qt::white);
  p.drawText(QRect(6, 6, 60, 48), Qt::AlignCenter, "RW");
  p.fillRect(QRectF(76, 29, 116, 2), kRwRed);
  p.setFont(font("DejaVu Sans", 11, QFont::Bold, 2));
  p.setPen(kRwGrey);
  p.drawText(QRect(76, 10, 124, 18), Qt::AlignLeft | Qt::AlignBottom, "RW");
  p.setFont(font("DejaVu Sans", 9, QFont::Normal, 1.5));
  p.drawText(QRect(76, 33, 124, 16), Qt::AlignLeft | Qt::AlignTop, "INSTRUMENTS");
}

void tolvar(QPainter& p) {
  tolvarMark(p);
  wordmark(p, 62, "TOLVAR", font("DejaVu Sans", 26, QFont::Bold, 2), kTolvarDark);
}

void granstead(QPainter& p) {
  gransteadMark(p);
  wordmark(p, 48, "GRANSTEAD", font("DejaVu Serif", 18, QFont::Bold, 1), kGransteadTeal,
           "MEASUREMENT", QColor(90, 90, 90));
}

void morvante(QPainter& p) {
  morvanteMark(p);
  wordmark(p, 54, "morvante", font("DejaVu Sans", 26, QFont::Bold, 0), kMorvantePurple);
}

void nexilus(QPainter& p) {
  nexilusMark(p);
  wordmark(p, 56, "NEXILUS", font("DejaVu Sans", 24, QFont::Normal, 2), kNexilusNavy);
}

// ---- The small logos ----------------------------------------------------------
// Each is drawn at its own size: the mark scaled into a box of whole pixels,
// the name set in a font size that fits with full hinting, no taglines (they
// would be too small to read).

// A small logo of w x h pixels on a white ground, opaque so that it reads on
// every brand colour of the converter windows.
QImage smallLogo(int w, int h, const std::function<void(QPainter&)>& draw) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

// Draws `mark`, which covers `box` of the big logo, into `target`, keeping
// its shape and centring it.
void drawMark(QPainter& p, void (*mark)(QPainter&), const QRectF& box, const QRectF& target) {
  const double k = std::min(target.width() / box.width(), target.height() / box.height());
  p.save();
  p.translate(target.center());
  p.scale(k, k);
  p.translate(-box.center());
  mark(p);
  p.restore();
}

// One line of `text` in `area`: the largest pixel size up to `most` at which
// it fits the width, the capitals centred on the area's height.
void fitText(QPainter& p, const QRectF& area, const QString& text, const char* family, int weight,
             int most, double spacing, QColor colour, Qt::Alignment align = Qt::AlignLeft) {
  QFont f = font(family, most, weight, spacing);
  for (int px = most; px > 5; --px) {
    f.setPixelSize(px);
    if (QFontMetricsF(f).horizontalAdvance(text) - spacing <= area.width()) break;
  }
  const QFontMetricsF m(f);
  const double width = m.horizontalAdvance(text) - spacing;
  double x = area.left();
  if (align & Qt::AlignHCenter) x += std::round((area.width() - width) / 2);
  const double baseline = std::round(area.center().y() + m.capHeight() / 2);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QPointF(x, baseline), text);
}

QImage kestraSmall() {
  return smallLogo(71, 21, [](QPainter& p) {
    drawMark(p, kestraMark, {5, 6, 46, 40}, {0, 1, 18, 19});
    fitText(p, {20, 0, 51, 21}, "KESTRA", "DejaVu Sans", QFont::Bold, 13, 0, kKestraBlue);
  });
}

QImage mardellSmall() {
  return smallLogo(80, 24, [](QPainter& p) {
    drawMark(p, mardellMark, {6, 9, 42, 42}, {1, 1, 22, 22});
    fitText(p, {26, 0, 53, 24}, "Mardell", "DejaVu Serif", QFont::Bold, 16, 0, kMardellGreen);
  });
}

QImage rwSmall() {
  return smallLogo(71, 21, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kRwRed);
    p.drawRoundedRect(QRectF(0, 0, 22, 21), 3, 3);
    fitText(p, {0, 0, 22, 21}, "RW", "DejaVu Sans", QFont::Black, 11, -0.5, Qt::white,
            Qt::AlignHCenter);
    fitText(p, {25, 0, 46, 10}, "RW", "DejaVu Sans", QFont::Bold, 8, 1, kRwGrey);
    p.fillRect(QRectF(25, 10, 46, 1), kRwRed);
    fitText(p, {25, 12, 46, 9}, "INSTRUMENTS", "DejaVu Sans", QFont::Normal, 7, -0.3, kRwGrey);
  });
}

QImage tolvarSmall() {
  return smallLogo(45, 39, [](QPainter& p) {
    drawMark(p, tolvarMark, {4, 10, 50, 40}, {3, 2, 39, 23});
    fitText(p, {1, 26, 43, 12}, "TOLVAR", "DejaVu Sans", QFont::Bold, 10, 0, kTolvarDark,
            Qt::AlignHCenter);
  });
}

QImage gransteadSmall() {
  return smallLogo(154, 21, [](QPainter& p) {
    drawMark(p, gransteadMark, {6, 8, 34, 45}, {1, 1, 16, 19});
    fitText(p, {22, 0, 131, 21}, "GRANSTEAD", "DejaVu Serif", QFont::Bold, 15, 2.5, kGransteadTeal);
  });
}

QImage morvanteSmall() {
  return smallLogo(84, 41, [](QPainter& p) {
    drawMark(p, morvanteMark, {6, 6, 40, 48}, {30, 1, 24, 23});
    fitText(p, {2, 25, 80, 15}, "morvante", "DejaVu Sans", QFont::Bold, 15, 0, kMorvantePurple,
            Qt::AlignHCenter);
  });
}

QImage nexilusSmall() {
  return smallLogo(184, 20, [](QPainter& p) {
    drawMark(p, nexilusMark, {3, 6, 48, 48}, {0, 0, 20, 20});
    fitText(p, {25, 0, 159, 20}, "NEXILUS", "DejaVu Sans", QFont::Normal, 16, 4, kNexilusNavy);
  });
}

// ---- The keypad buttons ------------------------------------------------------
// Six keys, each drawn in one of two styles: yellow (74 x 53, black line
// drawings in a black rounded frame) and grey (68 x 48, a grey key face with
// black triangles and words). Opaque, as the buttons show them on their own
// background colour.

enum class Key { Up, Right, Enter, Down, Left, Esc };

// The quarter turns from pointing right to pointing the key's way.
int quarterTurns(Key key) {
  switch (key) {
    case Key::Up:
      return 3;
    case Key::Down:
      return 1;
    case Key::Left:
    case Key::Esc:
      return 2;
    default:
      return 0;
  }
}

// `shape`, drawn pointing right around (0, 0), turned to point the key's way
// and moved to `centre`.
QPolygonF pointing(const QPolygonF& shape, Key key, QPointF centre) {
  QTransform turn;
  turn.translate(centre.x(), centre.y());
  turn.rotate(90.0 * quarterTurns(key));
  return turn.map(shape);
}

QImage keypadCanvas(int w, int h, QColor ground) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ground);
  return image;
}

// Yellow: an outlined arrow; Enter and Esc put it over a diamond outline.
QImage yellowKey(Key key) {
  const QColor yellow(255, 255, 0);
  QImage image = keypadCanvas(74, 53, yellow);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen line(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  p.setPen(line);
  p.setBrush(yellow);
  p.drawRoundedRect(QRectF(1, 1, 72, 51), 8, 8);
  // Corners on whole pixels keep the 2-pixel lines sharp.
  const QPointF centre(37, 26);
  const bool diamond = key == Key::Enter || key == Key::Esc;
  if (diamond) p.drawPolygon(QPolygonF({{37, 5}, {62, 26}, {37, 47}, {12, 26}}));
  // Arrow: a shaft and a head, smaller over the diamond so that it shows.
  const double length = diamond ? 12 : 16, shaft = diamond ? 4 : 6, head = diamond ? 10 : 13;
  const QPolygonF arrow({{-length, -shaft},
                         {2, -shaft},
                         {2, -head},
                         {length, 0},
                         {2, head},
                         {2, shaft},
                         {-length, shaft}});
  p.drawPolygon(pointing(arrow, key, centre));
  return image;
}

// Grey: an outlined triangle, or the key's word for Enter and Esc.
QImage greyKey(Key key) {
  const QColor face(214, 206, 206);
  QImage image = keypadCanvas(68, 48, QColor(66, 99, 156));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(107, 115, 115), 2));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(1, 1, 66, 46), 7, 7);
  const QRectF inside(2, 2, 64, 44);
  if (key == Key::Enter || key == Key::Esc) {
    fitText(p, inside, key == Key::Enter ? "ENTER" : "ESC", "DejaVu Sans", QFont::Bold, 14, 1,
            Qt::black, Qt::AlignHCenter);
    return image;
  }
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolygon(pointing(QPolygonF({{-8, -12}, {10, 0}, {-8, 12}}), key, {34, 24}));
  return image;
}

// A lamp of 13 x 13 pixels, set pixel by pixel: a disc of the colour in a
// black outline one pixel wide, light grey outside it.
QImage light(QColor colour) {
  // Per row, the first and the last column of the outline; the first and
  // the last row are outline from one to the other.
  constexpr int outline[13][2] = {{4, 8},  {3, 9},  {2, 10}, {1, 11}, {0, 12}, {0, 12}, {0, 12},
                                  {0, 12}, {0, 12}, {1, 11}, {2, 10}, {3, 9},  {4, 8}};
  QImage image(13, 13, QImage::Format_RGB888);
  image.fill(QColor(192, 192, 192));
  for (int y = 0; y < 13; ++y) {
    const auto [left, right] = outline[y];
    const bool edgeRow = y == 0 || y == 12;
    for (int x = left; x <= right; ++x)
      image.setPixelColor(x, y, edgeRow || x == left || x == right ? QColor(Qt::black) : colour);
  }
  return image;
}

// A pointing hand of 32 x 32 pixels, the fingertip at (10, 1).
QImage pointer() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  hand.moveTo(8.5, 3);  // the index finger, up
  hand.cubicTo(8.5, 0.5, 12.5, 0.5, 12.5, 3);
  hand.lineTo(12.5, 12);
  hand.cubicTo(12.5, 10, 16.5, 10, 16.5, 12.5);  // the middle finger
  hand.cubicTo(16.5, 11, 20.5, 11, 20.5, 13.5);  // the ring finger
  hand.cubicTo(20.5, 12, 24.5, 12, 24.5, 14.5);  // the little finger
  hand.lineTo(24.5, 22);
  hand.cubicTo(24.5, 26, 22, 29.5, 18, 29.5);  // the heel of the hand
  hand.lineTo(13, 29.5);
  hand.cubicTo(10, 29.5, 8.5, 27, 6.5, 24);
  hand.lineTo(2.5, 18);  // the thumb
  hand.cubicTo(1, 15.5, 4, 13.5, 6, 15.5);
  hand.lineTo(8.5, 18);
  hand.closeSubpath();
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.setPen(QPen(Qt::black, 1));
  for (double x : {12.5, 16.5, 20.5}) p.drawLine(QPointF(x, 13), QPointF(x, 18));
  return image;
}

// Teska's icon: a flow converter seen from the front, its housing with a
// lit display showing a menu line, mounted on a pipe.
QImage teskaIcon() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(150, 156, 164));
  p.drawRect(QRectF(1.5, 24.5, 29, 6));  // the pipe
  p.setBrush(QColor(22, 84, 160));
  p.drawRoundedRect(QRectF(5.5, 1.5, 21, 23), 3, 3);  // the housing
  p.setBrush(QColor(170, 220, 120));
  p.drawRect(QRectF(8.5, 4.5, 15, 9));  // the display
  p.setPen(QPen(QColor(30, 60, 20), 1.4));
  p.drawLine(QPointF(10.5, 7.5), QPointF(17, 7.5));
  p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 10.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  for (double x : {9.5, 14.5, 19.5}) p.drawEllipse(QRectF(x, 17, 3, 3));  // the keys
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makepictures <folder>\n");
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const std::string folder = argv[1];
  const struct {
    const char* file;
    std::function<QImage()> draw;
  } pictures[] = {
      {"logo_kestra.png", [] { return logo(kestra); }},
      {"logo_mardell.png", [] { return logo(mardell); }},
      {"logo_rw.png", [] { return logo(rw); }},
      {"logo_tolvar.png", [] { return logo(tolvar); }},
      {"logo_granstead.png", [] { return logo(granstead); }},
      {"logo_morvante.png", [] { return logo(morvante); }},
      {"logo_nexilus.png", [] { return logo(nexilus); }},
      {"light_red.png", [] { return light(QColor(255, 0, 0)); }},
      {"light_green.png", [] { return light(QColor(0, 255, 0)); }},
      {"pointer_exit.png", pointer},
      {"teska_icon.png", teskaIcon},
      {"logo_small_kestra.png", kestraSmall},
      {"logo_small_mardell.png", mardellSmall},
      {"logo_small_rw.png", rwSmall},
      {"logo_small_tolvar.png", tolvarSmall},
      {"logo_small_granstead.png", gransteadSmall},
      {"logo_small_morvante.png", morvanteSmall},
      {"logo_small_nexilus.png", nexilusSmall},
  };
  // Pictures without transparency are written as 24-bit colour.
  const auto save = [&folder](const std::string& file, const QImage& drawn) {
    const std::string path = folder + "/" + file;
    const QImage image = drawn.convertToFormat(drawn.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                       : QImage::Format_RGB888);
    if (!image.save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "makepictures: cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("%s: %d x %d\n", path.c_str(), image.width(), image.height());
    return true;
  };
  for (const auto& picture : pictures)
    if (!save(picture.file, picture.draw())) return 1;
  const struct {
    const char* name;
    Key key;
  } keys[] = {{"up", Key::Up},     {"right", Key::Right}, {"enter", Key::Enter},
              {"down", Key::Down}, {"left", Key::Left},   {"esc", Key::Esc}};
  for (const auto& k : keys)
    if (!save(std::string("keypad_yellow_") + k.name + ".png", yellowKey(k.key)) ||
        !save(std::string("keypad_grey_") + k.name + ".png", greyKey(k.key)))
      return 1;
  return 0;
}
