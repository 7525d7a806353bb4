// Whole registry trees for tests that set a key aside and put it back: copy and delete.
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

// Copies the tree at `from` to `to` (created) in the same hive; false when `from` is missing.
bool copyRegistryTree(HKEY hive, const std::wstring& from, const std::wstring& to);
// Deletes the key with everything below it; nothing when it is missing.
void deleteRegistryTree(HKEY hive, const std::wstring& path);

// A key of one hive (the product key of the current user, say) emptied for a test: what it held is
// moved aside and comes back when the holder ends; what the test wrote there goes.
class SetAsideKey {
public:
    SetAsideKey(HKEY hive, std::wstring path);
    SetAsideKey(const SetAsideKey&) = delete;
    SetAsideKey& operator=(const SetAsideKey&) = delete;
    ~SetAsideKey();

private:
    HKEY hive_;
    std::wstring path_;
    std::wstring saved_;
};

} // namespace testing_support
