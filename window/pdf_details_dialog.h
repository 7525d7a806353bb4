// The PDF details dialog: how a PDF file is named and what happens when a file of that name exists.
#pragma once

#include <string>

#include "window/framework/controls.h"
#include "window/framework/dialog.h"

namespace window {

class CDlgPdf : public framework::Dialog {
public:
    // `settingsFile`: the settings file whose "PDF File" keys the dialog shows and saves.
    CDlgPdf(std::string settingsFile, platform::Language language, HWND parent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    void OnOK() override;

private:
    void OnSameName();
    void OnDateName();
    void enableCollisionChoice(bool enabled);

    std::string settingsFile_;
    framework::Button m_SameName;
    framework::Button m_DateName;
    framework::Button m_Overwrite;
    framework::Button m_Seqnumber;
};

} // namespace window
