// The group dialog: saves the working files as a named print group, or deletes a group.
#pragma once

#include <optional>
#include <string>

#include "window/framework/controls.h"
#include "window/framework/dialog.h"
#include "window/print_group_messages.h"
#include "window/window_services.h"

namespace window {

class CEditPrtGrp : public framework::Dialog {
public:
    // `owner`: the main window, which also owns the dialog's questions.
    CEditPrtGrp(WindowServices services, platform::Language language, std::string defaultGroupName,
                HWND owner);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& exchange) override;

private:
    void OnSelectionChange();
    void OnSave();
    void OnDelete();
    // The dialog's own settings path lookup, with its own message.
    [[nodiscard]] std::optional<std::string> settingsFile() const;

    WindowServices services_;
    platform::Language language_;
    std::string defaultGroupName_;
    HWND owner_;
    GroupMessages messages_;
    framework::ListBox m_GroupList;
    framework::Edit m_GroupName;
};

} // namespace window
