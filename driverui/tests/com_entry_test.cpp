// The COM entry and the OEM UI interface of the real Ovelle.dll, called as the printing system calls them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "driverui/class_factory.h"
#include "driverui/module_state.h"
#include "driverui/oem_guids.h"
#include "driverui/tests/plugin_library.h"

namespace driverui_tests {
namespace {

// A class ID that the DLL does not serve, used to check that getClassObject refuses unknown
// classes with CLASS_E_CLASSNOTAVAILABLE.
constexpr GUID kOtherClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
// The value GetInfo reports for OEMGI_GETSIGNATURE and DevMode writes as dwSignature of the
// plug-in's private DEVMODE header.
constexpr DWORD kSignature = 0x4F564C44; // "OVLD"

// Stands in for the core driver: counts the QueryInterface calls and hands out a counted helper.
class FakeCoreDriver : public IUnknown {
public:
    // hasHelper decides whether QueryInterface for IID_IPrintCoreHelper succeeds, which lets a
    // test drive PublishDriverInterface down both its success and its failure path.
    explicit FakeCoreDriver(bool hasHelper) : hasHelper_(hasHelper) {}
    virtual ~FakeCoreDriver() = default;

    // Every call is counted, successful or not, so a test can tell whether the plug-in asked
    // again; on success the helper is AddRef'd, as COM requires for a returned interface.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        ++queries;
        if (hasHelper_ && IsEqualIID(interfaceId, lumo::IID_IPrintCoreHelper)) {
            *object = &helper;
            helper.AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The fake lives on the test's stack, so its own count stays fixed at 1 and it never deletes
    // itself; only the helper's references are tracked.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // The interface handed out as the print core helper; it only counts references, so a test can
    // see the plug-in take one and later give it back.
    class Helper : public IUnknown {
    public:
        virtual ~Helper() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
        ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
        // 0 before PublishDriverInterface, 1 while the plug-in holds the helper, and 0 again once
        // the plug-in is destroyed.
        int references = 0;
    };

    int queries = 0;
    Helper helper;

private:
    bool hasHelper_;
};

// Each test gets its own PluginLibrary, through which it reaches the DLL's exports.
class ComEntryTest : public ::testing::Test {
protected:
    PluginLibrary library;

    // EXPECT rather than ASSERT: a missing plug-in is reported but the calling test carries on.
    ComPtr<IPrintOemUI2> plugin() {
        ComPtr<IPrintOemUI2> created(library.createPlugin());
        EXPECT_TRUE(created.valid());
        return created;
    }
};

// The factory from getClassObject already carries the caller's reference: AddRef goes from 1 to 2,
// and two Releases bring it to 0, where it must free itself.
TEST_F(ComEntryTest, FactoryStartsWithOneReferenceAndFreesItselfAtZero) {
    void* object = nullptr;
    ASSERT_EQ(library.getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    EXPECT_EQ(factory->AddRef(), 2u);
    EXPECT_EQ(factory->Release(), 1u);
    EXPECT_EQ(factory->Release(), 0u);
}

TEST_F(ComEntryTest, GetClassObjectRefusesWhatItDoesNotServe) {
    struct Case {
        const char* name;
        const GUID* classId;
        const GUID* interfaceId;
        HRESULT expected;
    };
    // IUnknown is accepted because every COM object answers it, while the plug-in's own interface
    // is refused by the factory with E_NOINTERFACE.
    const Case cases[] = {
        {"other class", &kOtherClass, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"plug-in interface on the factory", &lumo::CLSID_OEMUI, &lumo::IID_IPrintOemUI2, E_NOINTERFACE},
        {"IUnknown", &lumo::CLSID_OEMUI, &IID_IUnknown, S_OK},
    };
    // The DLL's export, and the same entry linked into this test, where the count of living
    // factories shows whether a factory that was handed out nowhere was freed again.
    struct Entry {
        const char* name;
        PluginLibrary::GetClassObject getClassObject;
        bool counted;
    };
    // The export is reached through the loaded DLL; the linked copy runs in this process, where
    // lumo::liveFactories() can be read, so only that entry is counted.
    const Entry entries[] = {{"Ovelle.dll", library.exportedGetClassObject(), false},
                             {"linked", &lumo::getClassObject, true}};
    for (const Entry& entry : entries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(entry.name) + ": " + c.name);
            // A non-null value, so the test sees that a refused call clears the out pointer
            // instead of leaving it as it was.
            void* object = reinterpret_cast<void*>(0x1234);
            EXPECT_EQ(entry.getClassObject(*c.classId, *c.interfaceId, &object), c.expected);
            if (entry.counted) {
                // After a success exactly the returned factory is alive; after a refusal none is,
                // so a factory made before a failed interface check must already be freed.
                EXPECT_EQ(lumo::liveFactories(), c.expected == S_OK ? 1 : 0);
            }
            if (c.expected == S_OK) {
                ASSERT_NE(object, nullptr);
                // The returned reference is the only one, so releasing it must reach 0 and free
                // the factory.
                EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
            } else {
                EXPECT_EQ(object, nullptr);
            }
            if (entry.counted) {
                EXPECT_EQ(lumo::liveFactories(), 0);
            }
        }
        // A null out pointer is refused with E_POINTER by both entries.
        EXPECT_EQ(entry.getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, nullptr), E_POINTER);
    }
}

// In turn: a null out pointer gives E_POINTER, a non-null outer unknown gives
// CLASS_E_NOAGGREGATION, and an interface the plug-in lacks gives E_NOINTERFACE; the last two must
// also null the out pointer.
TEST_F(ComEntryTest, CreateInstanceChecksItsArgumentsBeforeCreating) {
    void* object = nullptr;
    ASSERT_EQ(library.getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &object), S_OK);
    // The ComPtr takes over the reference getClassObject returned, so the factory is released when
    // the test ends.
    const ComPtr<IClassFactory> factory(static_cast<IClassFactory*>(object));
    // Only its address is used, as the outer unknown of an aggregation request.
    FakeCoreDriver outer(false);

