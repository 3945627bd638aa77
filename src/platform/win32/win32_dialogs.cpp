// The dialog seam over USER32: the dialog manager runs the windows from templates
// built in memory, and the rest passes straight through.
#include <windows.h>

#include <commctrl.h>
#include <initguid.h>  // the accessibility GUIDs below are defined here
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog_units.h"
#include "platform/dialogs.h"
#include "platform/wave_columns.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/win32_module.h"
#include "platform/win32/win32_panes.h"

namespace win32 {

HINSTANCE moduleInstance;

}  // namespace win32

namespace {

// The keys of the dialog that has them (the main window) while it runs: the dialog
// manager's loop has no accelerator table of its own, so a message filter hook hands
// the loop's messages to TranslateAccelerator, as a program's own loop would.
struct DialogKeys {
  HACCEL table;
  HWND dialog;  // once it is made
  HHOOK hook;
};
DialogKeys dialogKeys;

LRESULT CALLBACK TranslateDialogKeys(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  HWND dialog = code == MSGF_DIALOGBOX ? GetAncestor(message->hwnd, GA_ROOT) : nullptr;
  if (dialog != nullptr && dialog == dialogKeys.dialog &&
      TranslateAcceleratorA(dialog, dialogKeys.table, message)) {
    return TRUE;
  }
  return CallNextHookEx(dialogKeys.hook, code, wParam, lParam);
}

// The template's keys as an accelerator table; ACCEL's flags are the template's own.
HACCEL CreateAcceleratorTable(const resources::DialogTemplate& dialog) {
  std::vector<ACCEL> accelerators;
  for (int i = 0; i < dialog.acceleratorCount; ++i) {
    const resources::Accelerator& key = dialog.accelerators[i];
    accelerators.push_back({key.modifiers, key.key, static_cast<WORD>(key.commandId)});
  }
  return CreateAcceleratorTableA(accelerators.data(), static_cast<int>(accelerators.size()));
}

// Every dialog runs through HostDialog, which hands each message on to the program's
// procedure (kept as a window property), gives the dialog a tooltip control with a tool
// for each control the template names or describes, tells screen readers the same
// words, and turns files dropped on the main window into the program's drop record.
constexpr char kProcedureProperty[] = "BrivolaDialogProcedure";
constexpr char kTooltipProperty[] = "BrivolaTooltip";
constexpr char kTemplateProperty[] = "BrivolaDialogTemplate";

// The dialog that DialogBoxIndirectParamA is making: its first messages come before
// its procedure can be a property of its window.
struct StartingDialog {
  DLGPROC procedure;
  const resources::DialogTemplate* dialog;
  bool tooltips;  // whether the common controls' tooltips could be set up
};
StartingDialog startingDialog;

// A button takes the mouse itself, so its tool is its window; a text lets the mouse
// through to the dialog, so its tool is its rectangle there. A tip lets clicks through
// to what lies under it, so that it never swallows the click meant for a button below.
void SetTooltip(HWND dialog, int controlId, const char* text) {
  const HWND tooltip = static_cast<HWND>(GetPropA(dialog, kTooltipProperty));
  const HWND control = GetDlgItem(dialog, controlId);
  if (tooltip == nullptr || control == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = dialog;
  char className[16] = "";
  GetClassNameA(control, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0) {
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.uId = static_cast<UINT_PTR>(controlId);
    GetWindowRect(control, &tool.rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tool.rect), 2);
  } else {
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
  }
  SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = const_cast<char*>(text);
  SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- What screen readers get ------------------------------------------------------

// Active Accessibility's dynamic annotation: a screen reader hears a control by the
// program's words for it, while the button itself shows its short text. Made once, on
// the dialogs' thread; null where the system offers no such service.
IAccPropServices* AccessibilityServices() {
  static IAccPropServices* const services = [] {
    // COM may already be set up on the thread, in either model: either serves.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* made = nullptr;
    return SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IAccPropServices, reinterpret_cast<void**>(&made)))
               ? made
               : nullptr;
  }();
  return services;
}

// The UTF-8 text as a screen reader's property of the window; bytes that are not UTF-8
// become U+FFFD.
void Annotate(HWND window, const MSAAPROPID& property, const char* text) {
  IAccPropServices* services = AccessibilityServices();
  if (services == nullptr || window == nullptr || text == nullptr) return;
  std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
  services->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, property, wide.data());
}

