// The one way the programs ask the user something: message boxes, input boxes
// and the common file dialogs. The real service shows Qt dialogs; tests install
// a scripted service that records every prompt and returns scripted answers.
// Texts are Windows-1252 bytes, as the programs hold them; file and folder
// paths (FileRequest::fileName and initialDir, FileResult) are the file
// system's own bytes, so that they open as they are.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace dlg {

enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Buttons {
  OK = 0,
  OKCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5
};
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text;
  Buttons buttons = Buttons::OK;
  Icon icon = Icon::None;
  std::string title;  // empty: the program's title
};

struct InputRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

enum class FileMode { Open, Save, Folder };
struct FileRequest {
  FileMode mode = FileMode::Open;
  std::string title;
  std::string fileName;  // proposed name or full path
  std::string initialDir;
  std::string defaultExt;
  std::string filter;  // "Text (*.txt)|*.txt|All (*.*)|*.*"
  int filterIndex = 1;
  unsigned flags = 0;
};
struct FileResult {
  std::string path;   // full path chosen
  std::string title;  // the file's name without its folder
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual Answer message(const MessageRequest& request) = 0;
  // nullopt when the user cancels (the runtime's InputBox gives "" then).
  virtual std::optional<std::string> input(const InputRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<FileResult> file(const FileRequest& request) = 0;
};

// The service in use. Until one is installed, a scripted service with no
// script stands in (every box answers its first button, inputs cancel).
DialogService& dialogs();
// Installs a service (nullptr: the stand-in); returns the one installed before.
DialogService* setDialogs(DialogService* service);

// Shorthand used all over the programs.
Answer msgBox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const std::string& title = {});

// Records every prompt and answers from a script; an empty script answers the
// box's first button (OK, Abort, Yes, Retry), cancels inputs and file dialogs.
class ScriptedDialogs : public DialogService {
 public:
  struct Shown {
    enum Kind { Message, Input, File } kind;
    MessageRequest message;
    InputRequest input;
    FileRequest file;
  };

  Answer message(const MessageRequest& request) override;
  std::optional<std::string> input(const InputRequest& request) override;
  std::optional<FileResult> file(const FileRequest& request) override;

  void answer(Answer a) { answers_.push_back(a); }
  void typeText(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
  void chooseFile(std::optional<FileResult> r) { files_.push_back(std::move(r)); }

  const std::vector<Shown>& shown() const { return shown_; }
  std::vector<MessageRequest> messages() const;
  // The texts of the message boxes shown, in order.
  std::vector<std::string> messageTexts() const;
  void clear() { shown_.clear(); }

 private:
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::optional<FileResult>> files_;
  std::vector<Shown> shown_;
};

// Installs a scripted service for the lifetime of the object (tests).
class ScopedScriptedDialogs : public ScriptedDialogs {
 public:
  ScopedScriptedDialogs();
  ~ScopedScriptedDialogs() override;

 private:
  DialogService* previous_;
};

}  // namespace dlg