    EXPECT_EQ(factory.get()->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    void* created = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(factory.get()->CreateInstance(&outer, IID_IUnknown, &created), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(created, nullptr);
    created = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(factory.get()->CreateInstance(nullptr, IID_IClassFactory, &created), E_NOINTERFACE);
    EXPECT_EQ(created, nullptr);
    // The factory held by this test does not count here; only server locks and plug-in objects
    // keep the DLL from unloading, as the next test shows too.
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "nothing may be left alive by a refused creation";
}

TEST_F(ComEntryTest, PluginAnswersItsOwnInterfacesOnly) {
    void* object = nullptr;
    ASSERT_EQ(library.getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &object), S_OK);
    const ComPtr<IClassFactory> factory(static_cast<IClassFactory*>(object));
    void* created = nullptr;
    ASSERT_EQ(factory.get()->CreateInstance(nullptr, IID_IUnknown, &created), S_OK);
    const ComPtr<IUnknown> unknown(static_cast<IUnknown*>(created));

    void* plugin = nullptr;
    EXPECT_EQ(unknown.get()->QueryInterface(lumo::IID_IPrintOemUI2, &plugin), S_OK);
    ASSERT_NE(plugin, nullptr);
    // Release returns 1 because unknown still holds the first reference: both interfaces share one
    // count on one object.
    EXPECT_EQ(static_cast<IUnknown*>(plugin)->Release(), 1u);
    void* other = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(unknown.get()->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(ComEntryTest, CanUnloadOnlyWithoutLocksAndLivingObjects) {
    EXPECT_EQ(library.canUnloadNow(), S_OK);
    void* object = nullptr;
    ASSERT_EQ(library.getClassObject(lumo::CLSID_OEMUI, IID_IClassFactory, &object), S_OK);
    const ComPtr<IClassFactory> factory(static_cast<IClassFactory*>(object));

    // LockServer(TRUE) alone makes canUnloadNow answer S_FALSE, and the matching LockServer(FALSE)
    // lifts it, although the factory is still held.
    EXPECT_EQ(factory.get()->LockServer(TRUE), S_OK);
    EXPECT_EQ(library.canUnloadNow(), S_FALSE);
    EXPECT_EQ(factory.get()->LockServer(FALSE), S_OK);
    EXPECT_EQ(library.canUnloadNow(), S_OK);
    {
        // A living plug-in keeps the DLL loaded until its ComPtr goes out of scope at the closing
        // brace.
        const ComPtr<IPrintOemUI2> alive = plugin();
        EXPECT_EQ(library.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(library.canUnloadNow(), S_OK);
}

TEST_F(ComEntryTest, GetInfoAnswersThreeModesIntoFourBytes) {
    const ComPtr<IPrintOemUI2> ui = plugin();
    struct Case {
        const char* name;
        DWORD mode;
        DWORD size;
        bool withBuffer;
        HRESULT expected;
        DWORD lastError;
        DWORD needed; // 0: not written
        DWORD value;
    };
    // The helper-interfaces case offers 8 bytes yet still expects 4 needed and buffer[1]
    // untouched; a short or missing buffer fails with ERROR_INSUFFICIENT_BUFFER but still reports
    // 4, while unsupported modes report nothing needed.
    const Case cases[] = {
        {"signature", OEMGI_GETSIGNATURE, 4, true, S_OK, 0, 4, kSignature},
        {"version", OEMGI_GETVERSION, 4, true, S_OK, 0, 4, 1},
        {"helper interfaces", OEMGI_GETREQUESTEDHELPERINTERFACES, 8, true, S_OK, 0, 4, 1},
        {"3-byte buffer", OEMGI_GETVERSION, 3, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0xAAAAAAAA},
        {"no buffer", OEMGI_GETVERSION, 4, false, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0xAAAAAAAA},
        {"interface version", OEMGI_GETINTERFACEVERSION, 4, true, E_FAIL, ERROR_INVALID_PARAMETER, 0,
         0xAAAAAAAA},
        {"publisher info", OEMGI_GETPUBLISHERINFO, 4, true, E_FAIL, ERROR_INVALID_PARAMETER, 0, 0xAAAAAAAA},
        {"mode 6", 6, 4, true, E_FAIL, ERROR_INVALID_PARAMETER, 0, 0xAAAAAAAA},
    };
    for (const Case& c : cases) {
        // Both words start as 0xAAAAAAAA, so an unwritten first word and any write into the second
        // word show up.
        DWORD buffer[2] = {0xAAAAAAAA, 0xAAAAAAAA};
        DWORD needed = 0;
        ::SetLastError(0);
        EXPECT_EQ(ui.get()->GetInfo(c.mode, c.withBuffer ? buffer : nullptr, c.size, &needed), c.expected)
            << c.name;
        EXPECT_EQ(::GetLastError(), c.lastError) << c.name;
        EXPECT_EQ(needed, c.needed) << c.name;
        EXPECT_EQ(buffer[0], c.value) << c.name;
        EXPECT_EQ(buffer[1], 0xAAAAAAAAu) << c.name << ": wrote past four bytes";
    }
    DWORD buffer = 0;
    ::SetLastError(0);
    // Without a pointer for the needed size the call fails with ERROR_INVALID_PARAMETER, even
    // though the buffer is large enough.
    EXPECT_EQ(ui.get()->GetInfo(OEMGI_GETVERSION, &buffer, 4, nullptr), E_FAIL);
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// A private DEVMODE part with room behind it, to see that nothing is written past the header.
struct GuardedHeader {
    OEM_DMEXTRAHEADER header;
    std::array<BYTE, 16> guard;
};

GuardedHeader guarded(DWORD size, DWORD signature, DWORD version) {
    // The guard starts zeroed by the braces and is then filled, so stray writes of 0xEE's
    // complement or anything else are caught.
    GuardedHeader part{{size, signature, version}, {}};
    part.guard.fill(0xEE);
    return part;
}

// Checks the three header fields, then that every one of the 16 guard bytes is still 0xEE.
void expectHeader(const GuardedHeader& part, DWORD size, DWORD signature, DWORD version, const char* name) {
    EXPECT_EQ(part.header.dwSize, size) << name;
    EXPECT_EQ(part.header.dwSignature, signature) << name;
    EXPECT_EQ(part.header.dwVersion, version) << name;
    for (BYTE b : part.guard) {
        EXPECT_EQ(b, 0xEE) << name << ": written past the header";
    }
}

TEST_F(ComEntryTest, DevModeSizeDefaultAndRefusedModes) {
    const ComPtr<IPrintOemUI2> ui = plugin();
    OEMDMPARAM param{};
    param.cbSize = sizeof(param);
    EXPECT_EQ(ui.get()->DevMode(OEMDM_SIZE, &param), S_OK);
    // 12 is sizeof(OEM_DMEXTRAHEADER), its three DWORD fields, so the private part is the bare
    // header.
    EXPECT_EQ(param.cbBufSize, 12u);

    GuardedHeader out = guarded(0, 0, 0);
    param.pOEMDMOut = &out.header;
    EXPECT_EQ(ui.get()->DevMode(OEMDM_DEFAULT, &param), S_OK);
    // OEMDM_DEFAULT fills the whole header: size 12, the signature and version 1, and nothing
    // beyond it.
    expectHeader(out, 12, kSignature, 1, "default");

    // Modes 0 and 5 are not among the handled ones; both fail and set ERROR_INVALID_PARAMETER, as
    // does a null parameter block below.
    for (DWORD mode : {0u, 5u}) {
        ::SetLastError(0);
        EXPECT_EQ(ui.get()->DevMode(mode, &param), E_FAIL) << mode;
        EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << mode;
    }
    ::SetLastError(0);
    EXPECT_EQ(ui.get()->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// In every case the output ends as the default header {12, kSignature, 1}, whatever the input's
// signature, version or claimed size, and the guard shows no more than 12 bytes were written.
TEST_F(ComEntryTest, DevModeConvertAndValidateCopyOnlyOwnHeaders) {
    struct Case {
        const char* name;
        DWORD mode;
        GuardedHeader in;
        GuardedHeader out;
        OEM_DMEXTRAHEADER expected;
    };
    const Case cases[] = {
        {"convert, own signature",
         OEMDM_CONVERT,
         guarded(12, kSignature, 7),
         guarded(12, kSignature, 1),
         {12, kSignature, 1}},
        {"convert, foreign signature",
         OEMDM_CONVERT,
         guarded(12, 0x41424344, 9),
         guarded(12, kSignature, 3),
         {12, kSignature, 1}},
        {"convert, output signature differs",
         OEMDM_CONVERT,
         guarded(12, kSignature, 1),
         guarded(40, 0, 5),
         {12, kSignature, 1}},
        // Sizes claimed beyond the header are never copied beyond it.
        {"convert, oversized headers",
         OEMDM_CONVERT,
         guarded(28, kSignature, 2),
         guarded(28, kSignature, 2),
         {12, kSignature, 1}},
        {"validate, foreign signature",
         OEMDM_VALIDATE,
         guarded(12, 0x41424344, 9),
         guarded(12, 0x41424344, 9),
         {12, kSignature, 1}},
        {"validate, own signature",
         OEMDM_VALIDATE,
         guarded(4, kSignature, 5),
         guarded(12, kSignature, 5),
         {12, kSignature, 1}},
    };
    const ComPtr<IPrintOemUI2> ui = plugin();
    // Each case is copied by value, so the plug-in can write its headers without touching the
    // const table.
    for (Case c : cases) {
        OEMDMPARAM param{};
        param.cbSize = sizeof(param);
        param.pOEMDMIn = &c.in.header;
        param.pOEMDMOut = &c.out.header;
        // cbBufSize is 12 in every case, the header's size, even where the headers themselves
        // claim 28 or 40 bytes.
        param.cbBufSize = 12;
        EXPECT_EQ(ui.get()->DevMode(c.mode, &param), S_OK) << c.name;
        expectHeader(c.out, c.expected.dwSize, c.expected.dwSignature, c.expected.dwVersion, c.name);
    }
    OEMDMPARAM missing{};
    missing.cbSize = sizeof(missing);
    // With null pOEMDMIn and pOEMDMOut both modes still succeed, there being nothing to copy.
    EXPECT_EQ(ui.get()->DevMode(OEMDM_CONVERT, &missing), S_OK) << "null parts: nothing to copy";
    EXPECT_EQ(ui.get()->DevMode(OEMDM_VALIDATE, &missing), S_OK);
}

TEST_F(ComEntryTest, PublishDriverInterfaceAsksTheCoreDriverOnce) {
    FakeCoreDriver core(true);
    {
        const ComPtr<IPrintOemUI2> ui = plugin();
        // The first call queries the core once for the helper and keeps one reference; a second
        // call with a helper already held does not query again.
        EXPECT_EQ(ui.get()->PublishDriverInterface(&core), S_OK);
        EXPECT_EQ(core.queries, 1);
        EXPECT_EQ(core.helper.references, 1);
        EXPECT_EQ(ui.get()->PublishDriverInterface(&core), S_OK);
        EXPECT_EQ(core.queries, 1) << "a held helper is not asked for again";
    }
    // Leaving the scope destroys the plug-in, whose release of the helper brings the count back to
    // 0.
    EXPECT_EQ(core.helper.references, 0) << "the helper is released with the plug-in";

    FakeCoreDriver withoutHelper(false);
    const ComPtr<IPrintOemUI2> ui = plugin();
    // A failed query leaves nothing held, so each later call queries again: two failures, two
    // queries.
    EXPECT_EQ(ui.get()->PublishDriverInterface(&withoutHelper), E_FAIL);
    EXPECT_EQ(ui.get()->PublishDriverInterface(&withoutHelper), E_FAIL);
    EXPECT_EQ(withoutHelper.queries, 2) << "after a failure the next call asks again";
}

TEST_F(ComEntryTest, DocumentPropertySheetsAnswersEveryReason) {
    const ComPtr<IPrintOemUI2> ui = plugin();
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;

    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof(header);
    // Arbitrary values that must come back unchanged, as only pTitle may be written.
    header.Flags = 0x55;
    header.hWndParent = reinterpret_cast<HWND>(0x77);
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    EXPECT_EQ(ui.get()->DocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), S_OK);
    // GET_INFO_HEADER answers Result 1; SET_RESULT then copies the SETRESULT_INFO's Result into
    // info.Result.
    EXPECT_EQ(info.Result, 1u);
    ASSERT_NE(header.pTitle, nullptr);
    EXPECT_EQ(std::wstring(header.pTitle), L"Ovelle Page");
    EXPECT_EQ(header.Flags, 0x55) << "only the title is touched";
    EXPECT_EQ(header.hWndParent, reinterpret_cast<HWND>(0x77));

    SETRESULT_INFO setResult{};
    setResult.cbSize = sizeof(setResult);
    setResult.Result = 42;
    info.Reason = PROPSHEETUI_REASON_SET_RESULT;
    EXPECT_EQ(ui.get()->DocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&setResult)), S_OK);
    EXPECT_EQ(info.Result, 42u);

    struct Case {
        WORD reason;
        ULONG_PTR result;
    };
    // DESTROY answers 1, GET_ICON 0, and a reason past GET_ICON still succeeds with 1; Result is
    // preset to 99 each time to show it is written.
    for (const Case& c : {Case{PROPSHEETUI_REASON_DESTROY, 1}, Case{PROPSHEETUI_REASON_GET_ICON, 0},
                          Case{PROPSHEETUI_REASON_GET_ICON + 3, 1}}) {
        info.Reason = c.reason;
        info.Result = 99;
        EXPECT_EQ(ui.get()->DocumentPropertySheets(&info, 0), S_OK) << c.reason;
        EXPECT_EQ(info.Result, c.result) << c.reason;
    }

    // A version other than PROPSHEETUI_INFO_VERSION is refused with ERROR_INVALID_PARAMETER, and a
    // null info with E_FAIL.
    info.Version = 0x0200;
    ::SetLastError(0);
    EXPECT_EQ(ui.get()->DocumentPropertySheets(&info, 0), E_FAIL);
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ui.get()->DocumentPropertySheets(nullptr, 0), E_FAIL);
}

TEST_F(ComEntryTest, HidesStandardPagesOfBothSheetsOnly) {
    const ComPtr<IPrintOemUI2> ui = plugin();
    EXPECT_EQ(ui.get()->HideStandardUI(OEMCUIP_DOCPROP), S_OK);
    EXPECT_EQ(ui.get()->HideStandardUI(OEMCUIP_PRNPROP), S_OK);
    // Only the document and printer property sheet flags are accepted; 0 and 3 answer E_NOTIMPL.
    EXPECT_EQ(ui.get()->HideStandardUI(0), E_NOTIMPL);
    EXPECT_EQ(ui.get()->HideStandardUI(3), E_NOTIMPL);
}

TEST_F(ComEntryTest, UnusedOperationsDoNothing) {
    const ComPtr<IPrintOemUI2> ui = plugin();
    IPrintOemUI2* p = ui.get();
    // CommonUIProp and DevicePropertySheets succeed without using their null arguments; every
    // other call here answers E_NOTIMPL, with null arguments too.
    EXPECT_EQ(p->CommonUIProp(1, nullptr), S_OK);
    EXPECT_EQ(p->DevicePropertySheets(nullptr, 0), S_OK);
    EXPECT_EQ(p->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    DWORD result = 0;
    EXPECT_EQ(p->DeviceCapabilities(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, &result),
              E_NOTIMPL);
    EXPECT_EQ(p->UpgradePrinter(1, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->PrinterEvent(nullptr, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(p->DriverEvent(0, 0, nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(p->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(p->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(p->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->QueryJobAttributes(nullptr, nullptr, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->DocumentEvent(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), E_NOTIMPL);
}

} // namespace
} // namespace driverui_tests
