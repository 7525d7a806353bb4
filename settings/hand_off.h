// What the print engine and the settings window share for the interactive hand-off and the working
// files: the named mutexes, the window's program and title, and the job-count message.
#pragma once

#include <windows.h>

#include "platform/language.h"

namespace settings {

inline constexpr char kEngineMutexName[] = "Tnd3Existed";    // held by the one engine run at work
inline constexpr char kHandOverMutexName[] = "Tnd3ExecWait"; // owned by the window between Print commands
inline constexpr char kWindowMutexName[] = "Tandora3";       // one settings window per session
// Held by the settings window while it replaces the working files by another print group's, and by the
// engine while it reads a job's settings, so that a job never takes one group's settings file with
// another group's saved properties. Both hold it for file copies and reads only, and wait for it a
// bounded time: a holder that hangs delays the other, never stops it.
inline constexpr char kWorkingFilesMutexName[] = "Tnd3WorkingFiles";
inline constexpr DWORD kWorkingFilesWait = 10000;

// The settings window's program in the installation directory.
inline constexpr char kSettingsWindowProgram[] = "Tnd3UI.exe";

// The settings window's title, by which the engine finds it.
inline constexpr platform::Bilingual kSettingsWindowTitle{"タンドラ３(設定ウインドウ)",
                                                          "Tandora 3(Setting Window)"};

// Sent by the engine (wParam 0, lParam 0) so that the window recounts the waiting jobs.
inline constexpr UINT WM_JOBCOUNT = WM_USER + 180;

} // namespace settings
