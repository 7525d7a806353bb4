// Copying and deleting registry trees, and a key set aside for the length of a test.
#include "testing/registry_tree.h"

#include "platform/scoped.h"

namespace testing_support {

bool copyRegistryTree(HKEY hive, const std::wstring& from, const std::wstring& to) {
    platform::ScopedRegKey source;
    if (::RegOpenKeyExW(hive, from.c_str(), 0, KEY_READ, source.receive()) != ERROR_SUCCESS) {
        return false;
    }
    platform::ScopedRegKey target;
    return ::RegCreateKeyExW(hive, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, target.receive(),
                             nullptr) == ERROR_SUCCESS &&
           ::RegCopyTreeW(source.get(), nullptr, target.get()) == ERROR_SUCCESS;
}

void deleteRegistryTree(HKEY hive, const std::wstring& path) {
    ::RegDeleteTreeW(hive, path.c_str());
    ::RegDeleteKeyW(hive, path.c_str());
}

namespace {

// One place per key, so that a run which ended without putting a key back leaves it findable.
std::wstring setAsidePlace(const std::wstring& path) {
    std::wstring name = path;
    for (wchar_t& character : name) {
        character = character == L'\\' ? L'/' : character;
    }
    return L"Software\\TandoraTests\\set aside\\" + name;
}

} // namespace

SetAsideKey::SetAsideKey(HKEY hive, std::wstring path)
    : hive_(hive), path_(std::move(path)), saved_(setAsidePlace(path_)) {
    if (copyRegistryTree(hive_, saved_, path_)) {
        deleteRegistryTree(hive_, saved_);
    }
    if (copyRegistryTree(hive_, path_, saved_)) {
        deleteRegistryTree(hive_, path_);
    } else {
        saved_.clear();
    }
}

SetAsideKey::~SetAsideKey() {
    deleteRegistryTree(hive_, path_);
    if (!saved_.empty() && copyRegistryTree(hive_, saved_, path_)) {
        deleteRegistryTree(hive_, saved_);
    }
}

} // namespace testing_support
