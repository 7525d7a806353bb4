// The timed notice: bound at run time from user32.dll, released afterwards, a line on standard error
// when the binding fails.
#include <gtest/gtest.h>

#include <io.h>

#include <cstdio>

#include "engine/pdf_notice.h"
#include "engine_fixture.h"
#include "platform/text.h"
#include "testing/temp_folder.h"

namespace {

using testing_support::RecordedMessageBox;

// The real binding, with failures on request and every load and release counted.
class BindingSystem : public testing_support::FakeSystem {
public:
    // When set, LoadLibraryA still records the name but returns null with ERROR_MOD_NOT_FOUND
    // instead of loading through FakeSystem.
    bool failLoad = false;
    // When set, GetProcAddress records the name but returns null with ERROR_PROC_NOT_FOUND.
    bool failLookup = false;
    // Names in call order; a failed load is recorded as well, so the test sees each attempt.
    std::vector<std::string> loaded;
    std::vector<std::string> lookedUp;
    // Counts every FreeLibrary call whatever its result; the failure test sets it back to 0 before
    // each case.
    int freed = 0;

    HMODULE LoadLibraryA(LPCSTR name) override {
        loaded.emplace_back(name);
        if (failLoad) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        return FakeSystem::LoadLibraryA(name);
    }
    FARPROC GetProcAddress(HMODULE module, LPCSTR name) override {
        lookedUp.emplace_back(name);
        if (failLookup) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return FakeSystem::GetProcAddress(module, name);
    }
    BOOL FreeLibrary(HMODULE module) override {
        ++freed;
        return FakeSystem::FreeLibrary(module);
    }
};

// What the code under test writes to the standard error stream, caught in a file.
class StandardErrorCapture {
public:
    // Flushes stderr first so earlier output still reaches the real stream. It keeps a duplicate
    // of descriptor 2, then makes 2 a copy of the capture file's descriptor. Closing the FILE
    // afterwards leaves descriptor 2 open on the file.
    explicit StandardErrorCapture(const std::string& file) : file_(file) {
        std::fflush(stderr);
        saved_ = _dup(2);
        FILE* capture = std::fopen(file.c_str(), "wb");
        _dup2(_fileno(capture), 2);
        std::fclose(capture);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // Restores standard error even when text() was never called.
    ~StandardErrorCapture() { restore(); }

    [[nodiscard]] std::string text() {
        restore();
        return testing_support::readFile(file_);
    }

private:
    // saved_ of -1 marks standard error as already restored, so calling text() and then the
    // destructor restores only once.
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            _dup2(saved_, 2);
            _close(saved_);
            saved_ = -1;
        }
    }
    std::string file_;
    int saved_ = -1;
};

class PdfNoticeTest : public engine_test::EngineFixture {
protected:
    BindingSystem binding;
    // The same doubles as the fixture's context, except that the system is the counting binding,
    // so showPdfNotice's load, lookup and release go through it.
    engine::EngineContext bindingContext{spooler, gdi, ui, shell, binding};
};

// With both switches off, showPdfNotice loads user32.dll once, looks up MessageBoxTimeoutA once
// and frees the library once. The box it shows holds the whole destination path inside a fixed
// Japanese sentence, and that text is compared in the ANSI code page.
TEST_F(PdfNoticeTest, BindsByNameShowsThePathAndReleasesTheLibrary) {
    engine::showPdfNotice(bindingContext, "D:\\PDF\\report(2).pdf");
    EXPECT_EQ(binding.loaded, std::vector<std::string>{"user32.dll"});
    EXPECT_EQ(binding.lookedUp, std::vector<std::string>{"MessageBoxTimeoutA"});
    EXPECT_EQ(binding.freed, 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, RecordedMessageBox::Kind::MessageBoxTimeoutA);
    EXPECT_EQ(ui.boxes[0].text, platform::ansi("PDFファイル : D:\\PDF\\report(2).pdf が作成されました。"));
}

// One way for the binding to fail. failLoad picks the failing step, and the loop fails the lookup
// whenever the load succeeds. line is the expected standard error text, and freed is how many
// FreeLibrary calls that path makes.
struct BindingFailure {
    const char* name;
    bool failLoad;
    const char* line; // UTF-8
    // 0 when the load fails, since there is no module to release; 1 when the lookup fails after a
    // load that succeeded.
    int freed;
};

TEST_F(PdfNoticeTest, BindingFailureWritesItsLineAndShowsNothing) {
    for (const BindingFailure& failure :
         {BindingFailure{"no library", true, "user32.dll が読み込めません。", 0},
          BindingFailure{"no function", false, "MessageBoxTimeoutA 関数の場所を取得できません。", 1}}) {
        // Each case resets freed and writes to its own capture file, so one case's count or output
        // cannot leak into the next.
        SCOPED_TRACE(failure.name);
        binding.failLoad = failure.failLoad;
        binding.failLookup = !failure.failLoad;
        binding.freed = 0;
        StandardErrorCapture capture(root / (std::string(failure.name) + ".txt"));
        engine::showPdfNotice(bindingContext, "D:\\PDF\\report.pdf");
        // text() restores descriptor 2 before reading, so everything written has been flushed and
        // the capture file is no longer the open standard error.
        std::string written = capture.text();
        // Whether the line feed reaches the file as CRLF depends on the mode of the captured stream.
        std::erase(written, '\r');
        // The expected line is kept in UTF-8 in the source and converted with platform::ansi,
        // because the notice writes it in the ANSI code page.
        EXPECT_EQ(written, platform::ansi(failure.line) + "\n");
        EXPECT_EQ(binding.freed, failure.freed);
        EXPECT_TRUE(ui.boxes.empty());
    }
}

} // namespace
