/*
 * Builds the status bar, progress bar, tree view, up-down arrows and animation control on Qt
 * widgets, each a Control that owns one widget, with texts passed in and out as CP1252 strings.
 * The status bar keeps its panels in a vector and rebuilds its row layout from that vector
 * whenever a panel is added, removed or changes sizing. A filter on the container docks the bar
 * again after each resize. The tree view keeps an insertion-order list and a key map beside the
 * QTreeWidget, and the animation plays clips decoded by readAvi on a QTimer, registering itself in
 * its form's animations_ list.
 */
#include "platform/ui/common_controls.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/cp1252.h"
#include "platform/ui/detail.h"

namespace ui {

namespace {
// Raises a runtime error titled with the program's name; being noreturn lets guards end with it
// and fall through to the normal path.
[[noreturn]] void fail(int number, const char* description) {
  throw rt::Error(number, rt::programTitle(), description);
}

constexpr int kStatusBarHeight = 255;  // twips
constexpr int kPanelWidth = 1440;      // twips, a new fixed panel
// The Qt bar runs from 0 to this, so a value anywhere in a fractional or wide range maps to one of
// 10000 steps.
constexpr int kProgressSteps = 10000;  // resolution of the progress bar

// Keeps a status bar docked when its container changes size; it lives as
// long as the bar's widget.
class DockFilter : public QObject {
 public:
  // Parented to the bar's widget so Qt deletes the filter with the bar; it is installed on the
  // container's area, not on the bar.
  DockFilter(QWidget* bar, std::function<void()> dock) : QObject(bar), dock_(std::move(dock)) {}
  // Returning false lets the container handle its own resize as usual after the bar is docked.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) dock_();
    return false;
  }

 private:
  std::function<void()> dock_;
};
}  // namespace

// ---- StatusBar ----------------------------------------------------------------
StatusBar::Panel::Panel(StatusBar& bar) : bar_(bar) {
  // The frame is a child of the bar's widget, not of the panel, so clearPanels must delete it
  // explicitly; relayout places it in the row.
  frame_ = new QFrame(bar.widget());
  frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* row = new QHBoxLayout(frame_);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(3);
  icon_ = new QLabel(frame_);
  icon_->hide();
  text_ = new QLabel(frame_);
  text_->setTextFormat(Qt::PlainText);
  row->addWidget(icon_);
  row->addWidget(text_, 1);
  // A new panel is fixed at 1440 twips until setAutoSize or setWidth changes it.
  frame_->setFixedWidth(pixels(kPanelWidth));
}

std::string StatusBar::Panel::text() const {
  return toCp1252(text_->text());
}
void StatusBar::Panel::setText(const std::string& text) {
  text_->setText(fromCp1252(text));
}
std::string StatusBar::Panel::toolTip() const {
  return toCp1252(frame_->toolTip());
}
void StatusBar::Panel::setToolTip(const std::string& tip) {
  frame_->setToolTip(fromCp1252(tip));
}
void StatusBar::Panel::setPicture(const Picture& picture) {
  picture_ = picture;
  // Hiding the empty icon label lets the text take the whole panel.
  if (picture.empty()) {
    icon_->clear();
    icon_->hide();
  } else {
    icon_->setPixmap(QPixmap::fromImage(picture.image()));
    icon_->show();
  }
}
// Spring lifts both width limits so the row's stretch factor sizes the panel; switching back to
// None freezes whatever width spring gave it as the fixed width.
void StatusBar::Panel::setAutoSize(AutoSize mode) {
  autoSize_ = mode;
  if (mode == AutoSize::Spring) {
    frame_->setMinimumWidth(0);
    frame_->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    frame_->setFixedWidth(frame_->width());
  }
  bar_.relayout();
}
double StatusBar::Panel::width() const {
  return twips(frame_->width());
}
// A spring panel still goes through the conversion but keeps the width its stretch gives it.
void StatusBar::Panel::setWidth(double t) {
  const int px = detail::checkedPixels(t, true);
  if (autoSize_ == AutoSize::None) frame_->setFixedWidth(px);
  bar_.relayout();
}

