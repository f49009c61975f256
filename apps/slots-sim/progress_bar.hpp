#pragma once

#include <string>

namespace slots::sim {

// A progress bar on standard error, drawn only when standard error is a terminal: piped or captured
// output stays free of carriage returns.
class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void show(double share);
    [[nodiscard]] bool drawing() const { return drawing_; }

private:
    std::string label_;
    bool drawing_ = false;
    bool drawn_ = false;
};

}  // namespace slots::sim
