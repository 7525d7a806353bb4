// The short-lived notice that tells the user in interactive mode where a delivered PDF went.
#include "engine/pdf_notice.h"

#include <cstdio>

#include "platform/text.h"

namespace engine {

namespace {
constexpr DWORD kNoticeMilliseconds = 3000;
constexpr WORD kNeutralLanguage = 0;
} // namespace

void showPdfNotice(EngineContext& context, const std::string& destination) {
    platform::ScopedSystemLibrary user32(context.system.LoadLibraryA("user32.dll"),
                                         platform::SystemLibraryTraits{&context.system});
    if (!user32) {
        std::fputs(platform::ansi("user32.dll が読み込めません。\n").c_str(), stderr);
        return;
    }
    // The function is not declared by every SDK, hence the binding by name.
    const auto function = reinterpret_cast<platform::MessageBoxTimeoutAFunction>(
        reinterpret_cast<void*>(context.system.GetProcAddress(user32.get(), "MessageBoxTimeoutA")));
    if (function == nullptr) {
        std::fputs(platform::ansi("MessageBoxTimeoutA 関数の場所を取得できません。\n").c_str(), stderr);
        return;
    }
    // The destination is already in ANSI bytes; only the fixed parts are converted.
    const std::string text =
        platform::ansi("PDFファイル : ") + destination + platform::ansi(" が作成されました。");
    context.ui.MessageBoxTimeoutA(function, nullptr, text.c_str(), platform::ansi(kPdfCaption).c_str(), MB_OK,
                                  kNeutralLanguage, kNoticeMilliseconds);
}

} // namespace engine
