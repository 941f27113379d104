/*
 * Keeps one process-wide pointer to the installed dialog service and sends every prompt, msgBox
 * included, through dialogs(). While no service is installed, dialogs() uses a static
 * ScriptedDialogs with an empty script. ScriptedDialogs records each request in shown_ before
 * taking the next answer from the matching queue. ScopedScriptedDialogs installs itself when built
 * and restores its predecessor when destroyed, so nested scopes must end in reverse order.
 */
#include "platform/dialog/dialog_service.h"

namespace dlg {

namespace {
// A function-local static is initialised before its first use, even from other static
// initialisers; returning a reference lets setDialogs assign through it.
DialogService*& current() {
  static DialogService* service = nullptr;
  return service;
}
ScriptedDialogs& fallback() {
  static ScriptedDialogs s;
  return s;
}
}  // namespace

DialogService& dialogs() {
  return current() ? *current() : fallback();
}
DialogService* setDialogs(DialogService* service) {
  DialogService* before = current();
  current() = service;
  return before;
}

Answer msgBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
  return dialogs().message(MessageRequest{text, buttons, icon, title});
}

static Answer firstButton(Buttons b) {
  switch (b) {
    case Buttons::OK:
    case Buttons::OKCancel:
      return Answer::OK;
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo:
      return Answer::Yes;
    case Buttons::RetryCancel:
      return Answer::Retry;
  }
  return Answer::OK;
}

Answer ScriptedDialogs::message(const MessageRequest& request) {
  shown_.push_back(Shown{Shown::Message, request, {}, {}});
  // The request is recorded even when the script is empty; then, for example, YesNoCancel answers
  // Yes and RetryCancel answers Retry.
  if (answers_.empty()) return firstButton(request.buttons);
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

std::optional<std::string> ScriptedDialogs::input(const InputRequest& request) {
  shown_.push_back(Shown{Shown::Input, {}, request, {}});
  if (inputs_.empty()) return std::nullopt;
  auto t = inputs_.front();
  inputs_.pop_front();
  return t;
}

std::optional<FileResult> ScriptedDialogs::file(const FileRequest& request) {
  shown_.push_back(Shown{Shown::File, {}, {}, request});
  if (files_.empty()) return std::nullopt;
  auto r = files_.front();
  files_.pop_front();
  return r;
}

std::vector<MessageRequest> ScriptedDialogs::messages() const {
  std::vector<MessageRequest> out;
  for (const auto& s : shown_)
    if (s.kind == Shown::Message) out.push_back(s.message);
  return out;
}

std::vector<std::string> ScriptedDialogs::messageTexts() const {
  std::vector<std::string> out;
  for (const MessageRequest& m : messages()) out.push_back(m.text);
  return out;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() : previous_(setDialogs(this)) {}
ScopedScriptedDialogs::~ScopedScriptedDialogs() {
  setDialogs(previous_);
}

}  // namespace dlg