// Annotations outlive their windows unless cleared.
void ClearAnnotations(HWND window) {
  IAccPropServices* services = AccessibilityServices();
  MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
  if (services != nullptr && window != nullptr) {
    services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, properties,
                             static_cast<int>(std::size(properties)));
  }
}

void DescribeControls(HWND dialog, const resources::DialogTemplate& dialogTemplate,
                      bool withTooltips) {
  const HWND tooltip = withTooltips
                           ? CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog,
                                             nullptr, win32::moduleInstance, nullptr)
                           : nullptr;
  SetPropA(dialog, kTooltipProperty, tooltip);
  for (int i = 0; i < dialogTemplate.controlCount; ++i) {
    const resources::ControlTemplate& control = dialogTemplate.controls[i];
    const char* text = control.description ? control.description : control.accessibleName;
    if (text != nullptr) SetTooltip(dialog, control.id, text);
    const HWND window = GetDlgItem(dialog, control.id);
    Annotate(window, PROPID_ACC_NAME, control.accessibleName);
    Annotate(window, PROPID_ACC_DESCRIPTION, control.description);
  }
}

void ClearDescriptions(HWND dialog, const resources::DialogTemplate* dialogTemplate) {
  ClearAnnotations(dialog);
  for (int i = 0; dialogTemplate != nullptr && i < dialogTemplate->controlCount; ++i) {
    ClearAnnotations(GetDlgItem(dialog, dialogTemplate->controls[i].id));
  }
}

// ---- Dropped files -----------------------------------------------------------------

// The drop as the program reads it: the point in dialog units from the client area's
// top-left corner, rounded down, and the paths as the file system names them. A window
// disabled by a modal one (Channel Properties, a preview, a chooser, a message box)
// takes no drop.
void TakeDrop(HWND dialog, HDROP drop, DLGPROC procedure) {
  if (IsWindowEnabled(dialog)) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> names(count);
    std::vector<const char*> paths;
    for (UINT i = 0; i < count; ++i) {
      names[i].resize(DragQueryFileA(drop, i, nullptr, 0));
      DragQueryFileA(drop, i, names[i].data(), static_cast<UINT>(names[i].size() + 1));
      paths.push_back(names[i].c_str());
    }
    POINT point{};
    DragQueryPoint(drop, &point);
    RECT base{0, 0, platform::kUnitsAcross, platform::kUnitsDown};  // one base unit
    MapDialogRect(dialog, &base);
    const platform::BaseUnits units{std::max<int>(base.right, 1), std::max<int>(base.bottom, 1)};
    const platform::DroppedFiles dropped{platform::DialogUnitsAcross(units, point.x),
                                         platform::DialogUnitsDown(units, point.y),
                                         static_cast<int>(count), paths.data()};
    procedure(dialog, WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&dropped));
  }
  DragFinish(drop);
}

// ---- Number fields and waveform pictures ------------------------------------------------

// Each owner-drawn picture's samples and the part marked on them, by its window.
std::map<HWND, std::vector<int16_t>> waves;
std::map<HWND, std::pair<size_t, size_t>> waveMarks;

// A number field's Up, Down, Page Up and Page Down go to its dialog as NM_KEYDOWN.
LRESULT CALLBACK NumberFieldKeys(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR controlId, DWORD_PTR) {
  if (message == WM_KEYDOWN &&
      (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT)) {
    const platform::KeyNotice notice{
        {field, controlId, platform::kNmKeyDown}, static_cast<uint32_t>(wParam), 0};
    SendMessageA(GetParent(field), WM_NOTIFY, controlId, reinterpret_cast<LPARAM>(&notice));
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(field, NumberFieldKeys, controlId);
  return DefSubclassProc(field, message, wParam, lParam);
}

// A picture tells its dialog of the left mouse button, held on it until let go.
LRESULT CALLBACK PictureMouse(HWND picture, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR controlId, DWORD_PTR) {
  uint32_t code = 0;
  switch (message) {
    case WM_NCHITTEST:
      return HTCLIENT;  // a static control lets the mouse through to its dialog otherwise
    case WM_LBUTTONDOWN:
      SetCapture(picture);
      code = platform::kWaveMousePressed;
      break;
    case WM_MOUSEMOVE:
      if (GetCapture() == picture) code = platform::kWaveMouseDragged;
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == picture) code = platform::kWaveMouseReleased;
      ReleaseCapture();
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(picture, PictureMouse, controlId);
      break;
  }
  if (code == 0) return DefSubclassProc(picture, message, wParam, lParam);
  RECT area{};
  GetClientRect(picture, &area);
  const platform::WaveMouseNotice notice{
      {picture, controlId, code}, static_cast<short>(LOWORD(lParam)), area.right};
  SendMessageA(GetParent(picture), WM_NOTIFY, controlId, reinterpret_cast<LPARAM>(&notice));
  return 0;
}

