// The dialog templates as data: every backend builds its windows from these. The
// templates' ids are in resource_ids.h.
#pragma once

#include <cstdint>

// Main window controls: one block of seven ids per row, in row order.
constexpr int kSynthPreviewFirstId = 1000;   // "N"
constexpr int kSamplePreviewFirstId = 1007;  // "S"
constexpr int kSaveId = 1014;                // "Save..."
constexpr int kExitId = 1015;                // "Exit"
constexpr int kStatusLabelFirstId = 1016;    // "-" or "PCM"
constexpr int kPropertiesFirstId = 1023;     // "..."
constexpr int kOpenBankId = 1030;            // Ctrl+O: opens a Synth file as the bank

// The main window's rows, in dialog units: the first at kFirstRowTop, each kRowHeight
// high, from its caption at kRowLeft to the end of its "N" button at kRowRight.
constexpr int kFirstRowTop = 20;
constexpr int kRowHeight = 10;
constexpr int kRowLeft = 10;
constexpr int kRowRight = 185;

// What a row's status label reads, and what it says of a row without a file.
constexpr char kLabelWithFile[] = "PCM";
constexpr char kLabelWithoutFile[] = "-";
constexpr char kNoSampleFile[] = "No sample file";

// The sample chooser's pane and its controls.
constexpr int kFilePreviewTemplateId = 106;
constexpr int kFilePreviewWordsId = 1040;
constexpr int kFilePreviewKeptWordsId = 1041;  // "Keeps 12.500 s to 15.250 s of 20.000 s."
constexpr int kFilePreviewWaveId = 1042;       // the part kept
constexpr int kFilePreviewPlayId = 1043;
constexpr int kFilePreviewWholeWaveId = 1044;  // the whole file, the part kept marked
constexpr int kKeepFromId = 1045;
constexpr int kKeepToId = 1046;

namespace resources {

// A number field is an edit control whose Up, Down, Page Up and Page Down keys its dialog
// gets (WM_NOTIFY, NM_KEYDOWN).
enum class ControlClass { Button, Edit, Static, NumberField };

// Control id of texts that are never addressed.
constexpr int kNoControlId = -1;

struct ControlTemplate {
  ControlClass controlClass;
  int id;
  const char* text;
  int16_t x, y, width, height;  // dialog units
  uint32_t style;
  // What a screen reader calls the control, also its tooltip; its text, and no
  // tooltip, when null.
  const char* accessibleName = nullptr;
  // What the control holds, for a screen reader and as its tooltip: none when null.
  const char* description = nullptr;
  // For a text: the control it labels, as a screen reader relates them.
  int labelledControlId = kNoControlId;
};

// A key that runs a command of a window, as in a Win32 accelerator table: the key's
// virtual-key code (a letter is its capital) with the modifiers that are held.
struct Accelerator {
  uint8_t modifiers;  // kFVirtKey with kFControl, kFShift, kFAlt
  uint16_t key;
  int commandId;
};

struct DialogTemplate {
  int id;
  const char* caption;
  uint32_t style;
  uint32_t extendedStyle;
  const char* fontName;
  uint16_t pointSize;
  int16_t x, y, width, height;      // dialog units
  const ControlTemplate* controls;  // in template order
  int controlCount;
  const Accelerator* accelerators = nullptr;  // the window's keys
  int acceleratorCount = 0;
};

// The template with this id, or null.
const DialogTemplate* FindDialogTemplate(int templateId);

}  // namespace resources
