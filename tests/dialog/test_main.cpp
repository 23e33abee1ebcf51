// The dialog tests' main: the backend's platform first, then GoogleTest.
#include <gtest/gtest.h>

#include "backend_session.h"

int main(int argc, char** argv) {
    const dialog_test::BackendSession session(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