// Number fields and pictures tell the dialog of their keys and of the mouse.
void TakeControlInput(HWND dialog, const resources::DialogTemplate& dialogTemplate) {
  for (int i = 0; i < dialogTemplate.controlCount; ++i) {
    const resources::ControlTemplate& control = dialogTemplate.controls[i];
    const HWND window = GetDlgItem(dialog, control.id);
    const auto id = static_cast<UINT_PTR>(control.id);
    if (control.controlClass == resources::ControlClass::NumberField) {
      SetWindowSubclass(window, NumberFieldKeys, id, 0);
    } else if ((control.style & platform::kSsTypeMask) == platform::kSsOwnerDraw) {
      SetWindowSubclass(window, PictureMouse, id, 0);
    }
  }
}

// Each pixel column from its lowest to its highest sample, full scale the full height.
void DrawWave(const DRAWITEMSTRUCT& item) {
  const RECT& area = item.rcItem;
  FillRect(item.hDC, &area, GetSysColorBrush(COLOR_WINDOW));
  const auto found = waves.find(item.hwndItem);
  if (found == waves.end() || found->second.empty()) return;
  // The part marked stands out as selected text does.
  const auto [first, end] = waveMarks[item.hwndItem];
  const auto across = [&](size_t sample) {
    return area.left + static_cast<LONG>(sample * static_cast<size_t>(area.right - area.left) /
                                         found->second.size());
  };
  const RECT marked{across(first), area.top,
                    end > first ? std::max(across(end), across(first) + 1) : across(first),
                    area.bottom};
  FillRect(item.hDC, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  const HPEN markedPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_HIGHLIGHTTEXT));
  const HGDIOBJ previous = SelectObject(item.hDC, pen);
  const int height = area.bottom - area.top;
  LONG x = area.left;
  for (const platform::WaveColumn& column :
       platform::WaveColumns(found->second.data(), found->second.size(), area.right - area.left)) {
    SelectObject(item.hDC, x >= marked.left && x < marked.right ? markedPen : pen);
    MoveToEx(item.hDC, x, area.top + platform::WaveRow(column.highest, height), nullptr);
    LineTo(item.hDC, x, area.top + platform::WaveRow(column.lowest, height) + 1);
    ++x;
  }
  SelectObject(item.hDC, previous);
  DeleteObject(pen);
  DeleteObject(markedPen);
}

// ---- A pane that grows with its chooser ----------------------------------------------

// comdlg32 keeps the pane as large as the chooser and its controls beside the list,
// which grows with the chooser. The pane's last waveform picture grows as tall as the
// list does, and the controls under it move down as much.
struct PaneControl {
  HWND window;
  RECT first;  // where comdlg32 first placed it, in the pane
  bool grows;  // the picture; the others move
};
struct PaneLayout {
  LONG firstHeight;
  std::vector<PaneControl> controls;
};
std::map<HWND, PaneLayout> paneLayouts;

