// The dialog manager and the chooser, scripted.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "fakes.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "resources/resource_ids.h"

namespace fake {
namespace {

// Windows are held by unique_ptr so each one's address stays put as the vector grows, because
// handles given to the program are raw Window pointers; they live until Reset.
std::vector<std::unique_ptr<Window>> windows;
// One queue per template id; each dialog of that template opened later takes the front script.
std::map<int, std::deque<std::function<void(Window&)>>> scripts;
// Chooser answers in order; nullopt is Cancel, and an empty queue also cancels.
std::deque<std::optional<std::string>> answers;
// What GetChooserSelection reports; empty means nothing is selected.
std::string selection;

// The lambda is registered at static initialization; the int only anchors that registration.
const int cleared = OnReset([] {
  windows.clear();
  scripts.clear();
  answers.clear();
  selection.clear();
});

// A window by its template id, "none" for no window.
std::string Named(platform::WindowHandle handle) {
  return handle ? std::to_string(static_cast<Window*>(handle)->templateId) : "none";
}

}  // namespace

void Script(int templateId, std::function<void(Window&)> script) {
  scripts[templateId].push_back(script);
}

// The procedure runs at once, on this stack, and its result is returned as the dialog manager's
// would be.
platform::DialogResult Send(Window& window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  return window.procedure(&window, message, wParam, lParam);
}

platform::DialogResult Click(Window& window, int controlId) {
  // The control id goes in the low word and the notification code is zero, as for a button click.
  return Send(window, platform::kWmCommand, static_cast<uintptr_t>(controlId));
}

void Choose(std::optional<std::string> path) { answers.push_back(path); }

void Select(Window& pane, const std::string& path) {
  // The path is stored before the notice, so a hook that asks for the selection while handling it
  // reads the new path.
  selection = path;
  const platform::NotifyHeader notice{&pane, 0, platform::kCdnSelChange};
  Send(pane, platform::kWmNotify, 0, reinterpret_cast<intptr_t>(&notice));
}

void Type(Window& window, int controlId, const std::string& text) {
  // The text is set first so the procedure, told of the lost focus in the high word, reads what
  // was typed.
  window.texts[controlId] = text;
  Send(window, platform::kWmCommand,
       static_cast<uintptr_t>(controlId) | platform::kEnKillFocus << 16);
}

void Key(Window& window, int controlId, uint32_t key) {
  // The notice lives on this stack only for the Send; the procedure must not keep its address.
  const platform::KeyNotice notice{
      {&window, static_cast<uintptr_t>(controlId), platform::kNmKeyDown}, key, 0};
  Send(window, platform::kWmNotify, static_cast<uintptr_t>(controlId),
       reinterpret_cast<intptr_t>(&notice));
}

void Mouse(Window& window, int controlId, int width, const std::vector<int>& xs) {
  for (size_t i = 0; i < xs.size(); ++i) {
    // The first x presses and the last releases; with one x only a press is sent, and with xs
    // {400, 600, 700} it is press, drag, release.
    const uint32_t code = i == 0               ? platform::kWaveMousePressed
                          : i + 1 == xs.size() ? platform::kWaveMouseReleased
                                               : platform::kWaveMouseDragged;
    const platform::WaveMouseNotice notice{
        {&window, static_cast<uintptr_t>(controlId), code}, xs[i], width};
    Send(window, platform::kWmNotify, static_cast<uintptr_t>(controlId),
         reinterpret_cast<intptr_t>(&notice));
  }
}

// Always sends the lowest running id; it returns only once the procedure has stopped every timer
// with StopTimer.
void RunTimers(Window& window) {
  while (!window.timers.empty()) Send(window, platform::kWmTimer, window.timers.begin()->first);
}

// The window of a dialog procedure, run until the script ends.
Window& Open(int templateId, platform::DialogProcedure procedure, intptr_t parameter) {
  // The window exists before WM_INITDIALOG, so the procedure can set texts and timers on it while
  // initializing.
  windows.push_back(std::make_unique<Window>(Window{templateId, procedure}));
  Window& window = *windows.back();
  procedure(&window, platform::kWmInitDialog, 0, parameter);
  return window;
}

// Runs the next script of the window's template; false when there is none.
bool RunScript(Window& window) {
  // operator[] makes an empty queue for a template never scripted, which counts as none.
  auto& queued = scripts[window.templateId];
  if (queued.empty()) return false;
  // The script is copied and popped before it runs, so it may queue further scripts for the same
  // template.
  const auto script = queued.front();
  queued.pop_front();
  script(window);
  return true;
}

}  // namespace fake

