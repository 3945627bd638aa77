// The chooser seam over comdlg32's open-file dialog.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/choosers.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/win32_panes.h"

namespace platform {
namespace {

// OPENFILENAME_SIZE_VERSION_400A as a constant: the record without its later fields.
constexpr DWORD kRecordSize400 = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);

#ifndef _WIN64
static_assert(kRecordSize400 == kOpenFileNameSize400,
              "the program's record size is the 32-bit layout's");
#endif

// The program asks by the 32-bit layout's size; other targets lay the same record
// out with wider pointers.
DWORD TargetRecordSize(uint32_t requested) {
  return requested == kOpenFileNameSize400 ? kRecordSize400 : requested;
}

// Whether the last name of the path has an extension.
bool NameHasExtension(const char* path) {
  bool extension = false;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '.') extension = true;
    if (*at == '\\' || *at == '/') extension = false;
  }
  return extension;
}

}  // namespace

int GetChooserSelection(WindowHandle pane, char* path, uint32_t capacity) {
  const LRESULT length = SendMessageA(GetParent(static_cast<HWND>(pane)), CDM_GETFILEPATH, capacity,
                                      reinterpret_cast<LPARAM>(path));
  return length > 0 ? static_cast<int>(length) : -1;
}

int RunOpenFileChooser(OpenFileRequest& request) {
  // A path too long for the caller's buffer must leave that buffer as it was, but the
  // dialog cannot be trusted with it: Windows writes the length needed over the buffer's
  // first bytes, and Wine cuts the path short and reports success. So the dialog fills a
  // buffer of its own, and the length is checked here.
  std::vector<char> path(kLongestChooserPath, '\0');
  std::memcpy(path.data(), request.file,
              strnlen(request.file, std::min<size_t>(request.maxFile, kLongestChooserPath - 1)));

  OPENFILENAMEA record{};
  record.lStructSize = TargetRecordSize(request.structSize);
  record.hwndOwner = static_cast<HWND>(request.owner);
  record.lpstrFilter = request.filter;
  record.nFilterIndex = request.filterIndex;
  record.lpstrFile = path.data();
  record.nMaxFile = kLongestChooserPath;
  record.lpstrTitle = request.title;
  // Both choosers can be made larger, to see more of a folder and of the pane's wave:
  // with a hook and a template, comdlg32 keeps the first size unless asked.
  record.Flags = request.flags | OFN_ENABLESIZING;
  record.lpstrDefExt = request.defaultExtension;
  // The pane's template is made in memory, as the program's dialogs are.
  const resources::DialogTemplate* paneTemplate = resources::FindDialogTemplate(request.templateId);
  std::vector<WORD> pane;
  win32::PaneRequest paneRequest{request.hook, paneTemplate};
  if ((request.flags & OFN_ENABLEHOOK) && (request.flags & OFN_ENABLETEMPLATE) &&
      paneTemplate != nullptr && request.hook != nullptr) {
    pane = win32::BuildDialogTemplate(*paneTemplate);
    record.Flags = (record.Flags & ~OFN_ENABLETEMPLATE) | OFN_ENABLETEMPLATEHANDLE;
    record.hInstance = reinterpret_cast<HINSTANCE>(pane.data());
    record.lpfnHook = win32::HostPane;
    record.lCustData = reinterpret_cast<LPARAM>(&paneRequest);
  } else {
    record.Flags &= ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
  }
  for (;;) {
    const BOOL chosen = GetOpenFileNameA(&record);
    if (!chosen) return 0;
    // A file to be written gets the default extension when its name has none, as on
    // Linux: comdlg32's open dialog leaves it off a name that no file has yet.
    if (!(request.flags & OFN_FILEMUSTEXIST) && request.defaultExtension != nullptr &&
        !NameHasExtension(path.data()) &&
        std::strlen(path.data()) + 1 + std::strlen(request.defaultExtension) < path.size()) {
      std::strcat(std::strcat(path.data(), "."), request.defaultExtension);
    }
    const size_t length = std::strlen(path.data());
    if (length < request.maxFile) {
      std::memcpy(request.file, path.data(), length + 1);
      return chosen;
    }
    TellPathTooLong(request.owner, request.maxFile);
  }
}

}  // namespace platform
