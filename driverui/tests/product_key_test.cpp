// The product key's own values: the version text and the page hiding switches.
#include <gtest/gtest.h>

#include "driverui/product_key.h"
#include "testing/test_registry_root.h"

namespace driverui_tests {
namespace {

TEST(ProductKey, VersionAndHideValuesComeFromTheLocalMachine) {
    const testing_support::TestRegistryRoot root;
    // With nothing stored, the version falls back to "11.00" and no page is hidden.
    EXPECT_EQ(lumo::readProductVersion(root.path()), L"11.00");
    EXPECT_FALSE(lumo::isPageHidden(root.path(), L"PDF: Hide page"));

    // An empty subkey names the product key itself.
    root.setText(HKEY_CURRENT_USER, L"", L"Version", L"9.9");
    root.setNumber(HKEY_CURRENT_USER, L"", L"PDF: Hide page", 1);
    EXPECT_EQ(lumo::readProductVersion(root.path()), L"11.00") << "the current user's key is not asked";
    EXPECT_FALSE(lumo::isPageHidden(root.path(), L"PDF: Hide page"));

    root.setText(HKEY_LOCAL_MACHINE, L"", L"Version", L"12.01 & up");
    // Any nonzero number hides the page, as 2 shows; 0 does not.
    root.setNumber(HKEY_LOCAL_MACHINE, L"", L"PDF: Hide page", 2);
    root.setNumber(HKEY_LOCAL_MACHINE, L"", L"EMF: Hide page", 0);
    // The version text comes back exactly as stored, with no check on its form.
    EXPECT_EQ(lumo::readProductVersion(root.path()), L"12.01 & up");
    EXPECT_TRUE(lumo::isPageHidden(root.path(), L"PDF: Hide page"));
    EXPECT_FALSE(lumo::isPageHidden(root.path(), L"EMF: Hide page"));
}

} // namespace
} // namespace driverui_tests