// The false passed to Control turns off onClick and onDblClick from the control's mouse filter.
StatusBar::StatusBar(Container& parent, std::string name)
    : Control(parent, std::move(name), new QWidget, false) {
  auto* row = new QHBoxLayout(widget());
  row->setContentsMargins(0, 1, 0, 0);
  row->setSpacing(2);
  // A placeholder stretch; relayout, reached through addPanel just below, replaces it.
  row->addStretch(0);
  // The filter watches the area that Control made the bar's parent, which is the widget dock reads
  // its size from.
  parent.area()->installEventFilter(new DockFilter(widget(), [this] { dock(); }));
  addPanel();
  dock();
}

StatusBar::Panel& StatusBar::panel(int index) {
  // Panels are numbered from 1, so index 1 is panels_[0].
  if (index < 1 || index > panelCount()) fail(35600, "Index out of bounds");
  return *panels_[static_cast<size_t>(index - 1)];
}

StatusBar::Panel& StatusBar::addPanel() {
  panels_.push_back(std::unique_ptr<Panel>(new Panel(*this)));
  relayout();
  return *panels_.back();
}

void StatusBar::clearPanels() {
  // Destroying a Panel does not destroy its Qt frame, which belongs to the bar's widget; deleting
  // the frame also removes its icon and text labels.
  for (auto& p : panels_) delete p->frame_.data();
  panels_.clear();
  relayout();
}

// Rebuilds the row from panels_ in order. Deleting the taken layout items leaves their widgets
// alone. Spring panels get stretch 1 and share the width the fixed ones leave. With no spring
// panel, a trailing stretch pushes the fixed panels to the left: panels [fixed, fixed] sit side by
// side on the left, [fixed, spring] fill the bar.
void StatusBar::relayout() {
  auto* row = static_cast<QHBoxLayout*>(widget()->layout());
  while (QLayoutItem* item = row->takeAt(0)) delete item;  // the frames stay
  bool spring = false;
  for (auto& p : panels_) {
    const bool s = p->autoSize_ == AutoSize::Spring;
    spring = spring || s;
    row->addWidget(p->frame_, s ? 1 : 0);
  }
  if (!spring) row->addStretch(1);
}

// Puts the bar in a strip 255 twips high along the bottom of its container, across its whole
// width.
void StatusBar::dock() {
  QWidget* area = widget()->parentWidget();
  const int h = pixels(kStatusBarHeight);
  widget()->setGeometry(0, area->height() - h, area->width(), h);
}

// ---- ProgressBar --------------------------------------------------------------
ProgressBar::ProgressBar(Container& parent, std::string name)
    : Control(parent, std::move(name), new QProgressBar) {
  auto* bar = static_cast<QProgressBar*>(widget());
  bar->setRange(0, kProgressSteps);
  bar->setTextVisible(false);
  show();
}
// The new minimum must stay below the present maximum, so raising a range past its maximum means
// setting the maximum first. For example, setMin(150) on 0 to 100 raises unless setMax(200) comes
// first.
void ProgressBar::setMin(double v) {
  if (!std::isfinite(v) || v >= max_) detail::invalidValue();
  min_ = v;
  // Clamps the old value into the new range again: a value of 50 becomes 60 after setMin(60).
  setValue(value_);
}
void ProgressBar::setMax(double v) {
  if (!std::isfinite(v) || v <= min_) detail::invalidValue();
  max_ = v;
  setValue(value_);
}
// Only NaN is refused; infinities and out-of-range values clamp to the ends, and min_ < max_ holds
// for the clamp.
void ProgressBar::setValue(double v) {
  if (std::isnan(v)) detail::invalidValue();
  value_ = std::clamp(v, min_, max_);
  show();
}
// Maps the value to the bar's steps: with range 0 to 100 and value 25, share is 0.25 and the Qt
// bar gets 2500.
void ProgressBar::show() {
  const double share = (value_ - min_) / (max_ - min_);
  static_cast<QProgressBar*>(widget())->setValue(
      static_cast<int>(std::lround(share * kProgressSteps)));
}

