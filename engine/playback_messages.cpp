// How playback shows its failures: the engine's error box and texts that name a printer or a file.
#include "engine/playback_messages.h"

#include "engine/playback_texts.h"
#include "engine/messages.h"
#include "platform/message_box.h"

namespace engine {

void showPlaybackError(EngineContext& context, const std::string& text) {
    showError(context, text);
}

std::string fillIn(const platform::Bilingual& text, platform::Language language,
                   const std::string& argument) {
    // "%s" cannot occur inside a code page 932 character: its trail bytes never take the value of '%'.
    std::string result = platform::pick(text, language);
    const size_t marker = result.find("%s");
    if (marker != std::string::npos) {
        result.replace(marker, 2, argument);
    }
    return result;
}

} // namespace engine
