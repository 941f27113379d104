// The common controls of the forms: status bar, progress bar, tree view,
// up-down arrows and the animation control (image lists are in picture.h).
#pragma once

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/avi.h"
#include "platform/ui/controls.h"

class QFrame;
class QLabel;
class QTreeWidgetItem;

namespace ui {

// A status bar docked along the bottom of its container, across its whole
// width. It starts with one panel. Spring panels share the width that the
// fixed ones leave.
class StatusBar : public Control {
 public:
  enum class AutoSize { None, Spring };

  class Panel {
   public:
    std::string text() const;
    void setText(const std::string& text);
    std::string toolTip() const;
    void setToolTip(const std::string& tip);
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize mode);
    double width() const;
    void setWidth(double twips);  // the width of a fixed panel

   private:
    friend class StatusBar;
    explicit Panel(StatusBar& bar);
    StatusBar& bar_;
    QPointer<QFrame> frame_;
    QLabel* icon_;
    QLabel* text_;
    Picture picture_;
    AutoSize autoSize_ = AutoSize::None;
  };

  StatusBar(Container& parent, std::string name);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  Panel& panel(int index);  // 1 to panelCount(), else 35600
  Panel& addPanel();
  void clearPanels();

 private:
  void relayout();
  void dock();
  std::vector<std::unique_ptr<Panel>> panels_;
};

// A progress bar whose value is clamped to its range, so a count that runs
// past the expected maximum cannot raise an error in the middle of a
// download.
class ProgressBar : public Control {
 public:
  ProgressBar(Container& parent, std::string name);
  double min() const { return min_; }
  double max() const { return max_; }
  double value() const { return value_; }
  void setMin(double v);  // must stay below max, else 380
  void setMax(double v);  // must stay above min, else 380
  void setValue(double v);

 private:
  void show();
  double min_ = 0, max_ = 100, value_ = 0;
};

// A tree of nodes with keys and texts. Nodes are numbered from 1 in the
// order they were added.
class TreeView : public Control {
 public:
  TreeView(Container& parent, std::string name);
  void clear();
  // Adds a node under the node `parentKey` (empty: a root). A key already in
  // the tree raises 35602, an unknown parent 35601. Empty keys are allowed.
  void addNode(const std::string& parentKey, const std::string& key, const std::string& text);
  int nodeCount() const { return static_cast<int>(order_.size()); }
  std::string nodeKey(int index) const;  // 35600 outside 1 to nodeCount()
  std::string nodeText(const std::string& key) const;
  void setNodeText(const std::string& key, const std::string& text);
  // Opens the parents of the node and scrolls it into view.
  void ensureVisible(const std::string& key);
  void expand(const std::string& key, bool open = true);
  // Selects a node without raising onNodeClick.
  void selectNode(const std::string& key);
  std::string selectedKey() const;  // empty when none
  void clearSelection();
  // Gives every row the same height; a font whose lines would not fit the
  // row is made smaller until they do (set the font first).
  void setRowHeight(double twips);

  // A node was clicked (onDblClick: a node was double-clicked).
  std::function<void(const std::string& key)> onNodeClick;

 private:
  QTreeWidgetItem* item(const std::string& key) const;  // 35601 when unknown
  std::vector<QTreeWidgetItem*> order_;
  std::map<std::string, QTreeWidgetItem*> byKey_;
};

// A pair of arrow buttons, up above down; a held arrow repeats.
class UpDown : public Control {
 public:
  UpDown(Container& parent, std::string name);
  std::function<void()> onUpClick;
  std::function<void()> onDownClick;
};

// Plays an AVI clip (see avi.h) in a loop, centred in its box; unloading its
// form stops it (the frame reached stays shown). While
// transparent (the default) the clip's background colour - that of the first
// frame's top-left pixel - shows the container behind it.
class Animation : public Control {
 public:
  Animation(Container& parent, std::string name);
  ~Animation() override;
  // Opens a clip and shows its first frame; plays it at once when auto-play
  // is on. Raises 53 or 321 as readAvi does.
  void open(const std::string& path);
  void close();
  bool isOpen() const { return !clip_.frames.empty(); }
  // Auto-play plays the open clip while it is on and stops it when switched
  // off (the frame reached stays shown).
  bool autoPlay() const { return autoPlay_; }
  void setAutoPlay(bool on);
  void play();
  void stop();
  bool playing() const;
  int frame() const { return frame_; }
  const AviClip& clip() const { return clip_; }
  void setTransparent(bool on);

 private:
  void next();
  void prepare();
  void showFrame();
  AviClip clip_;
  std::vector<QImage> shown_;
  int frame_ = 0;
  bool autoPlay_ = false;
  bool transparent_ = true;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace ui
