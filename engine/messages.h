// The print engine's message texts (Japanese / English; a text that exists in one language only is
// shown as it is in both) and its two message box styles.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_context.h"
#include "platform/language.h"

namespace engine::texts {

using platform::Bilingual;

// Main flow.
inline constexpr Bilingual kNoSettingsPath{"AppIni ファイルのパスを取得できません。",
                                           "Can not get AppIni file path."};
inline constexpr Bilingual kNoSlotEnabled{"印刷するプリンタが選択されていません。",
                                          "Printer is not sellected."};
inline constexpr Bilingual kNoValidPrinter{
    "有効なプリンターがありません。\n印刷するプリンタを選択してください。",
    "No valid printer.\nSelect printer to print."};
inline constexpr Bilingual kNoArgument{"コマンドラインの引数を取得できません。",
                                       "コマンドラインの引数を取得できません。"};
inline constexpr Bilingual kNoPaperCode{"用紙サイズ番号の取得に失敗しました。",
                                        "Failed to get the paper size code."};
// Followed by the job description file's path and kJobFileNotDeletedTail, in both languages.
inline constexpr std::string_view kJobFileNotDeletedHead = "INI ファイルの削除に失敗しました。\n";
inline constexpr std::string_view kJobFileNotDeletedTail = "\nCorvallo, Strandelとの併用はできません。";

// Spool files (English only).
inline constexpr std::string_view kCannotDeleteEmf =
    "Cannot delete EMF files in C:\\Program Files\\Tandora\\Output.";
inline constexpr std::string_view kCannotDeleteIni =
    "Cannot delete .ini files  C:\\Program Files\\Tandora\\Output.";
inline constexpr std::string_view kDeleteIniCaption = "Delete .ini file";
inline constexpr std::string_view kSpoolCaption = "Tandi.exe";
inline constexpr std::string_view kNoAppIniPath = "Can not get AppIni path";

// Target printer recount (English only, with the settings window's caption).
inline constexpr std::string_view kNoAppIniPathRecount = "Can not ger AppIni file path.";
inline constexpr std::string_view kRecountCaption = "タンドラ 3";

// The caption of the engine's boxes.
inline constexpr char kCaption[] = "Tandora.exe";

} // namespace engine::texts

namespace engine {

// MessageBoxEx, owner none, caption "Tandora.exe", MB_ICONERROR, Japanese buttons: the engine's usual
// error box, with the text in the run's language.
void showError(EngineContext& context, const platform::Bilingual& text);
// The same box with a text already in the bytes of the A functions (see platform::ansi), such as a
// message that holds a path.
void showError(EngineContext& context, std::string_view ansiText);

// The spool files' error box: caption "Tandi.exe", MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, English
// buttons; `text` is ASCII.
void showSpoolError(EngineContext& context, std::string_view text);

} // namespace engine
