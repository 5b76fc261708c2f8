/*
 * Checks Result through two small functions that return either a plain value or a makeError
 * result, one with the default Error type and one with int as the error.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace result_test {
namespace {

Result<int> parsePositive(int value) {
  // Zero is refused as well, and is the boundary the test uses.
  if (value <= 0) {
    return makeError("NOT_POSITIVE", "O valor deve ser positivo.");
  }
  return value;
}

Result<std::string, int> withCustomError(bool fail) {
  if (fail) {
    return makeError(42);
  }
  return std::string("ok");
}

TEST(ResultTest, CarriesValueOrError) {
  const Result<int> good = parsePositive(3);
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(*good, 3);

  const Result<int> bad = parsePositive(0);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), (Error{"NOT_POSITIVE", "O valor deve ser positivo."}));

  EXPECT_EQ(withCustomError(false).value(), "ok");
  EXPECT_EQ(withCustomError(true).error(), 42);
  // map applies the function to the held value and wraps the outcome again: 2 becomes 4.
  EXPECT_EQ(parsePositive(2).map([](int v) { return v * 2; }).value(), 4);
}

}  // namespace
}  // namespace result_test
}  // namespace pdv
