// The short-lived notice that tells the user in interactive mode where a delivered PDF went.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace engine {

// The caption of the PDF delivery's boxes and of the notice.
inline constexpr char kPdfCaption[] = "タンドラ３";

// "MessageBoxTimeoutA" of "user32.dll", bound at run time; when it cannot be bound a line goes to the
// standard error stream instead and no notice is shown.
void showPdfNotice(EngineContext& context, const std::string& destination);

} // namespace engine
