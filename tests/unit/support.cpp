/*
 * Implements the shared test helpers: scratch folders made by mkdtemp and removed recursively,
 * whole-file reads, seeded random bytes, and scripted runs of the composer's main window through
 * the fake dialog manager. RunMainWindow and Attach register scripts for a dialog before the call
 * or click that opens it. ComposerTest's SetUp resets fakes and module state and counts open
 * descriptors, which TearDown compares afterwards.
 */
#include "support.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "app/bank.h"
#include "app/composer.h"
#include "app/synth_file.h"
#include "channels/channel_slot.h"
#include "file_preview/file_preview.h"
#include "preview/sound_preview.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace fs = std::filesystem;

// mkdtemp rewrites the trailing XXXXXX inside path's own buffer, so path ends up naming the folder
// it created.
TempFolder::TempFolder() : path(fs::temp_directory_path() / "brivola-test-XXXXXX") {
  mkdtemp(path.data());
}

TempFolder::~TempFolder() { fs::remove_all(path); }

std::string TempFolder::Write(const std::string& name, const Bytes& bytes) const {
  std::ofstream(Path(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  return Path(name);
}

size_t TempFolder::Count() const {
  return static_cast<size_t>(std::distance(fs::directory_iterator(path), {}));
}

const Bytes kEmptyBank = {0x1C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  // Each byte is the low 8 bits of a Mersenne Twister draw, so the same seed and count always give
  // the same bytes.
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

int RunMainWindow(const std::function<void(fake::Window& main)>& actions) {
  fake::Script(IDD_COMPOSER, [&](fake::Window& main) {
    actions(main);
    fake::Send(main, platform::kWmClose);
  });
  return RunComposer();
}

void Attach(fake::Window& main, int row, std::optional<std::string> path) {
  // Queued before the click so the Browse chooser inside Channel Properties answers with this
  // path.
  fake::Choose(path);
  fake::Script(IDD_CHANNEL_PROPERTIES, [](fake::Window& properties) {
    fake::Click(properties, IDC_PROPERTIES_BROWSE);
    fake::Click(properties, platform::kIdOk);
  });
  fake::Click(main, kPropertiesFirstId + row);
}

Lines LoggedBy(const std::function<void()>& action) {
  const size_t before = fake::Log().size();
  action();
  // The log size is taken before the action, so only lines it appended are returned.
  return Lines(fake::Log().begin() + static_cast<long>(before), fake::Log().end());
}

void ComposerTest::SetUp() {
  fake::Reset();
  // Every module-level value as it is before the entry runs.
  for (const ChannelRow& row : kChannelRows) *row.slot = ChannelSlot();
  activeSlot = nullptr;
  currentWaveKind = 0;
  randomSourceState = 1;
  filePreviewRow = 0;
  playSelectedFile = true;
  filePreviewKept = {};
  for (char* buffer : {chooserBuffer, savePath, bankChooserBuffer}) buffer[0] = '\0';
  // Counted after the reset so TearDown catches any descriptor the test leaves open.
  openDescriptors = std::distance(fs::directory_iterator("/proc/self/fd"), {});
}

void ComposerTest::TearDown() {
  EXPECT_EQ(fake::LiveAudioObjects(), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator("/proc/self/fd"), {}), openDescriptors);
}
