// Draws the product's pictures as PNG files: makepictures <folder>.
//   logo_<brand>.png  the seven brand logos of the windows (transparent ground)
//   light_red.png, light_green.png  the connection lights of the status bars
//   pointer_exit.png  the pointer the start-up window shows over its exit clip
// The files are checked in under resources/; run this again after changing
// a drawing.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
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

// KESTRA: a blue falcon's wing of three swept strokes.
void kestra(QPainter& p) {
  const QColor blue(22, 84, 160), light(64, 146, 222);
  for (int i = 0; i < 3; ++i) {
    QPainterPath wing;
    const double y = 14 + i * 11;
    wing.moveTo(6 + i * 4, y + 10);
    wing.cubicTo(18 + i * 3, y - 4, 34, y - 8, 50, y - 6);
    wing.cubicTo(38, y - 1, 26 + i * 2, y + 4, 6 + i * 4, y + 10);
    p.fillPath(wing, i == 1 ? light : blue);
  }
  wordmark(p, 58, "KESTRA", font("DejaVu Sans", 24, QFont::Bold, 1.5), blue, "FLOW SYSTEMS", light);
}

// MARDELL: a green disc crossed by a white wave.
void mardell(QPainter& p) {
  const QColor green(18, 128, 84);
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  p.drawEllipse(QRectF(6, 9, 42, 42));
  QPainterPath wave;
  wave.moveTo(9, 33);
  wave.cubicTo(17, 22, 24, 22, 27, 30);
  wave.cubicTo(30, 38, 38, 38, 45, 27);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  wordmark(p, 56, "Mardell", font("DejaVu Serif", 26, QFont::Bold), green);
}

// RW: a red tile with the white monogram, and a thin rule.
void rw(QPainter& p) {
  const QColor red(196, 30, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(red);
  p.drawRoundedRect(QRectF(6, 6, 60, 48), 6, 6);
  p.setFont(font("DejaVu Sans", 30, QFont::Black, -1));
  p.setPen(Qt::white);
  p.drawText(QRect(6, 6, 60, 48), Qt::AlignCenter, "RW");
  p.fillRect(QRectF(76, 29, 116, 2), red);
  p.setFont(font("DejaVu Sans", 11, QFont::Bold, 2));
  p.setPen(QColor(60, 60, 60));
  p.drawText(QRect(76, 10, 124, 18), Qt::AlignLeft | Qt::AlignBottom, "RW");
  p.setFont(font("DejaVu Sans", 9, QFont::Normal, 1.5));
  p.drawText(QRect(76, 33, 124, 16), Qt::AlignLeft | Qt::AlignTop, "INSTRUMENTS");
}

// TOLVAR: two orange peaks.
void tolvar(QPainter& p) {
  const QColor orange(232, 118, 20), dark(150, 70, 10);
  fillTriangle(p, {22, 50}, {38, 16}, {54, 50}, dark);
  fillTriangle(p, {4, 50}, {24, 10}, {44, 50}, orange);
  wordmark(p, 62, "TOLVAR", font("DejaVu Sans", 26, QFont::Bold, 2), dark);
}

// GRANSTEAD: a teal shield with a white chevron.
void granstead(QPainter& p) {
  const QColor teal(16, 104, 112);
  QPainterPath shield;
  shield.moveTo(6, 8);
  shield.lineTo(40, 8);
  shield.lineTo(40, 30);
  shield.cubicTo(40, 42, 30, 49, 23, 53);
  shield.cubicTo(16, 49, 6, 42, 6, 30);
  shield.closeSubpath();
  p.fillPath(shield, teal);
  QPainterPath chevron;
  chevron.moveTo(12, 24);
  chevron.lineTo(23, 34);
  chevron.lineTo(34, 24);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(chevron);
  wordmark(p, 48, "GRANSTEAD", font("DejaVu Serif", 18, QFont::Bold, 1), teal, "MEASUREMENT",
           QColor(90, 90, 90));
}

// MORVANTE: a purple diamond split in two tones.
void morvante(QPainter& p) {
  const QColor purple(102, 45, 145), light(160, 110, 200);
  fillTriangle(p, {26, 6}, {6, 30}, {26, 54}, purple);
  fillTriangle(p, {26, 6}, {46, 30}, {26, 54}, light);
  wordmark(p, 54, "morvante", font("DejaVu Sans", 26, QFont::Bold, 0), purple);
}

// NEXILUS: a navy hexagon of joined nodes.
void nexilus(QPainter& p) {
  const QColor navy(24, 40, 92), cyan(0, 160, 200);
  QPointF corners[6];
  for (int i = 0; i < 6; ++i) {
    const double a = (60.0 * i - 90.0) * M_PI / 180.0;
    corners[i] = QPointF(27 + 20 * std::cos(a), 30 + 20 * std::sin(a));
  }
  p.setPen(QPen(navy, 3));
  p.drawPolygon(corners, 6);
  p.setPen(QPen(cyan, 2.5));
  for (int i = 0; i < 6; i += 2) p.drawLine(QPointF(27, 30), corners[i]);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    p.setBrush(i % 2 ? navy : cyan);
    p.drawEllipse(corners[i], 4, 4);
  }
  p.setBrush(navy);
  p.drawEllipse(QPointF(27, 30), 5, 5);
  wordmark(p, 56, "NEXILUS", font("DejaVu Sans", 24, QFont::Normal, 2), navy);
}

// A round lamp of 16 x 16 pixels with a glint.
QImage light(QColor colour) {
  QImage image = canvas(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glow(QPointF(6, 5.5), 9);
  glow.setColorAt(0, colour.lighter(170));
  glow.setColorAt(0.45, colour);
  glow.setColorAt(1, colour.darker(160));
  p.setBrush(glow);
  p.setPen(QPen(colour.darker(250), 1));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(QRectF(4.5, 3.5, 4, 3));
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
      {"light_red.png", [] { return light(QColor(220, 30, 30)); }},
      {"light_green.png", [] { return light(QColor(30, 180, 40)); }},
      {"pointer_exit.png", pointer},
  };
  for (const auto& picture : pictures) {
    const std::string path = folder + "/" + picture.file;
    const QImage image = picture.draw().convertToFormat(QImage::Format_ARGB32);
    if (!image.save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "makepictures: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %d x %d\n", path.c_str(), image.width(), image.height());
  }
  return 0;
}
