// The protection of the two PDF passwords in the registry: AES-128 in CFB mode with the system's
// fixed key and initialisation vector, stored as upper-case hexadecimal text.
#pragma once

#include <string>

namespace lumo {

// UTF-8 of the text plus two zero bytes, encrypted and hex-encoded; the result again ends in two
// zero characters (the stored REG_SZ data holds the digits, those two and its terminating zero).
[[nodiscard]] std::wstring encryptText(const std::wstring& plainText);

// The reverse, up to the stored text's first zero character. There is no integrity check: damaged
// digits decrypt to other text without an error.
[[nodiscard]] std::wstring decryptText(const std::wstring& storedText);

} // namespace lumo
