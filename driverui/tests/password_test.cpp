// The protected PDF passwords: the cipher against known answers, and their way through the registry.
#include <gtest/gtest.h>

#include <string>

#include "driverui/driver_settings.h"
#include "driverui/password_protection.h"
#include "testing/test_registry_root.h"

namespace driverui_tests {
namespace {

using namespace lumo;

const std::wstring kPdfKey = L"Converter\\PDF";

// encryptText returns its digits followed by two zero characters, so each expected value is built
// from the digits this way: "9E29" becomes six characters.
std::wstring withTwoZeros(const std::wstring& digits) {
    return digits + std::wstring(2, L'\0');
}

// Computed apart from this code with Linux's `openssl enc -aes-128-cfb -nopad` and the system's key
// and initialisation vector: a wrong mode, feedback size, key or digit case shows here.
TEST(PasswordCipher, KnownAnswers) {
    struct Case {
        const wchar_t* plain;
        const wchar_t* digits;
    };
    // Each answer has two more cipher bytes than the UTF-8 text has bytes: the empty text gives 4
    // digits (2 bytes), and the 8-byte "Secret-1" gives 20 digits (10 bytes).
    const Case cases[] = {
        {L"", L"9E29"},
        {L"Secret-1", L"CD18BAEB34EBF0AE773E"},
        {L"correct horse battery staple", L"FD461A96B33836A2F23D95284125F3D4539D156D0A910CA9CA960D8ED935"},
        {L"p\u00e4ssw\u00f6rd\u65e5\u672c", L"EEEACC97A52C8134E83601CC81E30D195215"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encryptText(c.plain), withTwoZeros(c.digits)) << c.digits;
        EXPECT_EQ(decryptText(c.digits), c.plain) << c.digits;
    }
}

TEST(PasswordCipher, DamagedDigitsDecryptToOtherTextWithoutError) {
    // In CFB a changed cipher byte changes the same plain byte (and the whole next block).
    const std::wstring damaged = decryptText(L"0D4C0B96B32F6FB39A52");
    EXPECT_NE(damaged, L"Secret-1");
    EXPECT_EQ(damaged.substr(1), L"ecret-1");
    const std::wstring twoBlocks =
        decryptText(L"0D461A96B33836A2F23D95284125F3D4539D156D0A910CA9CA960D8ED935");
    EXPECT_EQ(twoBlocks.substr(1, 15), L"orrect horse ba");
    EXPECT_NE(twoBlocks.substr(16), L"ttery staple") << "the next block is garbled";
    EXPECT_EQ(decryptText(L""), L"") << "nothing stored decrypts to nothing";
}

TEST(PasswordStorage, StoredEncryptedAndLoadedPlain) {
    const testing_support::TestRegistryRoot root;
    PdfSettings pdf{};
    wcscpy(pdf.userPassword, L"Secret-1");
    ASSERT_TRUE(savePdfSettings(pdf, kCurrentUser, root.path()));

    // Digits, two zero characters and the terminating zero.
    const auto owner = root.raw(HKEY_CURRENT_USER, kPdfKey, L"Owner Password");
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->type, DWORD(REG_SZ));
    // The literal is split so that no \0 runs into a following digit and becomes a longer octal
    // escape. The length 14 is given because the bytes contain zeros.
    EXPECT_EQ(owner->bytes, std::string("9\0E\0"
                                        "2\0"
                                        "9\0\0\0\0\0\0\0",
                                        14));
    EXPECT_EQ(root.text(HKEY_CURRENT_USER, kPdfKey, L"User Password"), L"CD18BAEB34EBF0AE773E");

    PdfSettings loaded{};
    ASSERT_TRUE(loadPdfSettings(loaded, kCurrentUser, root.path(), L""));
    EXPECT_EQ(std::wstring(loaded.userPassword), L"Secret-1");
    EXPECT_EQ(std::wstring(loaded.ownerPassword), L"");

    // A second save of the same settings must give the same digits, so the cipher adds nothing
    // random on each save.
    ASSERT_TRUE(savePdfSettings(pdf, kCurrentUser, root.path()));
    EXPECT_EQ(root.text(HKEY_CURRENT_USER, kPdfKey, L"User Password"), L"CD18BAEB34EBF0AE773E")
        << "the same password stores the same text";
}

TEST(PasswordStorage, NonAsciiAndLongestPasswordsRoundTrip) {
    const testing_support::TestRegistryRoot root;
    PdfSettings pdf{};
    // The last character lies outside the basic plane, so it takes a surrogate pair in wchar_t and
    // four bytes in UTF-8.
    wcscpy(pdf.userPassword, L"p\u00e4ssw\u00f6rd\u65e5\u672c\U0001F511");
    const std::wstring longest(255, L'\u00e9'); // 510 UTF-8 bytes, 1024 digits
    wcscpy(pdf.ownerPassword, longest.c_str());
    ASSERT_TRUE(savePdfSettings(pdf, kCurrentUser, root.path()));
    PdfSettings loaded{};
    ASSERT_TRUE(loadPdfSettings(loaded, kCurrentUser, root.path(), L""));
    EXPECT_EQ(std::wstring(loaded.userPassword), std::wstring(pdf.userPassword));
    EXPECT_EQ(std::wstring(loaded.ownerPassword), longest);
}

TEST(PasswordStorage, DamagedStoredValueLoadsWithoutError) {
    const testing_support::TestRegistryRoot root;
    // Only the first digit differs from the answer for "Secret-1", and the owner value is not hex
    // at all; loading must still succeed.
    root.setText(HKEY_CURRENT_USER, kPdfKey, L"User Password", L"CEB5E6F824225F96083D");
    root.setText(HKEY_CURRENT_USER, kPdfKey, L"Owner Password", L"not hex at all");
    PdfSettings loaded{};
    ASSERT_TRUE(loadPdfSettings(loaded, kCurrentUser, root.path(), L""));
    EXPECT_NE(std::wstring(loaded.userPassword), L"Secret-1");
}

} // namespace
} // namespace driverui_tests