// ---- TreeView -----------------------------------------------------------------
namespace {
QTreeWidget* tree(const Control* c) {
  return static_cast<QTreeWidget*>(c->widget());
}
// Each node's key is kept in the item's data under this role, as a QString converted from CP1252.
constexpr int kKeyRole = Qt::UserRole;
// setRowHeight never shrinks the font below this many pixels, even if the row stays too small.
constexpr int kSmallestFontPixels = 6;

// Draws the items as usual in rows of one fixed height.
class FixedRowDelegate : public QStyledItemDelegate {
 public:
  // Keeps the width that the standard delegate works out and replaces only the height.
  FixedRowDelegate(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};
}  // namespace

// The false turns off the mouse filter's clicks; the two tree signals below raise the events
// instead.
TreeView::TreeView(Container& parent, std::string name)
    : Control(parent, std::move(name), new QTreeWidget, false) {
  QTreeWidget* t = tree(this);
  t->setColumnCount(1);
  t->header()->hide();
  t->setRootIsDecorated(true);
  QObject::connect(t, &QTreeWidget::itemClicked, t, [this](QTreeWidgetItem* item) {
    // The clicked node's key is read back from its data; a node added with an empty key reports an
    // empty string.
    detail::fire(onNodeClick, toCp1252(item->data(0, kKeyRole).toString()));
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t,
                   [this](QTreeWidgetItem*) { detail::fire(onDblClick); });
}

// The lists hold raw pointers to items that QTreeWidget::clear deletes, so both must be emptied
// with it.
void TreeView::clear() {
  tree(this)->clear();
  order_.clear();
  byKey_.clear();
}

void TreeView::addNode(const std::string& parentKey, const std::string& key,
                       const std::string& text) {
  // The duplicate check comes before any item is made, so a refused key leaves the tree unchanged.
  // Empty keys skip it and never enter byKey_, so any number of keyless nodes may exist.
  if (!key.empty() && byKey_.count(key)) fail(35602, "Key is not unique in collection");
  QTreeWidgetItem* node;
  // A root node goes straight into the tree; otherwise item() finds the parent or raises 35601.
  if (parentKey.empty())
    node = new QTreeWidgetItem(tree(this));
  else
    node = new QTreeWidgetItem(item(parentKey));
  node->setText(0, fromCp1252(text));
  node->setData(0, kKeyRole, fromCp1252(key));
  // order_ holds every node, keyless ones included, in the order added, whatever its place in the
  // tree; nodeKey numbers it from 1.
  order_.push_back(node);
  if (!key.empty()) byKey_[key] = node;
}

std::string TreeView::nodeKey(int index) const {
  if (index < 1 || index > nodeCount()) fail(35600, "Index out of bounds");
  return toCp1252(order_[static_cast<size_t>(index - 1)]->data(0, kKeyRole).toString());
}
std::string TreeView::nodeText(const std::string& key) const {
  return toCp1252(item(key)->text(0));
}
void TreeView::setNodeText(const std::string& key, const std::string& text) {
  item(key)->setText(0, fromCp1252(text));
}
void TreeView::ensureVisible(const std::string& key) {
  QTreeWidgetItem* node = item(key);
  // Expands each ancestor up to the root before scrolling, so the node's row is in the tree.
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
  tree(this)->scrollToItem(node);
}
void TreeView::expand(const std::string& key, bool open) {
  item(key)->setExpanded(open);
}
void TreeView::selectNode(const std::string& key) {
  QTreeWidgetItem* node = item(key);
  // Setting the current item programmatically does not emit itemClicked, so onNodeClick stays
  // silent.
  tree(this)->setCurrentItem(node);
}
std::string TreeView::selectedKey() const {
  QTreeWidgetItem* node = tree(this)->currentItem();
  return node ? toCp1252(node->data(0, kKeyRole).toString()) : std::string();
}
void TreeView::clearSelection() {
  // Both the current item and the selection are cleared, so selectedKey returns an empty string
  // afterwards.
  tree(this)->setCurrentItem(nullptr);
  tree(this)->clearSelection();
}
void TreeView::setRowHeight(double twips) {
  QTreeWidget* t = tree(this);
  const int height = pixels(twips);
  QFont font = t->font();
  // Starts from the font's present pixel size and steps it down one pixel at a time until a line
  // fits the row or the size reaches 6. The font is read at call time, so it must be set before
  // this is called.
  for (int size = QFontInfo(font).pixelSize();
       QFontMetrics(font).height() > height && size > kSmallestFontPixels;)
    font.setPixelSize(--size);
  t->setFont(font);
  // Every row has one height, so Qt may size all rows from one.
  t->setUniformRowHeights(true);
  t->setItemDelegate(new FixedRowDelegate(t, height));
}
QTreeWidgetItem* TreeView::item(const std::string& key) const {
  // An empty key is never looked up: it always raises 35601, even though keyless nodes exist.
  auto it = key.empty() ? byKey_.end() : byKey_.find(key);
  if (it == byKey_.end()) fail(35601, "Element not found");
  return it->second;
}

// ---- UpDown -------------------------------------------------------------------
UpDown::UpDown(Container& parent, std::string name)
    : Control(parent, std::move(name), new QWidget, false) {
  // Two tool buttons stacked without gaps, the up arrow first; Expanding makes them split the
  // control's height evenly.
  auto* column = new QVBoxLayout(widget());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (bool up : {true, false}) {
    auto* arrow = new QToolButton(widget());
    arrow->setObjectName(up ? "up" : "down");
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    // Auto-repeat makes a held arrow emit clicked repeatedly, which raises the click event each
    // time.
    arrow->setAutoRepeat(true);
    // Clicking an arrow does not take the keyboard focus from another control.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, arrow,
                     [this, up] { detail::fire(up ? onUpClick : onDownClick); });
  }
}

// ---- Animation ----------------------------------------------------------------
namespace {
class AnimationWidget : public QWidget {
 public:
  // Points into the Animation's shown_ vector; showFrame sets it again each time that vector is
  // rebuilt.
  const QImage* frame = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!frame) return;
    QPainter p(this);
    // Centres the frame; a frame larger than the box gets negative offsets and is cropped equally
    // on both sides.
    p.drawImage((width() - frame->width()) / 2, (height() - frame->height()) / 2, *frame);
  }
};
}  // namespace

