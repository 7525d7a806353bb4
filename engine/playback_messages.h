// How playback shows its failures: the engine's error box and texts that name a printer or a file.
#pragma once

#include <string>

#include "engine/engine_context.h"
#include "platform/language.h"

namespace engine {

// MessageBoxEx, no owner, caption "Tandora.exe", MB_ICONERROR, Japanese buttons; `text` in ANSI bytes.
void showPlaybackError(EngineContext& context, const std::string& text);

// The text in the run's language with its "%s" replaced by `argument` (ANSI bytes, taken literally).
[[nodiscard]] std::string fillIn(const platform::Bilingual& text, platform::Language language,
                                 const std::string& argument);

} // namespace engine