RECT PlaceInPane(HWND pane, HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

bool IsWavePicture(const resources::ControlTemplate& control) {
  return control.controlClass == resources::ControlClass::Static &&
         (control.style & SS_TYPEMASK) == platform::kSsOwnerDraw;
}

// Notes, once comdlg32 has placed them, the last picture and the controls under it.
void NotePaneLayout(HWND pane, const resources::DialogTemplate& dialog) {
  RECT client{};
  GetClientRect(pane, &client);
  PaneLayout layout{client.bottom, {}};
  HWND picture = nullptr;
  for (int i = 0; i < dialog.controlCount; ++i) {
    const HWND window = GetDlgItem(pane, dialog.controls[i].id);
    if (window != nullptr && IsWavePicture(dialog.controls[i])) picture = window;
  }
  const LONG pictureBottom = picture != nullptr ? PlaceInPane(pane, picture).bottom : LONG_MAX;
  // Every child window, as texts that no one addresses share one id.
  for (HWND window = GetWindow(pane, GW_CHILD); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    const RECT place = PlaceInPane(pane, window);
    const bool grows = window == picture;
    if (grows || place.top >= pictureBottom) layout.controls.push_back({window, place, grows});
  }
  paneLayouts[pane] = layout;
}

void LayOutPane(HWND pane) {
  const auto found = paneLayouts.find(pane);
  if (found == paneLayouts.end()) return;
  RECT client{};
  GetClientRect(pane, &client);
  const LONG growth = client.bottom - found->second.firstHeight;
  for (const PaneControl& control : found->second.controls) {
    const RECT now = PlaceInPane(pane, control.window);
    const LONG height = control.first.bottom - control.first.top + (control.grows ? growth : 0);
    SetWindowPos(control.window, nullptr, now.left,
                 control.first.top + (control.grows ? 0 : growth), now.right - now.left,
                 std::max<LONG>(height, 1), SWP_NOZORDER | SWP_NOACTIVATE);
    if (control.grows) InvalidateRect(control.window, nullptr, TRUE);
  }
}

INT_PTR CALLBACK HostDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<DLGPROC>(GetPropA(dialog, kProcedureProperty));
  if (procedure == nullptr) {
    procedure = startingDialog.procedure;
    SetPropA(dialog, kProcedureProperty, reinterpret_cast<HANDLE>(procedure));
    SetPropA(dialog, kTemplateProperty,
             const_cast<resources::DialogTemplate*>(startingDialog.dialog));
  }
  if (message == WM_INITDIALOG) {
    DescribeControls(dialog, *startingDialog.dialog, startingDialog.tooltips);
    TakeControlInput(dialog, *startingDialog.dialog);
    if (startingDialog.dialog->acceleratorCount > 0) dialogKeys.dialog = dialog;
    // Files are dropped on the program's top window, the one dialog without an owner.
    if (GetWindow(dialog, GW_OWNER) == nullptr) DragAcceptFiles(dialog, TRUE);
  }
  if (message == WM_DROPFILES) {
    TakeDrop(dialog, reinterpret_cast<HDROP>(wParam), procedure);
    return TRUE;
  }
  if (message == WM_DESTROY) {
    ClearDescriptions(
        dialog, static_cast<const resources::DialogTemplate*>(GetPropA(dialog, kTemplateProperty)));
  }
  const INT_PTR result = procedure(dialog, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RemovePropA(dialog, kProcedureProperty);
    RemovePropA(dialog, kTemplateProperty);
    RemovePropA(dialog, kTooltipProperty);  // the tooltip goes with the dialog that owns it
  }
  return result;
}

}  // namespace

namespace win32 {

UINT_PTR CALLBACK HostPane(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  auto request = static_cast<const PaneRequest*>(GetPropA(pane, kProcedureProperty));
  if (message == WM_INITDIALOG) {
    request = reinterpret_cast<const PaneRequest*>(
        reinterpret_cast<const OPENFILENAMEA*>(lParam)->lCustData);
    SetPropA(pane, kProcedureProperty, const_cast<PaneRequest*>(request));
    DescribeControls(pane, *request->pane, false);
    TakeControlInput(pane, *request->pane);
    return request->procedure(pane, WM_INITDIALOG, 0, 0);
  }
  if (request == nullptr) return FALSE;
  if (message == WM_DRAWITEM) {
    DrawWave(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  // A new selection is passed on once the chooser has no other input waiting, as a
  // timer's message comes only then: a selection passed over quickly is never read.
  constexpr UINT_PTR kSelectionTimer = 1;
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_SELCHANGE) {
    SetTimer(pane, kSelectionTimer, USER_TIMER_MINIMUM, nullptr);
    return FALSE;
  }
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    NotePaneLayout(pane, *request->pane);
  }
  if (message == WM_SIZE) LayOutPane(pane);
  if (message == WM_TIMER && wParam == kSelectionTimer) {
    KillTimer(pane, kSelectionTimer);
    const NMHDR selection{GetParent(pane), 0, CDN_SELCHANGE};
    return request->procedure(pane, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&selection));
  }
  const UINT_PTR result = request->procedure(pane, message, wParam, lParam);
  if (message == WM_DESTROY) {
    ClearDescriptions(pane, request->pane);
    for (int i = 0; i < request->pane->controlCount; ++i) {
      waves.erase(GetDlgItem(pane, request->pane->controls[i].id));
      waveMarks.erase(GetDlgItem(pane, request->pane->controls[i].id));
    }
    paneLayouts.erase(pane);
    RemovePropA(pane, kProcedureProperty);
  }
  return result;
}

}  // namespace win32

