// The dialog's message map: (control id, notification) and window messages to member handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace framework {

// A handler's answer for a window message: nothing means "let the dialog's default handling run".
using MessageResult = std::optional<LRESULT>;

class MessageMap {
public:
    using CommandHandler = std::function<void()>;
    using NotifyHandler = std::function<LRESULT(NMHDR&)>;
    using MessageHandler = std::function<MessageResult(WPARAM, LPARAM)>;

    // WM_COMMAND from a control (notification code) or a menu item (code 0).
    void onCommand(UINT id, UINT code, CommandHandler handler) {
        commands_.push_back({id, code, std::move(handler)});
    }
    // WM_NOTIFY from a control.
    void onNotify(UINT id, UINT code, NotifyHandler handler) {
        notifies_.push_back({id, code, std::move(handler)});
    }
    // Any other window message.
    void onMessage(UINT message, MessageHandler handler) {
        messages_.push_back({message, std::move(handler)});
    }

    [[nodiscard]] const CommandHandler* command(UINT id, UINT code) const {
        for (const auto& entry : commands_) {
            if (entry.id == id && entry.code == code) {
                return &entry.handler;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const NotifyHandler* notify(UINT id, UINT code) const {
        for (const auto& entry : notifies_) {
            if (entry.id == id && entry.code == code) {
                return &entry.handler;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const MessageHandler* message(UINT message) const {
        for (const auto& entry : messages_) {
            if (entry.message == message) {
                return &entry.handler;
            }
        }
        return nullptr;
    }

private:
    struct CommandEntry {
        UINT id;
        UINT code;
        CommandHandler handler;
    };
    struct NotifyEntry {
        UINT id;
        UINT code;
        NotifyHandler handler;
    };
    struct MessageEntry {
        UINT message;
        MessageHandler handler;
    };
    std::vector<CommandEntry> commands_;
    std::vector<NotifyEntry> notifies_;
    std::vector<MessageEntry> messages_;
};

} // namespace framework
