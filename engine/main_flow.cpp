// One run of the print engine for one job, from the language choice to the final notification.
#include "engine/main_flow.h"

#include <windows.h>

#include "engine/claimed_job.h"
#include "engine/command_line.h"
#include "engine/interactive_handoff.h"
#include "engine/job_description.h"
#include "engine/messages.h"
#include "engine/pdf_delivery.h"
#include "engine/playback.h"
#include "engine/queue_cleanup.h"
#include "engine/target_printers.h"
#include "engine/window_notification.h"
#include "platform/owned_mutex.h"
#include "platform/text.h"
#include "settings/hand_off.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace engine {

namespace {

constexpr DWORD kJobFileDeletionDelay = 500;

// "Interactive Mode" "Enable" is read afresh at each use, so that the user's switch in the settings
// window takes effect while a run waits.
bool interactive(const std::string& settingsFile) {
    return settings::readInteractive(settingsFile) != 0;
}

void showJobFileNotDeleted(EngineContext& context, const std::string& jobFile) {
    showError(context, platform::ansi(texts::kJobFileNotDeletedHead) + jobFile +
                           platform::ansi(texts::kJobFileNotDeletedTail));
}

} // namespace

int runEngine(EngineContext& context) {
    context.language = platform::chooseLanguage(context.system);

    const auto settingsFile = settings::settingsFilePath(context.lookup());
    if (!settingsFile) {
        showError(context, texts::kNoSettingsPath);
        return 1;
    }
    // Before the wait below, so that the window already counts a job that is about to wait.
    if (interactive(*settingsFile)) {
        NotifySettingsWindow(context);
    }

    // One run at a time; given up on every way out of this function (explicitly after the deletion of
    // the job description file).
    platform::OwnedMutex running = platform::OwnedMutex::take(context.system, settings::kEngineMutexName);

    // Past the hand-over the job is this run's, marked so until it deletes the job description file. A
    // file gone by then was discarded with the other waiting jobs, which the user chose.
    ClaimedJob job(jobFileArgument(context.shell));
    if (interactive(*settingsFile)) {
        const HandOff handOff = handOffToSettingsWindow(context, *settingsFile, job);
        if (handOff != HandOff::Print) {
            return 0;
        }
    } else if (!job.claim()) {
        return 0;
    }

    // The job prints by the settings as they stand now, all read together: the settings window may
    // choose another print group while the pages print, which replaces the working files.
    TargetPrinters targets;
    PdfSettings pdf;
    {
        const platform::OwnedMutex switching = platform::OwnedMutex::takeWithin(
            context.system, settings::kWorkingFilesMutexName, settings::kWorkingFilesWait);
        settings::forgetCachedCopy(*settingsFile);
        targets = LoadTargetPrinters(context, *settingsFile);
        readSavedPropertiesOfTargets(targets, *settingsFile);
        pdf = readPdfSettings(*settingsFile);
    }
    if (targets.availableSum == 0) {
        showError(context, texts::kNoSlotEnabled);
        return 1;
    }
    if (targets.targetCount == 0 && targets.pdfSwitch == 0) {
        showError(context, texts::kNoValidPrinter);
        return 1;
    }

    const auto& jobFile = job.path();
    if (!jobFile) {
        showError(context, texts::kNoArgument);
        return 0;
    }

    const JobHeader header = readJobHeader(*jobFile);
    DOCINFOA docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = header.documentName.c_str();
    if (header.paperCode == 0) {
        showError(context, texts::kNoPaperCode);
        return 1;
    }

    // Each printer reports its own failures; none of them changes what follows.
    if (header.pageCount != 0) {
        playOnTargets(context, targets, header.pageCount, docInfo, header.paperCode, *jobFile, *settingsFile);
    }
    cancelPrintedQueueJob(context);
    DeliverPdf(context, header.documentName, header.pageCount, *jobFile, pdf, *settingsFile);

    context.system.Sleep(kJobFileDeletionDelay);
    if (!::DeleteFileA(jobFile->c_str())) {
        showJobFileNotDeleted(context, *jobFile);
        return 1;
    }
    job.release();
    running.giveUp();

    // The window's count drops by this job.
    if (interactive(*settingsFile)) {
        NotifySettingsWindow(context);
    }
    return 0;
}

} // namespace engine