namespace platform {

DialogResult RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure,
                            intptr_t parameter) {
  const resources::DialogTemplate* dialog = resources::FindDialogTemplate(templateId);
  if (dialog == nullptr) return -1;
  const std::vector<WORD> dialogTemplate = win32::BuildDialogTemplate(*dialog);
  static const bool tooltipsReady = [] {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  // The procedure already has the dialog procedure's calling convention.
  startingDialog = {reinterpret_cast<DLGPROC>(procedure), dialog, tooltipsReady};
  // Only the main window has keys, and it runs once: no two such dialogs nest.
  const bool hasKeys = dialog->acceleratorCount > 0;
  if (hasKeys) {
    dialogKeys = {CreateAcceleratorTable(*dialog), nullptr, nullptr};
    dialogKeys.hook =
        SetWindowsHookExA(WH_MSGFILTER, TranslateDialogKeys, nullptr, GetCurrentThreadId());
  }
  const DialogResult result = DialogBoxIndirectParamA(
      win32::moduleInstance, reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate.data()),
      static_cast<HWND>(owner), HostDialog, parameter);
  if (hasKeys) {
    UnhookWindowsHookEx(dialogKeys.hook);
    DestroyAcceleratorTable(dialogKeys.table);
    dialogKeys = {};
  }
  return result;
}

int EndModalDialog(WindowHandle dialog, DialogResult result) {
  return EndDialog(static_cast<HWND>(dialog), result);
}

int SetControlText(WindowHandle dialog, int controlId, const char* text) {
  return SetDlgItemTextA(static_cast<HWND>(dialog), controlId, text);
}

// The window's own description is for screen readers alone; a control's is its
// tooltip too.
int GetControlText(WindowHandle dialog, int controlId, char* text, int capacity) {
  return static_cast<int>(GetDlgItemTextA(static_cast<HWND>(dialog), controlId, text, capacity));
}

int SetControlWaveMark(WindowHandle dialog, int controlId, size_t first, size_t end) {
  const HWND picture = GetDlgItem(static_cast<HWND>(dialog), controlId);
  if (picture == nullptr) return 0;
  waveMarks[picture] = {first, end};
  return InvalidateRect(picture, nullptr, TRUE);
}

int StartTimer(WindowHandle dialog, int timerId, unsigned milliseconds) {
  return SetTimer(static_cast<HWND>(dialog), static_cast<UINT_PTR>(timerId), milliseconds,
                  nullptr) != 0;
}

int StopTimer(WindowHandle dialog, int timerId) {
  return KillTimer(static_cast<HWND>(dialog), static_cast<UINT_PTR>(timerId));
}

int SetControlDescription(WindowHandle dialog, int controlId, const char* text) {
  const HWND window = static_cast<HWND>(dialog);
  if (controlId != kDialogItself) SetTooltip(window, controlId, text);
  const HWND described = controlId == kDialogItself ? window : GetDlgItem(window, controlId);
  Annotate(described, PROPID_ACC_DESCRIPTION, text);
  // A screen reader says a description as it changes.
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, described, OBJID_CLIENT, CHILDID_SELF);
  return 1;
}

int CheckControl(WindowHandle dialog, int controlId, bool checked) {
  return CheckDlgButton(static_cast<HWND>(dialog), controlId,
                        checked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsControlChecked(WindowHandle dialog, int controlId) {
  return IsDlgButtonChecked(static_cast<HWND>(dialog), controlId) == BST_CHECKED;
}

int SetControlWave(WindowHandle dialog, int controlId, const int16_t* samples, size_t count) {
  const HWND picture = GetDlgItem(static_cast<HWND>(dialog), controlId);
  if (picture == nullptr) return 0;
  waves[picture].assign(samples, samples + count);
  return InvalidateRect(picture, nullptr, TRUE);
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) {
  return MessageBoxA(static_cast<HWND>(owner), text, caption, style);
}

}  // namespace platform
