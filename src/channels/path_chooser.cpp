/*
 * Fills the open-file record from the caller's arguments and runs the chooser, so both choosers
 * share one record size and one path capacity.
 */
#include "channels/path_chooser.h"

#include "platform/choosers.h"

int RunPathChooser(platform::WindowHandle owner, const char* filter, char* path, const char* title,
                   uint32_t flags, const char* defaultExtension, platform::DialogProcedure hook,
                   int templateId) {
  platform::OpenFileRequest request{};
  request.structSize = platform::kOpenFileNameSize400;
  request.owner = owner;
  request.filter = filter;
  // Filter indexes count from 1, so this selects the first filter pair.
  request.filterIndex = 1;
  request.file = path;
  request.maxFile = kPathCapacity;
  request.title = title;
  request.flags = flags;
  request.defaultExtension = defaultExtension;
  request.hook = hook;
  request.templateId = templateId;
  return platform::RunOpenFileChooser(request);
}
