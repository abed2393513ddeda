// Alerts with one or several buttons, drawn inside the window over
// everything else. The frame loop goes on while one is shown; the pressed
// button's caption is reported to the caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qe {

using AlertAnswer = std::function<void(const std::string& caption)>;

// Shows at once, or after the alerts already waiting have been answered.
void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
               AlertAnswer onAnswer = {});

struct AlertInfo {
    std::string title, text;
    std::vector<std::string> buttons;
};
// Alerts shown since the last call, for the test driver.
std::vector<AlertInfo> takeShownAlerts();
// The alert on screen, if any.
const AlertInfo* currentAlert();
// Answers the alert on screen as if its button with this caption was pressed; false when none has it.
bool answerAlert(const std::string& caption);
// Forgets waiting alerts (a new engine starts clean).
void resetAlerts();

}  // namespace qe