Animation::Animation(Container& parent, std::string name)
    : Control(parent, std::move(name), new AnimationWidget), timer_(std::make_unique<QTimer>()) {
  // The timer is the connection's context, so the connection ends when the unique_ptr destroys the
  // timer.
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { next(); });
  // The form keeps a list of its animations; the destructor takes this one out again.
  form().animations_.push_back(this);
}

Animation::~Animation() {
  std::erase(form().animations_, this);
}

void Animation::open(const std::string& path) {
  // Reading comes first, so a file that raises 53 or 321 leaves the current clip open, on the same
  // frame and still playing.
  AviClip clip = readAvi(path);
  stop();
  clip_ = std::move(clip);
  frame_ = 0;
  prepare();
  if (autoPlay_) play();
}

void Animation::close() {
  stop();
  clip_ = AviClip();
  frame_ = 0;
  prepare();
}

void Animation::setTransparent(bool on) {
  transparent_ = on;
  prepare();
}

// Builds the display images from clip_: each frame becomes ARGB32, and while transparent every
// pixel whose RGB matches the first frame's top-left pixel becomes fully transparent, ignoring
// alpha. It ends with showFrame because clearing shown_ leaves the widget's pointer into the old
// vector dangling.
void Animation::prepare() {
  shown_.clear();
  if (isOpen()) {
    const QRgb key = clip_.frames[0].pixel(0, 0);
    for (const QImage& frame : clip_.frames) {
      QImage image = frame.convertToFormat(QImage::Format_ARGB32);
      if (transparent_) {
        for (int y = 0; y < image.height(); ++y) {
          auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
          for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
      }
      shown_.push_back(std::move(image));
    }
  }
  showFrame();
}

void Animation::showFrame() {
  auto* w = static_cast<AnimationWidget*>(widget());
  // frame_ is always a valid index here, because open and close set it to 0 and next wraps it.
  w->frame = shown_.empty() ? nullptr : &shown_[static_cast<size_t>(frame_)];
  w->update();
}

void Animation::setAutoPlay(bool on) {
  autoPlay_ = on;
  // Turning auto-play on with no clip open starts nothing; open starts the clip later, because
  // autoPlay_ is set.
  on ? play() : stop();
}

void Animation::play() {
  // Calling play while the timer runs does nothing, so the timer is not restarted and the current
  // frame's wait is not cut short.
  if (!isOpen() || timer_->isActive()) return;
  // The period is the clip's seconds per frame in milliseconds, with a floor of 10: 0.1 s gives
  // 100 ms, and 0.004 s gives 10 ms.
  timer_->start(std::max(10, static_cast<int>(std::lround(clip_.secondsPerFrame * 1000))));
}

void Animation::stop() {
  // frame_ is untouched, so the frame reached stays shown.
  timer_->stop();
}
bool Animation::playing() const {
  return timer_->isActive();
}

void Animation::next() {
  if (!isOpen()) return;
  // Wraps after the last frame: in an 8-frame clip, frame 7 is followed by 0.
  frame_ = (frame_ + 1) % static_cast<int>(clip_.frames.size());
  showFrame();
}

}  // namespace ui
