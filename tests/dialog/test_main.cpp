// The dialog tests' main: the backend's platform first, then GoogleTest. The user's settings
// and own thesauri are empty folders of the run's, so that no dialog reads or writes the
// user's own (on Windows the session gives the registry a key of its own as well).
#include <gtest/gtest.h>

#include "backend_session.h"
#include "scoped_env.h"
#include "scratch_dir.h"

int main(int argc, char** argv) {
    const test_support::ScratchDir userHome;
    const test_support::ScopedEnv configHome("XDG_CONFIG_HOME", userHome.path().string());
    const test_support::ScopedEnv dataHome("XDG_DATA_HOME", userHome.path().string());
    const test_support::ScopedEnv appData("APPDATA", userHome.path().string());
    const dialog_test::BackendSession session(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
