/*
 * Checks the password store through its file as well as its calls: what is written, what verifies
 * against it and where it lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/password/Password.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(PasswordStoreTest, StoreHoldsAHashNeverTheClearText) {
  const char* password = "Sunrise-over-7-hills";
  ASSERT_TRUE(StorePassword("SCRSAVE", password));
  std::string stored = test::ReadFile(PasswordStorePath("SCRSAVE"));
  EXPECT_EQ(stored.find(password), std::string::npos);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check.
  EXPECT_EQ(stored.rfind("$y$", 0), 0u);  // yescrypt
  EXPECT_TRUE(VerifyPassword("SCRSAVE", password));
  EXPECT_FALSE(VerifyPassword("SCRSAVE", "sunrise-over-7-hills"));
  EXPECT_FALSE(VerifyPassword("SCRSAVE", ""));
}

TEST(PasswordStoreTest, NewPasswordReplacesTheOldOneWithAFreshSalt) {
  ASSERT_TRUE(StorePassword("SCRSAVE", "first"));
  std::string firstHash = test::ReadFile(PasswordStorePath("SCRSAVE"));
  // The same password again: only a new salt can make the stored text differ.
  ASSERT_TRUE(StorePassword("SCRSAVE", "first"));
  EXPECT_NE(test::ReadFile(PasswordStorePath("SCRSAVE")), firstHash);
  ASSERT_TRUE(StorePassword("SCRSAVE", "second"));
  EXPECT_FALSE(VerifyPassword("SCRSAVE", "first"));
  EXPECT_TRUE(VerifyPassword("SCRSAVE", "second"));
}

TEST(PasswordStoreTest, KeyNamesNeverLeaveTheStoreFolder) {
  // The variable must be set, since a string cannot be built from a null pointer.
  std::string config = getenv("XDG_CONFIG_HOME");
  // The dots and slashes are dropped, leaving "etcx"; an empty name falls back to SCRSAVE.
  EXPECT_EQ(PasswordStorePath("../../etc/x"), config + "/tessary/password/etcx.hash");
  EXPECT_EQ(PasswordStorePath(""), config + "/tessary/password/SCRSAVE.hash");
  EXPECT_FALSE(VerifyPassword("NeverStored", "anything"));
}

}  // namespace
