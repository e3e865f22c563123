/*
 * Checks that PasswordMask::masked replaces a password with eight asterisks only where it stands
 * as the value of a password key such as PWD= or password=, together with its quotes or braces.
 * Other occurrences, longer words that merely start with it, and any text checked against an empty
 * password stay untouched.
 */
#include "platform/data/PasswordMask.h"

#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

TEST(PasswordMaskTest, HidesThePasswordOnlyWhereItStandsAsThePassword)
{
    struct Case
    {
        const char* password;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"x", "timeout expired", "timeout expired"},
        {"x", "DSN=pos;UID=kzt;PWD=x;", "DSN=pos;UID=kzt;PWD=********;"},
        {"s3cret", "connection to server failed: password=s3cret host=db",
         "connection to server failed: password=******** host=db"},
        {"a b", "Password = 'a b' rejected", "Password = ******** rejected"},
        {"p;w", "DRIVER=x;PWD={p;w}", "DRIVER=x;PWD=********"},
        {"s3cret", "PWD=s3cret2;", "PWD=s3cret2;"},
        {"s3cret", "user s3cret-admin denied", "user s3cret-admin denied"},
        {"", "PWD=;", "PWD=;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordMask::masked(QString::fromUtf8(c.text), QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.shown))
            << c.text;
}

} // namespace

} // namespace shelvix::platform
