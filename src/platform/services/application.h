// Application services the game asks of the platform.
#pragma once

#include <string>
#include <vector>

namespace qe {

// Opens a link in the user's browser (in a window); without one it is only noted.
void openUrl(const std::string& url);
// Links opened since the last call, for the test driver.
std::vector<std::string> takeOpenedUrls();
// Ends the run after this frame, in the orderly way.
void quitApplication();
bool quitRequested();
// Keeps the screen awake or lets it sleep.
void setScreenSleep(bool allowed);

}  // namespace qe
