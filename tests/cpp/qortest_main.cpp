/*
 * Runs the registered tests, re-executing the program for each death test.
 */
#include <gtest/gtest.h>

#include "qortest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
