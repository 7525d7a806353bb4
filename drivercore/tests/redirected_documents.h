// The user's Documents folder moved, for a test's life, to a folder of the test's own, the way a
// user's folder redirection moves it: "Personal" of the user's shell folders in the registry. What it
// was is put back at the end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace drivercore_tests {

class RedirectedDocuments {
public:
    explicit RedirectedDocuments(const std::string& folder);
    RedirectedDocuments(const RedirectedDocuments&) = delete;
    RedirectedDocuments& operator=(const RedirectedDocuments&) = delete;
    ~RedirectedDocuments();

private:
    struct Value {
        DWORD type;
        std::wstring text;
    };
    std::optional<Value> saved_;
};

} // namespace drivercore_tests
