// Opening a converter's vector page framed as the whole page.
#include "drivercore/jobwriter/vector_page.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/text.h"

namespace drivercore {

namespace {

// The mapping the file sets up before its first drawing: logical units to the reference device's.
struct Mapping {
    // The defaults (MM_TEXT, zero origins, unit extents) are what scaleOf and the frame see when
    // the file sets none of these before drawing.
    DWORD mode = MM_TEXT;
    POINTL windowOrigin{0, 0};
    POINTL viewportOrigin{0, 0};
    SIZEL windowExtent{1, 1};
    SIZEL viewportExtent{1, 1};
};

// EnumEnhMetaFile calls this once per record in order; returning 1 continues and 0 stops. A later
// record of the same kind overwrites the earlier one, so the last value before the first drawing
// wins.
int CALLBACK readMapping(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context) {
    Mapping& mapping = *reinterpret_cast<Mapping*>(context);
    const auto pair = [record] {
        // For these records the first two parameters are the point or size. The cast to LONG keeps
        // negative origins and extents negative.
        return std::pair<LONG, LONG>(LONG(record->dParm[0]), LONG(record->dParm[1]));
    };
    switch (record->iType) {
    case EMR_HEADER:
        // The header is the first record; it is passed over so that enumeration reaches the set-up
        // records after it.
        return 1;
    case EMR_SETMAPMODE:
        mapping.mode = record->dParm[0];
        return 1;
    case EMR_SETWINDOWORGEX:
        std::tie(mapping.windowOrigin.x, mapping.windowOrigin.y) = pair();
        return 1;
    case EMR_SETVIEWPORTORGEX:
        std::tie(mapping.viewportOrigin.x, mapping.viewportOrigin.y) = pair();
        return 1;
    case EMR_SETWINDOWEXTEX:
        std::tie(mapping.windowExtent.cx, mapping.windowExtent.cy) = pair();
        return 1;
    case EMR_SETVIEWPORTEXTEX:
        std::tie(mapping.viewportExtent.cx, mapping.viewportExtent.cy) = pair();
        return 1;
    default:
        return 0; // the set-up ends where the drawing begins
    }
}

// Reference device pixels per logical unit, per axis; either may be negative when the extents have
// opposite signs.
struct Scale {
    double x;
    double y;
};

// Reference device pixels per logical unit; nothing for a mapping mode with units of its own.
std::optional<Scale> scaleOf(const Mapping& mapping) {
    // In MM_TEXT one logical unit is one pixel.
    if (mapping.mode == MM_TEXT) {
        return Scale{1, 1};
    }
    // Any other mode has fixed units this does not convert, and a zero window extent would be a
    // divisor below.
    if ((mapping.mode != MM_ANISOTROPIC && mapping.mode != MM_ISOTROPIC) || mapping.windowExtent.cx == 0 ||
        mapping.windowExtent.cy == 0) {
        return std::nullopt;
    }
    // For example, a window extent of 15 against a viewport extent of 1 gives 1/15 pixel per unit.
    Scale scale{double(mapping.viewportExtent.cx) / mapping.windowExtent.cx,
                double(mapping.viewportExtent.cy) / mapping.windowExtent.cy};
    if (mapping.mode == MM_ISOTROPIC) {
        // The system keeps the units square by shrinking the larger scale.
        const double common = std::min(std::abs(scale.x), std::abs(scale.y));
        // For example, x 0.5 and y -0.25 become 0.25 and -0.25; copysign keeps each axis's
        // direction, and openVectorPage then rejects the negative axis.
        scale = {std::copysign(common, scale.x), std::copysign(common, scale.y)};
    }
    return scale;
}

} // namespace

std::optional<VectorPage> openVectorPage(const std::wstring& path, double widthTwips, double heightTwips,
                                         std::string& error) {
    // The path is narrowed to the ANSI code page here only so that every error message below can
    // name the file.
    const std::string name = platform::narrow(path, CP_ACP);
    ScopedMetafile source(::GetEnhMetaFileW(path.c_str()));
    // A path with no attributes is reported as missing; one that exists but will not open as a
    // metafile is reported as not an EMF.
    if (!source) {
        error = ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
                    ? "the page file " + name + " is missing"
                    : "the page file " + name + " is damaged: it is not an EMF";
        return std::nullopt;
    }
    // The first call, with no buffer, only asks for the size; the second copies that many bytes,
    // and getting fewer back counts as damage.
    const UINT size = ::GetEnhMetaFileBits(source.get(), 0, nullptr);
    std::vector<BYTE> bits(size);
    // The size check comes before the header is read through `bits`, so a file shorter than an
    // ENHMETAHEADER is never read past its end.
    if (size < sizeof(ENHMETAHEADER) || ::GetEnhMetaFileBits(source.get(), size, bits.data()) != size) {
        error = "the page file " + name + " is damaged: its header is incomplete";
        return std::nullopt;
    }
    // `header` points into `bits`, so setting rclFrame below changes the very bytes the new
    // metafile is built from.
    auto* header = reinterpret_cast<ENHMETAHEADER*>(bits.data());
    Mapping mapping;
    ::EnumEnhMetaFile(nullptr, source.get(), readMapping, &mapping, nullptr);
    // The scale comes from the mapping as readMapping left it when it stopped at the first record
    // that is neither the header nor a set-up record.
    const auto scale = scaleOf(mapping);
    // Both device sizes are divisors below, and a zero or negative scale, such as a mirrored axis,
    // cannot place the page.
    if (header->szlDevice.cx <= 0 || header->szlDevice.cy <= 0 || header->szlMillimeters.cx <= 0 ||
        header->szlMillimeters.cy <= 0 || !scale || scale->x <= 0 || scale->y <= 0) {
        error = "the page file " + name + " is damaged: its reference device or mapping places no page";
        return std::nullopt;
    }
    // The page's corners on the reference device, then in hundredths of a millimetre.
    const auto frameX = [&](double logical) {
        // Logical to device is (logical - window origin) * scale + viewport origin; device to
        // frame is pixels * millimetres * 100 / pixels. For example, logical 1500 at scale 1/15 is
        // 100 pixels, and on a device of 2000 pixels over 200 mm that is 100 * 200 * 100 / 2000 =
        // 1000 hundredths, 10 mm.
        const double pixels = (logical - mapping.windowOrigin.x) * scale->x + mapping.viewportOrigin.x;
        return std::lround(pixels * header->szlMillimeters.cx * 100 / header->szlDevice.cx);
    };
    const auto frameY = [&](double logical) {
        const double pixels = (logical - mapping.windowOrigin.y) * scale->y + mapping.viewportOrigin.y;
        return std::lround(pixels * header->szlMillimeters.cy * 100 / header->szlDevice.cy);
    };
    // The corners (0, 0) and (width, height) in logical units become the frame, whatever the
    // drawing's own bounds were.
    header->rclFrame = RECTL{frameX(0), frameY(0), frameX(widthTwips), frameY(heightTwips)};
    // unitOnFrame converts one logical unit across through the x scale only; the y scale is not
    // used for it.
    VectorPage page{ScopedMetafile(::SetEnhMetaFileBits(size, bits.data())), header->rclFrame,
                    scale->x * header->szlMillimeters.cx * 100 / header->szlDevice.cx};
    // SetEnhMetaFileBits can still refuse the edited bytes, so a failure here is reported as
    // damage rather than returned as an empty page.
    if (!page.metafile) {
        error = "the page file " + name + " is damaged: the system does not take it as an EMF";
        return std::nullopt;
    }
    return page;
}

} // namespace drivercore