namespace platform {

DialogResult RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure,
                            intptr_t parameter) {
  // Logged before the window opens, so this line precedes whatever the procedure logs during
  // WM_INITDIALOG.
  fake::Call("RunModalDialog", templateId, fake::Named(owner));
  fake::Window& window = fake::Open(templateId, procedure, parameter);
  if (!fake::RunScript(window)) {
    fake::Click(window, templateId == IDD_SOUND_PREVIEW ? IDC_PREVIEW_OK : kIdOk);
  }
  // -1 when nothing ended the dialog.
  return window.endResult.value_or(-1);
}

int EndModalDialog(WindowHandle dialog, DialogResult result) {
  auto& window = *static_cast<fake::Window*>(dialog);
  fake::Call("EndDialog", window.templateId, result);
  // Only the first end counts: later calls are still logged but return 0 and keep the first
  // result.
  if (window.endResult) return 0;
  window.endResult = result;
  return 1;
}

int SetControlText(WindowHandle dialog, int controlId, const char* text) {
  static_cast<fake::Window*>(dialog)->texts[controlId] = text;
  return 1;
}

int GetControlText(WindowHandle dialog, int controlId, char* text, int capacity) {
  const std::string& held = static_cast<fake::Window*>(dialog)->texts[controlId];
  // At most capacity - 1 characters and a terminator: "hello" with capacity 4 gives "hel" and
  // returns 3; capacity must be at least 1.
  const auto count = static_cast<int>(std::min<size_t>(held.size(), capacity - 1));
  std::memcpy(text, held.data(), static_cast<size_t>(count));
  text[count] = '\0';
  return count;
}

int SetControlWaveMark(WindowHandle dialog, int controlId, size_t first, size_t end) {
  static_cast<fake::Window*>(dialog)->marks[controlId] = {first, end};
  return 1;
}

int StartTimer(WindowHandle dialog, int timerId, unsigned milliseconds) {
  static_cast<fake::Window*>(dialog)->timers[timerId] = milliseconds;
  return 1;
}

int StopTimer(WindowHandle dialog, int timerId) {
  // erase gives 1 for a running timer, 0 otherwise.
  return static_cast<int>(static_cast<fake::Window*>(dialog)->timers.erase(timerId));
}

int SetControlDescription(WindowHandle dialog, int controlId, const char* text) {
  static_cast<fake::Window*>(dialog)->descriptions[controlId] = text;
  return 1;
}

int CheckControl(WindowHandle dialog, int controlId, bool checked) {
  static_cast<fake::Window*>(dialog)->checked[controlId] = checked;
  return 1;
}

bool IsControlChecked(WindowHandle dialog, int controlId) {
  return static_cast<fake::Window*>(dialog)->checked[controlId];
}

int SetControlWave(WindowHandle dialog, int controlId, const int16_t* samples, size_t count) {
  static_cast<fake::Window*>(dialog)->waves[controlId].assign(samples, samples + count);
  return 1;
}

int GetChooserSelection(WindowHandle, char* path, uint32_t capacity) {
  if (fake::selection.empty()) return -1;
  // The length includes the terminator; when it does not fit, nothing is written and the needed
  // size is still returned, so "a/b" returns 4 for any capacity.
  const auto length = static_cast<uint32_t>(fake::selection.size() + 1);
  if (length <= capacity) std::memcpy(path, fake::selection.c_str(), length);
  return static_cast<int>(length);
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) {
  fake::Call("MessageBox", fake::Named(owner), text, caption, style);
  return kIdOk;
}

// Logs the request's fields, the filter's parts joined by '|'.
int RunOpenFileChooser(OpenFileRequest& request) {
  std::string filter;
  // The filter is a run of NUL-terminated strings closed by an empty one, at which the loop stops.
  for (const char* part = request.filter; *part; part += std::strlen(part) + 1)
    filter += part + std::string("|");
  fake::Call("Chooser", fake::Named(request.owner), request.structSize, filter, request.filterIndex,
             request.maxFile, request.title, request.flags, request.defaultExtension,
             "[" + std::string(request.file) + "]", request.templateId);
  if (request.flags & kOfnEnableHook) {
    fake::Window& pane = fake::Open(request.templateId, request.hook, 0);
    fake::RunScript(pane);
    // The pane gets WM_DESTROY before the chooser answers, so its hook sees the pane close while
    // the chooser is still open.
    fake::Send(pane, kWmDestroy);
  }
  const std::optional<std::string> answer =
      fake::answers.empty() ? std::nullopt : fake::answers.front();
  if (!fake::answers.empty()) fake::answers.pop_front();
  // A path as long as maxFile has no room for its terminator, so it fails like Cancel and leaves
  // the buffer untouched.
  if (!answer || answer->size() >= request.maxFile) return 0;
  std::memcpy(request.file, answer->c_str(), answer->size() + 1);
  return 1;
}

}  // namespace platform
