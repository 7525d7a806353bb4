// The print engine's message texts and its two message box styles.
#include "engine/messages.h"

#include <windows.h>

#include "platform/message_box.h"

namespace engine {

// platform::pick narrows the Bilingual text to context.language, the language chosen at the start
// of the run.
void showError(EngineContext& context, const platform::Bilingual& text) {
    platform::messageBox(context.ui, nullptr, platform::pick(text, context.language), texts::kCaption,
                         MB_ICONERROR, platform::kJapaneseButtons);
}

void showError(EngineContext& context, std::string_view ansiText) {
    platform::messageBox(context.ui, nullptr, ansiText, texts::kCaption, MB_ICONERROR,
                         platform::kJapaneseButtons);
}

// Unlike showError, this box is task-modal and topmost, so it stays in front without an owner
// window, and its English buttons match the English-only spool texts.
void showSpoolError(EngineContext& context, std::string_view text) {
    platform::messageBox(context.ui, nullptr, text, texts::kSpoolCaption,
                         MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
}

} // namespace engine
