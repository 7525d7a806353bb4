// One real round trip under Wine: the device mode of a private CUPS printer, written through the
// writer (the sheet's prompt taken out), is read back by the engine's reader and accepted by CreateDC.
#include <gtest/gtest.h>

#include "settings/saved_properties.h"
#include "settings/saved_properties_writer.h"
#include "testing/fake_system.h"
#include "testing/scripted_spooler.h"
#include "testing/settings_folder_fixture.h"

namespace {

class SavedPropertiesRoundTripTest : public testing_support::SettingsFolderFixture {};

TEST_F(SavedPropertiesRoundTripTest, TheWrittenFileIsADeviceModeThePrinterAccepts) {
    testing_support::createFolders(settingsFolder());
    testing_support::ScriptedSpooler spooler; // the real spooler, with the sheet answering OK
    spooler.userChoice = [](DEVMODEA& devMode) {
        devMode.dmOrientation = DMORIENT_LANDSCAPE;
        devMode.dmFields |= DM_ORIENTATION;
    };
    testing_support::FakeSystem system;
    platform::ScopedPrinter printer = platform::openPrinter(spooler, "Tnd-PDF-B");
    ASSERT_TRUE(printer.valid());
    ASSERT_TRUE(
        settings::writeSavedProperties({shell, ui, platform::Language::English, settings::Program::Window},
                                       spooler, system, nullptr, std::move(printer), "Tnd-PDF-B", 2));
    EXPECT_EQ(spooler.openHandles, 0);
    ASSERT_EQ(spooler.sheets.size(), 1u);

    ::WritePrivateProfileStringA("Printers", "prop2", "1", settingsFile().c_str());
    const settings::SavedProperties saved = settings::readSavedPropertiesBeside(settingsFile(), 1);
    ASSERT_EQ(saved.use, settings::SavedPropertiesUse::Used);
    const auto* devMode = reinterpret_cast<const DEVMODEA*>(saved.devMode.data());
    EXPECT_STREQ(reinterpret_cast<const char*>(devMode->dmDeviceName), "Tnd-PDF-B");
    EXPECT_EQ(saved.devMode.size(), size_t(devMode->dmSize) + devMode->dmDriverExtra);
    EXPECT_EQ(devMode->dmOrientation, DMORIENT_LANDSCAPE);

    HDC dc = ::CreateDCA(nullptr, "Tnd-PDF-B", nullptr, devMode);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES)); // landscape
    ::DeleteDC(dc);
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
