// The private CUPS printers' side of a benchmark run: waiting until the scheduler has finished every
// job, so that the next program is measured without the last one's conversions running beside it, and
// removing the PDFs the benchmark made.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace bench {

class PrinterOutputs {
public:
    // Notes the PDFs the printers hold already: those stay.
    explicit PrinterOutputs(const std::vector<std::string>& printers);
    PrinterOutputs(const PrinterOutputs&) = delete;
    PrinterOutputs& operator=(const PrinterOutputs&) = delete;
    // Removes the PDFs made since (after waiting for the scheduler to finish).
    ~PrinterOutputs();

    // True when no job is left in the scheduler within the limit.
    bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::minutes(5));
    // The PDFs made since the start (full Windows paths).
    [[nodiscard]] std::vector<std::string> newPdfs() const;
    void removeNewPdfs();

private:
    std::vector<std::string> folders_;
    std::set<std::string> known_;
};

} // namespace bench
