/*
 * Checks the standard error box through a scripted UI that records each message box instead of
 * showing it. It covers three things: the rule that appends a full stop to a message, the event
 * guard that shows an exception and lets later events run, and the fatal box that puts the error's
 * kind before its text.
 */
#include "platform/ui/StandardErrorBox.h"

#include "platform/errors/AppError.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

// The last character is compared with '.' by code value, and only a larger one gets a full stop.
// So "7" and '?' gain one, while '!', '-' and a trailing blank, all below '.', do not. A text
// already ending in '.' is left alone, and an empty message stays empty.
TEST(StandardErrorBoxTest, AddsAFullStopOnlyAfterACharacterAboveIt)
{
    const std::pair<QString, QString> cases[] = {
        {"Unable to write to /x/Handix.ini", "Unable to write to /x/Handix.ini."},
        {"Done.", "Done."},
        {"Really?", "Really?."},                  // '?' is above '.'
        {"Report Exists ! ", "Report Exists ! "}, // a blank is below '.'
        {"Code not found!", "Code not found!"},   // '!' is below '.'
        {"value 12-", "value 12-"},               // '-' is below '.'
        {"ends in 7", "ends in 7."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(StandardErrorBox::text(message), shown) << message.toStdString();
}

TEST(StandardErrorBoxTest, TheGuardShowsTheErrorUnderTheApplicationTitleAndGoesOn)
{
    test::ScriptedUi ui;
    EventGuard guard(ui.services);
    bool after = false;
    // run returns false when the callable throws and true when it completes, so the second call
    // shows the guard keeps working after a failure.
    EXPECT_FALSE(guard.run([] { throw DatabaseError::closedDataset(); }));
    EXPECT_TRUE(guard.run([&] { after = true; }));
    EXPECT_TRUE(after);

    // Only the throwing call shows a box; the successful call adds none.
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    const auto& box = ui.messages.shown().front();
    EXPECT_EQ(box.title, "Quarvo POS Shelf Label Utility");
    EXPECT_EQ(box.text, "Cannot perform this operation on a closed dataset.");
    EXPECT_EQ(box.icon, MessageService::Icon::Error);
    EXPECT_EQ(box.buttons, MessageService::Buttons::Ok);
}

TEST(StandardErrorBoxTest, TheFatalBoxNamesTheKindOfError)
{
    test::ScriptedUi ui;
    StandardErrorBox::showApplicationError(ui.services, WriteError::unableToWrite("/p/Handix.ini"));
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown().front().title, "Application Error");
    EXPECT_EQ(ui.messages.shown().front().text, "Write error: Unable to write to /p/Handix.ini.");
}

} // namespace

} // namespace shelvix::platform
