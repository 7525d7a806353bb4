// The value lists of the six settings groups, bound to the fields of their records.
#include "driverui/settings_fields.h"

#include "driverui/driver_settings.h"

namespace lumo {

// Each call builds a new list of pointers and spans into r, so the list is valid only while r
// lives. Every number of this group defaults to 0.
std::vector<BoundField> fieldsOf(ApplicationSettings& r) {
    // The name strings are the registry value names and must stay spelled as they are for stored
    // settings to be found.
    return {
        numberField(L"Enabled", r.enabled),
        numberField(L"Early Access", r.earlyAccess),
        textField(L"Executable File", r.executableFile),
        numberField(L"Skip Mode", r.skipMode),
        numberField(L"Transfer Mode", r.transferMode),
        textField(L"Window Title", r.windowTitle),
        textField(L"Window Class", r.windowClass),
        numberField(L"Message Id", r.messageId),
        numberField(L"Notify All", r.notifyAll),
        textField(L"Pipe Name", r.pipeName),
        numberField(L"Pipe Message Size", r.pipeMessageSize),
        numberField(L"Pipe Launch Application", r.pipeLaunchApplication),
        numberField(L"Timeout", r.timeout),
    };
}

// Enabled, Threads, Show Progress and Pages Per Sheet default to 1, the other numbers to 0.
std::vector<BoundField> fieldsOf(ConverterSettings& r) {
    return {
        numberField(L"Enabled", r.enabled, 1),
        numberField(L"Threads", r.threads, 1),
        numberField(L"Show Progress", r.showProgress, 1),
        textField(L"Output Directory", r.outputDirectory),
        numberField(L"Cleanup Output", r.cleanupOutput),
        numberField(L"Pages Per Sheet", r.pagesPerSheet, 1),
        numberField(L"Draw Borders", r.drawBorders),
        textField(L"File name mask", r.fileNameMask),
    };
}

// Every number of this group defaults to 0.
std::vector<BoundField> fieldsOf(EmfSettings& r) {
    return {
        numberField(L"Enabled", r.enabled),
        numberField(L"Normalize lines", r.normalizeLines),
        numberField(L"Thin line width", r.thinLineWidth),
        numberField(L"Thick line width", r.thickLineWidth),
        numberField(L"Store embedded fonts", r.storeEmbeddedFonts),
        numberField(L"Store system fonts", r.storeSystemFonts),
        textField(L"Embedded fonts directory", r.embeddedFontsDirectory),
        numberField(L"Cut document", r.cutDocument),
        numberField(L"Extra bottom space", r.extraBottomSpace),
    };
}

// Multipage (1) and Image Quality (80) are the only non-zero number defaults; User Password and
// Owner Password are the only fields marked encrypted, through passwordField.
std::vector<BoundField> fieldsOf(PdfSettings& r) {
    // Each text field's span covers the record's whole array, terminating zero included, so its
    // length is the array size N.
    return {
        numberField(L"Enabled", r.enabled),
        numberField(L"Multipage", r.multipage, 1),
        numberField(L"Produce PDFA", r.producePdfA),
        numberField(L"Timezone", r.timezone),
        numberField(L"Page Layout", r.pageLayout),
        numberField(L"Page Mode", r.pageMode),
        numberField(L"Security Enabled", r.securityEnabled),
        numberField(L"Encryption Level", r.encryptionLevel),
        numberField(L"User Password Enabled", r.userPasswordEnabled),
        passwordField(L"User Password", r.userPassword),
        numberField(L"Owner Password Enabled", r.ownerPasswordEnabled),
        passwordField(L"Owner Password", r.ownerPassword),
        numberField(L"Allow Copying", r.allowCopying),
        numberField(L"Allow Commenting", r.allowCommenting),
        numberField(L"Allow Changing", r.allowChanging),
        numberField(L"Allow Printing", r.allowPrinting),
        textField(L"Title", r.title),
        textField(L"Author", r.author),
        textField(L"Producer", r.producer),
        textField(L"Creator", r.creator),
        textField(L"Subject", r.subject),
        textField(L"Keywords", r.keywords),
        numberField(L"Cleanup", r.cleanup),
        numberField(L"Image Quality", r.imageQuality, 80),
        numberField(L"Black and White", r.blackAndWhite),
        numberField(L"Grayscale", r.grayscale),
        numberField(L"Subsetting", r.subsetting),
        numberField(L"MarginX", r.marginX),
        numberField(L"MarginY", r.marginY),
    };
}

} // namespace lumo
