#include "shell/Shelvix.h"
#include "shell/ShelvixCommandLine.h"
#include "shell/ShutdownSignals.h"
#include "shell/frm_MainMenuUnit.h"

using namespace shelvix;

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerShelvixOption(argc, argv))
        return *answered;
    // A request to end that comes before the window can take it waits until it can.
    ShutdownSignals::holdRequests();
    // The main window's unit takes the single-instance lock before anything else and releases it
    // last, after every window and the database connection are gone.
    const frm_MainMenuUnit mainMenuUnit;
    return runShelvix(argc, argv);
}
