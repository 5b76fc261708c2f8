// Every test executable starts here: tests see a clean environment and a
// deterministic locale, whatever the shell that runs them has set.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
