// The protection of the two PDF passwords in the registry, through Crypto++.
#include "driverui/password_protection.h"

#include <windows.h>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/modes.h>

#include "platform/text.h"

namespace lumo {
namespace {

// The one key and initialisation vector of the system: every component that reads or writes the
// protected values (the driver core included) uses this pair.
constexpr CryptoPP::byte kKey[CryptoPP::AES::DEFAULT_KEYLENGTH] = {
    0x9C, 0xA1, 0x39, 0x15, 0x6B, 0x1E, 0xEA, 0x14, 0x52, 0x76, 0x52, 0x6A, 0x1B, 0xA5, 0xE5, 0x01};
constexpr CryptoPP::byte kInitialisationVector[CryptoPP::AES::BLOCKSIZE] = {
    0xF7, 0x48, 0x6F, 0x02, 0x62, 0xBE, 0xCC, 0x3D, 0x7A, 0x26, 0x27, 0x8C, 0x98, 0x17, 0xBC, 0xB3};

const std::string kTwoZeroBytes(2, '\0');

} // namespace

std::wstring encryptText(const std::wstring& plainText) {
    const std::string plain = platform::narrow(plainText, CP_UTF8) + kTwoZeroBytes;
    // CFB with full-block feedback is a stream mode: no padding, the cipher text is as long as the input.
    // Each attached filter is owned (and deleted) by the one it is attached to.
    CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption cipher(kKey, sizeof(kKey), kInitialisationVector);
    std::string digits;
    CryptoPP::StringSource source(plain, true,
                                  new CryptoPP::StreamTransformationFilter(
                                      cipher, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digits))));
    return platform::widen(digits, CP_UTF8) + std::wstring(2, L'\0');
}

std::wstring decryptText(const std::wstring& storedText) {
    // The two zero bytes are no hexadecimal digits and so add nothing.
    const std::string digits = platform::narrow(storedText.c_str(), CP_UTF8) + kTwoZeroBytes;
    CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption cipher(kKey, sizeof(kKey), kInitialisationVector);
    std::string plain;
    CryptoPP::StringSource source(digits, true,
                                  new CryptoPP::HexDecoder(new CryptoPP::StreamTransformationFilter(
                                      cipher, new CryptoPP::StringSink(plain))));
    return platform::widen(plain.c_str(), CP_UTF8);
}

} // namespace lumo
