// What every property page test starts from: the real Ovelle.dll and its plug-in object, the product
// key emptied for the test, and a watcher that handles (or fails on) the windows that block the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driverui/driver_settings.h"
#include "driverui/tests/plugin_library.h"
#include "driverui/tests/property_sheet.h"
#include "testing/test_registry_root.h"
#include "testing/window_watcher.h"

namespace driverui_tests {

using testing_support::WindowWatcher;

inline const std::wstring kApplicationKey = L"Application\\Postconverter";
inline const std::wstring kConverterKey = L"Converter";
inline const std::wstring kEmfKey = L"Converter\\EMF";
inline const std::wstring kPdfKey = L"Converter\\PDF";

class PagesTest : public ::testing::Test {
protected:
    // As after an installation: the groups' keys exist in the local machine, their values take defaults.
    PagesTest() : plugin_(library_.createPlugin()) {
        for (const std::wstring& group : {kApplicationKey, kConverterKey, kEmfKey, kPdfKey}) {
            productKey.createKey(HKEY_LOCAL_MACHINE, group);
        }
    }

    void TearDown() override {
        sheet_.reset();
        EXPECT_TRUE(watcher.unexpectedWindows().empty())
            << "unexpected window: " << narrow(watcher.unexpectedWindows().front());
        EXPECT_EQ(watcher.pendingHandlers(), 0u) << "an expected window never came";
    }

    // A fresh sheet with the plug-in's pages, shown.
    PropertySheet& openSheet(bool refusePages = false) {
        sheet_.reset();
        sheet_ = std::make_unique<PropertySheet>(plugin_.get(), refusePages);
        if (!refusePages) {
            sheet_->show();
        }
        return *sheet_;
    }
    void closeSheet() { sheet_.reset(); }

    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    // The settings group as the pages save it (current user only).
    lumo::PdfSettings savedPdf() const {
        lumo::PdfSettings pdf{};
        EXPECT_TRUE(lumo::loadPdfSettings(pdf, lumo::kCurrentUser, lumo::kProductKeyPath, L""));
        return pdf;
    }

    testing_support::TestRegistryRoot productKey{lumo::kProductKeyPath};
    WindowWatcher watcher{kSheetCaption};

private:
    PluginLibrary library_;
    ComPtr<IPrintOemUI2> plugin_;
    std::unique_ptr<PropertySheet> sheet_;
};

} // namespace driverui_tests
