// The file seam on POSIX systems.
#include "platform/files.h"

#include <cstring>

#include "platform/posix/posix_files.h"

namespace platform {

// The POSIX version opens without blocking, so a FIFO with no writer is refused at once rather
// than waited on, and then clears that flag.
int OpenFileForReading(const char* path) { return posix::OpenFileForReading(path); }
int OpenReplacementFile(const char* target, char* temporaryPath, size_t capacity) {
  return posix::OpenReplacementFile(target, temporaryPath, capacity);
}
// Repeats reads after EINTR and short reads, so a count below the request means the end of the
// file.
int32_t ReadFile(int handle, void* bytes, uint32_t count) {
  return posix::ReadFile(handle, bytes, count);
}
// The origin goes to lseek unchanged, as its values are those of SEEK_SET, SEEK_CUR and SEEK_END.
int64_t SeekFile(int handle, int64_t offset, SeekOrigin origin) {
  return posix::SeekFile(handle, offset, origin);
}
int32_t WriteFile(int handle, const void* bytes, uint32_t count) {
  return posix::WriteFile(handle, bytes, count);
}
int FlushFile(int handle) { return posix::FlushFile(handle); }
int CloseFile(int handle) { return posix::CloseFile(handle); }
// Can return -1 after the rename has already happened, when flushing the folder fails.
int RenameFile(const char* from, const char* to) { return posix::RenameFile(from, to); }
int StampFile(int handle, FileStamp* stamp) { return posix::StampFile(handle, stamp); }
int RemoveFile(const char* path) { return posix::RemoveFile(path); }
FileKind KindOfFile(const char* path) { return posix::KindOfFile(path); }
void ReserveStandardDescriptors() { posix::ReserveStandardDescriptors(); }
void PrepareStandardStreams() { posix::PrepareStandardStreams(); }
// This call is not forwarded: the C library's strerror gives the text.
const char* ErrorReason(int error) { return std::strerror(error); }
int MakeAbsolutePath(const char* path, char* absolute, size_t capacity) {
  return posix::MakeAbsolutePath(path, absolute, capacity);
}

}  // namespace platform
